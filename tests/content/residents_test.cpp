// The shipped residents the way a player meets them: a player who visits each area, clears what is open
// perfectly, opens every lock and then turns the capsule machine until it is complete meets every
// resident of every area, each with its talks; and every puzzle challenge is invited by a resident of
// the area whose kinds it uses. Every talk of the data belongs to a resident and plays to its end with
// the shipped pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>

#include "ContentPackage.h"
#include "Progress.h"
#include "area/AreaActionController.h"
#include "area/AreaAnimeController.h"
#include "area/AreaCharacterNode.h"
#include "area/AreaLocation.h"
#include "area/AreaMediator.h"
#include "area/CharacterCoordinator.h"
#include "area/SceneArea.h"
#include "data/CharaData.h"
#include "data/StaminaManager.h"
#include "data/UserDefaultManager.h"
#include "display/MaskManager.h"
#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/RecordingHost.h"
#include "support/ScreenCheck.h"
#include "talk/TalkController.h"
#include "talk/TalkScrollViewNode.h"
#include "ui/TouchDataManager.h"
#include "ui/TouchSprite.h"

namespace {

using namespace contenttest;

// Fixture whose tests drive the game through the Progress helpers and then read the user tables
// back. Google Test builds a new fixture object for each test, so progress made in one test is not
// meant to be visible in another. The static helpers turn table rows into the two forms the tests
// compare: sets of character ids and lists of talk actions.
class ShippedResidents : public ::testing::Test {
protected:
    // The yes and no buttons of a question keep a clear space from every speech frame, tail included.
    static void expectAnswersClearOfTheFrames(const eng::DrawList& list, const TalkController& talk) {
        // Compares each draw command under a button with each quad under the talk's scroll view.
        // It works on the finished draw list, so it needs a frame drawn while the question is
        // showing.
        constexpr float kClearance = 20;
        for (const TouchSprite* button : {talk.getYesButton(), talk.getNoButton()}) {
            for (const eng::DrawCommand& b : list.commands) {
                if (!qptest::isUnder(b.node, button)) continue;
                const eng::Rect drawn = qptest::opaqueBoundsOf(b);
                for (const eng::DrawCommand& f : list.commands) {
                    // Text and other commands that are not quads are passed over; the clearance is
                    // measured against the picture parts of the speech frames alone.
                    if (!qptest::isUnder(f.node, talk.getScrollView()) ||
                        f.kind != eng::DrawCommand::Kind::Quad)
                        continue;
                    const eng::Rect frame = qptest::opaqueBoundsOf(f);
                    // A part with no opaque width covers nothing on screen, so a distance to it
                    // would mean nothing.
                    if (frame.size.width <= 0) continue;
                    EXPECT_GE(qptest::gapBetween(drawn, frame), kClearance)
                        << button->getSprite()->getFrameName() << " at " << qptest::describe(drawn)
                        << " against the speech frame's part at " << qptest::describe(frame);
                }
            }
        }
    }

    void SetUp() override {
        // The versions go into the temporary directory before bootstrap, because bootstrap has to
        // start from the installed data.
        installVersions(mDir, shippedVersions());
        bootstrap();
    }

    // The residents met in an area so far.
    static std::set<int> met(int areaId) {
        // The map is keyed by character id, so its keys alone give the set. Callers take this set
        // before and after an event and compare the two.
        std::set<int> out;
        for (const auto& entry : AreaUserData::selectAreaCharaUserMapByArea(areaId)) out.insert(entry.first);
        return out;
    }

    // The talk actions of a resident's action group in an area.
    static std::vector<CharaAction> talkActions(const AreaChara& resident) {
        std::vector<CharaAction> out;
        // Takes two lookups: the resident's action group number gives the group's rows, and those
        // rows select the actions. Everything that is not a talk, such as the map animations, is
        // then dropped.
        const std::vector<CharaActionGroup> group =
            CharaData::selectCharaActionGroupList(resident.chara_id, resident.action_group_no);
        for (const CharaAction& a : CharaData::selectCharaActionList(resident.chara_id, group))
            if (a.action_type == CharaAction::TALK) out.push_back(a);
        return out;
    }

