// The draw's result panel.
#include "gacha/GachaResultNode.h"

#include "collection/CharacterDetailNode.h"
#include "data/CharaData.h"
#include "data/CharaUserData.h"

namespace gacha {

GachaResultNode* GachaResultNode::create(CloseEvent onClose) {
    return eng::createAutoreleased<GachaResultNode>(std::move(onClose));
}

bool GachaResultNode::init(CloseEvent onClose) {
    if (!eng::Node::init()) return false;
    mOnClose = std::move(onClose);
    // No dim, no self-hiding, no animation: the scene hides this node when the close button reports.
    mDetail = CharacterDetailNode::create(CharacterDetailNode::Data{}, [this] {
        if (mOnClose) mOnClose();
    });
    addChild(mDetail);
    return true;
}

void GachaResultNode::make(const AreaChara& drawn, const AreaCharaUser& stored) {
    mDetail->show(CharaData::selectChara(drawn.chara_id), CharaUserData::selectCharaUser(drawn.chara_id),
                  drawn, stored, true);
}

}  // namespace gacha
