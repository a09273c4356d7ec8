// The option dialog's lamps and buttons.
#include "area/AreaOptionDialog.h"

#include "engine/scene/Sprite.h"
#include "ui/DialogUtil.h"
#include "ui/TouchLayer.h"
#include "ui/TouchSprite.h"

namespace area {

namespace {

// Content coordinates: the centre of the content area is (0, 0).
const eng::Vec2 kArrowPosition(51, 152);
const eng::Vec2 kSmallPosition(-107, 152);
const eng::Vec2 kBigPosition(209, 152);
const eng::Vec2 kBgmTitlePosition(-215, 100);
const eng::Vec2 kSeTitlePosition(-215, 25);
// The row heights equal those of the two titles, which puts each title level with its lamps.
constexpr float kBgmRowY = 100;
constexpr float kSeRowY = 25;
// With the step below, the lamps stand at x -110, -30, 50, 130 and 210, so the small and big
// pictures sit above the first and the last one.
constexpr float kFirstLampX = -110;
constexpr float kLampStepX = 80;
const eng::Vec2 kSharePosition(75, -100);
const eng::Vec2 kBackTitlePosition(-75, -100);
// Tall enough for the rows and buttons, at most the height the short frame holds.
const eng::Size kContentSize(0, 300);

eng::Sprite* addSprite(eng::Node* parent, const char* file, const eng::Vec2& position) {
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(position);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

AreaOptionDialog* AreaOptionDialog::create(const Data& data, const Events& events) {
    auto* dialog = new AreaOptionDialog();
    // The content builder reads the volumes from mData, so both members are set before the dialog
    // is initialised.
    dialog->mData = data;
    dialog->mEvents = events;
    return initAutoreleased(dialog, 1, ACTION_NONE);
}

int AreaOptionDialog::litCount(float volume) {
    int count = 0;
    for (int i = 0; i < kLampCount; ++i)
        if (double(volume) + kLitMargin >= double(levelOf(i))) count = i + 1;
    // Below zero still shows the quietest step.
    return count < 1 ? 1 : count;
}

// Both pictures of a lamp always exist and exactly one is visible, so changing the volume only
// switches visibility. Every slot of both arrays must be filled before the call.
void AreaOptionDialog::light(const Lamps& on, const Lamps& off, int count) {
    for (int j = 0; j < kLampCount; ++j) {
        on[size_t(j)]->setVisible(j < count);
        off[size_t(j)]->setVisible(j >= count);
    }
}

// The click handlers keep references to `on` and `off` and the pointer `chosen`, so these must
// live as long as the lamps; the callers pass members of the dialog, never locals.
void AreaOptionDialog::addLampRow(eng::Node* content, float y, float volume, Lamps& on, Lamps& off,
                                  std::array<TouchLayer*, kLampCount>& touches,
                                  std::function<void(float)>* chosen) {
    for (int i = 0; i < kLampCount; ++i) {
        eng::Sprite* lit = eng::Sprite::create(kLampOnFile);
        eng::Sprite* unlit = eng::Sprite::create(kLampOffFile);
        const eng::Size size = lit->getContentSize();
        TouchLayer* lamp = TouchLayer::create(size);
        lamp->setPosition(kFirstLampX + kLampStepX * float(i), y);
        // The hit rectangle is centred on the lamp's position; so are the two pictures.
        lit->setPosition(0, 0);
        unlit->setPosition(0, 0);
        lamp->addChild(lit);
        lamp->addChild(unlit);
        content->addChild(lamp);
        on[size_t(i)] = lit;
        off[size_t(i)] = unlit;
        touches[size_t(i)] = lamp;
        // The row is relit before the level is reported: a click on the fourth lamp (i = 3) lights
        // four and reports 0.75. mData keeps the volume the dialog was opened with.
        lamp->setClickEvent([&on, &off, i, chosen] {
            light(on, off, i + 1);
            if (*chosen) (*chosen)(levelOf(i));
        });
    }
    light(on, off, litCount(volume));
}

// Creates the lamps and both content buttons and fills the member arrays, so the getters for them
// return null until this has run.
DialogArea AreaOptionDialog::getContentAreaNode() {
    eng::Node* content = eng::Node::create();
    addSprite(content, kArrowFile, kArrowPosition);
    addSprite(content, kSmallFile, kSmallPosition);
    addSprite(content, kBigFile, kBigPosition);
    addSprite(content, kBgmTitleFile, kBgmTitlePosition);
    addSprite(content, kSeTitleFile, kSeTitlePosition);
    addLampRow(content, kBgmRowY, mData.bgmVolume, mBgmOnSprites, mBgmOffSprites, mBgmLamps,
               &mEvents.bgmVolume);
    addLampRow(content, kSeRowY, mData.seVolume, mSeOnSprites, mSeOffSprites, mSeLamps, &mEvents.seVolume);

    mShareButton = TouchSprite::create(kShareFile, true);
    mShareButton->setPosition(kSharePosition);
    // The event is tested at the click, so an owner may leave it unset and the button then does
    // nothing.
    mShareButton->setClickEvent([this] {
        if (mEvents.share) mEvents.share();
    });
    content->addChild(mShareButton);
    mBackTitleButton = TouchSprite::create(kBackTitleFile, true);
    mBackTitleButton->setPosition(kBackTitlePosition);
    mBackTitleButton->setClickEvent([this] {
        if (mEvents.backTitle) mEvents.backTitle();
    });
    content->addChild(mBackTitleButton);
    return DialogArea{content, kContentSize, false};
}

DialogArea AreaOptionDialog::getBtnAreaNode() {
    // The handler given here only reports the click to the owner and does not hide the dialog
    // itself.
    return DialogUtil::getOnlyCloseBtnArea(
        [this] {
            if (mEvents.close) mEvents.close();
        },
        &mCloseButton);
}

}  // namespace area
