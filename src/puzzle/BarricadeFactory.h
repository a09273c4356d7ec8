// Builds the barricade of a kind; the result is auto-released unless added to a parent.
#pragma once

#include <string>

#include "puzzle/Stage.h"

class Barricade;

class BarricadeFactory {
public:
    // 0 a pushed obstacle, 1 a walking one initialised with `param` (its direction list), any other
    // value the empty barricade. nullptr when init fails (an unreadable direction list).
    static Barricade* make(StageBarricade::eBARRICADE_TYPE type, const std::string& param);
    static Barricade* make() { return make(StageBarricade::NONE, std::string()); }
};
