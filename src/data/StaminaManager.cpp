// Heart count and countdown from the stored full-again moment and the wall clock.
#include "data/StaminaManager.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "data/UserDefaultManager.h"
#include "data/WallClock.h"

namespace {
constexpr int64_t kFullRecovery = int64_t(StaminaManager::kMaxHeart) * StaminaManager::kRecoverySeconds;
}

StaminaManager* StaminaManager::getInstance() {
    static StaminaManager instance;
    return &instance;
}

StaminaManager::~StaminaManager() = default;

void StaminaManager::initialize() {
    std::string text =
        UserDefaultManager::getInstance()->getString(UserDefaultManager::STAMINA_RECOVERY_TIME);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    mFullTime = (error == std::errc() && end == text.data() + text.size()) ? value : 0;
    mLastCheckTime = 0;
    mInfo = StaminaInfo{};
}

void StaminaManager::check() {
    if (mFullTime <= mLastCheckTime) {
        mInfo = StaminaInfo{};
        return;
    }
    const int64_t now = WallClock::now();
    mLastCheckTime = now;
    int64_t remaining = mFullTime - now;
    if (remaining <= 0) {
        mInfo = StaminaInfo{};
        return;
    }
    // More than a full recovery can only mean the clock was moved back: no hearts, and the wait of a full
    // recovery rather than however far back the clock went.
    if (remaining > kFullRecovery) {
        mFullTime = now + kFullRecovery;
        remaining = kFullRecovery;
        store();
    }
    mInfo.heartCount = int(4 - remaining / kRecoverySeconds);
    mInfo.recoveryMinutes = int((remaining / 60) % 4);
    mInfo.recoverySeconds = int(remaining % 60);
    // An exact multiple of 240 left: the heart just came, and the next one is a whole 4:00 away.
    if (mInfo.recoveryMinutes == 0 && mInfo.recoverySeconds == 0) {
        mInfo.heartCount = int(kMaxHeart - remaining / kRecoverySeconds);
        mInfo.recoveryMinutes = 4;
    }
}

const StaminaManager::StaminaInfo& StaminaManager::getInfo() {
    check();
    return mInfo;
}

bool StaminaManager::isAllHeart() {
    check();
    return mInfo.heartCount == kMaxHeart;
}

void StaminaManager::use() {
    check();
    if (mInfo.heartCount < 1) throw std::logic_error("no heart left to spend");
    if (mInfo.heartCount >= kMaxHeart) {
        mFullTime = WallClock::now() + kRecoverySeconds;
    } else {
        mFullTime += kRecoverySeconds;
    }
    store();
}

void StaminaManager::recoveryForce(int n) {
    check();
    if (mInfo.heartCount + n < kMaxHeart) {
        mFullTime -= int64_t(n) * kRecoverySeconds;
    } else {
        mFullTime = WallClock::now();
    }
    store();
}

void StaminaManager::store() {
    UserDefaultManager::getInstance()->setString(UserDefaultManager::STAMINA_RECOVERY_TIME,
                                                 std::to_string(mFullTime));
}
