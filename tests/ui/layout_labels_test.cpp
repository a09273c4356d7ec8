// The check that every label lies inside the picture it is written on, on small scenes whose faults are
// known: the picture found under a label, a nine-slice frame taken whole, a label across a picture's
// edge, and labels at the screen's edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/ScreenCheck.h"
#include "support/UiFixture.h"

namespace {

class LayoutLabelsTest : public qptest::UiTest {
protected:
    // A 100 x 100 picture at (375, 667) with a label of 30-unit letters written at `at`.
    std::vector<std::string> checkOnButton(const std::string& text, eng::Vec2 at) {
        eng::Sprite* picture = eng::Sprite::create("test/button.png");
        picture->setPosition(375, 667);
        mScene->addChild(picture);
        addLabel(text, at);
        return check();
    }
    eng::Label* addLabel(const std::string& text, eng::Vec2 at) {
        eng::Label* label = eng::Label::createWithTTF(text, "fonts/uzura.ttf", 30);
        label->setPosition(at);
        mScene->addChild(label);
        return label;
    }
    std::vector<std::string> check() {
        mHarness->step();
        return qptest::labelsOffTheirPicture(mHarness->drawList(), mScene, qptest::visibleArea());
    }
};

TEST_F(LayoutLabelsTest, ALabelIsCheckedAgainstThePictureUnderItsCentre) {
    const struct {
        const char* text;
        eng::Vec2 at;
        const char* fault;  // "" when it lies inside
    } cases[] = {
        {"OK", {375, 667}, ""},
        {"MUCH TOO LONG", {375, 667}, "runs out of test/button.png at (325, 617) to (425, 717)"},
        {"WIDE", {405, 700}, "runs out of test/button.png"},  // nudged over the top right corner
        {"MUCH TOO LONG", {375, 617}, ""},  // across the bottom edge: written on the screen beneath
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(int(c.at.x)) + ", " +
                     std::to_string(int(c.at.y)));
        startScene();
        const std::vector<std::string> lines = checkOnButton(c.text, c.at);
        if (*c.fault == '\0') {
            EXPECT_EQ(lines, std::vector<std::string>{});
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(std::string("the label \"") + c.text + "\""), std::string::npos)
                << lines[0];
            EXPECT_NE(lines[0].find(c.fault), std::string::npos) << lines[0];
        }
    }
}

TEST_F(LayoutLabelsTest, AStretchedFrameCountsAsAWhole) {
    // Nine pieces: the label runs over the middle one into the borders, inside the frame as a whole.
    eng::Scale9Sprite* frame = eng::Scale9Sprite::create("test/button.png", eng::Rect(30, 30, 40, 40));
    frame->setContentSize(eng::Size(400, 100));
    frame->setPosition(375, 667);
    mScene->addChild(frame);
    addLabel("A LINE IN A FRAME", eng::Vec2(375, 667));
    EXPECT_EQ(check(), std::vector<std::string>{});

    frame->setContentSize(eng::Size(200, 100));
    const std::vector<std::string> lines = check();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("runs out of"), std::string::npos) << lines[0];
}

TEST_F(LayoutLabelsTest, ALabelCutByTheScreensEdgeIsReportedUnlessItsPictureIsCutToo) {
    addLabel("EDGE", eng::Vec2(750, 400));
    addLabel("AWAY", eng::Vec2(2000, 400));                        // a part of a scrolled field out of view
    eng::Sprite* square = eng::Sprite::create("test/button.png");  // one half in view
    square->setPosition(0, 900);
    mScene->addChild(square);
    addLabel("HALF", eng::Vec2(0, 900));
    const std::vector<std::string> lines = check();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("the label \"EDGE\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("is cut by the screen's edge"), std::string::npos) << lines[0];
}

}  // namespace
