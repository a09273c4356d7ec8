// The journey's walk through the game (see the header).
#include "Journey.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <map>
#include <thread>

#include "StageMoves.h"
#include "app/SceneTitle.h"
#include "area/AreaActionController.h"
#include "area/AreaCharacterNode.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/AreaSelectNode.h"
#include "area/AreaStageNode.h"
#include "area/AreaUi.h"
#include "area/CharacterCoordinator.h"
#include "area/LockCoordinator.h"
#include "area/LockNode.h"
#include "area/SceneArea.h"
#include "area/SceneTutorialArea.h"
#include "area/StageCoordinator.h"
#include "collection/CharacterDetailNode.h"
#include "collection/CharacterListNode.h"
#include "collection/CollectionListNode.h"
#include "collection/SceneCollection.h"
#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/CharaUserData.h"
#include "data/SqliteManager.h"
#include "data/StaminaManager.h"
#include "display/NodeUtil.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "gacha/GachaListNode.h"
#include "gacha/GachaResultNode.h"
#include "gacha/SceneGacha.h"
#include "puzzle/EffectClear.h"
#include "puzzle/Field.h"
#include "puzzle/GameController.h"
#include "puzzle/SceneGameMain.h"
#include "talk/TalkController.h"
#include "ui/AlertDialog.h"
#include "ui/ConfirmDialog.h"
#include "ui/Dialog.h"
#include "ui/KeyTouch.h"
#include "ui/PageDialog.h"
#include "ui/TouchLayer.h"
#include "ui/TouchSprite.h"

