// Sprite-sheet loading: reads the plist into frames (formats 0 to 3), checks every rectangle against
// the image, and only then adds them, so a broken sheet changes nothing.
#include "engine/render/SpriteFrameCache.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/render/SpriteSheetData.h"
#include "engine/render/TextureCache.h"

namespace eng {

// Loads sprite sheets into a table of frames by name and drops them again by sheet, by name or
// when unused. A load fills three linked maps: the frames, the aliases that point to frame names,
// and for each sheet the list of frames it added. Only the frame map holds references; the sheet
// lists hold bare addresses. Two sheets may use the same frame name, so removal by sheet compares
// addresses as well as names.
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
    // Recorded before the early return, so asking for a sheet that is already loaded also protects
    // it from the next purge.
    mAskedSincePurge.insert(full);
    // For a loaded sheet textureFile has no effect; the frames keep the texture they were loaded
    // with.
    if (mFramesOfFile.count(full)) return;
    loadSheet(full, textureFile);
}

void SpriteFrameCache::loadSheet(const std::string& plistFull, const std::string& textureFile) {
    PlistValue root = parsePlist(FileUtils::getInstance()->getStringFromFile(plistFull), plistFull);
    const SpriteSheetData sheet = parseSpriteSheet(root, plistFull, textureFile);
    const std::string& imageFile = sheet.imageFile;
    const std::vector<SheetFrame>& parsed = sheet.frames;

    std::shared_ptr<Texture> texture;
    try {
        texture = TextureCache::getInstance()->addImage(imageFile);
    } catch (const FileError& e) {
        // If the image does resolve to a path, the failure has another cause and passes on
        // unchanged. Only a missing image gets the message that names the sheet.
        if (!FileUtils::getInstance()->fullPathForFilename(imageFile).empty()) throw;
        throw FileError(imageFile, "the image of sprite sheet " + plistFull + " is missing");
    }
    float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
    for (const SheetFrame& f : parsed) {
        // A rotated frame covers its upright size with the sides swapped: 30x50 takes 50x30
        // texture pixels, so at x = 220 it would reach 270 and be refused in an image 256 wide.
        float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        // Only the right and bottom edges need a test, since parsing has already refused negative
        // origins and sizes.
        if (f.rect.origin.x + w > texW || f.rect.origin.y + h > texH)
            throw FormatError(plistFull, "frame \"" + f.name + "\" lies outside its image " + imageFile +
                                             " (" + std::to_string(int(texW)) + "x" +
                                             std::to_string(int(texH)) + ")");
    }

    // The entry marks the sheet as loaded, so it is made only after every check has passed. The
    // reference stays valid during the loop because addSpriteFrame removes items from the lists
    // but no sheet from the map.
    auto& added = mFramesOfFile[plistFull];
    for (const SheetFrame& f : parsed) {
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize);
        // The frame map takes its reference here, before the bare address goes into the sheet's
        // list. If the name was taken by another frame, that frame also leaves its own sheet's
        // list.
        addSpriteFrame(frame, f.name);
        added.emplace_back(f.name, frame);
        for (const std::string& alias : f.aliases) mAliases[alias] = f.name;
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    // A name that no longer resolves is tried as given, so a sheet can still be found by its full
    // path.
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
    // An alias survives if another sheet's frame now carries the name it points to.
    std::erase_if(mAliases, [this](const auto& alias) { return !mFrames.count(alias.second); });
    // Erased last, because the loop above reads the list stored in this entry.
    mFramesOfFile.erase(found);
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->setName(name);
    auto found = mFrames.find(name);
    // Has to run before the assignment below, which may release the old frame. Adding the same
    // frame again under its name keeps its sheet entry.
    if (found != mFrames.end() && found->second.get() != frame) forgetSheetEntry(found->second.get());
    mFrames[name] = RefPtr<SpriteFrame>(frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = mFrames.find(name);
    if (found == mFrames.end()) {
        // Real names win over aliases, and an alias is followed one step only.
        auto alias = mAliases.find(name);
        if (alias == mAliases.end()) return nullptr;
        found = mFrames.find(alias->second);
        // An alias can outlast its frame, since removeSpriteFrameByName leaves the aliases alone.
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
        // A count of one means that the cache's own reference is the last.
        if (it->second->getReferenceCount() == 1) {
            // The sheet no longer has all its frames: asking for it again reads it again.
            std::erase_if(mFramesOfFile, [frame = it->second.get()](const auto& sheet) {
                return std::any_of(sheet.second.begin(), sheet.second.end(),
                                   [frame](const auto& entry) { return entry.second == frame; });
            });
            it = mFrames.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(mAliases, [this](const auto& alias) { return !mFrames.count(alias.second); });
}

void SpriteFrameCache::purgeUnused() {
    // Whole sheets go, since their frames share one texture: those none of whose frames is held outside
    // the cache and that nobody asked for since the last purge.
    auto isCurrent = [this](const std::pair<std::string, const SpriteFrame*>& entry) {
        // Also guards the pointer: an address in a sheet list is followed only once the frame map
        // is known to hold that same frame.
        auto current = mFrames.find(entry.first);
        return current != mFrames.end() && current->second.get() == entry.second;
    };
    for (auto sheet = mFramesOfFile.begin(); sheet != mFramesOfFile.end();) {
        // One frame in use, or one request since the last purge, keeps the whole sheet.
        const bool used = mAskedSincePurge.count(sheet->first) ||
                          std::any_of(sheet->second.begin(), sheet->second.end(), [&](const auto& entry) {
                              return isCurrent(entry) && entry.second->getReferenceCount() > 1;
                          });
        if (used) {
            ++sheet;
            continue;
        }
        for (const auto& entry : sheet->second)
            if (isCurrent(entry)) mFrames.erase(entry.first);
        sheet = mFramesOfFile.erase(sheet);
    }
    std::erase_if(mAliases, [this](const auto& alias) { return !mFrames.count(alias.second); });
    // A request counts for one purge only: a sheet asked for once survives the next purge, and
    // goes at the one after unless it is asked for again or a frame of it is held.
    mAskedSincePurge.clear();
}

void SpriteFrameCache::forgetSheetEntry(const SpriteFrame* frame) {
    // The sheet lists hold frames by address; drop one before the frame can go, so a new frame at the
    // same address is never mistaken for it.
    for (auto& [file, added] : mFramesOfFile)
        std::erase_if(added, [frame](const auto& entry) { return entry.second == frame; });
}

}  // namespace eng
