// The shared masks: counting shows and hides, their place in the running scene, and how they swallow
// touches only while visible.
#include <gtest/gtest.h>

#include "display/Mask.h"
#include "display/MaskManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/UiFixture.h"
#include "ui/TouchLayer.h"

namespace {

// The masks and their counts live in a manager shared by the tests, so the destructor clears them;
// a count left over would change what the next test's shows and hides do.
class MaskManagerTest : public qptest::UiTest {
protected:
    MaskManagerTest() { masks()->initialize(); }
    ~MaskManagerTest() override { masks()->clearAllMask(); }
    static MaskManager* masks() { return MaskManager::getInstance(); }
    // False both for a mask without a parent and for one that sits in some other scene.
    bool inScene(Mask* mask) const { return mask->getParent() == mScene; }
};

// The count goes 1, 2, 1, 0, and the mask leaves the scene at 0, not at the first hide. Nested
// users can thus each hide without uncovering the screen for the others.
TEST_F(MaskManagerTest, EachShowNeedsItsHideBeforeTheMaskGoes) {
    Mask* skelton = masks()->getSkeltonMask();
    masks()->showSkeltonMask();
    masks()->showSkeltonMask();
    EXPECT_TRUE(inScene(skelton));
    EXPECT_EQ(skelton->getLocalZOrder(), MaskManager::kMaskZOrder);
    masks()->hideSkeltonMask();
    EXPECT_TRUE(inScene(skelton));
    masks()->hideSkeltonMask();
    EXPECT_FALSE(inScene(skelton));
    EXPECT_EQ(masks()->getSkeltonMaskCount(), 0);

    // The two masks count apart.
    masks()->showMask();
    EXPECT_TRUE(inScene(masks()->getMask()));
    EXPECT_FALSE(inScene(skelton));
    masks()->hideMask();
    EXPECT_FALSE(inScene(masks()->getMask()));
}

// Starts with a hide too many, so the count runs -1, 0, 1 over the two shows. The scene must then
// hold the mask once, and a single hide, back to 0, removes it.
TEST_F(MaskManagerTest, UnmatchedHidesMakeALaterShowNotCountButNeverAddTheMaskTwice) {
    Mask* dim = masks()->getMask();
    masks()->hideMask();
    EXPECT_EQ(masks()->getMaskCount(), -1);
    masks()->showMask();
    masks()->showMask();
    EXPECT_TRUE(inScene(dim));
    EXPECT_EQ(mScene->getChildrenCount(), 1u);
    EXPECT_EQ(masks()->getMaskCount(), 1);
    masks()->hideMask();
    EXPECT_FALSE(inScene(dim));

    masks()->showMask();
    masks()->showMask();
    masks()->showSkeltonMask();
    // Drops counts of 2 and 1 in one call, with no matching hides, and must leave the masks usable
    // for the next show.
    masks()->clearAllMask();
    EXPECT_EQ(mScene->getChildrenCount(), 0u);
    EXPECT_EQ(masks()->getMaskCount(), 0);
    EXPECT_EQ(masks()->getSkeltonMaskCount(), 0);
    masks()->showMask();
    EXPECT_TRUE(inScene(dim)) << "shown again after clearing";
}

// The button lies exactly where the taps land, so a missing click can be put down to the mask. The
// transparent mask draws nothing to see but still takes the touch.
TEST_F(MaskManagerTest, VisibleTransparentMaskTakesTouchesFromEverythingBelow) {
    int clicks = 0;
    TouchLayer* button = TouchLayer::create({200, 200});
    button->setPosition(375, 667);
    button->setClickEvent([&] { ++clicks; });
    mScene->addChild(button, 100);

    masks()->showSkeltonMask();
    mHarness->tap({375, 667});
    EXPECT_EQ(clicks, 0);

    // Changes the visibility alone. The mask stays in the scene with its count at 1, which is why
    // one hide is enough further down.
    masks()->getSkeltonMask()->setVisible(false);
    mHarness->tap({375, 667});
    EXPECT_EQ(clicks, 1) << "an invisible mask lets touches through";
    masks()->getSkeltonMask()->setVisible(true);

    masks()->hideSkeltonMask();
    mHarness->tap({375, 667});
    EXPECT_EQ(clicks, 2);
}

// Starts a square scene and initialises the masks again, so that they are built for its visible
// area. The expected corners come from the Director and not from fixed numbers.
TEST_F(MaskManagerTest, DimMaskDrawsBlackOverTheVisibleArea) {
    startScene(eng::Size(1334, 1334));
    masks()->initialize();
    masks()->showMask();
    mHarness->step();
    // The drawing is done by the mask's first child, and its commands exist only after the frame
    // stepped above.
    auto commands = mHarness->commandsOf(masks()->getMask()->getChildren().front());
    ASSERT_EQ(commands.size(), 1u);
    const auto& c = *commands[0];
    EXPECT_EQ(c.opacity, 200);
    EXPECT_EQ(c.color, eng::Color3B::BLACK);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
    // Corners 0 and 3 lie diagonally opposite, so these two checks fix both the position and the
    // size of the quad.
    EXPECT_EQ(c.quad[0].position, origin);
    EXPECT_EQ(c.quad[3].position, origin + eng::Vec2(visible.width, visible.height));
}

}  // namespace