namespace journey {
namespace {

// Plays the game by looking at the running scene on each turn of run and calling the handler for
// it, which makes its next act or waits. ACTED means the handler has stepped frames itself,
// WAITING makes run step one, and FINISHED from a handler ends the journey. The handlers share
// answerTopDialog, followTalk and press, and clear what lies on top before they touch what is
// below. Acts are recorded through did, whose frame stamp lets run notice when nothing has
// happened for too long.
constexpr float kFlickLength = 120.0f;
// Frames press steps after its tap, and the longest talkTo waits for a talk to begin.
constexpr int kClickFrames = 30;

// Gives the first node of the type the harness finds, or null, so run can use it both as the test
// for a scene and as the cast to it.
template <typename T>
T* findLayer(eng::Harness& harness) {
    auto found = harness.findAllOfType<T>();
    return found.empty() ? nullptr : found.front();
}

// The visible origin is added because the visible area need not start at zero: origin (0, 100) and
// size 1000 by 1600 give (500, 900).
eng::Vec2 screenCentre() {
    const eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
    const eng::Size size = eng::Director::getInstance()->getVisibleSize();
    return origin + eng::Vec2(size.width / 2, size.height / 2);
}

bool onDisplay(const eng::Node* node) {
    return node && NodeUtil::isVisibleOnDisplay(node);
}

// A null button gives false through onDisplay before isDisabled is called, so callers may pass a
// getter's result without checking it first.
bool pressable(const TouchSprite* button) {
    return onDisplay(button) && !button->isDisabled();
}

// A dialog that has popped in and is not shrinking away.
bool isSettled(const Dialog* dialog) {
    const eng::Node* body = dialog->getBody();
    // The scale may end a hair off 1 as a float, hence the tolerance. Actions on the dialog itself
    // count as well as those on its body, so a dialog at full size that is still moving isn't
    // pressed.
    return body && std::fabs(body->getScale() - 1.0f) < 1e-4f && body->getNumberOfRunningActions() == 0 &&
           dialog->getNumberOfRunningActions() == 0;
}

// The buttons under a node that a person could press now.
std::vector<TouchSprite*> buttonsOf(eng::Node* node) {
    std::vector<TouchSprite*> out;
    for (TouchSprite* button : KeyTouch::buttonsIn(node))
        if (pressable(button)) out.push_back(button);
    return out;
}

int currentAreaOf(SceneArea* scene) {
    return scene->getParam()->area.area_id;
}

// Two tests are needed because a stage may have no user row yet: with 10 stages and 8 rows, all at
// two stars, the loop finds nothing wrong but 8 differs from 10, so the area isn't perfect.
bool isPerfectArea(int areaId) {
    for (const AreaStageUser& row : AreaUserData::selectAreaStageUserList(areaId))
        if (row.star_count < 2) return false;
    return int(AreaUserData::selectAreaStageUserList(areaId).size()) ==
           int(AreaData::selectAreaStageList(areaId).size());
}

bool hasClosedLock(int areaId) {
    return !AreaData::selectAreaLockListUpper(areaId, AreaUserData::selectAreaUser(areaId).open_lock_no)
                .empty();
}

// Reads the first column of the first row; the count stays 0 when the query yields no row.
int countOf(const std::string& sql) {
    int count = 0;
    SqliteManager::getInstance()->select(sql, [&](sqlite3_stmt* st) {
        if (sqlite3_step(st) == SQLITE_ROW) count = sqlite3_column_int(st, 0);
    });
    return count;
}

// Whether a resident still has something to say: a puzzle challenge the player has not won (its
// after-challenge talk is not the player's yet), or an opened talk not yet heard. The map marks only
// the talk it picks for a resident, at random among the opened ones, so a new talk can wait behind a
// heard one until the player talks to the resident again.
bool hasSomethingToSay(int charaId) {
    const std::string id = std::to_string(charaId);
    // The first count falls as soon as chara_talk_user has a row for the challenge's target talk,
    // the second once that row's is_shown is no longer 0. A challenge just won therefore still
    // counts, now through the second query, until its talk is heard.
    return countOf("select count(*) from chara_action ca where ca.chara_id = " + id +
                   " and ca.action_type = 0 and ca.action_open_type = 2 and not exists (select 1 from "
                   "chara_talk_user t where t.chara_id = ca.chara_id and t.talk_id = ca.target_id)") > 0 ||
           countOf("select count(*) from chara_talk_user where chara_id = " + id + " and is_shown = 0") > 0;
}

bool hasSomethingToSayIn(int areaId) {
    for (const auto& entry : AreaUserData::selectAreaCharaUserMapByArea(areaId))
        if (hasSomethingToSay(entry.first)) return true;
    return false;
}

}  // namespace

Journey::Journey(Hands& hands, JourneyOptions options) : mHands(hands), mOptions(std::move(options)) {}

// The action is stamped before the click frames, so these already count as waiting for the game.
// The scene may change during them, so callers read what they need from the node before the press.
void Journey::press(const eng::Node* node, const std::string& action) {
    mHands.tap(node);
    did(action);
    // A picture button answers once its click animation has played.
    mHands.step(kClickFrames);
}

// Restarts the count that run compares with maxWaitFrames, and keeps the text that names the last
// act in a stuck report.
void Journey::did(const std::string& action) {
    mLastAction = action;
    mLastActFrame = mHands.frames();
    if (mOptions.verbose) std::cerr << "journey: " << action << "\n";
}

void Journey::progress(const std::string& line) const {
    std::cout << line << std::endl;
}

JourneyLog Journey::run() {
    eng::Director* director = eng::Director::getInstance();
    // Frames stepped before run was called must not count as a wait.
    mLastActFrame = mHands.frames();
    while (mHands.frames() < mOptions.maxFrames) {
        Act act = Act::WAITING;
        eng::Scene* running = director->getRunningScene();
        // While one scene fades into the next, the running scene is the transition itself. No
        // handler is called then, so nothing is tapped in a scene that is leaving or still
        // arriving.
        const bool changing = running && dynamic_cast<eng::TransitionFade*>(running) != nullptr;
        std::string where = "no scene";
        if (running && !changing) {
            eng::Harness& h = mHands.harness();
            if (auto* title = findLayer<SceneTitle>(h)) {
                where = "title";
                act = onTitle(title);
            } else if (auto* game = findLayer<SceneGameMain>(h)) {
                where = "puzzle";
                act = onPuzzle(game);
            } else if (auto* tutorial = findLayer<SceneTutorialArea>(h)) {
                where = "tutorial area";
                act = onTutorialArea(tutorial);
            } else if (auto* map = findLayer<SceneArea>(h)) {
                where = "area map";
                act = onMap(map);
            } else if (auto* gacha = findLayer<SceneGacha>(h)) {
                where = "capsule machine";
                act = onGacha(gacha);
            } else if (auto* collection = findLayer<SceneCollection>(h)) {
                where = "collection";
                act = onCollection(collection);
            }
        } else if (changing) {
            where = "scene change";
        }
        if (act == Act::FINISHED) return mLog;
        if (act == Act::WAITING) mHands.step();
        // Tested after acts too, and everything stepped since the last did counts, so the limit
        // has to be larger than the frames an act needs: a tapped stage steps 30 in press and 20
        // more.
        if (mHands.frames() - mLastActFrame > mOptions.maxWaitFrames) {
            mLog.stuck = where + " after " + mLastAction;
            return mLog;
        }
    }
    mLog.stuck = "the journey ran out of time after " + mLastAction;
    return mLog;
}

Journey::Act Journey::onTitle(SceneTitle* title) {
    if (title->getState() == SceneTitle::PREPARING) {
        // The data preparation runs on a worker thread: give it real time between frames, and count
        // the wait as the game working, not as the game not answering.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        mLastActFrame = mHands.frames();
        return Act::WAITING;
    }
    if (title->getState() != SceneTitle::WAITING) return Act::WAITING;
    const Act dialog = answerTopDialog();
    if (dialog != Act::FINISHED) return dialog;
    mHands.tap(screenCentre());
    did("tapped the title");
    return Act::ACTED;
}

// Answers only the topmost dialog, with one press a call, so stacked dialogs are cleared from the
// top down over several turns. Callers pass ACTED and WAITING straight on, which keeps them from
// touching what the dialog covers.
Journey::Act Journey::answerTopDialog() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    Dialog* top = KeyTouch::findTopDialog(running);
    if (!top) return Act::FINISHED;  // no dialog: the caller goes on
    if (!isSettled(top)) return Act::WAITING;
    if (auto* pages = dynamic_cast<PageDialog*>(top)) {
        // Closing comes first and a page is turned only while the close button can't be pressed,
        // so a dialog that offers it on the last page alone is read to its end.
        if (pressable(pages->getCloseBtn())) {
            press(pages->getCloseBtn(), "closed a page dialog");
        } else if (pressable(pages->getNextBtn())) {
            press(pages->getNextBtn(), "turned a page");
        } else {
            return Act::WAITING;
        }
        mHands.step(10);
        return Act::ACTED;
    }
    std::vector<TouchSprite*> buttons = buttonsOf(top);
    if (buttons.empty()) return Act::WAITING;
    // Taken before the press, since the dialog may be gone afterwards. It stays empty for other
    // kinds of dialog; the log gets the first line, or the whole text when it has no line break.
    std::string text;
    if (auto* confirm = dynamic_cast<ConfirmDialog*>(top)) text = confirm->getMsg();
    if (auto* alert = dynamic_cast<AlertDialog*>(top)) text = alert->getMsg();
    // The word is Japanese for video: such a dialog is counted as one watched, because the press
    // below takes its first button.
    if (text.find("動画") != std::string::npos) ++mLog.videos;
    // Yes, or the one close button.
    press(buttons.front(), "answered a dialog: " + text.substr(0, text.find('\n')));
    return Act::ACTED;
}

