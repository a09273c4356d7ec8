// The headless engine that the stage tools drive the game's own board with: one per process, with the
// packaged files searched in the build's assets, then the committed ones. When the board's pictures or
// sounds have not been built, stand-ins with the same names are written to a scratch folder, so replays
// and checks work in any build; only drawing a picture needs the real ones.
#pragma once

#include <memory>
#include <string>

namespace eng {
class Harness;
}

namespace stagetool {

class GameHost {
public:
    // Starts the engine on first use.
    static GameHost& get();
    ~GameHost();

    eng::Harness& harness() { return *mHarness; }
    // True when the board's sprite sheet is the real, built one.
    bool hasRealPictures() const { return mRealPictures; }

private:
    GameHost();
    void provideStandIns();

    std::unique_ptr<eng::Harness> mHarness;
    std::string mScratch;  // the stand-ins' folder, removed at exit; empty when none was needed
    bool mRealPictures = false;
};

}  // namespace stagetool
