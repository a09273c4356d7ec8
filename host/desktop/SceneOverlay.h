// The desktop host's overlays drawn with the scene graph, above every scene (in the director's
// notification node): a full-screen interstitial marked as an advertisement that a tap closes, a rewarded
// video with its countdown and close button, and short notices. They take every touch while they show.
#pragma once

#include "host/desktop/HostOverlay.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

class SceneOverlay : public HostOverlay {
public:
    // Node names, for tests and screenshots.
    static constexpr const char* AD_NAME = "host_ad_overlay";
    static constexpr const char* CLOSE_BUTTON_NAME = "host_ad_close";
    static constexpr const char* COUNTDOWN_NAME = "host_ad_countdown";
    static constexpr const char* NOTICE_NAME = "host_notice";
    static constexpr float NOTICE_SECONDS = 2.5f;

    ~SceneOverlay() override;

    void showAd(const AdSession& session, std::function<void()> onClose) override;
    void updateAd(const AdSession& session) override;
    void hideAd() override;
    void showNotice(const std::string& text) override;

    // The node the overlays are added to: the director's notification node, made when there is none.
    static eng::Node* overlayParent();

private:
    eng::Node* mAd = nullptr;  // retained while shown
    eng::Label* mCountdown = nullptr;
    int mShownCountdown = -1;
};
