// SDL input events as the engine's touches and keys: the mouse as finger 0, touch-screen fingers,
// Ctrl + wheel as a two-finger pinch, and keys.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/desktop/InputMapper.h"
#include "engine/headless/Harness.h"
#include "engine/scene/Scene.h"

using namespace eng;
using desktop::InputMapper;

namespace {

// One call of the single-touch listener, with the place in design units, after the mapper's
// conversion.
struct Seen {
    std::string what;
    int id;
    Vec2 at;
};

// Feeds hand-made SDL events to a mapper whose callbacks go to the real event dispatcher, and
// records what listeners on a running scene receive. The tests thus cover the whole way from an
// SDL event to a listener, without a window.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = Scene::create();
        auto* one = EventListenerTouchOneByOne::create();
        one->onTouchBegan = [this](Touch* t) {
            log.push_back({"began", t->getId(), t->getLocation()});
            return true;
        };
        one->onTouchMoved = [this](Touch* t) { log.push_back({"moved", t->getId(), t->getLocation()}); };
        one->onTouchEnded = [this](Touch* t) { log.push_back({"ended", t->getId(), t->getLocation()}); };
        auto* all = EventListenerTouchAllAtOnce::create();
        all->onTouchesMoved = [this](const std::vector<Touch*>& touches) {
            // A distance is noted when both touches arrive in one call, so a pinch has to move its
            // two touches together; a drag with one finger adds nothing here.
            if (touches.size() == 2)
                pinchDistances.push_back(touches[0]->getLocation().distance(touches[1]->getLocation()));
        };
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k) { pressed.push_back(k); };
        keys->onKeyReleased = [this](KeyCode k) { released.push_back(k); };
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(one, scene);
        dispatcher->addEventListenerWithSceneGraphPriority(all, scene);
        dispatcher->addEventListenerWithSceneGraphPriority(keys, scene);
        harness.runScene(scene);
        // Window pixels (y down) straight to design units here: half scale, as a 375 x 667 window shows the
        // design area.
        InputMapper::Events events{
            [dispatcher](TouchPhase phase, const std::vector<TouchPoint>& points) {
                dispatcher->dispatchTouches(phase, points);
            },
            [dispatcher](KeyCode k, bool pressed) { dispatcher->dispatchKey(k, pressed); }};
        // Pixel (100, 200) becomes design point (200, 1334 - 400) = (200, 934). The flip makes y
        // grow upwards, so moving the mouse up the window raises it.
        mapper = std::make_unique<InputMapper>(std::move(events),
                                               [](Vec2 p) { return Vec2(p.x * 2, 1334 - p.y * 2); });
    }
    // SDL keeps the modifier state for the whole process, so a Ctrl set by one test would turn the
    // next test's wheel into a pinch.
    void TearDown() override { SDL_SetModState(KMOD_NONE); }

    // Motion and button events keep their position in different members of SDL's event union, so
    // the type decides which one is filled. The last parameter names the device; SDL_TOUCH_MOUSEID
    // marks mouse events that SDL makes from touches.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // The timestamp matters as much as the notches, because the end of a pinch is measured from
    // the last wheel event.
    static SDL_Event wheel(int notches, int x, int y, Uint32 ms) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        e.wheel.timestamp = ms;
        return e;
    }
    // The position stays zero, as the finger test looks at ids and phases.
    static SDL_Event finger(Uint32 type, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }

    // Declared before the mapper and so destroyed after it; the mapper's callbacks hold a plain
    // pointer to the Director's dispatcher.
    Harness harness;
    std::unique_ptr<InputMapper> mapper;
    std::vector<Seen> log;
    std::vector<float> pinchDistances;
    std::vector<KeyCode> pressed, released;
};

TEST_F(InputTest, TheMouseIsFingerZeroAndADragMovesIt) {
    mapper->handle(mouse(SDL_MOUSEMOTION, 5, 5));  // moving without a button does nothing
    mapper->handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    mapper->handle(mouse(SDL_MOUSEMOTION, 110, 190));
    // The release has a position of its own, different from the last move, and the ended touch
    // must report this one.
    mapper->handle(mouse(SDL_MOUSEBUTTONUP, 120, 180));
    mapper->handle(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));  // a touch screen's copy: ignored
    // Three entries for five events: the hover before the press and the touch screen's copy leave
    // no trace.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].what, "began");
    EXPECT_EQ(log[0].id, 0);
    EXPECT_EQ(log[0].at, Vec2(200, 934));
    EXPECT_EQ(log[1].what, "moved");
    // From (110, 190): x doubles to 220 and y is 1334 - 380 = 954.
    EXPECT_EQ(log[1].at, Vec2(220, 954));
    EXPECT_EQ(log[2].what, "ended");
    EXPECT_EQ(log[2].at, Vec2(240, 974));
}

