// Message texts are printf formats from data. The first input byte picks the arguments (an integer, a
// floating value or a text each), the rest is the text. Formatting either succeeds or gives
// std::invalid_argument; when the arguments are of the kinds the text's signature asks for, it succeeds.
#include <cmath>
#include <limits>
#include <stdexcept>

#include "FuzzInput.h"
#include "text/MsgManager.h"

namespace {

MsgManager::Arg argOfKind(int kind, int index) {
    switch (kind % 3) {
        case 0: return static_cast<long long>(index % 2 ? std::numeric_limits<long long>::min() : -7);
        case 1: return index % 2 ? std::nan("") : -1e300;
        default: return std::string(index % 2 ? "" : "\xE3\x81\x82%s%n");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text = fuzz::text(data + 1, size - 1);
    MsgManager* messages = MsgManager::getInstance();
    messages->setMessages({{"fuzz", text}});

    std::vector<MsgManager::Arg> args;
    for (int i = 0; i < data[0] % 5; ++i) args.push_back(argOfKind(data[0] / 5 + i, i));
    try {
        (void)messages->format("fuzz", args);
    } catch (const std::invalid_argument&) {
    }

    std::string signature;
    try {
        signature = MsgManager::signatureOf(text);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    std::vector<MsgManager::Arg> fitting;
    for (size_t i = 0; i < signature.size(); ++i)
        fitting.push_back(argOfKind(signature[i] == 'i' ? 0 : signature[i] == 'f' ? 1 : 2, int(i)));
    const std::string out = messages->format("fuzz", fitting);
    if (out.size() >= MsgManager::kBufferSize) __builtin_trap();
    return 0;
}
