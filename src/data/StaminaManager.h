// The hearts a play costs: at most 5, one coming back every 240 seconds of wall-clock time. Only one
// moment is stored (when all hearts are full again, in the setting STAMINA_RECOVERY_TIME); the heart count
// and the countdown are derived from the clock whenever asked.
#pragma once

#include <cstdint>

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

    // Reads the stored moment; an absent or unreadable value means full hearts.
    void initialize();
    // Recomputes the info from the clock (the clock is not read while the hearts are known to be full).
    void check();
    const StaminaInfo& getInfo();
    bool isAllHeart();
    // Spends one heart; without one it throws std::logic_error (callers test the count first).
    void use();
    // Gives back n hearts; 5 refills all.
    void recoveryForce(int n);

    int64_t getFullTime() const { return mFullTime; }

private:
    StaminaManager() = default;
    void store();

    StaminaInfo mInfo;
    int64_t mFullTime = 0;       // epoch seconds when all hearts are full again
    int64_t mLastCheckTime = 0;  // clock reading of the last check that read it
};