    qptest::TempDataDir mDir;
};

TEST_F(ShippedResidents, VisitsLocksAndCapsulesMeetEveryResidentWithItsTalks) {
    // The tutorial area is left out of the list below, so the rounds would never clear its stage;
    // it has to be done here first.
    clearStage(AreaData::kTutorialAreaId, 1);
    const std::vector<Area> areas = AreaData::selectAreaListExcludeTutorial();
    ASSERT_EQ(areas.size(), 3u);
    std::map<int, std::string> how;  // character -> how the player met it
    // Records an event for each id that is met now but was not in the earlier set, so the caller
    // must take that set just before the event. A set taken too early would credit the event with
    // someone met before it.
    auto note = [&](int areaId, const std::set<int>& before, const std::string& event) {
        for (int id : met(areaId))
            if (!before.count(id)) how[id] = "area " + std::to_string(areaId) + " " + event;
    };
    // Clears every open stage perfectly and opens each lock as soon as the stars allow; capsules wait.
    bool changed = true;
    // Each round clears first and then tries one lock per area, so stages opened by a lock are
    // cleared in the next round. The walk stops after a round that changes nothing; 200 rounds is
    // the cap should progress never settle.
    for (int round = 0; changed && round < 200; ++round) {
        changed = false;
        for (const Area& area : areas) {
            const int id = area.area_id;
            if (AreaUserData::selectAreaUserMap(std::vector<int>{id}).empty()) continue;  // not open yet
            std::set<int> before = met(id);
            if (!AreaUserData::selectAreaUser(id).is_non_first) {
                visitArea(id);
                note(id, before, "first visit");
                EXPECT_EQ(met(id).size(), before.size() + 1)
                    << "area " << id << ": the first visit brings one";
                changed = true;
            }
            for (const AreaStageUser& row : AreaUserData::selectAreaStageUserList(id)) {
                // Two stars is a perfect clear. Clearing such a stage again would set the changed
                // flag every round, and the walk would run to its cap instead of settling.
                if (row.star_count == 2) continue;
                clearStage(id, row.stage_no);
                changed = true;
            }
            // Read before the lock is opened, because the note and the expected head count below
            // need the number and character list of this lock, not of the one that follows it.
            const AreaLock lock = nextLock(id);
            // Taken again because the first visit above may just have added a resident, who must
            // not be counted as brought by the lock.
            before = met(id);
            if (openNextLock(id)) {
                note(id, before, "lock " + std::to_string(lock.lock_no));
                EXPECT_EQ(met(id).size() - before.size(), area::parseCharaIds(lock.open_chara_ids, "").size())
                    << "area " << id << " lock " << lock.lock_no << " brings each of its characters";
                changed = true;
            }
        }
    }
    // The capsule machine of each area, until it is complete; every draw must record the character it
    // drew, or the machine would offer it again and never complete.
    std::mt19937 draws(20261223);
    for (const Area& area : areas) {
        const int id = area.area_id;
        const size_t residents = AreaData::selectAreaCharaMapByArea(id).size();
        // Six residents in area 1 and seven in each of the other two make 6 + 7 + 7 = 20, the
        // total expected at the end of the walk.
        EXPECT_EQ(residents, id == 1 ? 6u : 7u) << "area " << id << " (1.0.3 brings one to areas 2 and 3)";
        // Each draw should remove one candidate, so as many draws as there are residents is always
        // enough. The bound also ends the loop when a draw is not recorded and the candidates
        // never run out.
        for (size_t n = 0; n < residents && !capsuleCandidates(id).empty(); ++n) {
            const std::vector<int> candidates = capsuleCandidates(id);
            // The generator has a fixed seed, so a failing order can be repeated. The remainder
            // picks the index: a value of 12 with 5 candidates takes index 2. The loop condition
            // has already ruled out an empty list.
            const int drawn = candidates[draws() % candidates.size()];
            const std::set<int> before = met(id);
            drawCapsule(id, drawn);
            note(id, before, "capsule");
            EXPECT_TRUE(met(id).count(drawn))
                << "area " << id << ": capsule " << drawn << " was not recorded";
        }
        EXPECT_TRUE(capsuleCandidates(id).empty()) << "area " << id << "'s capsule machine never completes";
    }

    std::string story;
    // Joins all meetings into one line and attaches it to every later failure in this test, so a
    // missing resident can be compared with how the others were met.
    for (const auto& [id, event] : how) story += std::to_string(id) + ": " + event + "; ";
    SCOPED_TRACE(story);
    std::set<int> everyone;
    for (const Area& area : areas) {
        for (const auto& [charaId, resident] : AreaData::selectAreaCharaMapByArea(area.area_id)) {
            SCOPED_TRACE("character " + std::to_string(charaId) + " in area " + std::to_string(area.area_id));
            EXPECT_NE(charaId, 1) << "the player's own sushi is no resident a capsule could draw";
            // The set spans all areas, so inserting an id for the second time means that two areas
            // list the same character.
            EXPECT_TRUE(everyone.insert(charaId).second) << "lives in two areas";
            EXPECT_NO_THROW(area::AreaLocation::getAreaCharaPos(area.area_id, charaId))
                << "has no home on the map";
            EXPECT_TRUE(met(area.area_id).count(charaId));
            EXPECT_EQ(CharaUserData::selectCharaUser(charaId).chara_id, charaId) << "not owned";
            std::set<int> open;
            for (const CharaTalkUser& row : CharaUserData::selectCharaTalkUserList(charaId))
                open.insert(row.talk_id);
            int onMeeting = 0, onClear = 0, onChallenge = 0;
            for (const CharaAction& a : talkActions(resident)) {
                EXPECT_FALSE(CharaData::selectCharaActionTalkList(a.target_id).empty())
                    << "talk " << a.target_id;
                // The walk clears area stages and no puzzle challenge, so a talk that waits for a
                // challenge must still be closed, while the talks of the other kinds must be open
                // by now.
                if (a.action_open_type == CharaAction::OPEN_ON_PUZZLE_CHALLENGE) {
                    ++onChallenge;
                    EXPECT_FALSE(open.count(a.target_id))
                        << "talk " << a.target_id << " before its challenge";
                } else {
                    (a.action_open_type == CharaAction::OPEN_ON_OBTAIN ? onMeeting : onClear) += 1;
                    EXPECT_TRUE(open.count(a.target_id)) << "talk " << a.target_id << " is still closed";
                }
            }
            EXPECT_GE(onMeeting, 1);
            EXPECT_GE(onClear, 1);
            EXPECT_EQ(onChallenge, 1);
        }
    }
    EXPECT_EQ(everyone.size(), 20u);
    // Each met character has one entry in the map. Since every resident was found met above, a
    // larger map means that some event brought a character no area lists.
    EXPECT_EQ(how.size(), everyone.size()) << "met someone who lives nowhere";

    // Each area's map then stands all six at home, with their pictures.
    if (!std::filesystem::exists(std::string(QP_BUILD_ASSETS) + "image/character/chara_002/chara_002_02.png"))
        return;  // no built pictures
    eng::FileUtils::getInstance()->setSearchPaths({QP_BUILD_ASSETS, QP_SOURCE_ASSETS});
    qptest::ScopedRecordingHost host;
    StaminaManager::getInstance()->initialize();
    MaskManager::getInstance()->clearAllMask();
    auto* settings = UserDefaultManager::getInstance();
    settings->setBool(UserDefaultManager::IS_AREA_FIRST_ENTER_DONE, true);
    for (const Area& area : areas) {
        SCOPED_TRACE("the map of area " + std::to_string(area.area_id));
        // The scene is created without an area argument, so the current area has to be in the
        // settings before that call.
        settings->setInt(UserDefaultManager::CURRENT_AREA_ID, area.area_id);
        eng::Harness harness;
        eng::Scene* scene = SceneArea::createScene();
        harness.runScene(scene);
        harness.step(60);
        const auto& shown = SceneArea::find(scene)->getMediator()->getCharacter()->getCharacterMap();
        EXPECT_EQ(shown.size(), AreaData::selectAreaCharaMapByArea(area.area_id).size());
        for (const auto& [charaId, node] : shown) {
            EXPECT_EQ(node->getHomePosition(), area::AreaLocation::getAreaCharaPos(area.area_id, charaId));
            EXPECT_NE(node->getPicture1()->getTexture(), nullptr) << "character " << charaId;
            EXPECT_NE(node->getPicture2()->getTexture(), nullptr) << "character " << charaId;
        }
        // And each of them plays each of its map animations there (all at once) through its pictures,
        // then stands at rest again.
        area::AreaActionController* actions =
            SceneArea::find(scene)->getMediator()->getCharacter()->getActionController();
        // Collects the distinct animation ids of all residents. Each id is then played once by
        // everyone on the map, including a resident whose own list lacks it.
        std::set<int> animeIds;
        for (const auto& [charaId, node] : shown) {
            const std::vector<CharaAction> own = actions->getCharaActionVlist(charaId, CharaAction::ANIME);
            EXPECT_EQ(own.size(), 3u) << "character " << charaId;
            for (const CharaAction& a : own) animeIds.insert(a.target_id);
        }
        for (int animeId : animeIds) {
            SCOPED_TRACE("animation " + std::to_string(animeId));
            for (const auto& [charaId, node] : shown) {
                // The draw is repeated until it succeeds, so the animation is added to a node only
                // after its lottery has returned true.
                while (!node->lotteryAction()) {
                }
                actions->getAnimeController()->add(animeId, node);
            }
            std::map<int, std::set<std::string>> pictures;  // character -> the pictures it showed
            // The condition does two jobs on each call: it samples the picture each node shows and
            // reports whether all have finished. It has no early exit, because leaving at the
            // first playing node would miss the pictures of the rest.
            const bool ended = harness.stepUntil(
                [&] {
                    bool playing = false;
                    for (const auto& [charaId, node] : shown) {
                        playing |= node->getState() == area::AreaCharacterNode::ANIME_PLAYING;
                        const auto* picture = static_cast<eng::Sprite*>(
                            node->getAnimeNode()->getChildByTag(area::AreaAnimeController::kPictureTag));
                        // The child may be absent, and a picture may be hidden or have no texture;
                        // only one that can really be seen counts as shown.
                        if (node->getAnimeNode()->isVisible() && picture && picture->getTexture())
                            pictures[charaId].insert(picture->getFrameName());
                    }
                    return !playing;
                },
                900);
            EXPECT_TRUE(ended);
            for (const auto& [charaId, node] : shown) {
                // Two different frame names show that the picture changed during the animation. A
                // resident who showed nothing gets an empty set from the lookup and fails here
                // too.
                EXPECT_GE(pictures[charaId].size(), 2u) << "character " << charaId;
                EXPECT_TRUE(node->getBodyNode()->isVisible()) << "character " << charaId;
            }
        }
    }
    // The touch manager is a singleton that outlives this test, so its flag is put back for
    // whichever test runs next.
    TouchDataManager::getInstance()->setTouching(false);
}

TEST_F(ShippedResidents, EveryChallengeIsInvitedByAResidentOfTheAreaOfItsKinds) {
    std::set<int> challenges;
    // A challenge is recognised by its data: a stage numbered 5000 or higher that no area lists
    // among its own stages.
    SqliteManager::getInstance()->select(
        "select stage_id from stage where stage_id not in (select stage_id from area_stage) and stage_id >= "
        "5000;",
        [&](sqlite3_stmt* s) {
            while (sqlite3_step(s) == SQLITE_ROW) challenges.insert(sqlite3_column_int(s, 0));
        });
    ASSERT_EQ(challenges.size(), 20u);
    std::map<int, std::vector<AreaChara>> inviters;  // challenge stage id -> its inviting residents
    for (const Area& area : AreaData::selectAreaListExcludeTutorial()) {
        for (const auto& [charaId, resident] : AreaData::selectAreaCharaMapByArea(area.area_id)) {
            for (const CharaAction& a : talkActions(resident)) {
                if (a.action_open_type != CharaAction::OPEN_ON_PUZZLE_CHALLENGE) continue;
                // The open parameter is text that holds the stage id for this kind of action, so
                // it has to be converted before it can be compared.
                const int stageId = std::stoi(a.action_open_param);
                EXPECT_TRUE(challenges.count(stageId)) << "character " << charaId << " invites stage "
                                                       << stageId << ", which is no puzzle challenge";
                inviters[stageId].push_back(resident);
                // Its "yes" comes from the character's invitation talk.
                const int invitation = 90000 + CharaData::selectChara(charaId).chara_value;
                EXPECT_FALSE(CharaData::selectCharaActionTalkList(invitation).empty())
                    << "character " << charaId << " has no invitation talk " << invitation;
            }
        }
    }
    for (int stageId : challenges) {
        SCOPED_TRACE("challenge " + std::to_string(stageId));
        // Looking up a challenge nobody invites creates an empty list, which fails here with size
        // 0. The assertion must stop the test, since the first element is read next.
        ASSERT_EQ(inviters[stageId].size(), 1u) << "not invited by exactly one resident";
        // 5001-5006 use area 1's kinds, 5007-5012 add the chicken, 5013-5018 the norimaki; of 1.0.2's
        // two, 5019 has chickens and 5020 norimaki.
        const int area = stageId <= 5018 ? (stageId - 5001) / 6 + 1 : stageId - 5017;
        // Integer division groups the first eighteen by six: 5006 gives 5 / 6 + 1 = 1, 5007 gives
        // 6 / 6 + 1 = 2 and 5018 gives 17 / 6 + 1 = 3. After that 5019 gives 2 and 5020 gives 3.
        EXPECT_EQ(inviters[stageId].front().area_id, area);
    }
}

TEST_F(ShippedResidents, EveryTalkPlaysToItsEndWithTheShippedPicturesAndFrames) {
    // Nothing has been checked yet, so the test reports itself as skipped rather than passed.
    if (!std::filesystem::exists(std::string(QP_BUILD_ASSETS) + "image/character/chara_002/chara_002_02.png"))
        GTEST_SKIP() << "no built pictures in " << QP_BUILD_ASSETS << " (build the assets target)";
    eng::FileUtils::getInstance()->setSearchPaths({QP_BUILD_ASSETS, QP_SOURCE_ASSETS});
    qptest::ScopedRecordingHost host;
    TouchDataManager::getInstance()->setTouching(false);
    {
        // The inner block destroys the talk controller and the harness before the texture cache is
        // emptied at the end of the test.
        eng::Harness harness;
        eng::Scene* scene = eng::Scene::create();
        harness.runScene(scene);
        TalkController talk;
        scene->addChild(talk.getRootNode());
        // Nothing else in this test calls the controller's update, so talks advance only while the
        // harness steps the scene.
        scene->schedule([&](float) { talk.update(); }, 0, "talk");
        std::set<int> played;
        for (const Area& area : AreaData::selectAreaListExcludeTutorial()) {
            for (const auto& [charaId, resident] : AreaData::selectAreaCharaMapByArea(area.area_id)) {
                std::vector<std::pair<int, bool>> talks;  // talk id, is the invitation
                for (const CharaAction& a : talkActions(resident)) talks.push_back({a.target_id, false});
                // The invitation is not among the resident's talk actions; its id is 90000 plus
                // the character's value, so a value of 12 would give 90012.
                talks.push_back({90000 + CharaData::selectChara(charaId).chara_value, true});
                for (const auto& [talkId, confirm] : talks) {
                    SCOPED_TRACE("character " + std::to_string(charaId) + " talk " + std::to_string(talkId));
                    // Both flags are new for each talk, so a callback from an earlier talk cannot
                    // satisfy the checks of this one.
                    bool ended = false, answered = false;
                    if (confirm)
                        talk.startConfirm(talkId, charaId, 1, [&](bool) { answered = true; });
                    else
                        talk.startNormal(talkId, charaId, 1, false, [&] { ended = true; });
                    // Tap through every line group; a confirm talk ends on its question.
                    const auto done = [&] {
                        return talk.getState() == TalkController::STATE_END ||
                               talk.getState() == TalkController::STATE_CONFIRM;
                    };
                    // Each pass waits for a line group, lets it stand for 120 steps and taps. The
                    // end is tested only at the top, so a question that appears during the wait
                    // still gets this tap; the tapped point must therefore not lie on an answer
                    // button.
                    for (int taps = 0; taps < 20 && !done(); ++taps) {
                        harness.stepUntil(
                            [&] { return done() || talk.getState() == TalkController::STATE_TALK; }, 600);
                        harness.step(120);
                        harness.tap(eng::Vec2(375, 900));
                    }
                    // The last tap may still need time to take effect, so the end state gets one
                    // more wait. A talk that hangs stops the test here, with its state in the
                    // message.
                    ASSERT_TRUE(harness.stepUntil(done, 600)) << "still in state " << talk.getState();
                    EXPECT_EQ(talk.getState(),
                              confirm ? TalkController::STATE_CONFIRM : TalkController::STATE_END);
                    EXPECT_EQ(ended, !confirm);
                    EXPECT_FALSE(answered) << "nobody answered yet";
                    if (confirm) {
                        // Steps once more so that the draw list holds a frame with the question on
                        // it before the gaps are measured.
                        harness.step();
                        expectAnswersClearOfTheFrames(harness.drawList(), talk);
                    }
                    played.insert(talkId);
                }
            }
        }
        std::set<int> all;
        SqliteManager::getInstance()->select("select distinct talk_id from chara_action_talk;",
                                             [&](sqlite3_stmt* s) {
                                                 while (sqlite3_step(s) == SQLITE_ROW)
                                                     all.insert(sqlite3_column_int(s, 0));
                                             });
        EXPECT_EQ(played, all) << "a talk that no resident gives, or a resident's talk without rows";
        // The scheduled function refers to the local controller, so it has to be removed before
        // the block ends and the controller is destroyed.
        scene->unschedule("talk");
    }
    TouchDataManager::getInstance()->setTouching(false);
    eng::TextureCache::getInstance()->removeAllTextures();
}

}  // namespace
