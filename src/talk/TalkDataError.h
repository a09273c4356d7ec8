// A talk whose stored rows cannot be played as written: the message names the talk, the row (counted
// from 1 in speaking order) and what is wrong with it.
#pragma once

#include <stdexcept>
#include <string>

class TalkDataError : public std::runtime_error {
public:
    // `row` 0 means the talk as a whole (for example a speaker without a picture).
    TalkDataError(int talkId, int row, const std::string& what);
    int talkId() const { return mTalkId; }
    int row() const { return mRow; }

private:
    int mTalkId;
    int mRow;
};

// Content that cannot be played never ends the game: a scene that refuses such a talk says so on
// stderr, naming the character, and goes on.
void warnTalkRefused(int charaId, const TalkDataError& error);
