// One list of the collection: the icon grid of every character (area -1) or of one area's residents,
// in colour and tappable where owned, grey and inert where not, with the native-ad block below the last
// row, all in a vertically scrolled window. The data is read at creation, the grid built when the list
// is first shown.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/CharaData.h"
#include "data/CharaUserData.h"
#include "engine/math/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class Label;
class Sprite;
}  // namespace eng
class MsgManager;
class NativeAd;
class NativeAdList;
class ScrollLayer;
class TouchLayer;

namespace collection {

class CharacterListNode : public eng::Node {
public:
    struct Events {
        std::function<void(const Chara&, const CharaUser&, bool isNew)> onShowChara;
        std::function<void(const Chara&, const CharaUser&, const AreaChara&, const AreaCharaUser&)>
            onShowAreaChara;
    };

    static constexpr int kAllAreas = -1;
    static constexpr float kRowStep = 138;
    // An icon's tap area: 150 x 150 units, cut to the row and column steps so neighbours never overlap.
    static constexpr float kIconTouchSize = 150;
    static constexpr float kAdBlockHeight = 260;
    static constexpr uint8_t kNotOwnedOpacity = 150;
    static constexpr const char* kNewIconFile = "image/common/character_detail/icon_new.png";
    static constexpr const char* kAdPlateFile = "image/collection/collection_cmbase01.png";

    static CharacterListNode* create(int areaId, const eng::Size& viewSize, const Events& events);
    using eng::Node::init;
    bool init(int areaId, const eng::Size& viewSize, const Events& events);
    ~CharacterListNode() override;

    // Builds the grid, the ad block and the scroll window, once.
    void make();
    bool isComplete() const;
    bool isContainsNew() const;
    void makeCharaListDataInAll();
    void makeCharaListDataInArea();
    eng::Node* makeAdvertiseNode();
    // The ad service's delivery: shows the next unread ad, or only the prefix when none is left.
    void onNativeAdReceiveCompleted(NativeAdList& ads);

    int getAreaId() const { return mAreaId; }
    const std::vector<Chara>& getCharas() const { return mCharas; }
    ScrollLayer* getScrollLayer() const { return mScrollLayer; }
    // The icon cells of the grid, in list order (empty before make()).
    const std::vector<TouchLayer*>& getIcons() const { return mIcons; }
    eng::Label* getAdTitleLabel() const { return mAdTitleLabel; }
    eng::Label* getAdDescriptionLabel() const { return mAdDescriptionLabel; }
    eng::Label* getAdSponsorLabel() const { return mAdSponsorLabel; }
    eng::Sprite* getAdImage() const { return mAdImage; }
    eng::Node* getAdPlate() const { return mAdPlate; }
    TouchLayer* getAdTouch() const { return mAdTouch; }

    CharacterListNode() = default;

private:
    void onIconClick(size_t index);

    int mAreaId = kAllAreas;
    eng::Size mViewSize;
    Events mEvents;
    ScrollLayer* mScrollLayer = nullptr;
    std::vector<Chara> mCharas;
    std::map<int, CharaUser> mCharaUsers;
    std::map<int, AreaChara> mAreaCharas;
    std::map<int, AreaCharaUser> mAreaCharaUsers;
    MsgManager* mMsg = nullptr;
    int mAdHandle = -1;
    bool mIsAdRequested = false;
    eng::Label* mAdTitleLabel = nullptr;
    eng::Label* mAdDescriptionLabel = nullptr;
    eng::Label* mAdSponsorLabel = nullptr;
    eng::Sprite* mAdImage = nullptr;
    eng::Node* mAdPlate = nullptr;
    TouchLayer* mAdTouch = nullptr;
    std::shared_ptr<NativeAd> mAdObject;
    std::vector<TouchLayer*> mIcons;
};

}  // namespace collection
