// A real window for the tests that look at pixels, and the frames a harness draws into it. By default
// 375 x 667, so it shows the 750 x 1334 design area at half size (design (x, y) is pixel (x / 2,
// (1334 - y) / 2)); a test of larger screens asks for another size of the same aspect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/desktop/DesktopWindow.h"
#include "engine/gles2/GlRenderer.h"
#include "engine/headless/Harness.h"

namespace qptest {

struct Shot {
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    // The pixel at a design point.
    eng::Color4B at(float designX, float designY) const;
    // The pixel at a frame point (origin top left).
    eng::Color4B pixel(int x, int y) const;
};

class ShotWindow {
public:
    static constexpr int kWidth = 375, kHeight = 667;

    explicit ShotWindow(int width = kWidth, int height = kHeight) : mWidth(width), mHeight(height) {}
    // Opens the window; answers "" when it is open, else why it cannot (no display, no GL).
    std::string open(const std::string& title);
    // Draws the harness's next frame and reads it back; with QP_TEST_SHOTS set to a folder, also saves
    // it there as a PNG named after the running test (and numbered after the first), for a person to
    // look at.
    Shot render(eng::Harness& harness);
    eng::gles2::GlRenderer& renderer() { return *mRenderer; }
    // The frame size, for the harness that draws into the window.
    eng::Size size() const { return eng::Size(float(mWidth), float(mHeight)); }

private:
    int mWidth, mHeight;
    int mShots = 0;
    std::unique_ptr<eng::desktop::DesktopWindow> mWindow;
    std::unique_ptr<eng::gles2::GlRenderer> mRenderer;  // freed first, while the window's context is current
};

}  // namespace qptest
