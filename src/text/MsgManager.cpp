// Looking up, checking and formatting the game's messages.
#include "text/MsgManager.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "data/MsgData.h"
#include "text/StringUtil.h"

namespace {

// One piece of a text: literal text, or a conversion with its printf spelling and argument kind.
struct Piece {
    std::string text;  // the literal, or the conversion without its length modifier
    char kind = 0;     // 0 literal, 'i', 'f' or 's'
    // The conversion letter as written, such as 'x'; formatPiece needs it because one kind covers
    // several letters.
    char conversion = 0;
};

// Walks the text once, gathering plain characters in `literal` and storing them before each
// conversion, so the pieces stay in text order. "HP %5d%%" gives the literal "HP ", the conversion
// "%5" with letter 'd' and kind 'i', and the literal "%".
std::vector<Piece> parse(const std::string& text) {
    std::vector<Piece> pieces;
    std::string literal;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            literal += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            literal += '%';
            ++i;
            continue;
        }
        // `start` keeps the place of the percent sign so that an error can quote the conversion as
        // written, including the length modifiers that `conversion` leaves out.
        const size_t start = i++;
        std::string conversion = "%";
        while (i < text.size() && std::string_view("-+ #0'").find(text[i]) != std::string_view::npos)
            conversion += text[i++];
        auto digits = [&](const char* what) {
            size_t n = 0;
            for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++n)
                conversion += text[i++];
            // Four digits cap width and precision at 9999, which bounds the padding a table text
            // can demand from printOne.
            if (n > 4)
                throw std::invalid_argument(std::string("a conversion ") + what + " of more than 4 digits");
        };
        digits("width");
        if (i < text.size() && text[i] == '.') {
            conversion += text[i++];
            digits("precision");
        }
        while (i < text.size() && std::string_view("hlLqjzt").find(text[i]) != std::string_view::npos) ++i;
        if (i >= text.size()) throw std::invalid_argument("an unfinished conversion at the end");
        const char c = text[i];
        char kind = 0;
        if (std::string_view("diouxXc").find(c) != std::string_view::npos) kind = 'i';
        if (std::string_view("fFeEgGaA").find(c) != std::string_view::npos) kind = 'f';
        if (c == 's') kind = 's';
        // A "*" width or precision also ends here, because it is neither a flag nor a digit and so
        // is taken as the conversion letter. It would need an extra argument that formatPiece does
        // not pass.
        if (!kind) {
            throw std::invalid_argument("the conversion \"" + text.substr(start, i - start + 1) +
                                        "\", which messages cannot use");
        }
        if (!literal.empty()) pieces.push_back({std::move(literal), 0, 0});
        // A moved-from string has an unspecified value, so it is emptied before it gathers the
        // next literal.
        literal.clear();
        pieces.push_back({conversion, kind, c});
    }
    if (!literal.empty()) pieces.push_back({std::move(literal), 0, 0});
    return pieces;
}

// Formats in two passes: the first only measures, the second writes into a string of that size.
// The conversion must match T, since snprintf cannot check it; formatPiece sees to that.
template <typename T>
std::string printOne(const std::string& conversion, T value) {
    int size = std::snprintf(nullptr, 0, conversion.c_str(), value);
    if (size < 0) throw std::invalid_argument("the conversion \"" + conversion + "\" could not be formatted");
    // The extra byte holds the terminating zero that snprintf writes; the resize below takes it
    // off again.
    std::string out(size_t(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), conversion.c_str(), value);
    out.resize(size_t(size));
    return out;
}

// The argument must already be of the piece's kind, as format checks; otherwise std::get throws
// std::bad_variant_access.
std::string formatPiece(const Piece& piece, const MsgManager::Arg& arg) {
    switch (piece.kind) {
        case 'i': {
            long long v = std::get<long long>(arg);
            const char c = piece.conversion;
            std::string base = piece.text;
            // "%c" takes an int, so the value is narrowed and gets no "ll".
            if (c == 'c') return printOne(base + "c", int(v));
            // The length modifier dropped by parse is replaced by "ll", because the argument is a
            // long long whatever the table says: "%hd" and "%ld" both print as "%lld".
            if (c == 'd' || c == 'i') return printOne(base + "ll" + c, v);
            // The remaining letters (o, u, x, X) expect an unsigned value, so -1 with "%x" prints
            // as the largest unsigned number, all f digits.
            return printOne(base + "ll" + c, static_cast<unsigned long long>(v));
        }
        case 'f':
            return printOne(piece.text + piece.conversion, std::get<double>(arg));
        default:
            return printOne(piece.text + "s", std::get<std::string>(arg).c_str());
    }
}

