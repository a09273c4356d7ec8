// The two buttons and the opened-hint mark.
#include "puzzle/UiButtons.h"

#include "display/Util.h"
#include "engine/scene/Sprite.h"
#include "ui/TouchSprite.h"

// Places the two buttons from the right edge of the visible width and passes their clicks to the
// owner's callbacks, where an unset one is skipped. The mark's starting state comes from the data,
// and showHintIcon can later turn it on but not off.
UiButtons::UiButtons(const Data& data, Events events)
    : mNode(eng::Node::create()),
      mIsHintOpened(data.isHintOpened),
      mIsTutorial(data.isTutorial),
      mEvents(std::move(events)) {
    const float width = Util::getDisplayVisibleSize().width;
    mMenuButton = TouchSprite::create(kMenuButton);
    mMenuButton->setPosition(width - 70, 1263);
    mMenuButton->setClickEvent([this] {
        if (mEvents.menu) mEvents.menu();
    });
    mNode->addChild(mMenuButton);

    mHintButton = TouchSprite::create(kHintButton);
    mHintButton->setPosition(width - 190, 1263);
    mHintButton->setClickEvent([this] {
        if (mEvents.hint) mEvents.hint();
    });
    mNode->addChild(mHintButton);

    mHintMark = eng::Sprite::create(kHintMark);
    mHintMark->setPosition(mHintButton->getPositionX() - 35, 1304);
    mHintMark->setVisible(mIsHintOpened && !mIsTutorial);
    mNode->addChild(mHintMark);
}

UiButtons::~UiButtons() {
    // Takes the buttons off the scene, as their click events hold this and must not be reached
    // afterwards.
    mNode->removeFromParent();
}

void UiButtons::showHintIcon() {
    if (mIsTutorial) return;
    mIsHintOpened = true;
    mHintMark->setVisible(true);
}
