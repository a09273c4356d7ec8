// Barricade kinds by their stored number.
#include "puzzle/BarricadeFactory.h"

#include <memory>

#include "puzzle/Animal.h"
#include "puzzle/Barricade.h"
#include "puzzle/Crap.h"

namespace {

// Owned here until init succeeds, so a throwing init (a missing picture) leaks nothing.
template <typename T, typename... Args>
Barricade* build(const Args&... args) {
    auto barricade = std::make_unique<T>();
    if (!barricade->init(args...)) return nullptr;
    barricade->autorelease();
    return barricade.release();
}

}  // namespace

Barricade* BarricadeFactory::make(StageBarricade::eBARRICADE_TYPE type, const std::string& param) {
    switch (type) {
        case StageBarricade::CRAP:
            return build<Crap>();
        case StageBarricade::ANIMAL:
            return build<Animal>(param);
        default:
            return build<Barricade>();
    }
}
