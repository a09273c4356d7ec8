// Wraps one timeline animation player: plays and stops its root movie, forwards its named events
// ("finish", "advertise") to the game, and swaps a picture used inside the animation for another file.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {
class Sprite;
class TimelineNode;
}  // namespace eng

class FlashNode : public eng::Node {
public:
    struct EventInfo {
        int handlerId = 0;  // the player's id of the registered handler
        std::function<void()> event;
    };

    // The animation file, fitted to the height `height` and centred across `width` (the design or the
    // visible size). It starts playing at once; call stopFlash() right after to make it wait. Throws
    // eng::FileError or eng::FormatError naming the file when it cannot be loaded.
    static FlashNode* create(const std::string& path, int width, int height);
    using eng::Node::init;
    bool init(const std::string& path, int width, int height);
    ~FlashNode() override;

    void playFlash();
    void stopFlash();
    // Several handlers may share a name; each runs when the animation raises it, in the order added.
    void addEvent(const std::string& name, std::function<void()> event);
    // Every sprite of the animation whose picture file is `fileName` (exact, bare file name) shows the
    // picture at `newPath` instead; an unknown name changes nothing.
    void changeImage(const std::string& fileName, const std::string& newPath);

    eng::TimelineNode* getPlayer() const { return mPlayer; }

    FlashNode() = default;

private:
    eng::TimelineNode* mPlayer = nullptr;
    std::map<std::string, std::vector<EventInfo>> mEventHandlers;
    // The player's sprites by the file name they showed when first indexed; built once, on demand.
    std::map<std::string, std::vector<eng::Sprite*>> mSpritesByFile;
};
