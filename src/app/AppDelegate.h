// The game's application object: start-up, and what happens when the app goes to the background and back.
#pragma once

#include "engine/platform/Application.h"

class AppDelegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The design resolution policy for a frame: fixed height when the frame is wider than 750:1334.
    static void applyDesignResolution();
};