// Makes one act in a talk: yes to a question, or a tap for the next line. It never returns
// FINISHED, so callers can return its result as their own without ending the journey.
Journey::Act Journey::followTalk(TalkController* talk) {
    switch (talk->getState()) {
        case TalkController::STATE_CONFIRM:
            if (!pressable(talk->getYesButton())) return Act::WAITING;
            press(talk->getYesButton(), "said yes to a talk's question");
            return Act::ACTED;
        case TalkController::STATE_TALK:
            mHands.tap(screenCentre());
            did("tapped through a talk line");
            // With the 3 frames inside tap this leaves 7 from one line's tap to the next.
            mHands.step(4);
            return Act::ACTED;
        default:
            return Act::WAITING;
    }
}

Journey::Act Journey::onTutorialArea(SceneTutorialArea* scene) {
    // The scene's own invitation is looked at before the general search for a dialog, and while it
    // is on display nothing else in the scene is touched.
    if (AlertDialog* invitation = scene->getInvitation(); invitation && onDisplay(invitation)) {
        if (!isSettled(invitation)) return Act::WAITING;
        std::vector<TouchSprite*> buttons = buttonsOf(invitation);
        if (buttons.empty()) return Act::WAITING;
        press(buttons.front(), "closed the tutorial area's invitation");
        return Act::ACTED;
    }
    const Act dialog = answerTopDialog();
    if (dialog != Act::FINISHED) return dialog;
    TouchSprite* square = scene->getStageSquare();
    // The button alone isn't enough: its picture must be visible and the scene hopping, otherwise
    // the handler waits.
    if (pressable(square) && square->getSprite()->isVisible() && scene->isHopping()) {
        press(square, "tapped the tutorial stage's square");
        mHands.step(30);
        return Act::ACTED;
    }
    return Act::WAITING;
}

