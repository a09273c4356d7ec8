// The base of every pop-up window: a full-screen dim layer that takes every touch while the dialog is
// visible, a frame near the top of the screen holding the content area, a button area below it and a
// character picture beside the frame. It pops in with a small overshoot and shrinks away when hidden.
// Subclasses supply the two areas; they set their own fields before init() builds the dialog.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

// One of the two areas a dialog subclass supplies.
struct DialogArea {
    eng::Node* node = nullptr;
    eng::Size size;
    bool isHideFrame = false;  // content area only: no frame and no character
};

class Dialog : public eng::Node {
public:
    enum eACTION_TYPE {
        ACTION_JUMP = 0,  // the character hops once the dialog has popped in
        ACTION_NONE = 1,
    };

    static constexpr const char* kFrameLargeFile = "image/common/dialog/dialog_base01.png";
    static constexpr const char* kFrameSmallFile = "image/common/dialog/dialog_base02.png";
    // Content areas higher than this get the large frame.
    static constexpr float kLargeFrameMinHeight = 300.0f;
    static constexpr uint8_t kDimOpacity = 100;

    // Pops the dialog in. While it is on display, the dialogs shown before it in the same scene draw only
    // their dim, not their frame, character and buttons, so only the top dialog's buttons can be seen.
    virtual void show();
    virtual DialogArea getContentAreaNode() = 0;
    virtual DialogArea getBtnAreaNode() = 0;
    // A hook for subclasses that switch their character before showing; the base does nothing.
    virtual void prepare() {}

    using eng::Node::init;
    // Builds the dialog with that character picture; the game uses character 1 and ACTION_NONE.
    bool init(int charaId, eACTION_TYPE actionType);

    // Shrinks the dialog away, then hides it and runs the callback (if set).
    void hide(std::function<void()> callback);
    void hide();
    // Hides the dialog and takes it out of its parent once hidden.
    void hideAndRemove();

    void changeCharacter(int charaId);
    void changeAction(eACTION_TYPE actionType) { mActionType = actionType; }
    void makeAction();

    eng::Node* getBody() const { return mBody; }
    eng::Sprite* getChara() const { return mChara; }
    eng::Sprite* getFrame() const { return mFrame; }

    // Whether a dialog shown later is on display in the same scene.
    bool isCovered() const;
    void visit(eng::VisitContext& context, const eng::Mat4& parentTransform, uint8_t parentOpacity,
               const eng::Color3B& parentColor) override;

protected:
    Dialog();
    ~Dialog() override;

    // The second phase of a subclass's create: init with the character, then auto-release; nullptr (and
    // the object freed) when init fails or throws.
    template <typename T>
    static T* initAutoreleased(T* dialog, int charaId, eACTION_TYPE actionType) {
        bool ok = false;
        try {
            ok = dialog->init(charaId, actionType);
        } catch (...) {
            delete dialog;
            throw;
        }
        if (!ok) {
            delete dialog;
            return nullptr;
        }
        dialog->autorelease();
        return dialog;
    }

    eng::Node* mBody = nullptr;
    eng::Sprite* mChara = nullptr;
    eACTION_TYPE mActionType = ACTION_NONE;
    std::function<void()> mHideCallback;

private:
    eng::Sprite* mFrame = nullptr;
    uint64_t mShownOrder = 0;  // when it was last shown, counted over every dialog
};
