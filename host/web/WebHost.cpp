// The web host: the browser's share sheet where there is one, everything else as on desktop.
#include "host/web/WebHost.h"

#include <emscripten.h>

#include "host/desktop/HouseAdService.h"

namespace {

// clang-format off
EM_JS(int, qp_web_share, (const char* text), {
    if (!navigator.share) return 0;
    navigator.share({title: "Quimbel Puzzle", text: UTF8ToString(text), url: location.href})
        .catch(e => console.info("share: " + e));
    return 1;
});

// The page shows the analytics log with Module.qpAnalytics().
EM_JS(void, qp_web_expose_analytics, (const char* folderText, const char* pathText), {
    FS.mkdirTree(UTF8ToString(folderText));
    const path = UTF8ToString(pathText);
    Module.qpAnalytics = () => { try { return FS.readFile(path, {encoding: "utf8"}); } catch (e) { return ""; } };
});
// clang-format on

}  // namespace

WebHost::WebHost(std::unique_ptr<DesktopHost> desktop) : mDesktop(std::move(desktop)) {}

std::unique_ptr<WebHost> WebHost::create() {
    DesktopHost::Data data;
    data.analytics.directory = ANALYTICS_FOLDER;
    // The folder must end in a slash, since the file name is appended directly. The joined text is
    // a temporary, which is enough because the script copies both texts before it returns. The
    // folder also exists before the desktop host is built.
    qp_web_expose_analytics(ANALYTICS_FOLDER, (std::string(ANALYTICS_FOLDER) + AnalyticsLog::FILE_NAME).c_str());
    NativeAdService::install(std::make_unique<HouseAdService>());
    return std::make_unique<WebHost>(std::make_unique<DesktopHost>(std::move(data)));
}

void WebHost::callStaticVoidMethod(const std::string& className, const std::string& method,
                                   const std::string& signature, const std::vector<eng::HostArg>& args) {
    // The class name and signature play no part in this test. A 1 means the share was requested,
    // so dismissing the sheet does not lead to the clipboard copy; a 0, from a browser without the
    // sheet, falls through to the desktop host.
    if (method == "shareApp" && args.empty() && qp_web_share(DesktopHost::SHARE_TEXT)) return;
    mDesktop->callStaticVoidMethod(className, method, signature, args);
}
