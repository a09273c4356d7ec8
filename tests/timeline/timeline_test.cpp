// The timeline player: reading its files (and the line of each mistake), frame-exact event timing,
// stopping, looping, handlers, tweening, fitting and replacing a picture.
#include <gtest/gtest.h>

#include "engine/base/Error.h"
#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/timeline/TimelineNode.h"
#include "support/ScratchDir.h"

using namespace eng;

namespace {

// Two sprites over 60 frames at 60 fps: "star" fades in over frames 0-30 and grows, "back" holds still.
const char* kClear = R"(# the clear animation
timeline 1
stage 750 1334
fps 60
movie _root 60 stop
sprite back back.png 0 0
sprite star star.png
key back 0
key star 10 x=375 y=667 scale=0 alpha=0
key star 40 scale=2 alpha=1 rotation=90
key star 50 visible=0
event 30 advertise
event 59 finish
event 59 sparkle
)";

// Each test gets a scratch folder with three pictures and a timeline file, and a harness that runs
// frames on demand. start() loads a timeline into a scene, record() logs its events, and step()
// advances the frames and counts them.
class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The three pictures are 4, 8 and 6 pixels wide, so a test can tell from the width alone
        // which one a sprite is showing.
        dir.writePng("flash/clear/back.png", 4, 4, Color4B(0, 0, 255, 255));
        dir.writePng("flash/clear/star.png", 8, 8, Color4B(255, 255, 0, 255));
        dir.writePng("image/capsule.png", 6, 6, Color4B(255, 0, 0, 255));
        // With the scratch folder as the only search path, names such as "flash/clear/clear.lwf"
        // and the pictures a timeline mentions resolve to the files written here.
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        dir.writeText("flash/clear/clear.lwf", kClear);
    }

    // Writes the text over the same file before loading it, so a test can pass a changed timeline.
    // The node is given to a running scene because the harness's steps are what move it on.
    TimelineNode* start(const std::string& text = kClear) {
        dir.writeText("flash/clear/clear.lwf", text);
        TimelineNode* node = TimelineNode::create("flash/clear/clear.lwf");
        Scene* scene = Scene::create();
        scene->addChild(node);
        harness.runScene(scene);
        return node;
    }

    // Records "name@frame" of every event, with the update number in which it came.
    void record(TimelineNode* node, const std::string& event) {
        // The event name is captured by value since the handler outlives this call. The fixture is
        // captured by pointer, so the log entry carries the value of updates at the moment the
        // event comes.
        node->addEventHandler(event, [this, event](const TimelineEvent& e) {
            seen.push_back(event + "@" + std::to_string(e.frame) + "#" + std::to_string(updates));
        });
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so an event raised during the first step is logged as "#1"
            // and not "#0". Steps made directly on the harness are not counted.
            ++updates;
            harness.step();
        }
    }

    Harness harness;
    qptest::ScratchDir dir{"timeline"};
    std::vector<std::string> seen;
    int updates = 0;
};

// Each broken text must be refused with a FormatError that carries the path as it was given and a
// message with the right line.
TEST_F(TimelineTest, MalformedFilesNameTheFileAndTheLine) {
    struct Case {
        std::string text;
        const char* message;
    };
    const std::string head = "timeline 1\nstage 750 1334\nfps 30\nmovie _root 10\nsprite a star.png\n";
    const Case cases[] = {
        {"", "line 0: the file is empty"},
        {"stage 750 1334\n", "line 1: the file must start with 'timeline 1'"},
        {"timeline 2\n", "line 1: format version 2 is not supported"},
        {"timeline 1\nstage 750\n", "line 2: expected 'stage WIDTH HEIGHT'"},
        {"timeline 1\nstage 750 tall\n", "line 2: the stage height must be a number, not 'tall'"},
        {"timeline 1\nfps 0\n", "line 2: the frame rate must be above 0"},
        {"timeline 1\nmovie intro 10\n", "line 2: only the movie '_root' is supported"},
        {"timeline 1\nstage 1 1\nfps 30\n", "line 3: missing 'movie _root FRAMES'"},
        {head + "key b 0\n", "line 6: the sprite 'b' is not declared above"},
        {head + "key a 0 x=1 size=3\n", "line 6: unknown property 'size'"},
        {head + "key a 5\nkey a 5\n", "line 7: keys of 'a' must come in increasing frame order"},
        {head + "key a 0 alpha=2\n", "line 6: alpha must be between 0 and 1"},
        {head + "key a 0 ease=bounce\n", "line 6: unknown ease 'bounce'"},
        {head + "\n\nevent 10 finish\n", "line 8: frame 10 is outside the movie (0 to 9)"},
        {head + "sprite a star.png\n", "line 6: the sprite 'a' is declared twice"},
        {head + "explode 3\n", "line 6: unknown statement 'explode'"},
        {"timeline 1\nstage 1 1\nfps 30\nmovie _root 5\nsprite a nothing.png\n",
         "line 5: the picture of 'a' cannot be loaded"},
    };
    for (const Case& c : cases) {
        dir.writeText("flash/clear/bad.lwf", c.text);
        try {
            TimelineNode::create("flash/clear/bad.lwf");
            // Reached only when create() returned, meaning the broken text was accepted.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const FormatError& e) {
            EXPECT_EQ(e.path(), "flash/clear/bad.lwf");
            // Only a part of the message has to match, so the text around it may change without
            // touching the table.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << e.what() << "\nwanted: " << c.message;
        }
    }
    // A file that is not there is a different error from one that cannot be understood, so callers
    // can tell the two apart.
    EXPECT_THROW(TimelineNode::create("flash/none.lwf"), FileError);
}

