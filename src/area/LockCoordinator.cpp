// Padlocks, clouds and the opening of the next lock.
#include "area/LockCoordinator.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "area/AreaLocation.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/AreaStore.h"
#include "area/LockNode.h"
#include "bridge/AnalyzeManager.h"
#include "data/AreaUserData.h"
#include "data/CharaData.h"
#include "data/CharaUserData.h"
#include "data/CharacterDataManager.h"
#include "data/HeldConnection.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"

namespace area {

namespace {

std::string cloudFrameName(int pictureNo) {
    char name[32];
    // The number is padded to two digits, so picture 3 gives area_cloud_03.png. The result has to
    // name a frame of the sheet that the constructor loads.
    std::snprintf(name, sizeof name, "area_cloud_%02d.png", pictureNo);
    return name;
}

// A std::map iterates by key, so the ids come out in ascending order and without duplicates.
std::vector<int> keysOf(const std::map<int, AreaCharaUser>& map) {
    std::vector<int> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

}  // namespace

// Builds one padlock and one set of clouds per entry of lockList, whose front is taken as the next
// lock to open. The later steps rely on this order, because they always work on the front of
// lockList and of mLockNodes.
LockCoordinator::LockCoordinator(AreaParam* param) : AreaModule(param, false) {
    // The sheet must be in the frame cache before the loop, which creates the clouds by frame
    // name.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kCloudSheetFile);
    const int areaId = mParam->area.area_id;
    const int stars = mParam->areaUser.star_count;
    for (size_t j = 0; j < mParam->lockList.size(); ++j) {
        const AreaLock& lock = mParam->lockList[j];
        const bool isNext = j == 0;
        // Character ids that cannot be read fail here, with the scene, rather than halfway through an
        // opening.
        parseCharaIds(lock.open_chara_ids, describeLock(lock.lock_no));
        LockNode* node = LockNode::create(
            lock.lock_no, isNext, lock.open_star_count, stars, [this](int lockNo) { open(lockNo); },
            [this](int lockNo) { finishOpenEffect(lockNo); });
        node->setPosition(AreaLocation::getAreaLockPos(areaId, lock.lock_no));
        mParam->fieldLayer->addChild(node, kLockZOrder);
        if (isNext && stars >= lock.open_star_count) node->showCanOpen();

        const auto& positions = AreaLocation::getAreaLockCloudPosList(areaId, lock.lock_no);
        const auto& pictures = AreaLocation::getAreaLockCloudImageIdList(areaId, lock.lock_no);
        // This check guards the pictures[i] access below. Three positions with two pictures throw,
        // while surplus pictures are simply not used.
        if (pictures.size() < positions.size())
            throw std::out_of_range("area " + std::to_string(areaId) + " lock " +
                                    std::to_string(lock.lock_no) + ": " + std::to_string(positions.size()) +
                                    " clouds but " + std::to_string(pictures.size()) +
                                    " cloud pictures in the layout");
        // operator[] makes an entry even for a lock without clouds, and finishOpenEffect depends
        // on that when it calls at().
        std::vector<eng::Sprite*>& clouds = mCloudMap[lock.lock_no];
        for (size_t i = 0; i < positions.size(); ++i) {
            eng::Sprite* cloud = eng::Sprite::createWithSpriteFrameName(cloudFrameName(pictures[i]));
            cloud->setPosition(positions[i]);
            // Opacity runs to 255, so the next lock's clouds are at 60% (153) and the others at
            // about 90% (229).
            cloud->setOpacity(isNext ? kTargetCloudOpacity : kOtherCloudOpacity);
            mParam->fieldLayer->addChild(cloud, kCloudZOrder);
            clouds.push_back(cloud);
        }
        mLockNodes.push_back(node);
    }
}

void LockCoordinator::update() {
    // A node's opened event may change the list, so step a copy.
    const std::vector<LockNode*> nodes = mLockNodes;
    for (LockNode* node : nodes) node->update();
}

std::string LockCoordinator::describeLock(int lockNo) const {
    return "area " + std::to_string(mParam->area.area_id) + " lock " + std::to_string(lockNo) +
           " open_chara_ids";
}

// The number passed in is ignored and the front lock is used. With 10 stars required, 9 bring up
// the dialog and 10 start the opening.
void LockCoordinator::open(int) {
    if (mParam->lockList.empty() || mLockNodes.empty()) return;
    const AreaLock& lock = mParam->lockList.front();
    if (mParam->areaUser.star_count < lock.open_star_count) {
        showNotEnoughDialog();
        return;
    }
    // This only starts the shrinking. The node's update() later reports to finishOpenEffect, whose
    // fade ends in updateOpenData, where the opening is stored. Another call while the node
    // shrinks changes nothing, since the step count is not reset.
    mLockNodes.front()->startOpenEffect();
}

// Needs a non-empty lockList, which open() has checked.
void LockCoordinator::showNotEnoughDialog() {
    const AreaLock& lock = mParam->lockList.front();
    MsgManager* msg = MsgManager::getInstance();
    AlertDialog* dialog = AlertDialog::create(
        msg->getMsg("area_lock_not_enough", lock.open_star_count),
        msg->getMsg("area_lock_not_enough_sub", mParam->areaUser.star_count), nullptr, true);
    const std::vector<int> ids = parseCharaIds(lock.open_chara_ids, describeLock(lock.lock_no));
    // A lock that gives nobody keeps the dialog's own character.
    if (!ids.empty()) dialog->changeCharacter(ids.front());
    mParam->uiLayer->addChild(dialog, kDialogZOrder);
    dialog->show();
}

// Takes the node off its list at once, but the lock stays in lockList until updateOpenData. During
// the fade the two fronts therefore belong to different locks, and the following padlock is not
// enabled until updateOpenData calls changeToTarget.
void LockCoordinator::finishOpenEffect(int lockNo) {
    if (mLockNodes.empty()) return;
    // The node is hidden but stays a child of the field layer, so it remains alive while its own
    // update(), which made this call, returns.
    mLockNodes.front()->setVisible(false);
    mLockNodes.erase(mLockNodes.begin());
    const std::vector<eng::Sprite*>& clouds = mCloudMap.at(lockNo);
    if (clouds.empty()) {
        // Nothing to fade: store at once rather than never.
        updateOpenData();
        return;
    }
    for (size_t i = 0; i < clouds.size(); ++i) {
        eng::Sprite* cloud = clouds[i];
        // All clouds fade together and each hides itself, but only the first one's callback stores
        // the opening. Four clouds would otherwise store it four times.
        const bool isFirst = i == 0;
        cloud->runAction(eng::Sequence::create(
            {eng::FadeOut::create(kCloudFadeSeconds), eng::CallFunc::create([this, cloud, isFirst] {
                 cloud->setVisible(false);
                 if (isFirst) updateOpenData();
             })}));
    }
}

void LockCoordinator::updateOpenData() {
    if (mParam->lockList.empty()) return;
    // A copy, because the entry is erased from lockList below while its character ids are still
    // needed for the dialog at the end.
    const AreaLock lock = mParam->lockList.front();
    const int areaId = lock.area_id;
    // The opened stages end just before the next lock's first stage: if that lock starts at stage
    // 21, last is 20. For the final lock it is the area's last stage, or 0 when the area has no
    // stages.
    int last = 0;
    if (mParam->lockList.size() > 1)
        last = mParam->lockList[1].stage_no_from - 1;
    else if (!mParam->stageList.empty())
        last = mParam->stageList.back().stage_no;
    // Must come before the selects below, which reload the shared record with what the opening
    // added.
    storeLockOpening(lock, last);
    AnalyzeManager::getInstance()->sendAnalyze(AnalyzeManager::AREA_LOCK_OPEN, "areaId", areaId, "lockNo",
                                               lock.lock_no);
    CharacterDataManager::getInstance()->analyzeCompleteIfNeed(areaId);

    mParam->lockList.erase(mParam->lockList.begin());
    HeldConnection held;
    mParam->stageUserList = AreaUserData::selectAreaStageUserList(areaId);
    mParam->areaCharaUserMap = AreaUserData::selectAreaCharaUserMapByArea(areaId);
    mParam->charaUserMap = CharaUserData::selectCharaUserMap();
    // Taken from the map just reloaded, so characters met through this opening are included in the
    // two selects that use these ids.
    const std::vector<int> metIds = keysOf(mParam->areaCharaUserMap);
    mParam->charaMap = CharaData::selectCharaMap(metIds);
    mParam->charaTalkUserMap = CharaUserData::selectCharaTalkUserMap(metIds);

    // The lock behind the opened one becomes the target: its padlock is enabled, its clouds get
    // lighter, and it shows its mark at once if the stars already suffice.
    if (!mParam->lockList.empty()) {
        const AreaLock& next = mParam->lockList.front();
        for (LockNode* node : mLockNodes) {
            if (node->getLockNo() != next.lock_no) continue;
            node->changeToTarget();
            if (mParam->areaUser.star_count >= next.open_star_count) node->showCanOpen();
        }
        auto clouds = mCloudMap.find(next.lock_no);
        if (clouds != mCloudMap.end())
            for (eng::Sprite* cloud : clouds->second) cloud->setOpacity(kTargetCloudOpacity);
    }
    // Both calls follow the reload and the removal of the opened lock, so the mediator finds the
    // shared record up to date.
    mParam->mediator->checkStageData();
    mParam->mediator->checkCharacterData();
    showOpenedDialog(parseCharaIds(lock.open_chara_ids, describeLock(lock.lock_no)));
}

void LockCoordinator::showOpenedDialog(const std::vector<int>& charaIds) {
    MsgManager* msg = MsgManager::getInstance();
    // Only the first character is named and pictured: ids 4 and 7 give the text chara_4. Without
    // ids the name stays empty and the dialog keeps its own character.
    const std::string name =
        charaIds.empty() ? std::string() : msg->getMsg("chara_" + std::to_string(charaIds.front()));
    AlertDialog* dialog = AlertDialog::create(
        msg->getMsg("area_lock_open", name), "", [this](AlertDialog*) { mParam->mediator->refleshUi(); },
        true);
    if (!charaIds.empty()) dialog->changeCharacter(charaIds.front());
    mParam->uiLayer->addChild(dialog, kDialogZOrder);
    dialog->show();
}

bool LockCoordinator::isLockPosition(const eng::Vec2& screenPoint) const {
    // The clouds' boxes are in field layer coordinates, so the screen point is converted first.
    // Clouds of opened locks stay in mCloudMap and are skipped because they are invisible.
    const eng::Vec2 local = mParam->fieldLayer->convertToNodeSpace(screenPoint);
    for (const auto& entry : mCloudMap)
        for (const eng::Sprite* cloud : entry.second)
            if (cloud->isVisible() && cloud->getBoundingBox().containsPoint(local)) return true;
    return false;
}

}  // namespace area
