// Reading the list of requested message keys.
#include "stagelib/MessageRequests.h"

#include <sstream>

#include "stagelib/SourceError.h"

namespace stagetool {

// Builds and reads message requests: parseMessageRequests turns the list's text into
// MessageRequest records line by line, and standInText makes a placeholder text from one record.
// Each line is cut at its comment sign, split into words and checked, and the first bad line ends
// the whole parse with an exception, so a returned list is complete. Records keep the order of
// their lines, and repeated keys are kept.
std::string MessageRequest::standInText() const {
    std::string out = "[" + key;
    // One conversion per kind, in signature order: key "video_time" with "if" gives "[video_time
    // %d %f]".
    for (char kind : signature) out += kind == 'i' ? " %d" : kind == 'f' ? " %f" : " %s";
    return out + "]";
}

std::vector<MessageRequest> parseMessageRequests(const std::string& text, const std::string& file) {
    std::vector<MessageRequest> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const size_t hash = line.find('#');
        std::istringstream words(hash == std::string::npos ? line : line.substr(0, hash));
        MessageRequest r;
        if (!(words >> r.key)) continue;
        // The column counts from 1, so a key after two blanks is at column 3.
        r.pos = SourcePos{file, lineNo, int(line.find(r.key)) + 1};
        std::string kinds;
        if (!(words >> kinds))
            throw SourceError(r.pos, "write the key, then its argument kinds (i, f, s or - for none)");
        if (kinds != "-") {
            for (char k : kinds) {
                if (k != 'i' && k != 'f' && k != 's') {
                    throw SourceError(r.pos,
                                      "\"" + kinds + "\" is not a list of argument kinds (i, f, s, or -)");
                }
            }
            r.signature = kinds;
        }
        const bool pattern = r.key.find("%d") != std::string::npos;
        if (words >> r.perId) {
            if (r.perId != "area" && r.perId != "chara") {
                throw SourceError(
                    r.pos, "a key with %d is one per id of \"area\" or \"chara\", not \"" + r.perId + "\"");
            }
        }
        // Key pattern and id word must come together: "area_%d -" and "hint_msg s area" both
        // throw.
        if (pattern != !r.perId.empty()) {
            throw SourceError(r.pos, pattern ? "a key with %d names the ids it takes (area or chara)"
                                             : "only a key with %d takes ids");
        }
        std::string extra;
        if (words >> extra) throw SourceError(r.pos, "unexpected \"" + extra + "\"");
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace stagetool
