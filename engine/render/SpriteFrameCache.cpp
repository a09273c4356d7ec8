// Sprite-sheet loading: reads the plist into frames (formats 0 to 3), checks every rectangle against
// the image, and only then adds them, so a broken sheet changes nothing.
#include "engine/render/SpriteFrameCache.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

// A reader of "{a,b}" and "{{a,b},{c,d}}" texts; throws std::invalid_argument on anything else.
class BraceText {
public:
    explicit BraceText(const std::string& text) : mText(text) {}
    Vec2 pair() {
        expect('{');
        float a = number();
        expect(',');
        float b = number();
        expect('}');
        return {a, b};
    }
    void expect(char c) {
        skipSpaces();
        if (mPos >= mText.size() || mText[mPos] != c) throw std::invalid_argument("");
        ++mPos;
    }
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
        if (stop == begin) throw std::invalid_argument("");
        mPos += size_t(stop - begin);
        return v;
    }
    const std::string& mText;
    size_t mPos = 0;
};

// Reads the keys of one frame dictionary; errors name the sheet, the frame and the key.
class FrameReader {
public:
    FrameReader(const std::string& plist, const std::string& frame, const PlistValue& dict)
        : mPlist(plist), mFrame(frame), mDict(dict) {}

    bool has(const std::string& key) const { return mDict.find(key) != nullptr; }

    const PlistValue& value(const std::string& key) const {
        const PlistValue* v = mDict.find(key);
        if (!v) fail(key, "missing");
        return *v;
    }
    float number(const std::string& key, float fallback) const {
        if (!has(key)) return fallback;
        try {
            return float(value(key).toNumber());
        } catch (const std::invalid_argument&) {
            fail(key, "not a number: \"" + value(key).text() + "\"");
        }
    }
    bool boolean(const std::string& key) const {
        if (!has(key)) return false;
        try {
            return value(key).toBool();
        } catch (const std::invalid_argument&) {
            fail(key, "not a bool: \"" + value(key).text() + "\"");
        }
    }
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
    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        throw FormatError(mPlist, "frame \"" + mFrame + "\", key \"" + key + "\": " + what);
    }
    [[noreturn]] void failFrame(const std::string& what) const {
        throw FormatError(mPlist, "frame \"" + mFrame + "\": " + what);
    }

private:
    const std::string& mPlist;
    const std::string& mFrame;
    const PlistValue& mDict;
};

struct ParsedFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// The offset of a trimmed rectangle (top-left origin inside the original) from the original's centre, y up.
Vec2 offsetFromColorRect(const Rect& colorRect, const Size& original) {
    return {colorRect.getMidX() - original.width / 2, original.height / 2 - colorRect.getMidY()};
}

ParsedFrame readFrame(const std::string& plist, const std::string& name, const PlistValue& dict) {
    FrameReader in(plist, name, dict);
    if (!dict.isDict()) in.failFrame("not a dictionary");
    ParsedFrame f;
    f.name = name;
    if (in.has("frame")) {
        // Formats 1 and 2.
        f.rect = in.rect("frame");
        f.rotated = in.boolean("rotated");
        Vec2 source = in.has("sourceSize") ? in.pair("sourceSize", "size")
                                           : Vec2(f.rect.size.width, f.rect.size.height);
        f.originalSize = Size(std::abs(source.x), std::abs(source.y));
        if (in.has("offset"))
            f.offset = in.pair("offset", "point");
        else if (in.has("sourceColorRect"))
            f.offset = offsetFromColorRect(in.rect("sourceColorRect"), f.originalSize);
    } else if (in.has("textureRect")) {
        // Format 3: the trimmed size is spriteSize; textureRect gives where it lies.
        Rect textureRect = in.rect("textureRect");
        Vec2 size = in.has("spriteSize") ? in.pair("spriteSize", "size")
                                         : Vec2(textureRect.size.width, textureRect.size.height);
        f.rect = Rect(textureRect.origin, Size(size.x, size.y));
        f.rotated = in.boolean("textureRotated");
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
        f.originalSize = Size(std::abs(in.number("originalWidth", f.rect.size.width)),
                              std::abs(in.number("originalHeight", f.rect.size.height)));
    } else {
        in.failFrame("none of the keys \"frame\", \"textureRect\" or \"x\" that give its rectangle");
    }
    if (f.rect.size.width < 0 || f.rect.size.height < 0 || f.rect.origin.x < 0 || f.rect.origin.y < 0)
        in.failFrame("negative rectangle");
    if (f.originalSize.width == 0 && f.originalSize.height == 0) f.originalSize = f.rect.size;
    return f;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string replaceExtension(const std::string& path, const std::string& extension) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + extension;
    return path.substr(0, dot) + extension;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return &instance;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    addSpriteFramesWithFile(plist, "");
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty()) throw FileError(plist, "sprite sheet not found in any search path");
    if (mFramesOfFile.count(full)) return;
    loadSheet(full, textureFile);
}

