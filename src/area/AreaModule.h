// The base of the area map's modules. Every module sees every touch list; a single-touch module follows
// the first finger that comes down and ignores the others until it is lifted, a multi-touch module gets
// the whole lists. Subclasses override the underscore operations they need.
#pragma once

#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/BuildLater.h"

namespace area {

struct AreaParam;

class AreaModule {
public:
    using TouchList = std::vector<eng::Touch*>;

    AreaModule(AreaParam* param, bool multiTouch) : mParam(param), mMultiTouch(multiTouch) {}
    virtual ~AreaModule() = default;
    AreaModule(const AreaModule&) = delete;
    AreaModule& operator=(const AreaModule&) = delete;

    virtual void initialize() {}
    // The same through `later`: one part, unless a module's initialisation is long enough to spread.
    virtual void initializeInParts(const eng::BuildLater& later) {
        eng::buildPart(later, [this] { initialize(); });
    }
    virtual void update() {}

    // The routing rule; not meant to be overridden.
    void touchesBegan(const TouchList& touches);
    void touchesMoved(const TouchList& touches);
    void touchesEnded(const TouchList& touches);

    bool isMultiTouch() const { return mMultiTouch; }
    int getTrackedTouchId() const { return mTrackedTouchId; }

protected:
    virtual void _touchesBegan(const TouchList&) {}
    virtual void _touchesMoved(const TouchList&) {}
    virtual void _touchesEnded(const TouchList&) {}
    virtual void _touchBegan(eng::Touch*) {}
    virtual void _touchMoved(eng::Touch*) {}
    virtual void _touchEnded(eng::Touch*) {}

    AreaParam* mParam;

private:
    eng::Touch* findTracked(const TouchList& touches) const;

    bool mMultiTouch;
    int mTrackedTouchId = -1;
};

}  // namespace area