// SDL's finger ids can be any number, so they are mapped to small ones, starting at 1 because the
// mouse holds 0. Here 9001 gets 1 and 42 gets 2; lifting 9001 frees 1, which finger 7 then takes
// while 42 is still down.
TEST_F(InputTest, FingersGetTheirOwnIdsFromOne) {
    mapper->handle(finger(SDL_FINGERDOWN, 9001));
    mapper->handle(finger(SDL_FINGERDOWN, 42));
    mapper->handle(finger(SDL_FINGERUP, 9001));
    mapper->handle(finger(SDL_FINGERDOWN, 7));  // takes the freed id
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].id, 1);
    EXPECT_EQ(log[1].id, 2);
    EXPECT_EQ(log[2].what, "ended");
    EXPECT_EQ(log[2].id, 1);
    EXPECT_EQ(log[3].id, 1);
}

TEST_F(InputTest, ControlWheelPinchesTwoTouchesAroundTheCursorUntilTheWheelRests) {
    mapper->handle(wheel(1, 100, 100, 1000));  // without Ctrl the wheel is no pinch
    EXPECT_FALSE(mapper->isPinching());
    // A wheel event carries no modifier keys, so Ctrl reaches the mapper through SDL's global
    // state, which is set here by hand.
    SDL_SetModState(KMOD_LCTRL);
    mapper->handle(wheel(1, 100, 100, 1000));
    mapper->handle(wheel(1, 100, 100, 1100));
    mapper->handle(wheel(-1, 100, 100, 1200));
    EXPECT_TRUE(mapper->isPinching());
    // Just 100 ms after the last notch, which is too soon to end the pinch.
    mapper->tick(1300);
    EXPECT_TRUE(mapper->isPinching());
    // The rest is counted from the last notch at 1200 and not from the first, and reaching the
    // limit exactly is enough to end the pinch.
    mapper->tick(1200 + InputMapper::kPinchIdleMs);
    EXPECT_FALSE(mapper->isPinching());

    // Distances in design units: 100 window pixels are 200 units, then spread and closed by 1.1 a notch.
    ASSERT_EQ(pinchDistances.size(), 3u);
    // The first notch already moves the touches: 200 * 1.1 = 220, then 220 * 1.1 = 242, and the
    // notch back divides by 1.1 to give 220 again.
    EXPECT_NEAR(pinchDistances[0], 220, 0.01);
    EXPECT_NEAR(pinchDistances[1], 242, 0.01);
    EXPECT_NEAR(pinchDistances[2], 220, 0.01);
    int began = 0, ended = 0;
    for (const Seen& s : log) {
        // The pinch has reserved ids, and no other id may appear in the log.
        EXPECT_TRUE(s.id == InputMapper::kPinchTouchIds[0] || s.id == InputMapper::kPinchTouchIds[1]);
        began += s.what == "began";
        ended += s.what == "ended";
    }
    // One beginning and one end for each of the two touches: three notches in a row belong to one
    // gesture and do not restart it.
    EXPECT_EQ(began, 2);
    EXPECT_EQ(ended, 2);
}

TEST_F(InputTest, KeysReachTheEngineWithoutRepeats) {
    // The plain equals key counts as Plus, so no Shift is needed, and a key the engine has no name
    // for, such as z, gives Other.
    const std::pair<SDL_Keycode, KeyCode> table[] = {
        {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Back}, {SDLK_LEFT, KeyCode::Left},
        {SDLK_RIGHT, KeyCode::Right},   {SDLK_UP, KeyCode::Up},        {SDLK_DOWN, KeyCode::Down},
        {SDLK_RETURN, KeyCode::Enter},  {SDLK_EQUALS, KeyCode::Plus},  {SDLK_KP_MINUS, KeyCode::Minus},
        {SDLK_z, KeyCode::Other},
    };
    for (auto [sdl, engine] : table) EXPECT_EQ(desktop::keyCodeFor(sdl), engine) << sdl;

    mapper->handle(key(SDL_KEYDOWN, SDLK_LEFT));
    // Marked as a repeat, as SDL sends while a key is held; the single entry expected in the
    // pressed list shows that it is dropped.
    mapper->handle(key(SDL_KEYDOWN, SDLK_LEFT, true));
    mapper->handle(key(SDL_KEYUP, SDLK_LEFT));
    EXPECT_EQ(pressed, std::vector<KeyCode>{KeyCode::Left});
    EXPECT_EQ(released, std::vector<KeyCode>{KeyCode::Left});
}

}  // namespace
