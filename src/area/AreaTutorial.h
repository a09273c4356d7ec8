// The area module of the map's first-visit explanation: it opens the six explanation pages on the UI
// layer and remembers, once they are closed, that they need not come back.
#pragma once

#include "area/AreaModule.h"

namespace area {

class AreaTutorial : public AreaModule {
public:
    explicit AreaTutorial(AreaParam* param) : AreaModule(param, false) {}

    // On a map that will show the explanation, asks for the pictures of its first page while the map is
    // built, so they are loaded (and on the GPU) by the time the map shows rather than in the frame the
    // explanation opens.
    void initialize() override;

    // Shows the explanation; closing it stores IS_AREA_FIRST_ENTER_DONE.
    void showFirstEnter();
};

}  // namespace area
