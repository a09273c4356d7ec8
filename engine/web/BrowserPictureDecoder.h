// Pictures decoded by the browser's own image decoder (ImageDecoder), which works off the page's main
// thread, so a scene's pictures decode while the game keeps drawing its frames. The pixels are handed in
// on the game thread, a few a frame within a time budget. A browser without ImageDecoder gets the same
// pacing with the engine's own decoder: one picture after another, within the same budget.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <memory>

#include "engine/render/PictureDecoder.h"

namespace eng::web {

class BrowserPictureDecoder : public PictureDecoder {
public:
    BrowserPictureDecoder();
    // Decodes the browser still runs end unused (a later decoder drops what they leave); their textures
    // decode on the game thread, since the cache asks for their pixels before it lets a decoder go.
    ~BrowserPictureDecoder() override;

    // Pictures the browser's decoder has handed in over the page's life.
    static unsigned long handedIn();

    void start(std::shared_ptr<PendingPixels> pending) override;
    void poll() override;

    // Time a frame spends handing pixels in (a copy out of the browser and the premultiplication) or, without
    // the browser's decoder, decoding them.
    static constexpr std::chrono::microseconds kFrameBudget{4000};

private:
    void handInFromBrowser();
    void decodeHere();

    bool mBrowserDecodes;
    std::map<int, std::shared_ptr<PendingPixels>> mInBrowser;  // by the page's decode number
    std::deque<std::shared_ptr<PendingPixels>> mQueued;        // without the browser's decoder
};

}  // namespace eng::web
