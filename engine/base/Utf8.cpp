// UTF-8 decoding with replacement of malformed input.
#include "engine/base/Utf8.h"

namespace eng {

// Decodes in one forward pass: the lead byte's high bits give the sequence length, and each
// continuation byte shifts six more bits into the code point.
std::vector<DecodedChar> decodeUtf8(const std::string& text) {
    std::vector<DecodedChar> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char b = s[i];
        size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = length > 0 && i + length <= n;
        for (size_t k = 1; ok && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Smallest code point allowed for each length, indexed by that length. C0 80 decodes to 0,
        // which is below 0x80, so it becomes two U+FFFD at consecutive offsets.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back({U'\uFFFD', i});
            ++i;
            continue;
        }
        out.push_back({cp, i});
        i += length;
    }
    return out;
}

}  // namespace eng
