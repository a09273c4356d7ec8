// The area explanation's pages.
#include "area/TutorialArea.h"

#include <cstdio>
#include <string>

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "text/MsgManager.h"
#include "ui/Dialog.h"
#include "ui/DialogUtil.h"
#include "ui/PageDialog.h"
#include "ui/Stamina.h"

namespace {

// These are message keys, not the texts themselves. makeNode() looks them up when it builds a
// page.
struct PageTexts {
    const char* title;
    const char* detail;
};

// The rows are indexed by eTUTORIAL_PAGE, so their order must match the enum. A new page needs an
// enum value, a larger kPageCount, a row here and a case in makeNode(); a row left out would hold
// null keys.
const PageTexts kTexts[TutorialArea::kPageCount] = {
    {"tutorial_area_base", "tutorial_area_base_detail"},
    {"tutorial_area_stage", "tutorial_area_stage_detail"},
    {"tutorial_area_lock", "tutorial_area_lock_detail"},
    {"tutorial_area_stamina", "tutorial_area_stamina_detail"},
    {"tutorial_area_chara", "tutorial_area_chara_detail"},
    {"tutorial_area_collection", "tutorial_area_collection_detail"},
};

// Returns the sprite it was given, so that a caller can create, place and add it in one
// expression. Adding it to a parent is left to the caller.
eng::Sprite* picture(eng::Sprite* sprite, const eng::Vec2& position, float scale) {
    sprite->setPosition(position);
    sprite->setScale(scale);
    return sprite;
}

}  // namespace

TutorialArea* TutorialArea::getInstance() {
    // The instance is created on the first call and never deleted, so callbacks that hold its
    // pointer stay valid for the whole run, and its dialog reference is not released by a
    // destructor at exit.
    static TutorialArea* instance = new TutorialArea();
    return instance;
}

void TutorialArea::preloadFirstPage() {
    auto* cache = eng::TextureCache::getInstance();
    // The map is the only page picture listed because BASE comes first. If another page becomes
    // the first, or makeBaseRule() shows another picture, this list must follow.
    for (const char* file : {Dialog::kFrameLargeFile, DialogUtil::kCloseButtonFile, PageDialog::kBackButtonFile,
                             PageDialog::kNextButtonFile, kMapPicture})
        cache->addImage(file);
}

void TutorialArea::show(eng::Node* parent, std::function<void()> closed) {
    // The callback is stored before the dialog opens. Each showing replaces the callback and the
    // dialog of the one before, so only the latest showing is tracked.
    mClosed = std::move(closed);
    mDialog = PageDialog::showGuide(
        parent, kZOrder, kPageCount, eng::Size(kPageWidth, kPageHeight),
        [this] {
            // Calling an empty std::function would throw, so this test lets show() be used without
            // a callback.
            if (mClosed) mClosed();
        },
        [this](int index, eng::Node* node, const eng::Size& size) {
            makeNode(eTUTORIAL_PAGE(index), node, size);
        });
}

void TutorialArea::makeNode(eTUTORIAL_PAGE page, eng::Node* node, const eng::Size& size) {
    // Each case adds only the page's picture. The title and detail text are added after the switch
    // in the same way for every page.
    switch (page) {
        case BASE:
            makeBaseRule(node, size);
            break;
        case STAGE:
            makeStageRule(node, size);
            break;
        case LOCK:
            makeLockRule(node, size);
            break;
        case STAMINA:
            makeStaminaRule(node, size);
            break;
        case CHARA:
            makeCharaRule(node, size);
            break;
        case COLLECTION:
            makeCollectionRule(node, size);
            break;
    }
    auto* msg = MsgManager::getInstance();
    // The page number is used as an index unchecked, so it must lie between 0 and 5.
    const PageTexts& texts = kTexts[page];
    DialogUtil::addGuidePageTexts(node, size, msg->getMsg(texts.title), msg->getMsg(texts.detail));
}

void TutorialArea::makeBaseRule(eng::Node* node, const eng::Size& size) {
    node->addChild(picture(eng::Sprite::create(kMapPicture), eng::Vec2(size.width / 2, kPictureY), 0.35f));
}

void TutorialArea::makeStageRule(eng::Node* node, const eng::Size& size) {
    // The three looks of a square: not cleared, cleared, perfect.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kStageSheet);
    for (int i = 0; i < 3; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, "area_square_%02d.png", i + 1);
        // The three squares stand at the quarters of the width: on a page 520 wide, at 130, 260
        // and 390.
        const eng::Vec2 position(size.width * float(i + 1) / 4, kPictureY);
        node->addChild(picture(eng::Sprite::createWithSpriteFrameName(frame), position, 0.8f));
    }
}

void TutorialArea::makeLockRule(eng::Node* node, const eng::Size& size) {
    node->addChild(picture(eng::Sprite::create(kLockPicture), eng::Vec2(size.width / 2, kPictureY), 0.8f));
}

void TutorialArea::makeStaminaRule(eng::Node* node, const eng::Size& size) {
    // A still picture of the gauge: it neither follows the player's hearts nor offers the video.
    Stamina* gauge = Stamina::create(true, true);
    gauge->setPosition(size.width / 2, kPictureY);
    node->addChild(gauge);
}

void TutorialArea::makeCharaRule(eng::Node* node, const eng::Size& size) {
    eng::Node* group = eng::Node::create();
    // The group's origin is the picture spot. The character stands right on it, and the mark is
    // placed 50 right and 50 up from there.
    group->setPosition(size.width / 2, kPictureY);
    group->addChild(eng::Sprite::create(kCharaPicture));
    group->addChild(picture(eng::Sprite::create(kExclamationPicture), eng::Vec2(50, 50), 1.0f));
    node->addChild(group);
}

void TutorialArea::makeCollectionRule(eng::Node* node, const eng::Size&) {
    // The x values count from the page's left edge, as the group stands at x 0, while the y values
    // count from kPictureY: -50 becomes 225 and 55 becomes 330. The page size is not used, so a
    // change of kPageWidth needs new positions here.
    static const eng::Vec2 kPositions[4] = {{100, 40}, {200, -50}, {315, 55}, {400, -50}};
    eng::Node* group = eng::Node::create();
    group->setPosition(0, kPictureY);
    for (int i = 0; i < 4; ++i)
        group->addChild(picture(eng::Sprite::create(kCollectionPictures[i]), kPositions[i], 0.95f));
    node->addChild(group);
}
