// Runs the data preparation (AppDataMaker's bulk make) on a worker thread and hands what it reports to the
// engine thread. The worker touches no scene object: each report is posted to the engine scheduler's queue
// and runs there, and only while its owner still holds the DataPreparation, so a report never reaches an
// owner that has gone.
//
// In a browser page without threads the bootstrap runs on the engine thread instead, in the frame after
// the start, and the reports follow as they would from a worker.
//
// The worker thread is joined, not left running: at process exit the exit waits for it, so the bootstrap
// never runs on against the database and settings singletons while they are being destroyed.
//
// The events are kept by both threads and may be destroyed on either: they should capture plain pointers
// and values, nothing whose release must happen on the engine thread.
#pragma once

#include <functional>
#include <memory>

#include "data/AppDataMaker.h"

class DataPreparation {
public:
    struct Events {
        std::function<void(int stepCount)> onPrepare;  // once, first: the number of steps to come
        std::function<void()> onStep;                  // after each applied version, and once at the end
        // The run is over: every version applied, or one failed and was rolled back (the result says which).
        std::function<void(const AppDataMaker::Result& result)> onFinish;
    };

    // Starts the worker at once; call on the engine thread. A failure the bootstrap cannot recover from
    // (the database cannot be opened or committed, an unreadable version list) is rethrown on the engine
    // thread in place of onFinish, so it leaves the frame loop for the top level of the program.
    explicit DataPreparation(Events events);
    // Stops the delivery: reports not yet run on the engine thread are dropped. The worker itself runs on
    // to the end of its transaction (a version is never left half applied).
    ~DataPreparation();
    DataPreparation(const DataPreparation&) = delete;
    DataPreparation& operator=(const DataPreparation&) = delete;

    // Blocks until no worker thread runs.
    static void waitForWorker();

    // What the worker runs: AppDataMaker's bulk make, unless a test puts something in its place (to pace
    // the steps, or to fail). An empty function restores the real one. Read when a preparation starts.
    using Bootstrap = std::function<AppDataMaker::Result(const AppDataMaker::ProgressCallback& progress,
                                                         const AppDataMaker::StepCallback& step)>;
    static void setBootstrap(Bootstrap bootstrap);

private:
    struct Channel;
    static void runWorker(const std::shared_ptr<Channel>& channel);
    static void post(const std::shared_ptr<Channel>& channel, std::function<void()> report);

    std::shared_ptr<Channel> mChannel;
};
