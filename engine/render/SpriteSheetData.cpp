// Reading a sprite-sheet plist into frames: every rectangle, offset and size text is checked.
#include "engine/render/SpriteSheetData.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/base/Error.h"
#include "engine/platform/Plist.h"

namespace eng {

namespace {

// A reader of "{a,b}" and "{{a,b},{c,d}}" texts; throws std::invalid_argument on anything else.
class BraceText {
public:
    // Turns a parsed plist into an image path and a list of frames, without opening the image.
    // parseSpriteSheet checks the outer structure, chooses the image and passes each entry to
    // readFrame, which reads typed keys through a FrameReader. That in turn moves a BraceText
    // cursor along the brace texts. BraceText reports bad text as std::invalid_argument, and
    // FrameReader turns this into a FormatError with the sheet, frame and key, so the first bad
    // frame ends the whole parse.
    explicit BraceText(const std::string& text) : mText(text) {}
    // Leaves the cursor just behind the closing brace, so that a rectangle can be read as two
    // pairs in a row.
    Vec2 pair() {
        expect('{');
        float a = number();
        expect(',');
        float b = number();
        expect('}');
        return {a, b};
    }
    // Skips spaces first, so "{ 1 , 2 }" reads the same as "{1,2}".
    void expect(char c) {
        skipSpaces();
        if (mPos >= mText.size() || mText[mPos] != c) throw std::invalid_argument("");
        ++mPos;
    }
    // Refuses leftovers: without this call "{1,2}x" would pass as a valid pair.
    void end() {
        skipSpaces();
        if (mPos != mText.size()) throw std::invalid_argument("");
    }

private:
    void skipSpaces() {
        while (mPos < mText.size() && std::isspace(static_cast<unsigned char>(mText[mPos]))) ++mPos;
    }
    float number() {
        skipSpaces();
        const char* begin = mText.c_str() + mPos;
        char* stop = nullptr;
        float v = std::strtof(begin, &stop);
        // strtof returns 0 when it finds no number, so only the unmoved pointer tells "{,2}" from
        // "{0,2}".
        if (stop == begin) throw std::invalid_argument("");
        mPos += size_t(stop - begin);
        return v;
    }
    // A reference, not a copy: the text has to outlive the reader.
    const std::string& mText;
    size_t mPos = 0;
};

// Reads the keys of one frame dictionary; errors name the sheet, the frame and the key.
class FrameReader {
public:
    FrameReader(const std::string& plist, const std::string& frame, const PlistValue& dict)
        : mPlist(plist), mFrame(frame), mDict(dict) {}

    bool has(const std::string& key) const { return mDict.find(key) != nullptr; }

