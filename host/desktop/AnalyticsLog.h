// The desktop host's analytics service: one JSON line per event, {"time", "event", "params"}, appended
// to "analytics.jsonl" in the writable directory.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class AnalyticsLog {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Data {
        std::string directory;  // "" = the engine's writable directory at the time of each event
        Clock now;              // empty = the system clock
    };

    explicit AnalyticsLog(Data data = {}) : mData(std::move(data)) {}

    // Appends the event; a file that cannot be written is reported on stderr, naming it, and the game
    // goes on.
    void append(const std::string& event, const std::vector<std::pair<std::string, int>>& params);

    std::string getPath() const;
    // UTC with milliseconds, e.g. "2024-05-01T12:00:00.250Z".
    static std::string formatTime(std::chrono::system_clock::time_point time);

private:
    Data mData;
};
