// The content's cross-checks.
#include "ContentCheck.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "talk/TalkFrameNode.h"
#include "talk/TalkUtil.h"
#include "text/MsgManager.h"

namespace content {

namespace {

// All versions' rows together: later versions may refer to the ids of earlier ones.
struct All {
    // Stage records carry their position as origin rather than pos, so they sit in a plain pointer
    // list instead of the Sourced lists below.
    std::vector<const stagetool::StageRecord*> stages;
#define QP_ALL(Type, field) std::vector<const Sourced<Type>*> field;
    QP_ALL(Area, areas)
    QP_ALL(AreaOpen, areaOpens)
    QP_ALL(AreaFirstReward, firstRewards)
    QP_ALL(AreaLock, locks)
    QP_ALL(AreaStage, areaStages)
    QP_ALL(AreaChara, areaCharas)
    QP_ALL(Chara, charas)
    QP_ALL(CharaAction, actions)
    QP_ALL(CharaActionGroup, groups)
    QP_ALL(CharaActionAnime, animeSteps)
    QP_ALL(Item, items)
    QP_ALL(AreaUser, areaUsers)
    QP_ALL(AreaStageUser, areaStageUsers)
    QP_ALL(AreaCharaUser, areaCharaUsers)
    QP_ALL(CharaUser, charaUsers)
    QP_ALL(CharaTalkUser, charaTalkUsers)
    QP_ALL(int, mainCharas)
    QP_ALL(ItemUser, itemUsers)
#undef QP_ALL
    std::vector<const Talk*> talks;
    std::vector<const Message*> messages;
};

// Stores addresses, not copies, so the source vectors must stay alive and must not grow while the
// gathered lists are in use.
template <typename T>
void gather(std::vector<const T*>& into, const std::vector<T>& from) {
    for (const T& t : from) into.push_back(&t);
}

// Walks the versions in their listed order, so rows of earlier versions come first in each list.
// The duplicate checks lean on that: the later row gets the error and the message points back to
// the earlier one.
All gatherAll(const Content& content) {
    All a;
    for (const VersionContent& v : content.versions) {
        gather(a.stages, v.stages);
        gather(a.areas, v.areas);
        gather(a.areaOpens, v.areaOpens);
        gather(a.firstRewards, v.firstRewards);
        gather(a.locks, v.locks);
        gather(a.areaStages, v.areaStages);
        gather(a.areaCharas, v.areaCharas);
        gather(a.charas, v.charas);
        gather(a.actions, v.actions);
        gather(a.groups, v.groups);
        gather(a.animeSteps, v.animeSteps);
        gather(a.items, v.items);
        gather(a.areaUsers, v.areaUsers);
        gather(a.areaStageUsers, v.areaStageUsers);
        gather(a.areaCharaUsers, v.areaCharaUsers);
        gather(a.charaUsers, v.charaUsers);
        gather(a.charaTalkUsers, v.charaTalkUsers);
        gather(a.mainCharas, v.mainCharas);
        gather(a.itemUsers, v.itemUsers);
        gather(a.talks, v.talks);
        gather(a.messages, v.messages);
    }
    return a;
}

std::string str(int n) {
    return std::to_string(n);
}

// Decimal numbers separated by commas; false for anything else (an empty text gives none).
bool numbers(const std::string& text, std::vector<int>& out) {
    // Cleared first, so a caller may reuse its vector. When the result is false, out still holds
    // the numbers read before the bad piece.
    out.clear();
    if (text.empty()) return true;
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, ',')) {
        size_t used = 0;
        try {
            // stoi stops at the first character that is no digit, so used tells whether the whole
            // piece was a number: "7x" gives 7 with used 1 of 2 and is refused below. An empty
            // piece, as in "1,,2", or a number too large for int throws instead.
            out.push_back(std::stoi(piece, &used));
        } catch (const std::exception&) {
            return false;
        }
        if (used != piece.size()) return false;
    }
    // getline yields no empty piece after a final comma, so "1,2," would pass the loop as 1 and 2.
    // This test refuses it.
    return text.back() != ',';
}

// Collects findings instead of stopping at the first, so one run reports as much as it can. It
// keeps references to the content and the inputs plus pointers into the content's rows, so both
// must outlive it.
class Checker {
public:
    Checker(const Content& content, const CheckInputs& inputs)
        : c(content), in(inputs), a(gatherAll(content)) {}