// Plans all moves when a game is first seen, then sends one flick a turn whenever the board can
// take it, and leaves through the clear screen once the result is decided.
Journey::Act Journey::onPuzzle(SceneGameMain* game) {
    GameController* c = game->getController();
    if (!c) return Act::WAITING;
    const SceneGameMain::Param& param = game->getParam();
    // The pointer tells a new game from the one being played. onMap clears it, because a later
    // scene may be created at the same address and would then go on with the old list of moves.
    if (game != mPlayingGame) {
        mPlayingGame = game;
        // The second mode clears each map stage with a spare move first and perfects it later.
        const bool wantSpare = !mOptions.perfectFirst && param.playType == 0 && !param.isTutorial &&
                               param.areaStageUser.star_count == 0;
        mMoves = wantSpare ? StageMoves::withSpareMove(param.stage) : std::vector<int>{};
        // An empty list means no solution with a spare move was found. The perfect moves are used
        // instead, and noDetour counts the stage.
        const bool spare = !mMoves.empty();
        if (!spare) mMoves = StageMoves::perfect(param.stage);
        if (wantSpare && !spare) ++mLog.noDetour;
        mNextMove = 0;
        ++mLog.stagesPlayed;
        progress("play: " +
                 (param.playType == 0
                      ? "area " + std::to_string(param.area_id) + " stage " + std::to_string(param.stage_no)
                      : "challenge " + std::to_string(param.stage.stage_id)) +
                 " (" + std::to_string(mMoves.size()) + " flicks" + (spare ? ", one spare" : "") + ")");
    }
    const Act dialog = answerTopDialog();
    if (dialog != Act::FINISHED) return dialog;
    // Asked before the test for flicks, so moves still left in the list are not sent once the game
    // is decided.
    if (c->isResultDecided()) {
        EffectClear* clear = c->getEffectClear();
        if (clear && pressable(clear->getBackButton())) {
            press(clear->getBackButton(), "went back from the clear screen");
            // The way back may show an interstitial first; the button stays until the scene goes.
            mHands.waitFor([this] { return !findLayer<SceneGameMain>(mHands.harness()); },
                           mOptions.maxWaitFrames);
            return Act::ACTED;
        }
        return Act::WAITING;
    }
    // mNextMove advances when a flick is sent, not when the board takes it. A flick sent while the
    // board is busy could be lost, and the moves after it would no longer fit the position.
    if (!c->isState(GameController::NORMAL) || !c->canFlick() || c->getField()->isEffect())
        return Act::WAITING;
    if (mNextMove >= mMoves.size()) return Act::WAITING;  // the moves ran out: the stuck check names it
    const int direction = mMoves[mNextMove++];
    const eng::Vec2 from = SceneGameMain::flickStartPoint();
    // The direction is an index, with y growing upwards: 0 up, 1 down, 2 right, 3 left. Direction
    // 2 drags 120 to the right in 4 moves of 30. StageMoves has to number its moves the same way.
    const eng::Vec2 offsets[] = {
        {0, kFlickLength}, {0, -kFlickLength}, {kFlickLength, 0}, {-kFlickLength, 0}};
    mHands.drag(from, from + offsets[direction], 4);
    did("flicked " + std::to_string(direction) + " on stage " + std::to_string(param.stage.stage_id));
    return Act::ACTED;
}

