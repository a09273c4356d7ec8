// The error of a source file that cannot be read as written: it names the file, line and column.
#pragma once

#include <stdexcept>
#include <string>

#include "stagelib/StageRecord.h"

namespace stagetool {

class SourceError : public std::runtime_error {
public:
    SourceError(SourcePos pos, const std::string& message)
        : std::runtime_error(pos.describe() + ": " + message), mPos(std::move(pos)), mMessage(message) {}
    const SourcePos& pos() const { return mPos; }
    // The message without the position.
    const std::string& message() const { return mMessage; }

private:
    SourcePos mPos;
    std::string mMessage;
};

}  // namespace stagetool
