// The result panel of a draw: the character detail panel with the "new" badge for the drawn character.
#pragma once

#include <functional>

#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "engine/scene/Node.h"

class CharacterDetailNode;

namespace gacha {

class GachaResultNode : public eng::Node {
public:
    using CloseEvent = std::function<void()>;

    static GachaResultNode* create(CloseEvent onClose);
    using eng::Node::init;
    bool init(CloseEvent onClose);

    // Shows the drawn character with what the draw stored for it.
    void make(const AreaChara& drawn, const AreaCharaUser& stored);

    CharacterDetailNode* getDetail() const { return mDetail; }
    GachaResultNode() = default;

private:
    CloseEvent mOnClose;
    CharacterDetailNode* mDetail = nullptr;
};

}  // namespace gacha
