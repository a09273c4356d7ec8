// The wall clock as the game reads it for stamina and the fresh-install settings: whole seconds since the
// Unix epoch. Tests replace the source; the shipped game reads the system's real-time clock.
#pragma once

#include <cstdint>
#include <functional>

class WallClock {
public:
    static int64_t now();
    // An empty function restores the real clock.
    static void setSource(std::function<int64_t()> source);
};