    // indexIds has to come first, because the other checks look ids up in the maps it fills.
    // checkPictures has to come after checkTalks, which queues pictures in mPictures for it. The
    // findings are moved out at the end, so a Checker is good for one run.
    std::vector<Issue> run() {
        indexIds();
        checkAreas();
        checkCharacters();
        checkTalks();
        checkUserRows();
        checkMessages();
        checkTexts();
        checkPictures();
        return std::move(mIssues);
    }

private:
    // The last field of an Issue tells the two kinds apart: false for an error, true for a
    // warning.
    void error(const SourcePos& pos, const std::string& message) { mIssues.push_back({pos, message, false}); }
    void warning(const SourcePos& pos, const std::string& message) {
        mIssues.push_back({pos, message, true});
    }

    // Ids that must be unique, with where each was first given.
    template <typename Key>
    void unique(std::map<Key, SourcePos>& seen, const Key& key, const SourcePos& pos,
                const std::string& what) {
        // emplace leaves an existing entry alone, so a third copy of an id is also reported
        // against the first one and not against the second.
        const auto [it, added] = seen.emplace(key, pos);
        if (!added) error(pos, what + " is also given at " + it->second.describe());
    }

    // Fills the lookup maps from all versions before any reference is followed, so a row may name
    // an id that is defined further down or in another version.
    void indexIds() {
        for (const auto* s : a.stages)
            unique(mStages, s->stage.stage_id, s->origin, "stage " + str(s->stage.stage_id));
        for (const auto* r : a.areas) unique(mAreas, r->row.area_id, r->pos, "area " + str(r->row.area_id));
        for (const auto* r : a.charas)
            unique(mCharas, r->row.chara_id, r->pos, "character " + str(r->row.chara_id));
        for (const auto* t : a.talks) {
            unique(mTalks, t->talk_id, t->pos, "talk " + str(t->talk_id));
            if (t->rows.empty()) warning(t->pos, "talk " + str(t->talk_id) + " has no rows");
        }
        // An animation is several rows sharing one anime_id, so a repeated id is normal here and
        // does not go through unique(). emplace keeps the position of the first step.
        std::map<int, SourcePos> firstStep;
        for (const auto* r : a.animeSteps) firstStep.emplace(r->row.anime_id, r->pos);
        mAnimes = firstStep;
        for (const auto* r : a.items) unique(mItems, r->row.item_id, r->pos, "item " + str(r->row.item_id));
        for (const auto* r : a.areaStages) {
            // A repeated place simply overwrites the earlier stage id here; checkAreas reports the
            // repetition with its own map.
            mAreaStages[{r->row.area_id, r->row.stage_no}] = r->row.stage_id;
            // Keeps the highest stage number, not the number of rows: stages 1, 2 and 4 give 4. A
            // new area starts at 0, because operator[] creates the entry with that value.
            mStageCount[r->row.area_id] = std::max(mStageCount[r->row.area_id], r->row.stage_no);
        }
        for (const auto* r : a.actions) {
            unique(mActions, std::pair(r->row.chara_id, r->row.action_no), r->pos,
                   "action " + str(r->row.action_no) + " of character " + str(r->row.chara_id));
        }
        // A group may list several actions, one per row, so the pair is just collected in a set
        // and repeats are fine.
        for (const auto* r : a.groups) mGroups.insert({r->row.chara_id, r->row.action_group_no});
    }

    bool hasStage(int id) const { return mStages.count(id) > 0; }
    bool hasArea(int id) const { return mAreas.count(id) > 0; }
    bool hasChara(int id) const { return mCharas.count(id) > 0; }
    // The who text opens the message, so it should name the row that refers to the character.
    void needChara(int id, const SourcePos& pos, const std::string& who) {
        if (!hasChara(id)) error(pos, who + ": character " + str(id) + " does not exist");
    }

