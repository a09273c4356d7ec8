// The message table: every text the player reads, by key. The texts are printf formats and keep their
// escaped line breaks; MsgManager formats and converts them.
#pragma once

#include <map>
#include <string>

class MsgData {
public:
    // msg_key -> msg_text; when a key occurs twice the later row wins.
    static std::map<std::string, std::string> selectMsgMap();
};
