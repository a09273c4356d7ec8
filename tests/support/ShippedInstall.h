// A fresh install of the game as shipped, for tests that play the real content: a scratch data directory,
// the build's compiled data scripts (then the committed assets) as the search paths, a recording host,
// every data version applied and the texts and the stamina loaded, as the title does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/AppDataMaker.h"
#include "data/StaminaManager.h"
#include "engine/platform/FileUtils.h"
#include "support/RecordingHost.h"
#include "support/TempDataDir.h"
#include "text/MsgManager.h"

namespace qptest {

// Whether this build has compiled the content (the content target writes the data scripts).
inline bool isShippedContentBuilt() {
    return std::filesystem::exists(std::string(QP_BUILD_ASSETS) + "init/1.0.1/dml_0.sql");
}

#define QP_SKIP_WITHOUT_SHIPPED_CONTENT() \
    if (!qptest::isShippedContentBuilt()) \
    GTEST_SKIP() << "no compiled content in " << QP_BUILD_ASSETS << " (build the content target)"

class ShippedInstall {
public:
    ShippedInstall() {
        eng::FileUtils::getInstance()->setSearchPaths({QP_BUILD_ASSETS, QP_SOURCE_ASSETS});
        mResult = AppDataMaker::make([](int) {}, [] {});
        if (!mResult.ok) return;
        MsgManager::getInstance()->initialize();
        StaminaManager::getInstance()->initialize();
    }
    // Whether every data version applied; the failure names the version, script and statement.
    const AppDataMaker::Result& result() const { return mResult; }

private:
    TempDataDir mData;
    ScopedRecordingHost mHost;
    AppDataMaker::Result mResult;
};

}  // namespace qptest