    void checkAreas() {
        std::map<int, SourcePos> areaNos;
        for (const auto* r : a.areas) {
            const Area& area = r->row;
            // area_no is a separate numbering from area_id and has to be unique as well, so it
            // gets its own map.
            unique(areaNos, area.area_no, r->pos, "area_no " + str(area.area_no));
            if (area.bg_column_count < 1 || area.bg_row_count < 1) {
                error(r->pos,
                      "area " + str(area.area_id) + ": bg_column_count and bg_row_count must be at least 1");
            }
            // The tutorial area is left out because its missing stage is an error further down.
            // This test must run before the lock loop, whose mStageCount[...] creates a 0 entry
            // for an area without stages and would make count() find it.
            if (area.area_id != AreaData::kTutorialAreaId && !mStageCount.count(area.area_id)) {
                warning(r->pos, "area " + str(area.area_id) + " has no stages");
            }
        }
        // No row can be blamed for a missing area, so the error points at the version list of the
        // content instead.
        if (!hasArea(1))
            error(SourcePos{c.root + "/versions.txt"}, "there is no area 1, which the game shows first");
        if (hasArea(AreaData::kTutorialAreaId) && !mAreaStages.count({AreaData::kTutorialAreaId, 1})) {
            // operator[] would insert an empty position for an unknown id; the hasArea test before
            // it makes sure that the entry exists.
            error(mAreas[AreaData::kTutorialAreaId], "the tutorial area 99999 needs its stage 1");
        }
        std::set<int> opened;
        for (const auto* r : a.areaOpens) {
            const std::string who = "area " + str(r->row.area_id) + "'s opening";
            if (!opened.insert(r->row.area_id).second) error(r->pos, who + " is given twice");
            std::vector<int> p;
            // The order of these branches matters: p[0] and p[1] are read only once the text has
            // parsed into exactly two numbers. "3,12" means area 3 with 12 stars, while "3" stops
            // at the format error.
            if (r->row.open_type != AreaOpen::AREA_STAR) {
                error(r->pos, who + ": open_type " + str(r->row.open_type) +
                                  " is not known (0: another area's stars)");
            } else if (!numbers(r->row.open_param, p) || p.size() != 2) {
                error(r->pos,
                      who + ": open_param is \"area id,star count\", not \"" + r->row.open_param + "\"");
            } else if (!hasArea(p[0])) {
                error(r->pos, who + ": area " + str(p[0]) + " does not exist");
            } else if (p[1] < 0) {
                error(r->pos, who + ": the star count " + str(p[1]) + " is negative");
            }
        }
        for (const auto* r : a.firstRewards) {
            std::vector<int> p;
            const std::string who = "area " + str(r->row.area_id) + "'s first reward";
            // reward_param can only be read as a character id once the type is known, so an
            // unknown type ends the check of the row.
            if (r->row.reward_type != AreaFirstReward::CHARA) {
                error(r->pos,
                      who + ": reward_type " + str(r->row.reward_type) + " is not known (0: a character)");
            } else if (!numbers(r->row.reward_param, p) || p.size() != 1) {
                error(r->pos, who + ": reward_param is a character id, not \"" + r->row.reward_param + "\"");
            } else {
                needChara(p[0], r->pos, who);
            }
        }
        std::map<std::pair<int, int>, SourcePos> lockNos;
        // For each area, the stage_no_from of the lock row read last.
        std::map<int, int> lastFrom;
        for (const auto* r : a.locks) {
            const AreaLock& l = r->row;
            const std::string who = "area " + str(l.area_id) + "'s lock " + str(l.lock_no);
            unique(lockNos, std::pair(l.area_id, l.lock_no), r->pos, who);
            if (l.lock_no < 1) error(r->pos, who + ": lock numbers count from 1");
            // A lock can start at stage 2 at the earliest, since the first stage has to stay open.
            // An area without stages has a count of 0 here, so any lock on it is reported,
            // including one on an area that does not exist.
            if (l.stage_no_from < 2 || l.stage_no_from > mStageCount[l.area_id]) {
                error(r->pos, who + ": stage_no_from " + str(l.stage_no_from) +
                                  " is not a stage after the first (the area has " +
                                  str(mStageCount[l.area_id]) + ")");
            }
            // Compares with the area's previous lock in row order, so the starts must rise
            // strictly: 5 then 9 passes, while 5 then 5 or 5 then 4 is an error.
            if (lastFrom.count(l.area_id) && l.stage_no_from <= lastFrom[l.area_id]) {
                error(r->pos, who + ": locks cover later stages in the order of their numbers");
            }
            lastFrom[l.area_id] = l.stage_no_from;
            std::vector<int> ids;
            if (!numbers(l.open_chara_ids, ids)) {
                error(r->pos, who + ": open_chara_ids are character ids separated by commas, not \"" +
                                  l.open_chara_ids + "\"");
            }
            // Also runs after a format error, on the ids read before the bad piece: "3,x" still
            // checks character 3. An empty text gives no ids and passes.
            for (int id : ids) needChara(id, r->pos, who);
        }
        std::map<std::pair<int, int>, SourcePos> stagePlaces;
        for (const auto* r : a.areaStages) {
            if (!hasStage(r->row.stage_id)) {
                error(r->pos, "area " + str(r->row.area_id) + "'s stage " + str(r->row.stage_no) +
                                  ": stage " + str(r->row.stage_id) + " does not exist");
            }
            if (!hasArea(r->row.area_id)) error(r->pos, "area " + str(r->row.area_id) + " does not exist");
            // Repeats have to be found from the rows, because mAreaStages has already merged them
            // into one entry.
            unique(stagePlaces, std::pair(r->row.area_id, r->row.stage_no), r->pos,
                   "area " + str(r->row.area_id) + "'s stage " + str(r->row.stage_no));
        }
        std::map<std::pair<int, int>, SourcePos> residents;
        for (const auto* r : a.areaCharas) {
            const std::string who = "area " + str(r->row.area_id) + "'s character " + str(r->row.chara_id);
            needChara(r->row.chara_id, r->pos, who);
            if (!hasArea(r->row.area_id))
                error(r->pos, who + ": area " + str(r->row.area_id) + " does not exist");
            unique(residents, std::pair(r->row.area_id, r->row.chara_id), r->pos, who);
            // Skipped for an unknown character, which needChara has reported above; otherwise one
            // wrong id would give two errors.
            if (hasChara(r->row.chara_id) && !mGroups.count({r->row.chara_id, r->row.action_group_no})) {
                error(r->pos,
                      who + ": action group " + str(r->row.action_group_no) + " does not exist for it");
            }
        }
    }

