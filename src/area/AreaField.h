// The area module of the map itself: the background tiles on the field layer and one scroller that
// lets the player drag, fling and pinch-zoom it. While the map moves the buttons fade out.
#pragma once

#include <memory>

#include "area/AreaModule.h"
#include "engine/math/Geometry.h"

class Scroll;

namespace area {

class AreaField : public AreaModule {
public:
    static constexpr int kTileZOrder = 0;
    static constexpr float kStartScale = 0.8f;
    // Touches that begin this close to the top of the screen do not drag the map.
    static constexpr float kNoStartHeight = 30.0f;

    explicit AreaField(AreaParam* param);
    ~AreaField() override;

    void update() override;

    // Places the field layer so that the point (field-layer coordinates) is at the display centre.
    void scrollToCenter(const eng::Vec2& fieldPoint);
    bool isEnablePosition(const eng::Vec2& fieldPoint) const;
    void moveView(const eng::Vec2& vector);

    // "image/area/bg/area_AA/area_AA_bg_KK.png"; tiles are numbered down the first column, then the next.
    static std::string tileFile(int areaId, int tileNo);
    const eng::Size& getContentSize() const { return mContentSize; }
    Scroll* getScroll() const { return mScroll.get(); }

protected:
    void _touchesBegan(const TouchList& touches) override;
    void _touchesMoved(const TouchList& touches) override;
    void _touchesEnded(const TouchList& touches) override;

private:
    eng::Size mContentSize;
    std::unique_ptr<Scroll> mScroll;
};

}  // namespace area
