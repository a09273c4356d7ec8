// Writing analytics lines.
#include "host/desktop/AnalyticsLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/platform/FileUtils.h"

// Builds one ordered JSON object per event and appends it as a line to the log, opening and
// closing the file within that call. The path is worked out anew for each event, so a change of
// the writable directory takes effect at the next one. A slash is added to the directory only when
// it lacks one.
std::string AnalyticsLog::getPath() const {
    std::string directory =
        mData.directory.empty() ? eng::FileUtils::getInstance()->getWritablePath() : mData.directory;
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory + FILE_NAME;
}

std::string AnalyticsLog::formatTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count();
    std::time_t seconds = std::time_t(millis / 1000);
    int fraction = int(millis % 1000);
    // Division truncates toward zero, so times before 1970 leave a negative remainder: -250 ms
    // gives 0 s and -250, corrected here to -1 s and 750, printed as 23:59:59.750.
    if (fraction < 0) {
        fraction += 1000;
        seconds -= 1;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, fraction);
    return text;
}

void AnalyticsLog::append(const std::string& event, const std::vector<std::pair<std::string, int>>& params) {
    nlohmann::ordered_json line;
    line["time"] = formatTime(mData.now ? mData.now() : std::chrono::system_clock::now());
    line["event"] = event;
    // Set before the loop so that an event without parameters still writes an empty object.
    line["params"] = nlohmann::ordered_json::object();
    for (const auto& [name, value] : params) line["params"][name] = value;

    std::string path = getPath();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // Invalid UTF-8 in a name is replaced rather than thrown, so a bad text never stops the game.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n' << std::flush;
    // The flush above has already pushed the line out, so this one test covers both a failed open
    // and a failed write.
    if (!out) std::cerr << "error: analytics: cannot write " << path << ": " << std::strerror(errno) << "\n";
}