    // Follows the references from a character's actions to talks, animations and stages, then
    // those from groups to actions. It relies on the maps of indexIds and queues no pictures.
    void checkCharacters() {
        for (const auto* r : a.actions) {
            const CharaAction& x = r->row;
            const std::string who = "character " + str(x.chara_id) + "'s action " + str(x.action_no);
            // action_type decides what target_id refers to: a talk for TALK, an animation for
            // ANIME. The partner is checked for talks only.
            if (x.action_type == CharaAction::TALK) {
                if (!mTalks.count(x.target_id))
                    error(r->pos, who + ": talk " + str(x.target_id) + " does not exist");
                needChara(x.partner_chara_id, r->pos, who + "'s partner");
            } else if (x.action_type == CharaAction::ANIME) {
                if (!mAnimes.count(x.target_id))
                    error(r->pos, who + ": animation " + str(x.target_id) + " does not exist");
            } else {
                error(r->pos,
                      who + ": action_type " + str(x.action_type) + " is not known (0 talk, 1 animation)");
            }
            std::vector<int> p;
            // The meaning of action_open_param depends on the open type, so each case parses it in
            // its own way and checks the count before reading p.
            switch (x.action_open_type) {
                // An action that opens with the character needs no parameter, so whatever the text
                // holds is not looked at.
                case CharaAction::OPEN_ON_OBTAIN:
                    break;
                case CharaAction::OPEN_ON_STAGE_CLEAR:
                    if (!numbers(x.action_open_param, p) || p.size() != 2) {
                        error(r->pos, who + ": action_open_param is \"area id,stage number\", not \"" +
                                          x.action_open_param + "\"");
                    } else if (!mAreaStages.count({p[0], p[1]})) {
                        // For "2,5" this looks up stage number 5 within area 2, which is a place
                        // in an area and not a stage id.
                        error(r->pos, who + ": area " + str(p[0]) + " has no stage " + str(p[1]));
                    }
                    break;
                // Unlike the case above, the single number here is a stage id, looked up among the
                // stages themselves.
                case CharaAction::OPEN_ON_PUZZLE_CHALLENGE:
                    if (!numbers(x.action_open_param, p) || p.size() != 1) {
                        error(r->pos,
                              who + ": action_open_param is a stage id, not \"" + x.action_open_param + "\"");
                    } else if (!hasStage(p[0])) {
                        error(r->pos, who + ": stage " + str(p[0]) + " does not exist");
                    }
                    break;
                default:
                    error(r->pos, who + ": action_open_type " + str(x.action_open_type) +
                                      " is not known (0, 1 or 2)");
            }
        }
        for (const auto* r : a.groups) {
            if (!mActions.count({r->row.chara_id, r->row.action_no})) {
                error(r->pos, "character " + str(r->row.chara_id) + "'s group " +
                                  str(r->row.action_group_no) + ": action " + str(r->row.action_no) +
                                  " does not exist");
            }
        }
        for (const auto* r : a.animeSteps) {
            if (r->row.step_type < 1 || r->row.step_type > 3) {
                error(r->pos, "animation " + str(r->row.anime_id) + ": step_type " + str(r->row.step_type) +
                                  " is not known (1 fade and swap, 2 wait, 3 swap)");
            }
            // Type 2 only waits, so its picture path may stay empty; the other steps put a picture
            // up.
            if (r->row.step_type != 2 && r->row.image_path.empty()) {
                error(r->pos, "animation " + str(r->row.anime_id) +
                                  ": a step that swaps the picture needs its image_path");
            }
        }
        for (const auto* r : a.charas) {
            // The invitation's talk id is 90000 plus chara_value, so a value of 5 needs talk
            // 90005. A value of 0 or less means that the character has no invitation.
            if (r->row.chara_value > 0 && !mTalks.count(90000 + r->row.chara_value)) {
                error(r->pos, "character " + str(r->row.chara_id) + ": its puzzle invitation, talk " +
                                  str(90000 + r->row.chara_value) + ", does not exist");
            }
        }
    }