// After gotoFrame(0), update n enters frame n - 1. An event on frame 30 therefore comes in update
// 31, and those on frame 59 in update 60.
TEST_F(TimelineTest, EventsComeInTheUpdateThatEntersTheirFrame) {
    TimelineNode* node = start();
    record(node, "advertise");
    record(node, "finish");
    record(node, "sparkle");
    node->gotoFrame(0);  // the next update enters frame 0
    step(30);
    // After 30 updates frame 29 is showing, so the event of frame 30 must not have come yet. This
    // guards against raising events one update early.
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(node->getCurrentFrame(), 29);
    step(1);
    EXPECT_EQ(seen, std::vector<std::string>{"advertise@30#31"});
    step(29);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], "finish@59#60");
    EXPECT_EQ(seen[2], "sparkle@59#60") << "events of a frame in file order";
    EXPECT_FALSE(node->isPlaying()) << "a stop movie ends on its last frame";
    step(30);
    // The movie rests on its last frame for 30 more updates. Holding a frame is not entering it,
    // so its events must not be raised again.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(node->getCurrentFrame(), 59);
}

TEST_F(TimelineTest, AtThirtyFramesASecondEachFrameLastsTwoUpdatesAndNoEventIsSkipped) {
    std::string slow = kClear;
    // Both texts are six characters long, and the edit is made on a copy, so the shared timeline
    // stays as it is for the other tests.
    slow.replace(slow.find("fps 60"), 6, "fps 30");
    TimelineNode* node = start(slow);
    node->gotoFrame(0);
    // Handlers may be added after gotoFrame(0), because frame 0 is only entered by the next
    // update.
    record(node, "advertise");
    record(node, "finish");
    step(60);  // frames 0..29 at two updates each
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(node->getCurrentFrame(), 29);
    step(1);
    EXPECT_EQ(seen, std::vector<std::string>{"advertise@30#61"});

    // The update after a long one enters every frame the long one covered.
    harness.stepDt(1.0f);
    // One second at 30 fps covers 30 frames, which is enough to get from frame 30 to the last one,
    // 59. The jump must still raise the event on the way instead of only showing the final frame.
    step(1);
    EXPECT_EQ(seen.size(), 2u);
    // The nine characters compared leave out the update number, since the long step was made on
    // the harness and is missing from the count.
    EXPECT_EQ(seen.back().substr(0, 9), "finish@59");
}

// Checks that stopping holds a frame however many updates pass, and that playing resumes from
// there without skipping or repeating a frame.
TEST_F(TimelineTest, StoppedMoviesHoldTheirFrameAndPlayOnFromIt) {
    TimelineNode* node = start();
    node->stopMovie("_root");
    node->gotoFrame(0);
    record(node, "advertise");
    step(100);
    EXPECT_EQ(node->getCurrentFrame(), 0);
    // An unknown movie name is answered with false and must not set the stopped movie going.
    EXPECT_FALSE(node->playMovie("intro"));
    EXPECT_TRUE(node->playMovie("_root"));
    step(20);
    node->stop();
    step(20);
    EXPECT_EQ(node->getCurrentFrame(), 19);
    node->play();
    step(12);
    // Updates 1 to 100 stand still, 101 to 120 enter frames 0 to 19, and 121 to 140 stand still
    // again. Update 141 enters frame 20, so frame 30 comes in update 151.
    EXPECT_EQ(seen, std::vector<std::string>{"advertise@30#151"});
}

TEST_F(TimelineTest, LoopingMoviesRaiseTheirEventsEveryRound) {
    std::string looping = kClear;
    looping.replace(looping.find("60 stop"), 7, "60 loop");
    TimelineNode* node = start(looping);
    node->gotoFrame(0);
    record(node, "finish");
    // 180 updates are three rounds of 60 frames, so frame 59 is entered in updates 60, 120 and
    // 180, once per round.
    step(180);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(node->isPlaying());
}

