// Input for unattended runs (the screenshot tour): a text script of taps, drags, pinches and keys in
// design units, waits counted in frames, and screenshots to take. Read once, then played frame by frame
// by the run loop, so every run of a script sees exactly the same frames.
//
//   # a comment
//   wait 120                      frames to let pass
//   tap 375 700                   press and release at a design point (held 2 frames)
//   tapon image/x/button.png      the same at the centre of the picture (a file or a sheet frame) drawn
//                                 topmost in the last frame; the run stops with an error when none is
//   tapon? image/x/button.png     the same, skipped when the picture is not drawn (paging to an end)
//   drag 600 700 200 700 [10]     press, move in N frames (default 10), release
//   pinch 375 700 100 300 [10]    two fingers around a point, spreading from one distance to another
//   key escape                    escape, back, enter, space, left, right, up, down
//   shot docs/screens/map.png     a PNG of the frame drawn now
//   quit                          end the run (the end of the script ends it too)
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/DrawList.h"

namespace eng {

class InputScript {
public:
    // Throws EngineError "NAME:LINE: ..." naming the word it cannot read.
    static InputScript parse(const std::string& text, const std::string& name);
    // Throws FileError when the file cannot be read, EngineError for a bad line.
    static InputScript load(const std::string& path);

    // Whether frame `frame` (0 = the first one the loop steps) is past the script's end.
    bool isOver(int frame) const { return frame >= int(mFrames.size()); }
    // Where the script's input goes: touches in design units, key presses and releases.
    struct Sink {
        std::function<void(TouchPhase, const std::vector<TouchPoint>&)> touches;
        std::function<void(KeyCode, bool pressed)> key;
    };
    // The touches and keys due before frame `frame` is stepped; `lastFrame` is what the frame before drew
    // (where tapon finds its picture). Throws EngineError naming the line when a picture is not drawn.
    void sendInput(int frame, const Sink& sink, const DrawList& lastFrame);
    // The screenshots due once frame `frame` is drawn.
    const std::vector<std::string>& shotsAfter(int frame) const;
    int frameCount() const { return int(mFrames.size()); }

private:
    struct Touches {
        TouchPhase phase;
        std::vector<TouchPoint> points;
        std::string picture;  // tapon: the point is where this picture is drawn
        int step = 0;         // tapon: the line, which also keys the point found at the press
        bool optional = false;  // tapon?: no tap when the picture is not drawn
    };
    struct Frame {
        std::vector<Touches> touches;
        std::vector<KeyCode> keys;
        std::vector<std::string> shots;
    };
    Frame& at(size_t frame);
    static Touches plain(TouchPhase phase, std::vector<TouchPoint> points);

    std::vector<Frame> mFrames;
    std::string mName;
    std::map<int, Vec2> mFound;  // tapon lines: the point found at the press, for the release
};

}  // namespace eng