    // An effect row's text: items "key:value" joined by "|", with an "effect" key.
    void checkEffect(const Sourced<CharaActionTalk>& r, const std::string& who) {
        std::map<std::string, std::string> items;
        std::istringstream in(r.row.talk_text);
        std::string item;
        while (std::getline(in, item, '|')) {
            const size_t colon = item.find(':');
            if (item.empty() || colon == std::string::npos) {
                error(r.pos, who + ": the effect item \"" + item + "\" is not \"key:value\"");
                // Stops at the first malformed item, so that the tests below do not add errors
                // about keys that were merely never reached.
                return;
            }
            // Splits at the first colon, so a value may contain further colons. A key given twice
            // keeps its last value.
            items[item.substr(0, colon)] = item.substr(colon + 1);
        }
        if (!items.count("effect")) {
            error(r.pos, who + ": an effect row needs an \"effect\" item");
            return;
        }
        // Only effect 100 has further rules here. "effect:100|image:a.png|fadein:1|duration:20"
        // passes, and the same text without its duration is an error. Other effect values are
        // accepted as they are.
        if (items["effect"] == "100") {
            if (!items.count("image")) error(r.pos, who + ": showing a picture needs its \"image\"");
            if ((items.count("move") || items.count("fadein")) && !items.count("duration")) {
                error(r.pos, who + ": \"move\" and \"fadein\" need a \"duration\"");
            }
            // Only queued here; checkPictures looks for the file later, together with the other
            // pictures.
            if (items.count("image")) mPictures.push_back({items["image"], r.pos, who});
        }
    }

    // Checks each row's value ranges and queues the pictures the talks will show. A talk does not
    // say who takes part in it, so the speakers are worked out first from the rows that lead to
    // it.
    void checkTalks() {
        // Who speaks in each talk: the characters whose talk actions name it, and their partners.
        std::map<int, std::set<int>> others, mes;
        for (const auto* r : a.actions) {
            if (r->row.action_type != CharaAction::TALK) continue;
            others[r->row.target_id].insert(r->row.chara_id);
            mes[r->row.target_id].insert(r->row.partner_chara_id);
        }
        for (const auto* r : a.charas) {
            // Invitation talks are reached through chara_value and not through an action. The
            // character itself is the other speaker, and the main character takes the partner's
            // side.
            if (r->row.chara_value > 0) {
                others[90000 + r->row.chara_value].insert(r->row.chara_id);
                for (const auto* m : a.mainCharas) mes[90000 + r->row.chara_value].insert(m->row);
            }
        }
        for (const Talk* t : a.talks) {
            int n = 0;
            for (const auto& r : t->rows) {
                // Rows are numbered from 1 in the messages.
                const std::string who = "talk " + str(t->talk_id) + " row " + str(++n);
                const CharaActionTalk& x = r.row;
                if (x.target_type < 0 || x.target_type > 4)
                    error(r.pos, who + ": target " + str(x.target_type) + " is not known");
                if (x.talk_action_type < 0 || x.talk_action_type > 22) {
                    error(r.pos, who + ": action type " + str(x.talk_action_type) + " is not 0 to 22");
                }
                if (x.frame_type < 0)
                    error(r.pos, who + ": frame type " + str(x.frame_type) + " is negative");
                // An empty text passes, since there is no character in it to object to.
                if (x.option_bits.find_first_not_of("01") != std::string::npos) {
                    error(r.pos, who + ": options are binary digits (such as 101) or -, not \"" +
                                     x.option_bits + "\"");
                }
                // The frame's path comes from TalkFrameNode itself, so the check does not repeat
                // the naming rule and cannot drift away from it.
                if (x.target_type != CharaActionTalk::TARGET_EFFECT && TalkUtil::isTalkRow(x)) {
                    mPictures.push_back({TalkFrameNode::picturePath(x.frame_type, x.target_type), r.pos,
                                         who + "'s speech frame"});
                }
                if (x.target_type == CharaActionTalk::TARGET_EFFECT) {
                    checkEffect(r, who);
                } else if (x.talk_action_type == 7 || x.talk_action_type == 16) {
                    // The speaker's picture: %03d is the speaking character.
                    std::set<int> speakers;
                    // TARGET_OTHER takes the characters who own the action, TARGET_BOTH takes both
                    // sides, and the remaining targets take the partners. A talk that nothing
                    // leads to has empty sets, so it queues no speaker pictures.
                    if (x.target_type != CharaActionTalk::TARGET_OTHER)
                        speakers.insert(mes[t->talk_id].begin(), mes[t->talk_id].end());
                    if (x.target_type == CharaActionTalk::TARGET_OTHER ||
                        x.target_type == CharaActionTalk::TARGET_BOTH) {
                        speakers.insert(others[t->talk_id].begin(), others[t->talk_id].end());
                    }
                    for (int id : speakers) mPictures.push_back({withId(x.talk_text, id), r.pos, who});
                }
            }
        }
    }

