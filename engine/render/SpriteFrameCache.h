// The process-wide table of named sprite frames, filled from sprite-sheet plists (the format is in
// docs/formats/sprite-sheet.md) or frame by frame.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads every frame of a sheet found through FileUtils; its image is metadata.textureFileName
    // (relative to the plist), or the plist's name with ".png". A sheet already loaded is not read again.
    // Throws FileError when the plist or its image is missing and FormatError naming the plist and what
    // is wrong when it is malformed; a sheet that fails adds no frame.
    void addSpriteFramesWithFile(const std::string& plist);
    // The same with the image given explicitly (found through FileUtils).
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Removes the frames that sheet added (frames replaced since by another sheet stay).
    void removeSpriteFramesFromFile(const std::string& plist);

    // Adds or replaces one frame; the cache keeps a reference and names the frame.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // The frame with that name (or alias), or nullptr when none is loaded.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // Drops the frames nothing but the cache holds.
    void removeUnusedSpriteFrames();
    // What a scene change calls once the old scene is gone: drops the sheets none of whose frames is
    // held outside the cache, unless they were asked for since the last purge (a scene made for the
    // change keeps what it loaded).
    void purgeUnused();
    size_t getSpriteFrameCount() const { return mFrames.size(); }

private:
    SpriteFrameCache() = default;
    void loadSheet(const std::string& plistFull, const std::string& textureFile);
    void forgetSheetEntry(const SpriteFrame* frame);

    std::map<std::string, RefPtr<SpriteFrame>> mFrames;
    std::set<std::string> mAskedSincePurge;  // plist full paths
    std::map<std::string, std::string> mAliases;  // alias -> frame name
    // plist full path -> the frames it added (compared by identity when the sheet is removed)
    std::map<std::string, std::vector<std::pair<std::string, const SpriteFrame*>>> mFramesOfFile;
};

}  // namespace eng
