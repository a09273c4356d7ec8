// The panel that presents one character: its large picture, name and description, the areas where it
// lives (in colour where the player owns it there, grey where not) and up to six talk buttons. An opened
// talk's button replays the talk; a closed one says how to open it. The collection shows it for a tapped
// character, the capsule machine as its result panel with the "new" badge.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/CharaData.h"
#include "data/CharaUserData.h"
#include "engine/scene/Node.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class TalkController;
class TouchSprite;

class CharacterDetailNode : public eng::Node {
public:
    struct Data {
        bool dim = false;       // darkens the screen behind the panel
        bool hideSelf = false;  // the close button hides the panel itself
        bool animate = false;   // pops in and shrinks away
    };
    using CloseEvent = std::function<void()>;

    static constexpr int kTalkButtonCount = 6;
    static constexpr int kMyCharaId = 1;
    static constexpr const char* kPlateFile = "image/common/character_detail/collection_dialogbase01.png";
    static constexpr const char* kNewIconFile = "image/common/character_detail/icon_new.png";
    static constexpr const char* kAreaIconFormat = "image/common/character_detail/icon_appear_area%02d.png";
    static constexpr const char* kTalkButtonFormat = "image/common/character_detail/button_demo%02d.png";
    static constexpr const char* kTalkButtonClosedFormat =
        "image/common/character_detail/button_demo%02d_cap.png";
    static constexpr const char* kCloseButtonFile = "image/common/util/button_close.png";
    static constexpr const char* kCharaPictureFormat = "image/character/chara_%03d/chara_%03d_01.png";
    static constexpr uint8_t kNotOwnedOpacity = 150;

    // Builds the panel, hidden. `onClose` may be empty.
    static CharacterDetailNode* create(const Data& data, CloseEvent onClose);
    using eng::Node::init;
    bool init(const Data& data, CloseEvent onClose);
    ~CharacterDetailNode() override;
    // Steps the talk replay.
    void update(float dt) override;

    // Every area the character lives in.
    void show(const Chara& chara, const CharaUser& charaUser, bool isNew);
    // One area only (area lists and the capsule result).
    void show(const Chara& chara, const CharaUser& charaUser, const AreaChara& areaChara,
              const AreaCharaUser& areaCharaUser, bool isNew);
    // Makes the panel visible, popping in when animated.
    void show();
    // The close button.
    void hide();
    void dispatchOnClose();

    void makeCharaBaseInfo(const Chara& chara);
    void makeMyChara(const Chara& chara);
    void makeTalkBtns(int charaId, const std::vector<CharaActionGroup>& groups);
    void showTalkOpenHint(const CharaAction& action);

    eng::Node* getContentNode() const { return mContentNode; }
    eng::Sprite* getNewIcon() const { return mNewIcon; }
    eng::Sprite* getCharaPicture() const { return mCharaPicture; }
    const std::vector<Area>& getAreas() const { return mAreas; }
    const std::vector<eng::Sprite*>& getAreaIcons() const { return mAreaIcons; }
    eng::Label* getNameLabel() const { return mNameLabel; }
    eng::Label* getDescriptionLabel() const { return mDescriptionLabel; }
    TouchSprite* getTalkButton(int index) const { return mTalkButtons.at(size_t(index)); }
    TouchSprite* getCloseButton() const { return mCloseButton; }
    TalkController* getTalkController() const { return mTalkController.get(); }

    CharacterDetailNode() = default;

private:
    // Colour and full opacity, or grey and translucent.
    void setOwnedLook(eng::Sprite* icon, bool owned);
    void startTalk(const CharaAction& action);

    bool mDim = false;
    bool mHideSelf = false;
    bool mAnimate = false;
    CloseEvent mOnClose;
    std::unique_ptr<TalkController> mTalkController;
    std::vector<Area> mAreas;
    std::map<int, AreaChara> mAreaCharasOfChara;  // area id -> the shown character's resident row
    std::map<int, int> mTalkArea;                 // action number -> the area whose group holds it
    std::map<int, CharaTalkUser> mTalkUsers;      // talk id -> the opened talk of the shown character
    eng::Node* mContentNode = nullptr;
    eng::Sprite* mNewIcon = nullptr;
    eng::Sprite* mCharaPicture = nullptr;
    std::vector<eng::Sprite*> mAreaIcons;
    eng::Label* mNameLabel = nullptr;
    eng::Label* mDescriptionLabel = nullptr;
    std::vector<TouchSprite*> mTalkButtons;
    TouchSprite* mCloseButton = nullptr;
};
