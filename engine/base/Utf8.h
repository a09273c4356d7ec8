// UTF-8 decoding for text layout: code points with the byte offset each one starts at.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

struct DecodedChar {
    char32_t codePoint;
    size_t byteOffset;
};

// Malformed sequences (stray continuation bytes, truncated or overlong forms, surrogates) decode to
// U+FFFD one byte at a time, so no input is dropped silently or read past its end.
std::vector<DecodedChar> decodeUtf8(const std::string& text);

}  // namespace eng
