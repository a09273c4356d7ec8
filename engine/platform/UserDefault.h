// The key/value store for settings and small progress values. Every set is crash-safe: the file is
// replaced by a complete new copy (a temporary file of this writer's own, flush, rename), so after a kill
// at any moment each key reads back either its old or its new value. By default a set is stored before it
// returns; with writing in the background (hosts with threads) it returns at once, reads come from memory
// and a writer thread stores the copies in order, so a kill keeps an older whole state instead. A
// damaged file is reported, kept beside the store for inspection, and the store starts empty (every getter
// answers its default). A file that exists but cannot be read (permissions, not a file) is never taken
// for an absent one: every access throws eng::FileError naming it, and nothing is written over it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace eng {

class WriteBehind;

class UserDefault {
public:
    static UserDefault* getInstance();
    // The store file; the default is "UserDefault.txt" in the writable directory. Reloads it.
    void setFilePath(const std::string& path);
    const std::string& getFilePath();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    long long getLongForKey(const std::string& key, long long defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    double getDoubleForKey(const std::string& key, double defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setLongForKey(const std::string& key, long long value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    // Sets several keys with one rewrite of the file: after a kill, all of them or none are stored.
    void setStringsForKeys(const std::map<std::string, std::string>& values);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // What went wrong reading the file ("" when nothing): a damaged file and where it was moved.
    const std::string& getLoadProblem() const { return mLoadProblem; }
    // Forgets the loaded values so the next access reads the file again (a restart, in tests). Waits for
    // the background writes first.
    void reload();

    // What stores a copy of the file (replaceFileDurably; tests stop the process in it).
    using FileWriter = std::function<void(const std::string& path, const std::string& content)>;
    // Stores every later set on the writer thread (on) or before the set returns (off, the default).
    // Turning it off waits until what is queued is stored.
    void setWriteInBackground(bool on, FileWriter writer = {});
    bool isWritingInBackground() const { return mWriter != nullptr; }
    // Waits until every set so far is on disk (at once when writing through). Throws FileError naming the
    // file when it cannot be stored; the values stay in memory and the next set or flush tries again.
    void flush();

private:
    UserDefault();
    ~UserDefault();
    void ensureLoaded();
    void load();
    void set(const std::string& key, const std::string& value);
    const std::string* find(const std::string& key);
    void write();

    std::string mFilePath;
    bool mLoaded = false;
    std::map<std::string, std::string> mValues;
    std::string mLoadProblem;
    std::unique_ptr<WriteBehind> mWriter;
};

}  // namespace eng
