// The game's application object: start-up, and what happens when the app goes to the background and back.
#pragma once

#include <functional>

#include "engine/platform/Application.h"

class AppDelegate : public eng::Application {
public:
    // Every database transaction handed in is committed before the application goes.
    ~AppDelegate() override;
    // The database commits on a writer thread where the host stores the settings on one.
    bool applicationDidFinishLaunching() override;
    // Waits until every database transaction handed in is committed (the host may be stopped after it);
    // throws the failure when one cannot be.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The design resolution policy for a frame: fixed height when the frame is wider than 750:1334.
    static void applyDesignResolution();

    // The services every scene uses, started before the first scene: the default font, ads, analytics,
    // shaders, masks and the area locations.
    static void startSceneServices();

    // What runs once every sound is loaded, in place of the first scene (--play-stage opens a stage).
    void setStartAction(std::function<void()> start) { mStartAction = std::move(start); }

private:
    // Every sound is preloaded: the stored volumes, then the first scene.
    void onSoundsLoaded();

    std::function<void()> mStartAction;
};