// The point comes as a function because each drag moves the map and with it the node, so the
// position must be read again on each try. The drags are not recorded by did: 12 tries of 51
// frames, 612 in all, count towards the wait limit.
bool Journey::bringIntoView(SceneArea* scene, const std::function<eng::Vec2()>& screenPoint) {
    const eng::Vec2 origin = eng::Director::getInstance()->getVisibleOrigin();
    const eng::Size size = eng::Director::getInstance()->getVisibleSize();
    const eng::Vec2 centre = screenCentre();
    // Clear of the buttons along the bottom and the heart gauge at the top.
    auto comfortable = [&](eng::Vec2 p) {
        return p.x > origin.x + 120 && p.x < origin.x + size.width - 120 && p.y > origin.y + 330 &&
               p.y < origin.y + size.height - 260;
    };
    for (int tries = 0; tries < 12; ++tries) {
        const eng::Vec2 p = screenPoint();
        if (comfortable(p)) return true;
        eng::Vec2 shift = centre - p;
        const float length = std::sqrt(shift.x * shift.x + shift.y * shift.y);
        // Shortens a long drag but keeps its direction: a shift of (600, 0) becomes (300, 0), and
        // the rest is left to the next tries.
        if (length > 300) shift = shift * (300 / length);
        // Puts the middle of the drag 100 below the screen's centre, with half the shift on either
        // side. A shift of (300, 0) runs from 150 left of that middle to 150 right of it, so both
        // ends stay near the centre.
        const eng::Vec2 from = centre + eng::Vec2(0, -100) - shift * 0.5f;
        mHands.drag(from, from + shift, 10);
        mHands.step(40);  // the map eases to a stop
        (void)scene;
    }
    // A node near the map's edge may never reach the comfortable area, since the map can't scroll
    // past its end. It is still accepted when it lies at least 60 inside the visible area.
    return Hands::isInView(screenPoint(), 60);
}

Journey::Act Journey::onMap(SceneArea* scene) {
    area::AreaMediator* mediator = scene->getMediator();
    if (!mediator || !mediator->getCharacter()) return Act::WAITING;
    mPlayingGame = nullptr;
    // Stopped as the map opens, before its notices are answered: the next start shows them again.
    if (mOptions.stopArea > 0 &&
        AreaUserData::selectAreaStageUser(mOptions.stopArea, mOptions.stopStageNo).star_count > 0) {
        mLog.stoppedEarly = true;
        progress("stop: after area " + std::to_string(mOptions.stopArea) + " stage " +
                 std::to_string(mOptions.stopStageNo));
        return Act::FINISHED;
    }
    // A dialog opened over a talk (a lock's new residents) takes the touches first.
    const Act dialog = answerTopDialog();
    if (dialog != Act::FINISHED) return dialog;
    area::AreaActionController* actions = mediator->getCharacter()->getActionController();
    // A talk that hasn't ended takes the touches before any goal, so mapGoal runs only while no
    // talk is open.
    if (TalkController* talk = actions ? actions->getTalkController() : nullptr;
        talk && talk->getState() != TalkController::STATE_END) {
        const Act act = followTalk(talk);
        if (act == Act::ACTED && talk->getState() == TalkController::STATE_END) ++mLog.talksPlayed;
        return act;
    }
    return mapGoal(scene);
}

// False means only that the resident couldn't be brought into view, so mapGoal can try the next
// one. A tap that starts no talk still gives true: it was this turn's act, and the next turn looks
// at the map afresh.
bool Journey::talkTo(SceneArea* scene, area::AreaCharacterNode* node) {
    auto where = [node] { return Hands::centreOf(node->getBodyNode()); };
    if (!bringIntoView(scene, where)) return false;
    const int charaId = node->getCharaId();
    mHands.tap(where());
    did("tapped resident " + std::to_string(charaId));
    area::AreaActionController* actions = scene->getMediator()->getCharacter()->getActionController();
    // Returns as soon as a talk has begun, so the next turn of onMap finds it and follows it
    // instead of choosing another goal.
    const bool started = mHands.waitFor(
        [actions] { return actions->getTalkController()->getState() != TalkController::STATE_END; },
        kClickFrames);
    if (!started && mOptions.verbose)
        std::cerr << "journey: the tap on resident " << charaId << " started nothing\n";
    return true;
}

