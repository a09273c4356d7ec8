// The journey: a player who starts at the title of a fresh install and plays the whole game through its
// own screens. It looks at the running scene the way a person looks at a screen (which scene, which
// dialog is on top, where the buttons, squares and residents are), and answers with a tap, a drag or a
// key. On the map it always takes the nearest goal: a lock its stars open, a resident with a mark, the
// next stage to clear (or to perfect), a capsule draw while the machine still has characters, the
// collection, and then the next area. It ends when nothing new can be reached, or when the game stops
// answering for longer than a set number of frames (stuck).
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "Hands.h"

class SceneArea;
class SceneGameMain;
class SceneGacha;
class SceneCollection;
class SceneTitle;
class SceneTutorialArea;
class TalkController;
namespace area {
class AreaCharacterNode;
}

namespace journey {

struct JourneyOptions {
    bool perfectFirst = true;     // false: every stage is first cleared with a spare move, then perfected
    int maxWaitFrames = 60 * 60;  // the longest the game may take to offer something to do
    long maxFrames = 60L * 60 * 60 * 12;  // a whole journey's cap: twelve hours of game time
    bool verbose = false;
    std::function<void(int64_t seconds)> moveClock;  // moves the game's wall clock forward
    // When set (area and stage number above 0): the journey ends as soon as the map opens after that
    // stage has been cleared, before it answers the map's notices or goes for its next goal.
    int stopArea = 0, stopStageNo = 0;
};

// What the journey did, for its report.
struct JourneyLog {
    std::string stuck;          // empty, or where the game stopped answering and what was done last
    bool stoppedEarly = false;  // it ended at the stage it was asked to stop after
    int talksPlayed = 0;
    int talksReplayed = 0;
    int challengesPlayed = 0;
    int stagesPlayed = 0;
    int draws = 0;
    int videos = 0;
    int detailsOpened = 0;
    int noDetour = 0;  // second mode: stages whose board offered no quick detour, cleared perfectly at once
};

class Journey {
public:
    Journey(Hands& hands, JourneyOptions options);
    // Plays until the end; the log says how it went.
    JourneyLog run();

private:
    enum class Act { ACTED, WAITING, FINISHED };

    Act onTitle(SceneTitle* title);
    Act onTutorialArea(SceneTutorialArea* scene);
    Act onPuzzle(SceneGameMain* game);
    Act onMap(SceneArea* scene);
    Act onGacha(SceneGacha* scene);
    Act onCollection(SceneCollection* scene);

    // The top dialog's way forward: yes, close, or the next page; WAITING while it pops in or out.
    Act answerTopDialog();
    // A talk in progress: tap to go on, yes to a question.
    Act followTalk(TalkController* talk);
    // Brings a point of the map into the middle of the screen by dragging the map; true once it is there.
    bool bringIntoView(SceneArea* scene, const std::function<eng::Vec2()>& screenPoint);
    Act mapGoal(SceneArea* scene);
    bool shouldDraw(int areaId) const;
    // Taps a resident on the map (brought into view first); false when it cannot be brought there.
    bool talkTo(SceneArea* scene, area::AreaCharacterNode* node);
    // A tap on a button, then the frames its click takes.
    void press(const eng::Node* node, const std::string& action);

    void did(const std::string& action);
    void progress(const std::string& line) const;

    Hands& mHands;
    JourneyOptions mOptions;
    JourneyLog mLog;
    std::string mLastAction = "nothing yet";
    long mLastActFrame = 0;
    std::set<int> mImperfectCleared;  // stage ids cleared with a spare move in the second mode
    std::set<int> mDetailsSeen;       // characters whose detail the journey has opened
    bool mReplayedTalk = false;
    bool mWaitedForFree = false;
    float mLastIconY = -1;  // where the collection icon the journey scrolls towards stood last time
    bool mCollectionDone = false;
    // The flick sequence of the stage in play, and how far it has got.
    std::vector<int> mMoves;
    size_t mNextMove = 0;
    const SceneGameMain* mPlayingGame = nullptr;  // the puzzle the moves are for
};

}  // namespace journey
