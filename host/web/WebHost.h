// The host of the browser page, in place of the Android activity: the desktop host's house-ad overlays
// (interstitial and rewarded, with the same reports), sharing through the Web Share API where the
// browser has it (else the desktop host's clipboard copy with its notice), and analytics appended to
// ANALYTICS_FOLDER, outside the stored data folder, where the page reads them (Module.qpAnalytics()).
#pragma once

#include <memory>

#include "host/desktop/DesktopHost.h"

class WebHost : public eng::HostBridge {
public:
    static constexpr const char* ANALYTICS_FOLDER = "/log/";

    explicit WebHost(std::unique_ptr<DesktopHost> desktop);

    // A web host over a desktop host with house ads; installs the house-ad native-ad service too.
    static std::unique_ptr<WebHost> create();

    void callStaticVoidMethod(const std::string& className, const std::string& method,
                              const std::string& signature, const std::vector<eng::HostArg>& args) override;

private:
    std::unique_ptr<DesktopHost> mDesktop;
};