bool Journey::shouldDraw(int areaId) const {
    // The machine hands out the area's residents the player has not met yet.
    return AreaUserData::selectAreaCharaUserMapByArea(areaId).size() <
           AreaData::selectAreaCharaMapByArea(areaId).size();
}

// Tries the goals in a fixed order and returns at the first that acts. Each turn starts again from
// the top, so a lock or mark that has just appeared goes before the next stage. FINISHED means
// that none of the goals is left.
Journey::Act Journey::mapGoal(SceneArea* scene) {
    area::AreaMediator* mediator = scene->getMediator();
    const int areaId = currentAreaOf(scene);
    area::AreaUi* ui = mediator->getUi();
    // Wait until the map has settled (entrance, jumps, lock effects).
    if (!ui->isShown()) return Act::WAITING;

    // 1. A lock the stars open.
    for (area::LockNode* lock : mediator->getLock()->getLockNodes()) {
        // A lock that is no target, shows no mark or is already busy is passed over, so one that
        // is opening isn't tapped twice.
        if (!lock->isTarget() || !onDisplay(lock->getMark()) || lock->getState() != area::LockNode::IDLE)
            continue;
        if (!bringIntoView(scene, [lock] { return Hands::centreOf(lock->getTouchSprite()); })) continue;
        // Copied before the press, as the wait below needs the number when the lock's node may be
        // gone.
        const int lockNo = lock->getLockNo();
        press(lock->getTouchSprite(),
              "tapped lock " + std::to_string(lockNo) + " of area " + std::to_string(areaId));
        progress("lock: area " + std::to_string(areaId) + " lock " + std::to_string(lockNo));
        // The padlock breaks and the clouds clear before anything else answers.
        mHands.waitFor([&] { return AreaUserData::selectAreaUser(areaId).open_lock_no >= lockNo; },
                       mOptions.maxWaitFrames);
        mHands.step(90);
        return Act::ACTED;
    }
    // 2. A resident with a mark.
    for (const auto& [charaId, node] : mediator->getCharacter()->getCharacterMap())
        if (onDisplay(node->getMark()) && talkTo(scene, node)) return Act::ACTED;
    // 3. The next stage to clear, then to perfect.
    const std::vector<AreaStageUser> rows = AreaUserData::selectAreaStageUserList(areaId);
    // Points into rows, which must therefore outlive it. Stars of 2, 1, 0, 0 choose the third
    // stage, since an uncleared one goes first; 2, 1, 2 choose the second, through the loop below.
    const AreaStageUser* next = nullptr;
    for (const AreaStageUser& row : rows)
        if (row.star_count == 0) {
            next = &row;
            break;
        }
    if (!next)
        for (const AreaStageUser& row : rows)
            if (row.star_count < 2) {
                next = &row;
                break;
            }
    if (next) {
        const auto& nodes = mediator->getStage()->getStageNodes();
        // Stage numbers start at 1 and the nodes at 0, so stage 3 is nodes[2]. A number outside
        // the list, or a square that can't be brought into view, lets the later goals have their
        // turn.
        if (next->stage_no >= 1 && size_t(next->stage_no) <= nodes.size()) {
            area::AreaStageNode* square = nodes[size_t(next->stage_no - 1)];
            if (bringIntoView(scene, [square] { return Hands::centreOf(square->getTouchSprite()); })) {
                press(square->getTouchSprite(), "tapped stage " + std::to_string(next->stage_no) +
                                                    " of area " + std::to_string(areaId));
                mHands.step(20);
                return Act::ACTED;
            }
        }
    }
    // 4. A resident whose request (a puzzle challenge) is still open, or who has a talk not yet heard:
    // talking to it again and again brings it sooner or later, as a player who keeps visiting finds.
    for (const auto& [charaId, node] : mediator->getCharacter()->getCharacterMap())
        if (hasSomethingToSay(charaId) && talkTo(scene, node)) return Act::ACTED;
    // 5. The capsule machine while it holds characters the player lacks.
    if (shouldDraw(areaId) && pressable(ui->getGachaButton())) {
        press(ui->getGachaButton(), "opened the capsule machine in area " + std::to_string(areaId));
        return Act::ACTED;
    }
    // 6. Another open area with something left to do.
    for (const Area& other : AreaData::selectAreaListExcludeTutorial()) {
        if (other.area_id == areaId) continue;
        // An area without a user row isn't open to the player yet and can't be chosen.
        if (AreaUserData::selectAreaUserMap(std::vector<int>{other.area_id}).empty()) continue;
        // Apart from the is_non_first flag, these tests match goals of this map: stages, locks,
        // the machine and talks. An area left with nothing to do is skipped, or the walk would
        // keep switching between finished areas.
        const bool unfinished = !AreaUserData::selectAreaUser(other.area_id).is_non_first ||
                                !isPerfectArea(other.area_id) || hasClosedLock(other.area_id) ||
                                shouldDraw(other.area_id) || hasSomethingToSayIn(other.area_id);
        if (!unfinished) continue;
        area::AreaSelectNode* select = ui->getSelectNode();
        // Takes two turns: this one opens the selector, and the next comes back here, finds it on
        // display and presses the area's button.
        if (!onDisplay(select)) {
            press(ui->getAreaButton(), "opened the area selector");
            mHands.step(20);
            return Act::ACTED;
        }
        const auto& buttons = select->getAreaButtons();
        // The buttons are taken to be in order of area number, starting at 1, so area 3 is
        // buttons[2].
        const size_t index = size_t(other.area_id - 1);
        if (index < buttons.size() && pressable(buttons[index])) {
            press(buttons[index], "chose area " + std::to_string(other.area_id));
            progress("area: " + std::to_string(other.area_id));
            return Act::ACTED;
        }
        // Stays with this area until its button can be pressed, instead of trying the next one; if
        // it never can, the wait limit ends the run.
        return Act::WAITING;
    }
    // 7. The collection once at the end: every character's detail and a talk replayed.
    if (!mCollectionDone && pressable(ui->getCollectionButton())) {
        press(ui->getCollectionButton(), "opened the collection");
        return Act::ACTED;
    }
    return Act::FINISHED;
}

