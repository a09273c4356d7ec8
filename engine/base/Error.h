// Errors the engine raises: each says what failed and where (a file path, a key, a value).
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that is missing or cannot be read.
class FileError : public EngineError {
public:
    FileError(const std::string& path, const std::string& what)
        : EngineError(path + ": " + what), mPath(path) {}
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

// A file that was read but whose contents are not what its format requires.
class FormatError : public EngineError {
public:
    FormatError(const std::string& path, const std::string& what)
        : EngineError(path + ": " + what), mPath(path) {}
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

}  // namespace eng