TEST_F(TimelineTest, HandlersAreRemovedByIdAndMayStopTheMovieOrRemoveTheNode) {
    TimelineNode* node = start();
    node->gotoFrame(0);
    int calls = 0;
    int first = node->addEventHandler("advertise", [&](const TimelineEvent&) { ++calls; });
    // The second handler adds 10 instead of 1, so the total tells which of the two ran: 10 means
    // only this one did.
    int second = node->addEventHandler("advertise", [&](const TimelineEvent&) { calls += 10; });
    EXPECT_NE(first, second);
    EXPECT_TRUE(node->removeEventHandler("advertise", first));
    EXPECT_FALSE(node->removeEventHandler("advertise", first));
    // An id counts only together with the event it was registered for. This call must fail and
    // leave the second handler in place.
    EXPECT_FALSE(node->removeEventHandler("finish", second));
    // The finish handler removes the node, as the capsule machine's does once its animation ends.
    node->addEventHandler("finish", [node](const TimelineEvent&) {
        node->stop();
        node->removeFromParent();
    });
    // The last of these updates enters frame 59, where the handler takes the node out of the tree
    // while the node is still raising its events. The player has to survive that.
    step(60);
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(harness.findAllOfType<TimelineNode>().empty());
}

TEST_F(TimelineTest, SpritesAreTweenedBetweenKeysAndHiddenOutsideThem) {
    TimelineNode* node = start();
    // With the movie stopped, gotoFrame() alone decides the pose. No harness step is needed before
    // the sprites are read.
    node->stop();
    Sprite* star = node->getSprite("star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getParent(), node) << "sprites are direct children of the player";
    node->gotoFrame(5);
    EXPECT_FALSE(star->isVisible()) << "before its first key";
    EXPECT_TRUE(node->getSprite("back")->isVisible());
    // Frame 25 is halfway between the keys at 10 and 40, so scale is halfway from 0 to 2, rotation
    // halfway from 0 to 90, and opacity 0.5 * 255 = 127.5, rounded to 128.
    node->gotoFrame(25);
    EXPECT_TRUE(star->isVisible());
    EXPECT_FLOAT_EQ(star->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(star->getRotation(), 45.0f);
    EXPECT_EQ(star->getOpacity(), 128);
    // The key at frame 40 names no position, so it keeps the one from frame 10 instead of falling
    // back to (0, 0).
    EXPECT_EQ(star->getPosition(), Vec2(375, 667));
    node->gotoFrame(45);
    EXPECT_FLOAT_EQ(star->getScale(), 2.0f) << "holds its last tweened key";
    node->gotoFrame(50);
    EXPECT_FALSE(star->isVisible());

    // Two keys built by hand test the easing without a file. The ease of a key shapes the stretch
    // that begins at that key, so it is set on the first one.
    TimelineSprite eased{"s", "", {}, 0, {TimelineKey{}, TimelineKey{}}};
    eased.keys[0].ease = TimelineEase::Out;
    eased.keys[1].frame = 10;
    eased.keys[1].x = 100;
    // Halfway through, easing out has already covered 1 - 0.5 * 0.5 = 0.75 of the way, which is 75
    // of 100. A linear tween would give 50.
    EXPECT_FLOAT_EQ(TimelineData::poseAt(eased, 5)->x, 75);
    eased.keys[0].ease = TimelineEase::Step;
    // A step ease holds the first key's value right up to the next key, so frame 9 of 10 still
    // gives 0.
    EXPECT_FLOAT_EQ(TimelineData::poseAt(eased, 9)->x, 0);
}

TEST_F(TimelineTest, FitForHeightScalesTheStageAndCentresIt) {
    TimelineNode* node = start();
    // The stage is 750 x 1334, so a height of 667 gives a scale of 0.5 and a width of 375. The 525
    // left over of 900 are split evenly, which puts the node at x = 262.5.
    node->fitForHeight(900, 667);
    EXPECT_FLOAT_EQ(node->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), (900 - 375) / 2.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);
}

TEST_F(TimelineTest, ReplacingAPictureByItsFileNameChangesEverySpriteShowingIt) {
    std::string twice = kClear;
    // The second sprite uses the same picture but has no key of its own. It must be replaced and
    // counted all the same.
    twice.insert(twice.find("key back"), "sprite star2 star.png\n");
    TimelineNode* node = start(twice);
    // The result is the number of sprites changed. A name that no sprite uses gives 0 and is not
    // an error.
    EXPECT_EQ(node->replaceTexture("nothing.png", "image/capsule.png"), 0);
    EXPECT_EQ(node->replaceTexture("star.png", "image/capsule.png"), 2);
    for (const char* name : {"star", "star2"}) {
        EXPECT_EQ(node->getSprite(name)->getTexture()->getPixelsWide(), 6) << name;
        // The new picture is 6 pixels wide where the old one had 8, so the sprite's size has to
        // follow its texture. Otherwise the picture would be stretched to the old size.
        EXPECT_EQ(node->getSprite(name)->getContentSize(), Size(6, 6)) << name;
    }
    EXPECT_EQ(node->getSprite("back")->getTexture()->getPixelsWide(), 4);
    harness.step();
    // After the swap a frame is run to see that the untouched sprite is still drawn, with one
    // command as before.
    EXPECT_EQ(harness.commandsOf(node->getSprite("back")).size(), 1u);
}

}  // namespace