Journey::Act Journey::onGacha(SceneGacha* scene) {
    const Act dialog = answerTopDialog();
    if (dialog != Act::FINISHED) return dialog;
    gacha::GachaResultNode* result = scene->getResultNode();
    // A drawn character's detail is dealt with before the list: its talk is played to the end, and
    // only then is the detail closed.
    if (result && onDisplay(result) && result->getDetail()) {
        CharacterDetailNode* detail = result->getDetail();
        if (TalkController* talk = detail->getTalkController();
            talk && talk->getState() != TalkController::STATE_END)
            return followTalk(talk);
        if (pressable(detail->getCloseButton())) {
            press(detail->getCloseButton(), "closed a capsule's character");
            return Act::ACTED;
        }
        return Act::WAITING;
    }
    gacha::GachaListNode* list = scene->getListNode();
    if (!list || !list->isInputEnabled()) return Act::WAITING;
    const int areaId = list->currentAreaId();
    if (shouldDraw(areaId) && list->canExecGacha(areaId)) {
        // After the first draw mLog.draws is 1, so when the free button can't be pressed the clock
        // moves on by 86400 seconds. The flag stops a second move if the button still isn't ready,
        // and the video button is used instead. After the second draw the count is 2 and no day is
        // skipped.
        if (!pressable(list->getFreeButton()) && mOptions.moveClock && mLog.draws % 2 == 1 &&
            !mWaitedForFree) {
            // Every other draw is the free daily one: the journey waits a day for it.
            mOptions.moveClock(24 * 60 * 60);
            mWaitedForFree = true;
            mHands.step(kClickFrames);
            did("waited a day for the free draw");
            return Act::ACTED;
        }
        mWaitedForFree = false;
        TouchSprite* button =
            pressable(list->getFreeButton()) ? list->getFreeButton() : list->getVideoButton();
        if (pressable(button)) {
            // Decided before the press, which may change the buttons. The press gets an empty text
            // because the did below names the draw once it has been counted.
            const bool free = button == list->getFreeButton();
            press(button, "");
            ++mLog.draws;
            if (!free) ++mLog.videos;
            did(std::string("drew a capsule (") + (free ? "free" : "video") + ") in area " +
                std::to_string(areaId));
            progress(std::string("capsule: area ") + std::to_string(areaId) + (free ? " free" : " video"));
            return Act::ACTED;
        }
    }
    // Reached when the area has no one left to draw, or when neither draw button can be pressed.
    if (pressable(list->getBackButton())) {
        press(list->getBackButton(), "left the capsule machine");
        return Act::ACTED;
    }
    return Act::WAITING;
}

