// The character module's hook behaviour (see the header).
#include "area/CharacterCoordinator.h"

#include "area/AreaMediator.h"
#include "area/AreaParam.h"

namespace area {

CharacterCoordinator::CharacterCoordinator(AreaParam* param) : AreaModule(param, false) {}

void CharacterCoordinator::initialize() {
    // The player's character stands on the focus stage; the view starts centred on it.
    const int stageNo = mParam->focusStageNo;
    if (stageNo >= 1 && stageNo <= int(mParam->stageList.size()))
        mParam->mediator->scrollToCenter(mParam->mediator->getStagePosition(stageNo));
}

void CharacterCoordinator::jumpMyCharacter(const eng::Vec2&, std::function<void()> callback) {
    if (callback) callback();
}

bool CharacterCoordinator::isCharacterPosition(const eng::Vec2&) const {
    return false;
}

bool CharacterCoordinator::isCharacterPosition(const eng::Vec2&, int) const {
    return false;
}

}  // namespace area
