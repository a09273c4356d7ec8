// The message of a talk data error.
#include "talk/TalkDataError.h"

#include <iostream>

namespace {
std::string describe(int talkId, int row, const std::string& what) {
    std::string where = "talk " + std::to_string(talkId);
    // A row of 0 or below is left out: talk 12 gives "talk 12: ..." for the whole talk and "talk
    // 12, row 3: ..." for its third row.
    if (row > 0) where += ", row " + std::to_string(row);
    return where + ": " + what;
}
}  // namespace

TalkDataError::TalkDataError(int talkId, int row, const std::string& what)
    : std::runtime_error(describe(talkId, row, what)), mTalkId(talkId), mRow(row) {}

void warnTalkRefused(int charaId, const TalkDataError& error) {
    std::cerr << "quimbel-puzzle: warning: character " << charaId << " cannot talk: " << error.what() << "\n";
}
