// The scrolled background of the area map.
#include "area/AreaField.h"

#include <cmath>
#include <cstdio>

#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "display/Util.h"
#include "engine/scene/Sprite.h"
#include "ui/Scroll.h"

namespace area {

std::string AreaField::tileFile(int areaId, int tileNo) {
    char path[64];
    std::snprintf(path, sizeof path, "image/area/bg/area_%02d/area_%02d_bg_%02d.png", areaId, areaId, tileNo);
    return path;
}

AreaField::AreaField(AreaParam* param) : AreaModule(param, true) {
    const int areaId = mParam->area.area_id;
    const int cols = mParam->area.bg_column_count;
    const int rows = mParam->area.bg_row_count;
    // Columns left to right; in each, the bottom tile first, so the top one (the lowest number) ends
    // highest. Positions stay whole points so that neighbouring tiles never leave a seam.
    float x = 0, y = 0;
    for (int i = 0; i < cols; ++i) {
        y = 0;
        float columnWidth = 0;
        for (int n = rows - 1; n >= 0; --n) {
            eng::Sprite* tile = eng::Sprite::create(tileFile(areaId, n + rows * i + 1));
            tile->setAnchorPoint(eng::Vec2(0, 0));
            tile->setPosition(x, y);
            mParam->fieldLayer->addChild(tile, kTileZOrder);
            y = std::floor(y + tile->getContentSize().height);
            columnWidth = tile->getContentSize().width;  // ends as the top tile's width
        }
        x = std::floor(x + columnWidth);
    }
    mContentSize = eng::Size(x, y);

    const eng::Size visible = Util::getDisplayVisibleSize();
    Scroll::Option option;
    option.isBounceX = false;
    option.isBounceY = false;
    option.isZoom = true;
    option.noStartRect = eng::Rect(0, visible.height - kNoStartHeight, visible.width, kNoStartHeight);
    mScroll = std::make_unique<Scroll>(mParam->fieldLayer, visible, mContentSize, option);
    mScroll->changeScale(kStartScale);
}

AreaField::~AreaField() = default;

void AreaField::update() {
    mScroll->update();
    // Dragging or moving on its own.
    if (mScroll->getState() > 1)
        mParam->mediator->hideUi();
    else
        mParam->mediator->showUi();
}

void AreaField::_touchesBegan(const TouchList& touches) {
    mScroll->touchesBegan(touches);
}
void AreaField::_touchesMoved(const TouchList& touches) {
    mScroll->touchesMoved(touches);
}
void AreaField::_touchesEnded(const TouchList& touches) {
    mScroll->touchesEnded(touches);
}

void AreaField::scrollToCenter(const eng::Vec2& fieldPoint) {
    eng::Node* layer = mParam->fieldLayer;
    layer->setPosition(Util::getDisplayCenterPos() - fieldPoint * layer->getScale());
    mScroll->adjustPosition();
}

bool AreaField::isEnablePosition(const eng::Vec2& fieldPoint) const {
    return mScroll->isEnablePosition(fieldPoint);
}

void AreaField::moveView(const eng::Vec2& vector) {
    mScroll->moveView(vector);
}

}  // namespace area
