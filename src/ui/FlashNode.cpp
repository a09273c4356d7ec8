// The timeline player wrapper: events by name and picture replacement.
#include "ui/FlashNode.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/TimelineNode.h"
#include "text/StringUtil.h"

namespace {
constexpr const char* kRootMovie = "_root";
}

FlashNode* FlashNode::create(const std::string& path, int width, int height) {
    return eng::createAutoreleased<FlashNode>(path, width, height);
}

bool FlashNode::init(const std::string& path, int width, int height) {
    if (!eng::Node::init()) return false;
    mPlayer = eng::TimelineNode::create(path);
    // The destructor tests mPlayer for this case, as a node whose init failed here has no player.
    if (!mPlayer) return false;
    mPlayer->fitForHeight(float(width), float(height));
    addChild(mPlayer);
    return true;
}

// The registered handlers capture this node, so they are taken off the player in case something
// else keeps it alive for longer.
FlashNode::~FlashNode() {
    if (mPlayer) {
        for (const auto& [name, infos] : mEventHandlers)
            for (const EventInfo& info : infos) mPlayer->removeEventHandler(name, info.handlerId);
    }
    mEventHandlers.clear();
    mSpritesByFile.clear();
}

void FlashNode::playFlash() {
    mPlayer->playMovie(kRootMovie);
}

void FlashNode::stopFlash() {
    mPlayer->stopMovie(kRootMovie);
}

void FlashNode::addEvent(const std::string& name, std::function<void()> event) {
    std::vector<EventInfo>& infos = mEventHandlers[name];
    // The handler finds its entry by index because push_back may move the vector's elements.
    // Entries are only appended until destruction, so an index stays right: the third handler of a
    // name keeps index 2.
    const size_t index = infos.size();
    int id = mPlayer->addEventHandler(name, [this, name, index](const eng::TimelineEvent&) {
        // Copied first: the handler may remove this node.
        std::function<void()> fn = mEventHandlers.at(name).at(index).event;
        if (fn) fn();
    });
    infos.push_back(EventInfo{id, std::move(event)});
}

void FlashNode::changeImage(const std::string& fileName, const std::string& newPath) {
    // The index covers the player's direct children that have a texture at the first call. It is
    // not rebuilt once filled, so after a.png is replaced by b.png, the sprite is still found
    // under a.png.
    if (mSpritesByFile.empty()) {
        for (eng::Node* child : mPlayer->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (!sprite || !sprite->getTexture()) continue;
            std::vector<std::string> parts = StringUtil::split(sprite->getTexture()->getPath(), '/');
            if (parts.empty()) continue;
            // Filed under the last part of the path, so image/x/face.png and image/y/face.png
            // share the key face.png and are replaced together.
            mSpritesByFile[parts.back()].push_back(sprite);
        }
    }
    auto it = mSpritesByFile.find(fileName);
    if (it == mSpritesByFile.end()) return;
    auto texture = eng::TextureCache::getInstance()->addImage(newPath);
    for (eng::Sprite* sprite : it->second) sprite->setTexture(texture);
}