    // Checks the starting rows of the player's tables: one row per key, each pointing at something
    // that exists. The last part looks at the first version alone.
    void checkUserRows() {
        std::map<int, SourcePos> areaUsers, charaUsers, itemUsers;
        std::map<std::pair<int, int>, SourcePos> stageUsers, areaCharaUsers, talkUsers;
        for (const auto* r : a.areaUsers) {
            unique(areaUsers, r->row.area_id, r->pos, "area_user of area " + str(r->row.area_id));
            if (!hasArea(r->row.area_id))
                error(r->pos, "area_user: area " + str(r->row.area_id) + " does not exist");
        }
        for (const auto* r : a.areaStageUsers) {
            const std::string who =
                "area_stage_user of area " + str(r->row.area_id) + " stage " + str(r->row.stage_no);
            unique(stageUsers, std::pair(r->row.area_id, r->row.stage_no), r->pos, who);
            if (!mAreaStages.count({r->row.area_id, r->row.stage_no}))
                error(r->pos, who + ": there is no such stage");
            if (r->row.star_count < 0 || r->row.star_count > 2)
                error(r->pos, who + ": star_count is 0, 1 or 2");
        }
        for (const auto* r : a.areaCharaUsers) {
            const std::string who = "area_chara_user of area " + str(r->row.area_id);
            unique(areaCharaUsers, std::pair(r->row.area_id, r->row.chara_id), r->pos,
                   who + " character " + str(r->row.chara_id));
            if (!hasArea(r->row.area_id)) error(r->pos, who + ": the area does not exist");
            needChara(r->row.chara_id, r->pos, who);
        }
        for (const auto* r : a.charaUsers) {
            unique(charaUsers, r->row.chara_id, r->pos, "chara_user of character " + str(r->row.chara_id));
            needChara(r->row.chara_id, r->pos, "chara_user");
        }
        for (const auto* r : a.charaTalkUsers) {
            const std::string who =
                "chara_talk_user of character " + str(r->row.chara_id) + " talk " + str(r->row.talk_id);
            unique(talkUsers, std::pair(r->row.chara_id, r->row.talk_id), r->pos, who);
            needChara(r->row.chara_id, r->pos, who);
            if (!mTalks.count(r->row.talk_id)) error(r->pos, who + ": the talk does not exist");
        }
        for (const auto* r : a.itemUsers) {
            unique(itemUsers, r->row.id, r->pos, "item_user of item " + str(r->row.id));
            if (!mItems.count(r->row.id))
                error(r->pos, "item_user: item " + str(r->row.id) + " does not exist");
        }
        // Counts the rows of all versions together and reports the second one, naming the place of
        // the first.
        if (a.mainCharas.size() > 1)
            error(a.mainCharas[1]->pos,
                  "chara_main_user holds one row; it is also given at " + a.mainCharas[0]->pos.describe());
        for (const auto* r : a.mainCharas) needChara(r->row, r->pos, "chara_main_user");
        // The rows the game reads before it ever writes one come with the first version.
        const VersionContent& first = c.versions.front();
        const SourcePos where{c.root + "/" + first.version + "/user.json"};
        bool area1 = false;
        // Looks at the first version's own rows and not at the gathered list, so a row for area 1
        // in a later version does not satisfy the rule.
        for (const auto& r : first.areaUsers) area1 = area1 || r.row.area_id == 1;
        if (!area1) error(where, "the first version needs the area_user row of area 1, the area shown first");
        if (first.mainCharas.empty()) error(where, "the first version needs the chara_main_user row");
    }

