// Text helpers for data read from the database and for building texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class StringUtil {
public:
    // Replaces every occurrence of `from`, scanning left to right and continuing after each inserted text.
    static std::string replace(std::string text, const std::string& from, const std::string& to);
    // Turns each four-character escape backslash r backslash n (how stored texts write line breaks)
    // into a carriage return and line feed.
    static std::string replaceNewLine(const std::string& text);
    static std::string erase(std::string text, char c);
    static std::string to_string(int value);
    static std::string to_string(int64_t value);
    // The pieces between separators; a trailing separator adds no empty piece, an empty text gives none.
    static std::vector<std::string> split(const std::string& text, char separator);
    // The UTF-8 bytes of a code point; values above 0x1FFFFF give "?".
    static std::string convertUnicodeToUtf8(uint32_t codePoint);
};
