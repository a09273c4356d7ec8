// The daily free draw, read from the wall clock in local time.
#include "gacha/GachaUtil.h"

#include <ctime>
#include <string>

#include "data/UserDefaultManager.h"
#include "data/WallClock.h"

namespace {

// Turns the wall clock into a local calendar date and checks it against, or stores it as, the day
// of the last free draw. drawWrites only returns its settings, so the caller can store them
// together with the drawn character, while recordServiceData applies the date itself. isFirstDraw
// must be read before a draw's writes take effect, because they set the flag it tests.
struct LocalDay {
    int year;
    int month;  // 1..12
    int day;
};

LocalDay today() {
    std::time_t now = static_cast<std::time_t>(WallClock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Today as the day of the last free draw, written together.
std::vector<UserDefaultManager::Write> serviceWrites() {
    using U = UserDefaultManager;
    const LocalDay now = today();
    return {U::intWrite(U::SERVICE_YEAR, now.year), U::intWrite(U::SERVICE_MONTH, now.month),
            U::intWrite(U::SERVICE_DAY, now.day)};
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
    UserDefaultManager::getInstance()->apply(serviceWrites());
}

std::vector<UserDefaultManager::Write> GachaUtil::drawWrites(int areaId) {
    using U = UserDefaultManager;
    std::vector<U::Write> writes;
    // When isCanService is false the date is left out and only the area's flag is written.
    if (isCanService()) writes = serviceWrites();
    writes.push_back(U::boolWrite(U::IS_SENT_FIRST_GACHA, std::to_string(areaId), true));
    return writes;
}

bool GachaUtil::isFirstDraw(int areaId) {
    return !UserDefaultManager::getInstance()->getBool(UserDefaultManager::IS_SENT_FIRST_GACHA,
                                                       std::to_string(areaId));
}
