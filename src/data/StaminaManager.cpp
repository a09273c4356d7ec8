// Heart count and countdown from the stored full-again moment and a clock that never runs backwards.
#include "data/StaminaManager.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include "data/WallClock.h"

namespace {

constexpr int64_t kFullRecovery = int64_t(StaminaManager::kMaxHeart) * StaminaManager::kRecoverySeconds;

// Epoch seconds stored as text; 0 when absent or not a number.
int64_t readMoment(UserDefaultManager::eTYPE key) {
    std::string text = UserDefaultManager::getInstance()->getString(key);
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return (error == std::errc() && end == text.data() + text.size()) ? value : 0;
}

}  // namespace

StaminaManager* StaminaManager::getInstance() {
    static StaminaManager instance;
    return &instance;
}

StaminaManager::~StaminaManager() = default;

void StaminaManager::initialize() {
    mFullTime = readMoment(UserDefaultManager::STAMINA_RECOVERY_TIME);
    mSeen = readMoment(UserDefaultManager::STAMINA_CLOCK_SEEN);
    mLastCheckTime = 0;
    mInfo = StaminaInfo{};
}

int64_t StaminaManager::now() {
    mSeen = std::max(mSeen, WallClock::now());
    return mSeen;
}

void StaminaManager::check() {
    if (mFullTime <= mLastCheckTime) {
        mInfo = StaminaInfo{};
        return;
    }
    const int64_t current = now();
    mLastCheckTime = current;
    // The full-again moment is set from this clock, which never goes back, so at most a full recovery
    // remains; a stored value beyond that (an edited store) is held to it.
    const int64_t remaining = std::min(mFullTime - current, kFullRecovery);
    if (remaining <= 0) {
        mInfo = StaminaInfo{};
        return;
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
    const int64_t current = now();
    if (mInfo.heartCount >= kMaxHeart) {
        mFullTime = current + kRecoverySeconds;
    } else {
        mFullTime = std::min(mFullTime, current + kFullRecovery) + kRecoverySeconds;
    }
    store();
}

int64_t StaminaManager::recovered(int64_t fullTime, int heartCount, int n, int64_t now) {
    if (heartCount + n < kMaxHeart) return std::min(fullTime, now + kFullRecovery) - int64_t(n) * kRecoverySeconds;
    return now;
}

void StaminaManager::recoveryForce(int n) {
    check();
    mFullTime = recovered(mFullTime, mInfo.heartCount, n, now());
    store();
}

std::vector<UserDefaultManager::Write> StaminaManager::recoveryWrites(int n) {
    check();
    const int64_t fullTime = mFullTime;
    mFullTime = recovered(mFullTime, mInfo.heartCount, n, now());
    std::vector<UserDefaultManager::Write> result = writes();
    mFullTime = fullTime;
    return result;
}

std::vector<UserDefaultManager::Write> StaminaManager::writes() const {
    return {UserDefaultManager::stringWrite(UserDefaultManager::STAMINA_RECOVERY_TIME, std::to_string(mFullTime)),
            UserDefaultManager::stringWrite(UserDefaultManager::STAMINA_CLOCK_SEEN, std::to_string(mSeen))};
}

void StaminaManager::store() {
    UserDefaultManager::getInstance()->apply(writes());
}
