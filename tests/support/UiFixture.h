// A running scene for toolkit tests, with small stand-in pictures, the font and the sounds the toolkit
// loads written under their packaged names into a fresh package folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/headless/Harness.h"
#include "engine/math/Geometry.h"
#include "support/TestPaths.h"

namespace eng {
class Node;
class Scene;
}  // namespace eng
class TouchSprite;

namespace qptest {

// Sizes of the stand-in pictures.
inline const eng::Size kCloseButtonSize(200, 80);
inline const eng::Size kYesButtonSize(180, 90);
inline const eng::Size kPageButtonSize(60, 60);
inline const eng::Size kButtonSize(100, 100);  // "test/button.png" and "test/button_off.png"

// Writes a one-colour PNG at a path relative to `root` (a folder ending with a separator).
void writePicture(const std::string& root, const std::string& relative, int width, int height,
                  eng::Color4B color = eng::Color4B(200, 120, 40, 255));

// Writes the dialog frames, dialog and page buttons, character 1, "test/button*.png", the font
// "fonts/uzura.ttf" and the two sounds the toolkit plays under `root`.
void writeToolkitAssets(const std::string& root);

// The picture buttons under a node, in the order they were added (depth first).
std::vector<TouchSprite*> buttonsIn(eng::Node* root);

// The world position of a node's anchor point (where its position puts it).
eng::Vec2 worldOf(const eng::Node* node);

class UiTest : public ::testing::Test {
protected:
    UiTest();
    ~UiTest() override;

    // Runs a fresh scene; called by the constructor, again by tests that change the frame size.
    void startScene(eng::Size frameSize = eng::Size(750, 1334));
    // Press and release at a point, then the frames until a picture button's click has fired.
    void tapAndSettle(eng::Vec2 point);
    int buttonSoundCount() const;

    std::string mRoot;
    std::vector<std::string> mSavedSearchPaths;
    std::unique_ptr<eng::Harness> mHarness;
    eng::Scene* mScene = nullptr;
};

}  // namespace qptest
