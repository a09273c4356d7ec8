// The pixel tests' window: opening it on the test display, drawing a harness's frame and reading it back.
#include "ShotWindow.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "VirtualDisplay.h"
#include "engine/base/Error.h"
#include "engine/render/Image.h"
#include "support/ScratchDir.h"

namespace qptest {

// Draws a harness's frame in a GL window and returns its pixels for checking. open must succeed
// before render, since it creates the window and renderer. Design coordinates are 750 by 1334 with
// y upwards, pixel rows count downwards: in a shot 375 wide, (100, 1234) reads pixel (50, 50).
eng::Color4B Shot::at(float designX, float designY) const {
    const float scale = float(width) / 750;
    return pixel(int(designX * scale), int((1334 - designY) * scale));
}

eng::Color4B Shot::pixel(int x, int y) const { return pixelAt(pixels, width, x, y); }

std::string ShotWindow::open(const std::string& title) {
    if (std::string why = ensureDisplay(); !why.empty()) return why;
    try {
        mWindow = std::make_unique<eng::desktop::DesktopWindow>(
            eng::desktop::DesktopWindow::Options{title, mWidth, mHeight, false, false});
        // The window comes first because the renderer loads its GL functions through it.
        mRenderer = std::make_unique<eng::gles2::GlRenderer>(eng::desktop::DesktopWindow::procAddress);
    } catch (const eng::EngineError& e) {
        return std::string("no GL window: ") + e.what();
    }
    return "";
}

Shot ShotWindow::render(eng::Harness& harness) {
    harness.step();
    mRenderer->render(harness.drawList(), eng::Director::getInstance()->getView());
    // Read before the swap, after which the back buffer's contents are undefined.
    Shot shot{mRenderer->readPixels(mWidth, mHeight), mWidth, mHeight};
    mWindow->swap();
    ++mShots;
    // Saves only when the variable is set; a second shot gets "-2".
    if (const char* folder = std::getenv("QP_TEST_SHOTS"))
        eng::savePng(std::string(folder) + "/" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                         (mShots > 1 ? "-" + std::to_string(mShots) : "") + ".png",
                     mWidth, mHeight, shot.pixels);
    return shot;
}

}  // namespace qptest
