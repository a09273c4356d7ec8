// The game's one random engine: a 32-bit Mersenne Twister seeded once from the system's random device.
// Every random choice takes raw 32-bit draws from it and reduces them with an unsigned remainder, so a
// test that seeds it sees the same choices every run.
#pragma once

#include <cstdint>
#include <random>

class RandomUtil {
public:
    static std::mt19937 mt;

    // Restarts the sequence from a fixed seed (tests and tools).
    static void seed(uint32_t value) { mt.seed(value); }
    // One raw draw reduced to 0 .. count - 1 (count must be at least 1).
    static uint32_t below(uint32_t count) { return mt() % count; }
};