void SpriteFrameCache::loadSheet(const std::string& plistFull, const std::string& textureFile) {
    PlistValue root = parsePlist(FileUtils::getInstance()->getStringFromFile(plistFull), plistFull);
    if (!root.isDict()) throw FormatError(plistFull, "the top-level value is not a dictionary");
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) throw FormatError(plistFull, "no \"frames\" dictionary");

    const PlistValue* metadata = root.find("metadata");
    if (metadata && !metadata->isDict()) throw FormatError(plistFull, "\"metadata\" is not a dictionary");
    if (const PlistValue* format = metadata ? metadata->find("format") : nullptr) {
        double number = -1;
        try {
            number = format->toNumber();
        } catch (const std::invalid_argument&) {
        }
        if (number != 0 && number != 1 && number != 2 && number != 3)
            throw FormatError(plistFull, "unsupported sheet format \"" + format->text() + "\"");
    }
    std::string imageFile = textureFile;
    if (imageFile.empty()) {
        const PlistValue* name = metadata ? metadata->find("textureFileName") : nullptr;
        if (name && !name->text().empty())
            imageFile = name->text()[0] == '/' ? name->text() : directoryOf(plistFull) + name->text();
        else
            imageFile = replaceExtension(plistFull, ".png");
    }

    std::vector<ParsedFrame> parsed;
    for (const auto& [name, dict] : frames->entries()) parsed.push_back(readFrame(plistFull, name, dict));

    std::shared_ptr<Texture> texture;
    try {
        texture = TextureCache::getInstance()->addImage(imageFile);
    } catch (const FileError& e) {
        if (!FileUtils::getInstance()->fullPathForFilename(imageFile).empty()) throw;
        throw FileError(imageFile, "the image of sprite sheet " + plistFull + " is missing");
    }
    float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
    for (const ParsedFrame& f : parsed) {
        float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        if (f.rect.origin.x + w > texW || f.rect.origin.y + h > texH)
            throw FormatError(plistFull, "frame \"" + f.name + "\" lies outside its image " + imageFile +
                                             " (" + std::to_string(int(texW)) + "x" +
                                             std::to_string(int(texH)) + ")");
    }

    auto& added = mFramesOfFile[plistFull];
    for (const ParsedFrame& f : parsed) {
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
        addSpriteFrame(frame, f.name);
        added.emplace_back(f.name, frame);
        for (const std::string& alias : f.aliases) mAliases[alias] = f.name;
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return mFramesOfFile.count(full.empty() ? plist : full) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    auto found = mFramesOfFile.find(full.empty() ? plist : full);
    if (found == mFramesOfFile.end()) return;
    for (const auto& [name, frame] : found->second) {
        // A frame of the same name that was added since (by another sheet or by hand) stays.
        auto current = mFrames.find(name);
        if (current != mFrames.end() && current->second.get() == frame) mFrames.erase(current);
    }
    std::erase_if(mAliases, [this](const auto& alias) { return !mFrames.count(alias.second); });
    mFramesOfFile.erase(found);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->setName(name);
    auto found = mFrames.find(name);
    if (found != mFrames.end() && found->second.get() != frame) forgetSheetEntry(found->second.get());
    mFrames[name] = RefPtr<SpriteFrame>(frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = mFrames.find(name);
    if (found == mFrames.end()) {
        auto alias = mAliases.find(name);
        if (alias == mAliases.end()) return nullptr;
        found = mFrames.find(alias->second);
        if (found == mFrames.end()) return nullptr;
    }
    return found->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto found = mFrames.find(name);
    if (found == mFrames.end()) return;
    forgetSheetEntry(found->second.get());
    mFrames.erase(found);
}

void SpriteFrameCache::removeSpriteFrames() {
    mFrames.clear();
    mAliases.clear();
    mFramesOfFile.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = mFrames.begin(); it != mFrames.end();) {
        if (it->second->getReferenceCount() == 1) {
            forgetSheetEntry(it->second.get());
            it = mFrames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::forgetSheetEntry(const SpriteFrame* frame) {
    // The sheet lists hold frames by address; drop one before the frame can go, so a new frame at the
    // same address is never mistaken for it.
    for (auto& [file, added] : mFramesOfFile)
        std::erase_if(added, [frame](const auto& entry) { return entry.second == frame; });
}

}  // namespace eng