    // A key is given once per version; a later version may give it again to correct its text, and the
    // newest text is the one the game shows.
    void checkMessages() {
        std::map<std::string, const Message*> table;
        for (const VersionContent& v : c.versions) {
            // Declared inside the loop so that it starts empty for each version; declared outside,
            // a later correction of a key would count as a duplicate.
            std::map<std::string, SourcePos> keys;
            for (const Message& m : v.messages) {
                unique(keys, m.key, m.pos, "the message " + m.key);
                // Plain assignment in version order leaves the newest message in the table, and
                // that is the one whose arguments are compared below.
                table[m.key] = &m;
            }
        }
        // A missing message is reported where it was asked for, a wrong one where its text stands.
        // The signature lists the kinds of the arguments in order, so a text whose conversions
        // give "si" fails if the game passes "is".
        auto require = [&](const std::string& key, const std::string& signature, const SourcePos& askedAt) {
            const auto it = table.find(key);
            if (it == table.end()) {
                error(askedAt, "the message \"" + key + "\" is missing from the message table");
                return;
            }
            std::string found;
            // A text whose conversions cannot be read throws; this turns it into an ordinary error
            // on that message, and the remaining checks go on.
            try {
                found = MsgManager::signatureOf(it->second->text);
            } catch (const std::exception& e) {
                error(it->second->pos, "the message " + key + ": " + e.what());
                return;
            }
            if (found != signature) {
                auto kinds = [](const std::string& s) {
                    return s.empty() ? std::string("no arguments") : "\"" + s + "\"";
                };
                error(it->second->pos, "the message " + key + " has the conversions " + kinds(found) +
                                           " but the game passes " + kinds(signature) +
                                           " (i integer, f floating, s text)");
            }
        };
        for (const stagetool::MessageRequest& r : in.requests) {
            // A request without perId names one fixed key, used as it stands.
            if (r.perId.empty()) {
                require(r.key, r.signature, r.pos);
                continue;
            }
            std::vector<int> ids;
            // Any perId other than "area" is taken to mean the characters.
            if (r.perId == "area") {
                for (const auto* x : a.areas) ids.push_back(x->row.area_id);
            } else {
                for (const auto* x : a.charas) ids.push_back(x->row.chara_id);
            }
            for (int id : ids) {
                char key[128];
                // Here the request's key is a printf pattern that takes one int: "name_%d" with id
                // 12 asks for "name_12". The result is cut off at 127 characters.
                std::snprintf(key, sizeof key, r.key.c_str(), id);
                require(key, r.signature, r.pos);
            }
        }
        // area_text, name_key and profile_key hold message keys and not the shown text. The empty
        // signature means that their messages may not contain conversions.
        for (const auto* r : a.areas) require(r->row.area_text, "", r->pos);
        for (const auto* r : a.charas) {
            require(r->row.name_key, "", r->pos);
            require(r->row.profile_key, "", r->pos);
        }
    }

    // Every text that goes into the scripts.
    void checkTexts() {
        auto text = [&](const std::string& t, const SourcePos& pos, const std::string& what) {
            if (t.find("--") != std::string::npos) {
                error(pos, what +
                               " holds \"--\", which the scripts cannot carry (it would start a comment once "
                               "the loader joins the lines)");
            }
            // Looks for real carriage returns and line feeds. The written form with backslashes
            // contains neither, so it passes.
            if (t.find_first_of("\r\n") != std::string::npos) {
                error(pos, what + " holds a line break; write it as the four characters \\r\\n");
            }
        };
        // Goes through the messages of all versions, including texts that a later version
        // replaces, because each one is still written out.
        for (const Message* m : a.messages) text(m->text, m->pos, "the message " + m->key);
        for (const Talk* t : a.talks) {
            for (const auto& r : t->rows) text(r.row.talk_text, r.pos, "talk " + str(t->talk_id) + "'s text");
        }
        for (const auto* r : a.areas) text(r->row.area_text, r->pos, "area_text");
        for (const auto* r : a.areaOpens) text(r->row.open_param, r->pos, "open_param");
        for (const auto* r : a.firstRewards) text(r->row.reward_param, r->pos, "reward_param");
        for (const auto* r : a.locks) text(r->row.open_chara_ids, r->pos, "open_chara_ids");
        for (const auto* r : a.charas) {
            text(r->row.name_key, r->pos, "name_key");
            text(r->row.profile_key, r->pos, "profile_key");
        }
        for (const auto* r : a.actions) text(r->row.action_open_param, r->pos, "action_open_param");
        for (const auto* r : a.animeSteps) text(r->row.image_path, r->pos, "image_path");
        for (const auto* r : a.items) text(r->row.item_text, r->pos, "item_text");
        for (const auto* s : a.stages) {
            // The position leads to the single element inside the stage record, counted from 0:
            // "squares/3" is the fourth square.
            for (size_t i = 0; i < s->squares.size(); ++i)
                text(s->squares[i].param, s->posOf("squares/" + str(int(i))), "a square's param");
            for (size_t i = 0; i < s->barricades.size(); ++i) {
                text(s->barricades[i].param, s->posOf("barricades/" + str(int(i))), "an obstacle's param");
            }
        }
    }

