// A talk effect row's parameter text: it reads into a map or gives std::invalid_argument naming the item.
#include "FuzzInput.h"
#include "talk/EffectParams.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        for (const auto& [key, value] : EffectParams::parse(fuzz::text(data, size))) {
            if (key.empty() || value.empty()) __builtin_trap();
        }
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
