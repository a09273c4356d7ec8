// The hearts a play costs: at most 5, one coming back every 240 seconds of wall-clock time. Two moments
// are stored: when all hearts are full again (STAMINA_RECOVERY_TIME) and the latest clock reading the
// hearts were counted at (STAMINA_CLOCK_SEEN); the heart count and the countdown are derived from the
// clock whenever asked.
//
// The stamina clock never runs backwards: it reads the later of the wall clock and the latest reading
// seen. A clock set back pauses the recovery until it is back where it was, so no sequence of clock moves
// gives hearts that waiting would not have given.
#pragma once

#include <cstdint>
#include <vector>

#include "data/UserDefaultManager.h"

class StaminaManager {
public:
    static constexpr int kMaxHeart = 5;
    static constexpr int kRecoverySeconds = 240;

    struct StaminaInfo {
        int heartCount = kMaxHeart;  // hearts available now
        int recoveryMinutes = 0;     // time until the next heart: minutes (0 to 4)
        int recoverySeconds = 0;     // and seconds (0 to 59)
    };

    static StaminaManager* getInstance();
    virtual ~StaminaManager();

    // Reads the stored moments; an absent or unreadable full-again moment means full hearts.
    void initialize();
    // Recomputes the info from the clock (the clock is not read while the hearts are known to be full).
    void check();
    const StaminaInfo& getInfo();
    bool isAllHeart();
    // Spends one heart; without one it throws std::logic_error (callers test the count first).
    void use();
    // Gives back n hearts; 5 refills all.
    void recoveryForce(int n);
    // The settings writes that would give back n hearts, without storing them (for a caller that stores
    // them with a database transaction; initialize() afterwards reads the stored result).
    std::vector<UserDefaultManager::Write> recoveryWrites(int n);

    int64_t getFullTime() const { return mFullTime; }

private:
    StaminaManager() = default;
    // The stamina clock: the later of the wall clock and the latest reading seen, which it advances.
    int64_t now();
    static int64_t recovered(int64_t fullTime, int heartCount, int n, int64_t now);
    std::vector<UserDefaultManager::Write> writes() const;
    void store();

    StaminaInfo mInfo;
    int64_t mFullTime = 0;       // epoch seconds when all hearts are full again
    int64_t mSeen = 0;           // the latest clock reading counted
    int64_t mLastCheckTime = 0;  // stamina clock of the last check that read it
};
