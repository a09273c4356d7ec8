// Input scripts: when each step's touches, keys and screenshots fall, taps on a drawn picture, and the
// errors that name the script's line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Error.h"
#include "engine/headless/Harness.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Plays a script on a scene whose one listener logs "frame:phase x,y".
std::vector<std::string> play(InputScript& script, const DrawList& drawn = {}) {
    // A new harness for each call, so one test can play several scripts and every one starts at
    // frame 0 with an empty log.
    Harness harness;
    Scene* scene = Scene::create();
    harness.runScene(scene);
    std::vector<std::string> log;
    // Declared outside the loop because the listeners capture it by reference: each log entry
    // carries the number of the frame whose input is being sent at that moment.
    int frame = 0;
    auto* l = EventListenerTouchOneByOne::create();
    auto note = [&](const char* phase, Touch* t) {
        log.push_back(std::to_string(frame) + ":" + phase + " " + std::to_string(int(t->getLocation().x)) +
                      "," + std::to_string(int(t->getLocation().y)));
    };
    // Returning true claims the touch; the moves and the end that follow are delivered to this
    // listener because of it.
    l->onTouchBegan = [&](Touch* t) {
        note("began", t);
        return true;
    };
    l->onTouchMoved = [&](Touch* t) { note("moved", t); };
    l->onTouchEnded = [&](Touch* t) { note("ended", t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    for (; !script.isOver(frame); ++frame) {
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        // The script never touches the dispatcher itself. It hands touches and keys to these two
        // callbacks, which pass them straight on, so the listener above hears them during
        // sendInput.
        const InputScript::Sink sink{
            [dispatcher](TouchPhase phase, const std::vector<TouchPoint>& p) {
                dispatcher->dispatchTouches(phase, p);
            },
            [dispatcher](KeyCode key, bool pressed) { dispatcher->dispatchKey(key, pressed); }};
        // Input goes first, then the frame's screenshots, then the step. The log therefore holds
        // "9:ended" before "9:shot b.png" though both belong to frame 9.
        script.sendInput(frame, sink, drawn);
        for (const std::string& shot : script.shotsAfter(frame))
            log.push_back(std::to_string(frame) + ":shot " + shot);
        harness.step();
    }
    return log;
}

TEST(InputScript, StepsFollowEachOtherFrameByFrame) {
    InputScript script = InputScript::parse(
        "# the title, then a tap and a short drag\n"
        "wait 3\n"
        "shot a.png\n"
        "tap 10 20   # held two frames\n"
        "drag 0 0 20 0 2\n"
        "shot b.png\n",
        "s");
    // The wait covers frames 0 to 2, and a shot belongs to the last frame already taken, here 2.
    // The tap starts at 3, is held through 4 and ends at 5. The drag starts at 6, covers its 20
    // units in two moves of 10 at 7 and 8, and lifts at 9.
    EXPECT_EQ(play(script),
              (std::vector<std::string>{"2:shot a.png", "3:began 10,20", "5:ended 10,20", "6:began 0,0",
                                        "7:moved 10,0", "8:moved 20,0", "9:ended 20,0", "9:shot b.png"}));
    // Frames 0 to 9. The shots add no frames of their own.
    EXPECT_EQ(script.frameCount(), 10);
}

TEST(InputScript, TapOnFindsThePictureDrawnTopmostInTheLastFrame) {
    DrawList drawn;
    // Two copies of the same picture, 20 x 20 each, centred on (110, 50) and (310, 50). The one
    // added later is drawn on top, so the tap must land on the second.
    for (float x : {100.0f, 300.0f}) {
        DrawCommand c;
        c.frameName = "button.png";
        c.opacity = 255;
        c.quad[0].position = Vec2(x, 40);
        c.quad[1].position = Vec2(x + 20, 40);
        c.quad[2].position = Vec2(x, 60);
        c.quad[3].position = Vec2(x + 20, 60);
        drawn.commands.push_back(c);
    }
    InputScript script = InputScript::parse("tapon button.png\n", "s");
    EXPECT_EQ(play(script, drawn), (std::vector<std::string>{"0:began 310,50", "2:ended 310,50"}));

    // The picture that is not drawn raises no error, yet its step still takes the three frames of
    // a tap, 0 to 2. That is why the second step begins at 3.
    InputScript optional = InputScript::parse("tapon? other.png\ntapon? button.png\n", "s");
    EXPECT_EQ(play(optional, drawn), (std::vector<std::string>{"3:began 310,50", "5:ended 310,50"}));

    InputScript missing = InputScript::parse("wait 1\ntapon other.png\n", "tour.txt");
    try {
        play(missing, drawn);
        ADD_FAILURE() << "a picture that is not drawn must stop the run";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "tour.txt:2: tapon: nothing on screen shows \"other.png\" at frame 1");
    }
}

TEST(InputScript, BadLinesAreErrorsNamingTheLineAndTheWord) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 2\njump 3\n", "s:2: unknown step \"jump\" (wait, tap, tapon, tapon?, drag, pinch, key, shot, quit)"},
        {"tap 10\n", "s:1: tap takes 2 numbers, not 1"},
        {"tap 10 x\n", "s:1: tap: \"x\" is not a number"},
        {"wait 1.5\n", "s:1: wait: the frame count must be a whole number from 1"},
        {"key f5\n", "s:1: unknown key \"f5\" (escape, back, enter, space, left, right, up, down)"},
        {"shot a.png\n", "s:1: shot needs a frame drawn first (wait 1 before it)"},
    };
    // The whole message is compared, so a change of wording, or a new step or key in the lists,
    // has to be repeated in the table. ADD_FAILURE lets the remaining cases run.
    for (const auto& c : cases) {
        try {
            InputScript::parse(c.text, "s");
            ADD_FAILURE() << c.text;
        } catch (const EngineError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    EXPECT_THROW(InputScript::load("/nonexistent/tour.txt"), FileError);
}

}  // namespace
