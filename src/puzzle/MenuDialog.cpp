// The pause menu's labels and buttons.
#include "puzzle/MenuDialog.h"

#include "engine/scene/Label.h"
#include "ui/DialogUtil.h"
#include "ui/TouchSprite.h"

namespace {
eng::Label* blackLabel(const std::string& text, float size, const eng::Vec2& position) {
    return DialogUtil::makeCentredLabel(text, size, eng::Color4B(0, 0, 0, 255), position);
}
}  // namespace

// The titles are stored before the dialog is initialised because getContentAreaNode builds its
// labels from them.
MenuDialog* MenuDialog::create(const std::string& title, const std::string& subTitle, Callback callback) {
    auto* dialog = new MenuDialog();
    dialog->mTitle = title;
    dialog->mSubTitle = subTitle;
    dialog->mCallback = std::move(callback);
    return initAutoreleased(dialog, 1, ACTION_NONE);
}

// The range check keeps a value outside the enum from indexing past the array. A valid choice also
// gives null while its button has not been built.
TouchSprite* MenuDialog::getButton(eMENU_TYPE type) const {
    return (type >= BACK && type <= CLOSE) ? mButtons[type] : nullptr;
}

// All four buttons end here; with an empty callback a press does nothing.
void MenuDialog::choose(eMENU_TYPE type) {
    if (mCallback) mCallback(type);
}

DialogArea MenuDialog::getContentAreaNode() {
    eng::Node* area = eng::Node::create();
    area->addChild(blackLabel(mTitle, 40, eng::Vec2(0, 120)));
    area->addChild(blackLabel(mSubTitle, 36, eng::Vec2(0, 55)));
    const struct {
        const char* file;
        float x;
        eMENU_TYPE type;
    } buttons[] = {
        {kBackButton, -145, BACK}, {kTryAgainButton, 0, TRY_AGAIN}, {kCommentaryButton, 145, COMMENTARY}};
    for (const auto& b : buttons) {
        TouchSprite* button = TouchSprite::create(b.file);
        button->setPosition(b.x, -75);
        // The click handler runs long after the local table is gone, so it captures a copy of the
        // type and not the loop's reference.
        const eMENU_TYPE type = b.type;
        button->setClickEvent([this, type] { choose(type); });
        area->addChild(button);
        // The enum value doubles as the slot: 0 to 2 are filled here, and slot 3 is handed over in
        // getBtnAreaNode.
        mButtons[type] = button;
    }
    return DialogArea{area, eng::Size(300, 200), false};
}

DialogArea MenuDialog::getBtnAreaNode() {
    return DialogUtil::getOnlyCloseBtnArea([this] { choose(CLOSE); }, &mButtons[CLOSE]);
}
