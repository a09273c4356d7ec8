// The data-preparation worker: the thread, the posting of its reports, and the join at exit.
#include "app/DataPreparation.h"

#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "data/SqliteManager.h"
#include "data/UserDefaultManager.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"

// What the worker and the owner share. The events and the scheduler are set on the engine thread before
// the worker starts; `open` is read by both sides under the mutex.
struct DataPreparation::Channel {
    Events events;
    Bootstrap bootstrap;
    eng::Scheduler* scheduler = nullptr;
    std::mutex mutex;
    bool open = true;

    bool isOpen() {
        std::lock_guard<std::mutex> lock(mutex);
        return open;
    }
    void close() {
        std::lock_guard<std::mutex> lock(mutex);
        open = false;
    }
};

namespace {

// The one worker thread of the process, joined when the process ends.
struct WorkerThread {
    std::thread thread;
    void join() {
        if (thread.joinable()) thread.join();
    }
    ~WorkerThread() { join(); }
};

DataPreparation::Bootstrap& bootstrapOverride() {
    static DataPreparation::Bootstrap bootstrap;
    return bootstrap;
}

WorkerThread& workerThread() {
    // The singletons the worker uses are made first, so they are destroyed after this holder has joined
    // the worker (statics are destroyed in reverse order of construction).
    SqliteManager::getInstance();
    UserDefaultManager::getInstance();
    eng::UserDefault::getInstance();
    eng::FileUtils::getInstance();
    static WorkerThread worker;
    return worker;
}

}  // namespace

// Posts a report to the engine thread; it runs there only if the owner still listens. Once the owner has
// closed the channel nothing more is posted, so a scheduler replaced after that is never touched.
void DataPreparation::post(const std::shared_ptr<Channel>& channel, std::function<void()> report) {
    std::lock_guard<std::mutex> lock(channel->mutex);
    if (!channel->open) return;
    channel->scheduler->performFunctionInEngineThread([channel, report = std::move(report)] {
        if (channel->isOpen()) report();
    });
}

void DataPreparation::runWorker(const std::shared_ptr<Channel>& channel) {
    AppDataMaker::Result result;
    std::exception_ptr failure;
    try {
        result = channel->bootstrap(
            [&channel](int stepCount) {
                post(channel, [channel, stepCount] { channel->events.onPrepare(stepCount); });
            },
            [&channel] { post(channel, [channel] { channel->events.onStep(); }); });
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        post(channel, [failure] { std::rethrow_exception(failure); });
    } else {
        post(channel, [channel, result = std::move(result)] { channel->events.onFinish(result); });
    }
}

DataPreparation::DataPreparation(Events events) : mChannel(std::make_shared<Channel>()) {
    mChannel->events = std::move(events);
    mChannel->scheduler = eng::Director::getInstance()->getScheduler();
    mChannel->bootstrap = bootstrapOverride();
    if (!mChannel->bootstrap) {
        mChannel->bootstrap = [](const AppDataMaker::ProgressCallback& progress,
                                 const AppDataMaker::StepCallback& step) {
            return AppDataMaker::make(progress, step);
        };
    }
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A browser page has no worker threads: the bootstrap runs on the engine thread in the next frame,
    // and its reports, posted as a worker's would be, run in the frame after it.
    mChannel->scheduler->performFunctionInEngineThread([channel = mChannel] { runWorker(channel); });
#else
    WorkerThread& worker = workerThread();
    // A previous run has posted its last report before it ended, so this join returns at once.
    worker.join();
    worker.thread = std::thread([channel = mChannel] { runWorker(channel); });
#endif
}

DataPreparation::~DataPreparation() {
    mChannel->close();
}

void DataPreparation::waitForWorker() {
    workerThread().join();
}

void DataPreparation::setBootstrap(Bootstrap bootstrap) {
    bootstrapOverride() = std::move(bootstrap);
}
