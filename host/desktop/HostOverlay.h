// What the desktop host shows on screen: the ad overlays and short notices. The scene-graph version draws
// them over the running scene; tests may put a recording one in its place.
#pragma once

#include <functional>
#include <string>

class AdSession;

class HostOverlay {
public:
    virtual ~HostOverlay() = default;
    // Shows the ad until hideAd(); `onClose` is the player's tap (interstitial) or close button (video).
    virtual void showAd(const AdSession& session, std::function<void()> onClose) = 0;
    // Called every frame while the ad shows (the video's countdown).
    virtual void updateAd(const AdSession& session) = 0;
    virtual void hideAd() = 0;
    // A short message that goes away by itself.
    virtual void showNotice(const std::string& text) = 0;
};
