// Character pictures on the area map, with a stand-in for missing art (see the header).
#include "area/AreaCharacterPicture.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <set>

#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

namespace area {

std::string AreaCharacterPicture::idlePath(int charaId, int pictureNo) {
    char path[64];
    // Character 7 with picture 2 gives "image/character/chara_007/chara_007_02.png", 42
    // characters, well within the buffer.
    std::snprintf(path, sizeof path, "image/character/chara_%03d/chara_%03d_%02d.png", charaId, charaId,
                  pictureNo);
    return path;
}

bool AreaCharacterPicture::exists(const std::string& path) {
    if (eng::FileUtils::getInstance()->isFileExist(path)) return true;
    static std::set<std::string> reported;
    // The insert reports true only for a path not yet in the set, so repeated animation steps do
    // not repeat the warning.
    if (reported.insert(path).second)
        std::cerr << "quimbel-puzzle: warning: the area map has no picture " << path
                  << "; a stand-in is shown\n";
    return false;
}

eng::Sprite* AreaCharacterPicture::createIdle(const std::string& path) {
    if (exists(path)) return eng::Sprite::create(path);
    eng::Sprite* standIn = eng::Sprite::create();
    // Without a texture the sprite has no size of its own; the rectangle gives it one, which the
    // tap test and screen bounds need.
    standIn->setTextureRect(eng::Rect(0, 0, kStandInSize, kStandInSize));
    standIn->setColor(eng::Color3B{160, 160, 160});
    return standIn;
}

void AreaCharacterPicture::show(eng::Sprite* sprite, const std::string& path) {
    // The file is looked up on each call, so an emptied sprite fills again at the next step whose
    // picture exists.
    if (exists(path))
        sprite->setTexture(path);
    else
        sprite->setTexture(std::shared_ptr<eng::Texture>());
}

}  // namespace area
