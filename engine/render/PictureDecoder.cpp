// The worker threads' decoder.
#include "engine/render/PictureDecoder.h"

#include "engine/base/WorkerPool.h"

namespace eng {

namespace {

// Runs each pending decode as a job on a worker pool; the job holds its own share of the pixels,
// so they outlive the caller's pointer.
class ThreadedDecoder : public PictureDecoder {
public:
    void start(std::shared_ptr<PendingPixels> pending) override {
        mPool.post([pending = std::move(pending)] { pending->decode(); });
    }

private:
    WorkerPool mPool;
};

}  // namespace

std::unique_ptr<PictureDecoder> makeThreadedDecoder() { return std::make_unique<ThreadedDecoder>(); }

}  // namespace eng