// An open detail is finished and closed first; otherwise one turn scrolls the list once or opens
// one more character.
Journey::Act Journey::onCollection(SceneCollection* scene) {
    const Act dialog = answerTopDialog();
    if (dialog != Act::FINISHED) return dialog;
    CharacterDetailNode* detail = scene->getDetail();
    if (detail && onDisplay(detail)) {
        if (TalkController* talk = detail->getTalkController();
            talk && talk->getState() != TalkController::STATE_END) {
            const Act act = followTalk(talk);
            return act;
        }
        // One replay is enough for the whole journey, so the flag is never cleared here; later
        // details are only opened and closed.
        if (!mReplayedTalk) {
            for (int i = 0; i < CharacterDetailNode::kTalkButtonCount; ++i) {
                TouchSprite* button = detail->getTalkButton(i);
                if (!pressable(button) || !button->getSprite()->isVisible()) continue;
                press(button, "replayed a talk from the collection");
                mReplayedTalk = true;
                ++mLog.talksReplayed;
                return Act::ACTED;
            }
        }
        if (pressable(detail->getCloseButton())) {
            press(detail->getCloseButton(), "closed a character's detail");
            return Act::ACTED;
        }
        return Act::WAITING;
    }
    collection::CollectionListNode* list = scene->getListNode();
    if (!list) return Act::WAITING;
    collection::CharacterListNode* shown = list->getCurrentGroup().list;
    if (shown) {
        const auto& icons = shown->getIcons();
        const auto& charas = shown->getCharas();
        // icons[i] is taken to show charas[i], and the loop stops at the shorter list. It starts
        // from the first icon on each turn, and mDetailsSeen skips those already dealt with.
        for (size_t i = 0; i < icons.size() && i < charas.size(); ++i) {
            if (mDetailsSeen.count(charas[i].chara_id)) continue;
            if (CharaUserData::selectCharaUser(charas[i].chara_id).chara_id <
                0) {  // not owned: nothing to open
                mDetailsSeen.insert(charas[i].chara_id);
                continue;
            }
            const eng::Vec2 p = Hands::centreOf(icons[i]);
            // A height that changed by less than 1 since the last look means that scrolling no
            // longer helps, and a margin of 40 is then enough instead of 200. An icon 120 above
            // the visible bottom is first scrolled towards; if it stays there, it is tapped.
            const bool stalled = std::fabs(p.y - mLastIconY) < 1.0f;
            mLastIconY = p.y;
            if (!Hands::isInView(p, 200) && !(stalled && Hands::isInView(p, 40))) {
                if (stalled) {
                    mDetailsSeen.insert(charas[i].chara_id);  // out of reach: the report's counts tell
                    continue;
                }
                // Scroll the list towards the icon.
                const eng::Vec2 centre = screenCentre();
                // An icon 700 below the centre gives 700, cut to 300: the finger drags up by 300
                // and the list follows. The rest is left to later turns.
                const float dy = std::clamp(centre.y - p.y, -300.0f, 300.0f);
                mHands.drag(centre, centre + eng::Vec2(0, dy), 10);
                mHands.step(40);
                did("scrolled the collection");
                return Act::ACTED;
            }
            // Marked before the tap, so an icon that opens nothing is not tapped again on each
            // turn.
            mDetailsSeen.insert(charas[i].chara_id);
            mHands.tap(p);
            ++mLog.detailsOpened;
            did("opened the detail of character " + std::to_string(charas[i].chara_id));
            mHands.step(kClickFrames);
            return Act::ACTED;
        }
    }
    // Set before leaving, and kept while the back button isn't ready, so mapGoal doesn't open the
    // collection a second time.
    mCollectionDone = true;
    if (pressable(list->getBackButton())) {
        press(list->getBackButton(), "left the collection");
        return Act::ACTED;
    }
    return Act::WAITING;
}

}  // namespace journey
