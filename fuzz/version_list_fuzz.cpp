// The packaged version list: it reads into version names (letters, digits, ".", "_", "-") or gives a
// FormatError naming the file.
#include <algorithm>
#include <cctype>

#include "FuzzInput.h"
#include "data/AppDataMaker.h"
#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Scratch scratch("versions");
    scratch.write(AppDataMaker::kVersionListPath, fuzz::text(data, size));
    eng::FileUtils::getInstance()->setSearchPaths({scratch.dir() + "/"});
    try {
        for (const std::string& version : AppDataMaker::readVersions()) {
            const bool named = !version.empty() && std::all_of(version.begin(), version.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '.' || c == '_' || c == '-';
            });
            if (!named) __builtin_trap();
        }
    } catch (const eng::FormatError&) {
    }
    return 0;
}
