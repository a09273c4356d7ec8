// Playing a timeline: posing the sprites, advancing the playhead and raising events.
#include "engine/timeline/TimelineNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Error.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace eng {

namespace {
// Frame times are compared with this much slack, so 1/60 s steps land exactly on 60 fps frames.
constexpr double kFrameEpsilon = 1e-4;

// "art/ui/hero.png" gives "hero.png"; a path without a slash comes back whole. Only '/' separates
// parts.
std::string lastPathPart(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

TimelineNode* TimelineNode::create(const std::string& file) {
    return createWithData(loadTimeline(file));
}

TimelineNode* TimelineNode::createWithData(const TimelineData& data) {
    // init throws for a picture that cannot be loaded; the half-made node must not leak.
    auto* node = new TimelineNode();
    try {
        if (!node->init(data)) {
            delete node;
            return nullptr;
        }
    } catch (...) {
        delete node;
        throw;
    }
    node->autorelease();
    return node;
}

TimelineNode::~TimelineNode() = default;

// mData is filled first because showFrame reads it, and mSprites is built in the order of
// mData.sprites, so one index serves both lists from here on.
bool TimelineNode::init(const TimelineData& data) {
    if (!Node::init()) return false;
    mData = data;
    setContentSize(data.stage);
    setAnchorPoint(Vec2(0, 0));
    for (const TimelineSprite& s : mData.sprites) {
        Sprite* sprite = nullptr;
        try {
            sprite = Sprite::create(s.image);
        } catch (const EngineError& e) {
            // The loader's error knows only the picture, so it is rethrown with the timeline file
            // and the line that declares the sprite.
            throw FormatError(mData.file, "line " + std::to_string(s.line) + ": the picture of '" + s.name +
                                              "' cannot be loaded: " + e.what());
        }
        if (!sprite) return false;
        sprite->setName(s.name);
        sprite->setAnchorPoint(s.anchor);
        addChild(sprite);
        mSprites.push_back(sprite);
    }
    // Poses the sprites without entering the frame: mLastEntered stays -1, so the first update
    // still enters frame 0 and raises its events.
    showFrame(0);
    scheduleUpdate();
    return true;
}

// A stage of 800 x 600 fitted into 1000 x 300 gets scale 0.5, is 400 wide and starts at x = 300.
// With a width of only 300 it starts at x = -50 and overhangs both sides equally. The position is
// that of the stage's corner because init sets the anchor to (0, 0). The stage height must not be
// zero.
void TimelineNode::fitForHeight(float width, float height) {
    float scale = height / mData.stage.height;
    setScale(scale);
    setPosition((width - mData.stage.width * scale) / 2, 0);
}

bool TimelineNode::playMovie(const std::string& movie) {
    if (movie != TimelineData::kRootMovie) return false;
    play();
    return true;
}

bool TimelineNode::stopMovie(const std::string& movie) {
    if (movie != TimelineData::kRootMovie) return false;
    stop();
    return true;
}

void TimelineNode::play() {
    if (mPlaying) return;
    // A movie that stopped at its end starts over.
    if (!mData.loop && mLastEntered >= mData.frames - 1) gotoFrame(0);
    mPlaying = true;
}

// The count tells an update in progress that a handler intervened, even when the handler calls
// play() straight afterwards and mPlaying is true again.
void TimelineNode::stop() {
    mPlaying = false;
    ++mSeekCount;
}

// Sets the last entered frame to the one before, so the next playing update enters this frame and
// raises its events. At 30 fps, frame 15 gives mTime 0.5 and mLastEntered 14. Frames out of range
// are clamped, and a looping movie counts from its first pass again.
void TimelineNode::gotoFrame(int frame) {
    frame = std::clamp(frame, 0, mData.frames - 1);
    mTime = double(frame) / mData.fps;
    mLastEntered = frame - 1;
    ++mSeekCount;
    showFrame(frame);
}

void TimelineNode::showFrame(int frame) {
    mFrame = frame;
    for (size_t i = 0; i < mSprites.size(); ++i) {
        Sprite* sprite = mSprites[i];
        auto pose = TimelineData::poseAt(mData.sprites[i], frame);
        if (!pose) {
            sprite->setVisible(false);
            continue;
        }
        sprite->setVisible(pose->visible);
        sprite->setPosition(pose->x, pose->y);
        sprite->setScale(pose->scaleX, pose->scaleY);
        sprite->setRotation(pose->rotation);
        // The clamp keeps the cast to a byte in range; alpha 0.5 gives 127.5, which rounds to 128.
        sprite->setOpacity(uint8_t(std::lround(std::clamp(pose->alpha, 0.0f, 1.0f) * 255)));
    }
}

// The search relies on mData.events being sorted by frame; the comparator ignores names, so the
// probe's name can stay empty. A handler that stops or moves the movie does not cut this loop
// short: the frame's other handlers still run, and update looks at the change afterwards.
void TimelineNode::raiseEvents(int frame) {
    auto range =
        std::equal_range(mData.events.begin(), mData.events.end(), TimelineMark{frame, {}},
                         [](const TimelineMark& a, const TimelineMark& b) { return a.frame < b.frame; });
    for (auto mark = range.first; mark != range.second; ++mark) {
        auto it = mHandlers.find(mark->name);
        if (it == mHandlers.end()) continue;
        // Handlers may add or remove handlers: call the ones registered now that are still registered.
        std::vector<int> ids;
        for (const Registered& r : it->second) ids.push_back(r.id);
        TimelineEvent event{mark->name, TimelineData::kRootMovie, frame};
        for (int id : ids) {
            // Looked up afresh for each id, since the previous handler may have changed the list
            // and invalidated references into it.
            auto& list = mHandlers[mark->name];
            auto found =
                std::find_if(list.begin(), list.end(), [id](const Registered& r) { return r.id == id; });
            if (found == list.end()) continue;
            Handler handler = found->handler;  // the handler may remove itself while it runs
            handler(event);
        }
    }
}

// Enters every frame between the last one entered and the one due now, so a slow update skips no
// events. At 30 fps, after a dt of 0.1 the next update has target 3 and enters frames 1, 2 and 3
// in turn.
void TimelineNode::update(float dt) {
    if (!mPlaying) return;
    RefPtr<TimelineNode> keepAlive(this);  // a handler may remove the node from its parent
    long long target = (long long)std::floor(mTime * mData.fps + kFrameEpsilon);
    if (!mData.loop) target = std::min<long long>(target, mData.frames - 1);
    const unsigned seek = mSeekCount;
    while (mLastEntered < target) {
        ++mLastEntered;
        // The counter runs on across loops: with 10 frames, a count of 23 shows frame 3.
        int frame = int(mLastEntered % mData.frames);
        showFrame(frame);
        raiseEvents(frame);
        if (mSeekCount != seek || !mPlaying) return;  // a handler moved or stopped the playhead
    }
    if (!mData.loop && mLastEntered >= mData.frames - 1) {
        mPlaying = false;
        return;
    }
    // Time is added last, so the first update enters frame 0 at time 0 and this dt counts towards
    // the next update. The early returns above leave mTime as it is, or as gotoFrame set it.
    mTime += dt;
}

int TimelineNode::addEventHandler(const std::string& event, Handler handler) {
    int id = mNextHandlerId++;
    mHandlers[event].push_back(Registered{id, std::move(handler)});
    return id;
}

// An id is found only under the event name it was registered for. Removing the last handler leaves
// an empty list in the map, which counts as zero.
bool TimelineNode::removeEventHandler(const std::string& event, int id) {
    auto it = mHandlers.find(event);
    if (it == mHandlers.end()) return false;
    auto& list = it->second;
    auto found = std::find_if(list.begin(), list.end(), [id](const Registered& r) { return r.id == id; });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

size_t TimelineNode::getEventHandlerCount() const {
    size_t n = 0;
    for (const auto& [name, list] : mHandlers) n += list.size();
    return n;
}

// Compares the texture each sprite has now, not the image named in mData. The new picture is
// loaded at the first match and shared by the rest, so a name that matches nothing loads nothing
// and answers 0.
int TimelineNode::replaceTexture(const std::string& fileName, const std::string& newPath) {
    int changed = 0;
    std::shared_ptr<Texture> texture;
    for (Sprite* sprite : mSprites) {
        if (!sprite->getTexture() || lastPathPart(sprite->getTexture()->getPath()) != fileName) continue;
        if (!texture) texture = TextureCache::getInstance()->addImage(newPath);
        sprite->setTexture(texture);
        ++changed;
    }
    return changed;
}

// When several sprites share a name, the first in draw order is answered.
Sprite* TimelineNode::getSprite(const std::string& name) const {
    for (size_t i = 0; i < mSprites.size(); ++i)
        if (mData.sprites[i].name == name) return mSprites[i];
    return nullptr;
}

}  // namespace eng
