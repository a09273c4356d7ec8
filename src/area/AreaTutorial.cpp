// Showing the map's explanation on a first visit.
#include "area/AreaTutorial.h"

#include "area/AreaParam.h"
#include "area/TutorialArea.h"
#include "data/UserDefaultManager.h"

namespace area {

// Ties the explanation to one stored flag: initialize() preloads while it is unset, and the
// callback handed to show() sets it. showFirstEnter() does not check the flag itself.
void AreaTutorial::initialize() {
    if (!UserDefaultManager::getInstance()->getBool(UserDefaultManager::IS_AREA_FIRST_ENTER_DONE))
        TutorialArea::preloadFirstPage();
}

void AreaTutorial::showFirstEnter() {
    TutorialArea::getInstance()->show(mParam->uiLayer, [] {
        UserDefaultManager::getInstance()->setBool(UserDefaultManager::IS_AREA_FIRST_ENTER_DONE, true);
    });
}

}  // namespace area
