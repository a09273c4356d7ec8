// The process-wide random engine, seeded from the system's random device.
#include "random/RandomUtil.h"

std::mt19937 RandomUtil::mt{std::random_device{}()};
