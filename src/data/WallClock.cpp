// The real-time clock behind a replaceable source.
#include "data/WallClock.h"

#include <chrono>

namespace {
// Gives seconds from an installed function when there is one and from the system clock otherwise;
// the function-local static is constructed on first use, whoever calls first.
std::function<int64_t()>& clockSource() {
    static std::function<int64_t()> current;
    return current;
}
}  // namespace

int64_t WallClock::now() {
    if (clockSource()) return clockSource()();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::setSource(std::function<int64_t()> source) {
    clockSource() = std::move(source);
}
