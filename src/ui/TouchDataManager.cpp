// The touch lock singleton.
#include "ui/TouchDataManager.h"

TouchDataManager* TouchDataManager::getInstance() {
    // Lives until the process ends, like every manager.
    static TouchDataManager* instance = new TouchDataManager();
    return instance;
}
