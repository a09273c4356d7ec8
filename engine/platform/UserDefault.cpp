// The crash-safe key/value store.
//
// File format (text, UTF-8): a first line "quimbel-store 1", then one line per key "key\tvalue" with
// backslash escapes for tab, newline, carriage return and backslash, then "end <count> <checksum>".
// The end line proves the file is complete; a file without it, or whose count or checksum disagree, is
// damaged. Each write replaces the whole file (replaceFileDurably), on the caller's thread or the writer's.
#include "engine/platform/UserDefault.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "engine/base/Error.h"
#include "engine/platform/DurableFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/WriteBehind.h"

namespace eng {

namespace {

// Holds all settings in one map in memory, read from the store at the first access and written
// back whole after a change. Getters go through find, which loads when needed, and then parse the
// stored text; setters turn their value into text and compare it with the map before calling
// write. write serialises the map and either replaces the file at once or hands the copy to
// mWriter. Changing the path or reloading flushes first, so queued copies are stored before the
// values in memory are dropped.
constexpr const char* kHeader = "quimbel-store 1";

// Escaping leaves no raw tab or newline inside a key or value, so the first tab on a line divides
// the two and a newline ends the entry.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// Fails on a backslash at the end of the text or before an unknown letter; load treats that as
// damage. After a failure `out` holds only the part decoded so far.
bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size()) return false;
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

// FNV-1a over the key lines, enough to tell a torn or edited file from a complete one.
uint32_t checksum(const std::string& body) {
    uint32_t h = 2166136261u;
    // The unsigned char keeps bytes above 127 from being sign-extended, and the product wraps
    // modulo 2^32, so the sum is the same on every platform.
    for (unsigned char c : body) h = (h ^ c) * 16777619u;
    return h;
}


}  // namespace

UserDefault::UserDefault() = default;
UserDefault::~UserDefault() = default;

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

void UserDefault::setFilePath(const std::string& path) {
    // Comes before the path changes: if the old store cannot be written, this throws and both the
    // path and the values stay as they were.
    flush();
    mFilePath = path;
    reload();
}

const std::string& UserDefault::getFilePath() {
    // Resolved on first use, so FileUtils is not asked for the writable path when setFilePath has
    // already given one.
    if (mFilePath.empty()) mFilePath = FileUtils::getInstance()->getWritablePath() + "UserDefault.txt";
    return mFilePath;
}

void UserDefault::reload() {
    // Without this the next load could read a file older than the copies still queued. When it
    // throws, the values in memory are kept.
    flush();
    mLoaded = false;
    mValues.clear();
    mLoadProblem.clear();
}

void UserDefault::ensureLoaded() {
    if (!mLoaded) load();
}

namespace {

// The whole file; false when there is none. A file that is there but cannot be read throws: taking it for
// an absent one would replace the player's settings with the defaults at the next write.
bool readStore(const std::string& path, std::string& content) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file counts as no store; any other error, such as denied permission,
        // throws.
        if (errno == ENOENT) return false;
        throw FileError(path, std::string("the settings store cannot be read: ") + std::strerror(errno) +
                                  " (it is left as it is)");
    }
    content.clear();
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first because close may overwrite errno.
            const int error = errno;
            ::close(fd);
            throw FileError(path, std::string("the settings store cannot be read: ") + std::strerror(error) +
                                      " (it is left as it is)");
        }
        // read may deliver fewer bytes than the buffer holds, so just n are taken; zero, tested
        // above, marks the end.
        content.append(buffer, size_t(n));
    }
    ::close(fd);
    return true;
}

}  // namespace

void UserDefault::load() {
    mValues.clear();
    const std::string& path = getFilePath();
    std::string content;
    // An unreadable store leaves mLoaded false: every later access tries again and throws, none writes.
    const bool exists = readStore(path, content);
    // Set before parsing, so a damaged file is handled once and the defaults then hold until
    // reload, instead of every access trying it again.
    mLoaded = true;
    if (!exists) return;  // no store yet: every key has its default
    std::istringstream in(content);
    std::string line, body;
    std::map<std::string, std::string> values;
    // An empty file or a different first line skips the loop and falls through to the damage
    // handling.
    bool ok = std::getline(in, line) && line == kHeader;
    bool ended = false;
    while (ok && std::getline(in, line)) {
        if (line.rfind("end ", 0) == 0) {
            unsigned long count = 0, sum = 0;
            // The count is compared with the distinct keys: two lines with the same key leave one
            // entry, which disagrees with "end 2" and marks the file as damaged.
            ok = std::sscanf(line.c_str(), "end %lu %lu", &count, &sum) == 2 && count == values.size() &&
                 sum == checksum(body);
            ended = true;
            break;
        }
        size_t tab = line.find('\t');
        std::string key, value;
        ok = tab != std::string::npos && unescape(line.substr(0, tab), key) && unescape(line.substr(tab + 1), value);
        if (ok) {
            values[key] = value;
            // Rebuilds the key lines as they stand, still escaped and each with its newline,
            // because write computes the checksum over that same text.
            body += line;
            body += '\n';
        }
    }
    // Both are needed: a file cut off after a whole key line leaves ok true but never reaches an
    // end line.
    if (ok && ended) {
        // The entries move over only after the whole file has passed, so a damaged store
        // contributes no keys at all.
        mValues = std::move(values);
        return;
    }
    // Damaged: keep the file for inspection and go on with defaults.
    std::string kept = path + ".damaged-" + std::to_string(std::time(nullptr));
    std::error_code ec;
    // The error_code form reports a failed rename through mLoadProblem instead of throwing out of
    // a getter.
    std::filesystem::rename(path, kept, ec);
    mLoadProblem = "settings store " + path + " is damaged; it was moved to " + (ec ? std::string("(could not move: ") + ec.message() + ")" : kept) +
                   " and the defaults are used";
    std::cerr << "warning: " << mLoadProblem << "\n";
}

