// Where a texture cache's background decodes run: worker threads on hosts that have them; a host may
// bring its own (the browser page hands the files to the browser's image decoder). Every call comes from
// the game thread.
#pragma once

#include <memory>

#include "engine/render/Texture.h"

namespace eng {

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // Starts on `pending`'s bytes. Its pixels are handed in (PendingPixels::decode or offer) later, from any
    // thread; until then the game thread may decode them itself, should it need them first.
    virtual void start(std::shared_ptr<PendingPixels> pending) = 0;
    // Once a frame on the game thread, before the cache takes the finished decodes: a decoder whose results
    // arrive on the game thread hands them in here.
    virtual void poll() {}
};

// Decodes on a few worker threads (WorkerPool).
std::unique_ptr<PictureDecoder> makeThreadedDecoder();

}  // namespace eng
