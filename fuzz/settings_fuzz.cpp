// The settings store's file: any bytes either load or are reported as damaged and set aside (never a
// crash). A store that loads keeps its values through a write and a reload.
#include "FuzzInput.h"
#include "engine/base/Error.h"
#include "engine/platform/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Scratch scratch("settings");
    scratch.clear();
    const std::string file = scratch.write("UserDefault.txt", fuzz::text(data, size));
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setFilePath(file);
    for (const char* key : {"a", "IsInitVersion_1.0.1", "bgm_volume", ""}) {
        (void)store->hasKey(key);
        (void)store->getBoolForKey(key);
        (void)store->getIntegerForKey(key);
        (void)store->getLongForKey(key);
        (void)store->getFloatForKey(key);
        (void)store->getDoubleForKey(key);
        (void)store->getStringForKey(key);
    }
    if (!store->getLoadProblem().empty()) return 0;
    const std::string before = store->getStringForKey("a", "\x01");
    store->setStringForKey("fuzz\tkey\n", "value\\\r");
    store->reload();
    if (!store->getLoadProblem().empty() || store->getStringForKey("a", "\x01") != before ||
        store->getStringForKey("fuzz\tkey\n") != "value\\\r")
        __builtin_trap();
    return 0;
}
