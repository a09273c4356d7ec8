// The picture button: shrinks while pressed, bounces on release and clicks 0.25 s later; a second
// picture gives its disabled look.
#pragma once

#include <string>

#include "ui/TouchNode.h"

namespace eng {
class Sprite;
}

class TouchSprite : public TouchNode {
public:
    static TouchSprite* create(const std::string& path);
    static TouchSprite* create(const std::string& path, bool swallow);
    static TouchSprite* create(const std::string& path, const std::string& disabledPath);

    using TouchNode::init;
    // `disabledPath` may be empty: the disabled look then shows nothing.
    virtual bool init(const std::string& path, const std::string& disabledPath, bool swallow);
    virtual bool init(eng::Sprite* sprite, eng::Sprite* disabledSprite, bool swallow);

    void setEnable(bool enable) override;
    // Switches the look only; the touch behaviour stays.
    void setViewEnable(bool enable);
    void setFlippedX(bool flipped);
    eng::Size getSpriteSize() const;
    eng::Sprite* getSprite() const { return mSprite; }
    eng::Sprite* getDisableSprite() const { return mDisableSprite; }

    TouchSprite() = default;

protected:
    bool _isInNode(const eng::Vec2& point) const override;

    eng::Sprite* mSprite = nullptr;
    eng::Sprite* mDisableSprite = nullptr;
};