char kindOf(const MsgManager::Arg& arg) {
    // Indexed by the variant's alternative, so the order must follow that of Arg: long long,
    // double, text.
    static constexpr char kinds[] = {'i', 'f', 's'};
    return kinds[arg.index()];
}

// Cuts a UTF-8 text to at most `limit` bytes without splitting a character.
void cutAt(std::string& text, size_t limit) {
    if (text.size() <= limit) return;
    // text[cut] is the first byte to be dropped. If it is a continuation byte, a character
    // straddles the cut, and stepping back to its lead byte drops it whole: with limit 1023 and a
    // three-byte character starting at 1022, 1022 bytes remain.
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
}

}  // namespace

MsgManager* MsgManager::getInstance() {
    static MsgManager instance;
    return &instance;
}

MsgManager::~MsgManager() = default;

void MsgManager::initialize() {
    mMessages = MsgData::selectMsgMap();
}

void MsgManager::setMessages(std::map<std::string, std::string> messages) {
    mMessages = std::move(messages);
}

std::string MsgManager::signatureOf(const std::string& text) {
    std::string signature;
    for (const Piece& piece : parse(text)) {
        if (piece.kind) signature += piece.kind;
    }
    return signature;
}

std::string MsgManager::signatureOf(const std::vector<Arg>& args) {
    std::string signature;
    for (const Arg& arg : args) signature += kindOf(arg);
    return signature;
}

std::string MsgManager::format(const std::string& key, const std::vector<Arg>& args) {
    // Recorded before the lookup, so that a request which then fails is still there for
    // checkRequests. The set keeps repeated requests once.
    mRequests.insert(Request{key, signatureOf(args)});
    auto it = mMessages.find(key);
    if (it == mMessages.end()) throw std::out_of_range("message key \"" + key + "\" is not in the msg table");
    const std::string& text = it->second;
    auto fail = [&](const std::string& why) {
        return std::invalid_argument("message \"" + key + "\" (\"" + text + "\"): " + why);
    };
    std::vector<Piece> pieces;
    try {
        pieces = parse(text);
    } catch (const std::invalid_argument& e) {
        // parse knows only the text, so its error is wrapped here to name the key as well.
        throw fail(std::string("it holds ") + e.what());
    }
    std::string out;
    size_t next = 0;
    for (const Piece& piece : pieces) {
        if (!piece.kind) {
            out += piece.text;
            continue;
        }
        if (next >= args.size())
            throw fail("it expects " + signatureOf(text) + " but got " + signatureOf(args));
        if (kindOf(args[next]) != piece.kind) {
            throw fail("argument " + std::to_string(next + 1) + " is of kind " + kindOf(args[next]) +
                       " where the text expects " + piece.kind);
        }
        // `next` moves only on conversions, so arguments pair with them from left to right and
        // literals use none up.
        out += formatPiece(piece, args[next++]);
    }
    // The cut comes before the line breaks are converted. Each conversion turns four characters
    // into two, so the result can only get shorter and stays within the limit.
    cutAt(out, kBufferSize - 1);
    return StringUtil::replaceNewLine(out);
}

std::vector<std::string> MsgManager::checkRequests(const std::map<std::string, std::string>& messages,
                                                   const std::set<Request>& requests) {
    std::vector<std::string> problems;
    for (const Request& request : requests) {
        auto it = messages.find(request.key);
        if (it == messages.end()) {
            problems.push_back("message key \"" + request.key + "\" is not in the msg table");
            continue;
        }
        std::string expected;
        try {
            expected = signatureOf(it->second);
        } catch (const std::invalid_argument& e) {
            // Problems are collected instead of thrown, so one run reports on every request; each
            // adds at most one line.
            problems.push_back("message \"" + request.key + "\" holds " + e.what());
            continue;
        }
        // The whole signatures are compared, so number and order both count: "si" does not match
        // "is", nor "sii".
        if (expected != request.signature) {
            problems.push_back("message \"" + request.key + "\" expects arguments \"" + expected +
                               "\" but the game passes \"" + request.signature + "\"");
        }
    }
    return problems;
}