    // For required keys: a missing one throws, so the returned reference is always to a real
    // value.
    const PlistValue& value(const std::string& key) const {
        const PlistValue* v = mDict.find(key);
        if (!v) fail(key, "missing");
        return *v;
    }
    // The fallback stands in for a missing key only; a key whose value is not a number is an
    // error.
    float number(const std::string& key, float fallback) const {
        if (!has(key)) return fallback;
        try {
            return float(value(key).toNumber());
        } catch (const std::invalid_argument&) {
            fail(key, "not a number: \"" + value(key).text() + "\"");
        }
    }
    // A missing key counts as false, so sheets need to mark only the frames that are turned.
    bool boolean(const std::string& key) const {
        if (!has(key)) return false;
        try {
            return value(key).toBool();
        } catch (const std::invalid_argument&) {
            fail(key, "not a bool: \"" + value(key).text() + "\"");
        }
    }
    // For "{{2,4},{30,50}}" the first pair gives the origin (2,4) and the second the size 30x50.
    Rect rect(const std::string& key) const {
        const std::string& text = value(key).text();
        try {
            BraceText in(text);
            in.expect('{');
            Vec2 origin = in.pair();
            in.expect(',');
            Vec2 size = in.pair();
            in.expect('}');
            in.end();
            return Rect(origin.x, origin.y, size.x, size.y);
        } catch (const std::invalid_argument&) {
            fail(key, "bad rectangle text \"" + text + "\" (expected {{x,y},{w,h}})");
        }
    }
    // The text in `what` only names the expected kind of value in the error message.
    Vec2 pair(const std::string& key, const char* what) const {
        const std::string& text = value(key).text();
        try {
            BraceText in(text);
            Vec2 v = in.pair();
            in.end();
            return v;
        } catch (const std::invalid_argument&) {
            fail(key, "bad " + std::string(what) + " text \"" + text + "\" (expected {a,b})");
        }
    }
    // Being noreturn lets the readers above end in a call to it without returning a value.
    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        throw FormatError(mPlist, "frame \"" + mFrame + "\", key \"" + key + "\": " + what);
    }
    [[noreturn]] void failFrame(const std::string& what) const {
        throw FormatError(mPlist, "frame \"" + mFrame + "\": " + what);
    }

private:
    // These three are references, so a reader must not outlive the arguments it was made from.
    const std::string& mPlist;
    const std::string& mFrame;
    const PlistValue& mDict;
};


// The offset of a trimmed rectangle (top-left origin inside the original) from the original's centre, y up.
Vec2 offsetFromColorRect(const Rect& colorRect, const Size& original) {
    // A 40x30 rectangle at (10,20) in a 100x100 original has its centre at (30,35), which gives
    // (30 - 50, 50 - 35) = (-20,15): left of the centre and above it.
    return {colorRect.getMidX() - original.width / 2, original.height / 2 - colorRect.getMidY()};
}

// Chooses the layout by the keys present, not by the sheet's format number; "frame" is tried
// first, then "textureRect", then "x".
SheetFrame readFrame(const std::string& plist, const std::string& name, const PlistValue& dict) {
    FrameReader in(plist, name, dict);
    if (!dict.isDict()) in.failFrame("not a dictionary");
    SheetFrame f;
    f.name = name;
    if (in.has("frame")) {
        // Formats 1 and 2.
        f.rect = in.rect("frame");
        f.rotated = in.boolean("rotated");
        Vec2 source = in.has("sourceSize") ? in.pair("sourceSize", "size")
                                           : Vec2(f.rect.size.width, f.rect.size.height);
        f.originalSize = Size(std::abs(source.x), std::abs(source.y));
        // An explicit offset wins over one worked out from sourceColorRect; with neither, the
        // frame keeps the default offset of SheetFrame.
        if (in.has("offset"))
            f.offset = in.pair("offset", "point");
        else if (in.has("sourceColorRect"))
            f.offset = offsetFromColorRect(in.rect("sourceColorRect"), f.originalSize);
    } else if (in.has("textureRect")) {
        // Format 3: the trimmed size is spriteSize; textureRect gives where it lies.
        Rect textureRect = in.rect("textureRect");
        // Without spriteSize the size comes from textureRect itself.
        Vec2 size = in.has("spriteSize") ? in.pair("spriteSize", "size")
                                         : Vec2(textureRect.size.width, textureRect.size.height);
        f.rect = Rect(textureRect.origin, Size(size.x, size.y));
        f.rotated = in.boolean("textureRotated");
        // Without a source size the picture counts as untrimmed and takes the trimmed size.
        Vec2 source = in.has("spriteSourceSize") ? in.pair("spriteSourceSize", "size") : size;
        f.originalSize = Size(std::abs(source.x), std::abs(source.y));
        if (in.has("spriteOffset")) f.offset = in.pair("spriteOffset", "point");
        if (const PlistValue* aliases = dict.find("aliases")) {
            if (!aliases->isArray()) in.fail("aliases", "not an array");
            for (const PlistValue& alias : aliases->items()) f.aliases.push_back(alias.text());
        }
    } else if (in.has("x")) {
        // Format 0: plain numbers.
        f.rect = Rect(in.number("x", 0), in.number("y", 0), in.number("width", 0), in.number("height", 0));
        f.offset = Vec2(in.number("offsetX", 0), in.number("offsetY", 0));
        // Each side falls back on its own, so a sheet may give only one of the two; a minus sign
        // is dropped.
        f.originalSize = Size(std::abs(in.number("originalWidth", f.rect.size.width)),
                              std::abs(in.number("originalHeight", f.rect.size.height)));
    } else {
        in.failFrame("none of the keys \"frame\", \"textureRect\" or \"x\" that give its rectangle");
    }
    // Applies to all layouts. The cache relies on it when it compares frames with the image
    // bounds.
    if (f.rect.size.width < 0 || f.rect.size.height < 0 || f.rect.origin.x < 0 || f.rect.origin.y < 0)
        in.failFrame("negative rectangle");
    // An original size of 0x0 is taken as not given.
    if (f.originalSize.width == 0 && f.originalSize.height == 0) f.originalSize = f.rect.size;
    return f;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // Keeps the slash so that a file name can be appended directly: "a/b/c.plist" gives "a/b/". A
    // path without a slash gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string replaceExtension(const std::string& path, const std::string& extension) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a directory, so "ui.v2/sheet" becomes
    // "ui.v2/sheet.png" and not "ui.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
    return path.substr(0, dot) + extension;
}

}  // namespace

SpriteSheetData parseSpriteSheet(const PlistValue& root, const std::string& plistFull,
                                 const std::string& textureFile) {
    if (!root.isDict()) throw FormatError(plistFull, "the top-level value is not a dictionary");
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) throw FormatError(plistFull, "no \"frames\" dictionary");

    const PlistValue* metadata = root.find("metadata");
    if (metadata && !metadata->isDict()) throw FormatError(plistFull, "\"metadata\" is not a dictionary");
    // The format is optional; a sheet without one goes straight on to its frames.
    if (const PlistValue* format = metadata ? metadata->find("format") : nullptr) {
        // Stays -1 when the format is not a number, so such text fails the range test below and
        // gets the same error as an unknown format.
        double number = -1;
        try {
            number = format->toNumber();
        } catch (const std::invalid_argument&) {
        }
        if (number != 0 && number != 1 && number != 2 && number != 3)
            throw FormatError(plistFull, "unsupported sheet format \"" + format->text() + "\"");
    }
    SpriteSheetData sheet;
    sheet.imageFile = textureFile;
    // The image is chosen in this order: the caller's file, the name in the metadata, then the
    // plist's own path with its extension replaced.
    if (sheet.imageFile.empty()) {
        const PlistValue* name = metadata ? metadata->find("textureFileName") : nullptr;
        // A name that starts with a slash is used as it is; any other is taken relative to the
        // plist's directory.
        if (name && !name->text().empty())
            sheet.imageFile = name->text()[0] == '/' ? name->text() : directoryOf(plistFull) + name->text();
        else
            sheet.imageFile = replaceExtension(plistFull, ".png");
    }

    for (const auto& [name, dict] : frames->entries()) sheet.frames.push_back(readFrame(plistFull, name, dict));
    return sheet;

}

}  // namespace eng
