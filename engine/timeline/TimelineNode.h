// The timeline animation player: a node whose direct children are the animation's sprites, posed frame by
// frame from the keyframes of its file while the movie "_root" plays. Named events ("advertise",
// "finish") reach the handlers registered for them when the playhead enters their frame. The playhead
// advances with the node's update: the update that starts at play time t shows frame floor(t * fps).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/timeline/TimelineData.h"

namespace eng {

class Sprite;

struct TimelineEvent {
    std::string name;
    std::string movie;  // "_root"
    int frame = 0;
};

class TimelineNode : public Node {
public:
    using Handler = std::function<void(const TimelineEvent&)>;

    // Throws FileError when the file or a picture is missing, FormatError naming the file and the line
    // when it is malformed. The movie plays from frame 0 once the node runs.
    static TimelineNode* create(const std::string& file);
    static TimelineNode* createWithData(const TimelineData& data);
    bool init(const TimelineData& data);
    ~TimelineNode() override;

    // Scales the stage to the height and centres it across the width, inside this node's parent.
    void fitForHeight(float width, float height);

    // Movies by name; only "_root" exists. Answer false for any other name.
    bool playMovie(const std::string& movie);
    bool stopMovie(const std::string& movie);
    // Plays from the current frame (from frame 0 once a stopping movie has ended); stop holds the frame.
    void play();
    void stop();
    bool isPlaying() const { return mPlaying; }
    // Shows a frame now; its events are raised when the movie next advances while playing.
    void gotoFrame(int frame);
    int getCurrentFrame() const { return mFrame; }

    // Handlers for an event name; the id answered removes it. Handlers may stop or restart the movie,
    // change handlers, or remove the node.
    int addEventHandler(const std::string& event, Handler handler);
    bool removeEventHandler(const std::string& event, int id);
    size_t getEventHandlerCount() const;

    // Gives every sprite whose picture file is named `fileName` (the last part of its path) the picture at
    // `newPath`, loaded through the texture cache; answers how many sprites changed.
    int replaceTexture(const std::string& fileName, const std::string& newPath);
    Sprite* getSprite(const std::string& name) const;
    const TimelineData& getData() const { return mData; }

    void update(float dt) override;

private:
    void showFrame(int frame);
    void raiseEvents(int frame);

    struct Registered {
        int id;
        Handler handler;
    };

    TimelineData mData;
    std::vector<Sprite*> mSprites;  // in the order of mData.sprites (children of this node)
    std::map<std::string, std::vector<Registered>> mHandlers;
    int mNextHandlerId = 1;
    bool mPlaying = true;
    int mFrame = 0;               // the frame shown
    long long mLastEntered = -1;  // frames entered since the movie began, counted without wrapping
    double mTime = 0;             // play time since frame 0, seconds
    unsigned mSeekCount = 0;      // changes whenever the playhead is moved or stopped from outside
};

}  // namespace eng