    // Replaces the marker by hand and does not use the path as a printf format, so other percent
    // signs in a content path stay untouched. Id 7 turns "chara_%03d.png" into "chara_007.png".
    static std::string withId(const std::string& path, int id) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%03d", id);
        std::string out = path;
        // Four characters are replaced by at least three, so the search resumes at + 3. A longer
        // id such as 1234 is still fine: its remaining digit cannot start another marker.
        for (size_t at = out.find("%03d"); at != std::string::npos; at = out.find("%03d", at + 3))
            out.replace(at, 4, digits);
        return out;
    }

    void checkPictures() {
        // Without asset folders there is nothing to compare with, so the pictures queued by
        // checkTalks are dropped unchecked.
        if (in.assetDirs.empty()) return;
        for (const auto* r : a.charas) {
            // Each character needs two standing pictures; for id 7 they are chara_007_01.png and
            // chara_007_02.png in its own folder.
            for (const char* n : {"01", "02"}) {
                mPictures.push_back(
                    {withId("image/character/chara_%03d/chara_%03d_" + std::string(n) + ".png",
                            r->row.chara_id),
                     r->pos, "character " + str(r->row.chara_id)});
            }
        }
        // A step's path may hold the character marker, but the step does not know its character.
        // This maps each animation to the characters whose actions play it.
        std::map<int, std::set<int>> animeUsers;
        for (const auto* r : a.actions) {
            if (r->row.action_type == CharaAction::ANIME)
                animeUsers[r->row.target_id].insert(r->row.chara_id);
        }
        for (const auto* r : a.animeSteps) {
            if (r->row.image_path.empty()) continue;
            // The path is queued once for each character that plays the animation. An animation
            // that no action plays queues nothing.
            for (int id : animeUsers[r->row.anime_id]) {
                mPictures.push_back(
                    {withId(r->row.image_path, id), r->pos, "animation " + str(r->row.anime_id)});
            }
        }
        for (const auto* s : a.stages) {
            // The board picture is chosen by the stage's size, so a stage 6 wide and 7 high needs
            // gamefield01_6x7.png.
            mPictures.push_back({"image/game_main/background/gamefield01_" + str(s->stage.width) + "x" +
                                     str(s->stage.height) + ".png",
                                 s->origin, "stage " + str(s->stage.stage_id) + "'s board picture"});
        }
        std::set<std::string> reported;
        for (const Picture& p : mPictures) {
            bool found = false;
            for (const std::string& dir : in.assetDirs)
                found = found || std::filesystem::exists(dir + "/" + p.path);
            // A path missing for many rows is reported once, at the row that queued it first.
            if (!found && reported.insert(p.path).second)
                error(p.pos, p.who + ": the picture " + p.path + " is not among the assets");
        }
    }

    // A picture the game will ask for, with the row to blame and the words that open the message
    // if the file is missing.
    struct Picture {
        std::string path;
        SourcePos pos;
        std::string who;
    };

    const Content& c;
    const CheckInputs& in;
    // Holds pointers into c, so it is valid only as long as the content is.
    All a;
    std::vector<Issue> mIssues;
    // Filled by checkEffect, checkTalks and checkPictures, and gone through once at the end of the
    // last.
    std::vector<Picture> mPictures;
    // Id to the place where it was first given; for mAnimes that is the animation's first step.
    // Look ids up with count(), since operator[] would add an unknown id and make it seem to
    // exist.
    std::map<int, SourcePos> mStages, mAreas, mCharas, mTalks, mAnimes, mItems;
    std::map<std::pair<int, int>, int> mAreaStages;  // (area, stage number) -> stage id
    std::map<int, int> mStageCount;                  // area -> its last stage number
    // (character, action number) to its row; action numbers need to be unique only within one
    // character.
    std::map<std::pair<int, int>, SourcePos> mActions;
    std::set<std::pair<int, int>> mGroups;  // (character, group number)
};

}  // namespace

// Builds a new Checker for each call, so no findings carry over. The list mixes errors and
// warnings in the order the checks ran, and it is empty when nothing was found.
std::vector<Issue> checkContent(const Content& content, const CheckInputs& inputs) {
    return Checker(content, inputs).run();
}

}  // namespace content
