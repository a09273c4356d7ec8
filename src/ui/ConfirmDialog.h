// A question with yes and no buttons. Yes runs its callback and leaves the dialog open (the callback
// hides it when it wants); no runs its callback and, with auto-remove, shrinks the dialog away and takes
// it out of the scene graph.
#pragma once

#include <functional>
#include <string>

#include "ui/Dialog.h"

namespace eng {
class Label;
}

class ConfirmDialog : public Dialog {
public:
    using Callback = std::function<void()>;

    static ConfirmDialog* create(const std::string& msg, const std::string& subMsg, Callback yes, Callback no,
                                 bool autoRemove);

    void changeMsg(const std::string& msg);
    const std::string& getMsg() const { return mMsg; }
    eng::Label* getMsgLabel() const { return mMsgLabel; }
    eng::Label* getSubMsgLabel() const { return mSubMsgLabel; }

    DialogArea getContentAreaNode() override;
    DialogArea getBtnAreaNode() override;

    ConfirmDialog() = default;

private:
    std::string mMsg;
    std::string mSubMsg;
    Callback mYesCallback;
    Callback mNoCallback;
    bool mIsAutoRemove = false;
    eng::Label* mMsgLabel = nullptr;
    eng::Label* mSubMsgLabel = nullptr;
};
