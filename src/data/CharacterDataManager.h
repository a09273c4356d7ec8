// The rules of what obtaining characters or clearing a stage opens. A make operation reads master and
// progress data and describes what is new; insertInTransaction writes that description inside the
// caller's transaction, so the caller's own writes and these commit together.
#pragma once

#include <map>
#include <vector>

#include "data/AreaUserData.h"
#include "data/CharaData.h"

class CharacterDataManager {
public:
    // Characters obtained in one area, with the talks that open for them now.
    struct CreateData {
        bool isValid = false;  // false: nothing to write
        int areaId = 0;
        std::vector<int> charaIds;
        std::map<int, std::vector<int>> openTalks;  // character id -> talk ids
    };
    // What a stage clear opens.
    struct AreaStageClearData {
        bool isValid = false;
        std::map<int, std::vector<int>> openTalks;  // character id -> talk ids
    };

    static CharacterDataManager* getInstance();
    virtual ~CharacterDataManager();

    // Valid only when at least one talk opens; then every given character is recorded, resident or not.
    // A resident without the action group its area names is an error (std::out_of_range naming it).
    CreateData makeNewData(int areaId, const std::vector<int>& charaIds);
    CreateData makeNewData(int areaId, int charaId);
    // `before` is the stage's progress row from before the play; a perfect stage opens nothing.
    AreaStageClearData makeAreaStageClearData(const AreaStageUser& before);
    AreaStageClearData makeAreaStageClearData(int areaId, int stageNo);

    void insertInTransaction(const CreateData& data);
    void insertInTransaction(const AreaStageClearData& data);
    void insertTalkPuzzleChallengeSuccess(int charaId, int talkId);

    // Whether the action's opening condition holds now: on obtaining, yes; after a stage clear, when that
    // stage has a star; a puzzle challenge talk opens only by winning it.
    bool isOpenTalk(const CharaAction& action);

    // Sends "CollectionComplete" for the area once, when the player has met every resident.
    void analyzeCompleteIfNeed(int areaId);

private:
    CharacterDataManager() = default;
};
