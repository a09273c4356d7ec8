// The daily free draw, read from the wall clock in local time.
#include "gacha/GachaUtil.h"

#include <ctime>
#include <string>

#include "bridge/AnalyzeManager.h"
#include "data/UserDefaultManager.h"
#include "data/WallClock.h"

namespace {

struct LocalDay {
    int year;
    int month;  // 1..12
    int day;
};

LocalDay today() {
    std::time_t now = static_cast<std::time_t>(WallClock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

bool GachaUtil::isCanService() {
    auto* settings = UserDefaultManager::getInstance();
    const LocalDay now = today();
    return now.year > settings->getInt(UserDefaultManager::SERVICE_YEAR) ||
           now.month > settings->getInt(UserDefaultManager::SERVICE_MONTH) ||
           now.day > settings->getInt(UserDefaultManager::SERVICE_DAY);
}

void GachaUtil::recordServiceData() {
    auto* settings = UserDefaultManager::getInstance();
    const LocalDay now = today();
    settings->setInt(UserDefaultManager::SERVICE_YEAR, now.year);
    settings->setInt(UserDefaultManager::SERVICE_MONTH, now.month);
    settings->setInt(UserDefaultManager::SERVICE_DAY, now.day);
}

void GachaUtil::recordDraw(int areaId) {
    if (isCanService()) recordServiceData();
    auto* settings = UserDefaultManager::getInstance();
    const std::string subKey = std::to_string(areaId);
    if (!settings->getBool(UserDefaultManager::IS_SENT_FIRST_GACHA, subKey)) {
        AnalyzeManager::getInstance()->sendAnalyze(AnalyzeManager::FIRST_GACHA, "areaId", areaId);
        settings->setBool(UserDefaultManager::IS_SENT_FIRST_GACHA, subKey, true);
    }
}