void UserDefault::write() {
    std::string body;
    // The map iterates in key order, so equal values give an identical file whatever order they
    // were set in.
    for (const auto& [key, value] : mValues) body += escape(key) + "\t" + escape(value) + "\n";
    std::string content = std::string(kHeader) + "\n" + body + "end " + std::to_string(mValues.size()) + " " +
                          std::to_string(checksum(body)) + "\n";
    if (mWriter)
        mWriter->submit(getFilePath(), std::move(content));
    else
        replaceFileDurably(getFilePath(), content);
}

void UserDefault::setWriteInBackground(bool on, FileWriter writer) {
    // Asking for the current state does nothing; with a writer already running, a new `writer` is
    // ignored.
    if (on == (mWriter != nullptr)) return;
    if (on) {
        mWriter = std::make_unique<WriteBehind>(writer ? std::move(writer) : FileWriter(&replaceFileDurably));
        return;
    }
    // Moved out before the flush, so that mWriter is empty even if the flush throws and later sets
    // write through. The local's destructor then stops the thread.
    std::unique_ptr<WriteBehind> stopping = std::move(mWriter);
    stopping->flush();
}

void UserDefault::flush() {
    if (mWriter) mWriter->flush();
}

// The pointer leads into mValues and stays good only until that key is erased or the values are
// reloaded.
const std::string* UserDefault::find(const std::string& key) {
    ensureLoaded();
    auto it = mValues.find(key);
    return it == mValues.end() ? nullptr : &it->second;
}

void UserDefault::set(const std::string& key, const std::string& value) {
    ensureLoaded();
    auto it = mValues.find(key);
    // An unchanged value costs no disk write, so callers may set the same thing repeatedly.
    if (it != mValues.end() && it->second == value) return;
    mValues[key] = value;
    write();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string* v = find(key);
    if (!v) return defaultValue;
    if (*v == "true") return true;
    if (*v == "false") return false;
    // Only the exact words count: a stored "1" or "TRUE" gives the default.
    return defaultValue;
}

namespace {
// The whole text must be a number. For "12abc" stoi returns 12 with used at 2 of 5 characters, so
// the default is returned; text that does not parse or is out of range throws and ends there too.
template <typename T, typename Parse>
T parseOr(const std::string* v, T defaultValue, Parse parse) {
    if (!v || v->empty()) return defaultValue;
    try {
        size_t used = 0;
        T result = parse(*v, &used);
        return used == v->size() ? result : defaultValue;
    } catch (const std::exception&) {
        return defaultValue;
    }
}
}  // namespace

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    // find runs as an argument, outside parseOr's try block, so a FileError from an unreadable
    // store reaches the caller instead of turning into the default.
    return parseOr<int>(find(key), defaultValue, [](const std::string& s, size_t* u) { return std::stoi(s, u); });
}

long long UserDefault::getLongForKey(const std::string& key, long long defaultValue) {
    return parseOr<long long>(find(key), defaultValue,
                              [](const std::string& s, size_t* u) { return std::stoll(s, u); });
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return parseOr<float>(find(key), defaultValue, [](const std::string& s, size_t* u) { return std::stof(s, u); });
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    return parseOr<double>(find(key), defaultValue,
                           [](const std::string& s, size_t* u) { return std::stod(s, u); });
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const std::string* v = find(key);
    // A stored empty string is returned as it is, whereas the numeric getters take one as absent.
    return v ? *v : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { set(key, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { set(key, std::to_string(value)); }
void UserDefault::setLongForKey(const std::string& key, long long value) { set(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const std::string& key, float value) {
    char buf[64];
    // Nine significant digits bring any finite float back exactly: 0.1f is stored as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", double(value));
    set(key, buf);
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    char buf[64];
    // A double needs seventeen digits for the same round trip: 0.1 becomes 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", value);
    set(key, buf);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) { set(key, value); }

void UserDefault::setStringsForKeys(const std::map<std::string, std::string>& values) {
    ensureLoaded();
    bool changed = false;
    for (const auto& [key, value] : values) {
        auto it = mValues.find(key);
        // Unchanged entries are passed over, and if all of them are unchanged the file is not
        // rewritten.
        if (it != mValues.end() && it->second == value) continue;
        mValues[key] = value;
        changed = true;
    }
    if (changed) write();
}

// A key stored with an empty value still counts as present.
bool UserDefault::hasKey(const std::string& key) { return find(key) != nullptr; }

void UserDefault::deleteValueForKey(const std::string& key) {
    ensureLoaded();
    // erase returns how many entries went, so deleting an absent key leaves the file alone.
    if (mValues.erase(key)) write();
}

}  // namespace eng
