// The area module of the first-visit tutorial pages. Until they are built, this is the hook they fill:
// it counts how often the tutorial was asked for.
#pragma once

#include "area/AreaModule.h"

namespace area {

class AreaTutorial : public AreaModule {
public:
    explicit AreaTutorial(AreaParam* param) : AreaModule(param, false) {}

    void showFirstEnter() { ++mFirstEnterCount; }
    int getFirstEnterCount() const { return mFirstEnterCount; }

private:
    int mFirstEnterCount = 0;
};

}  // namespace area
