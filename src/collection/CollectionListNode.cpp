// The collection's tabs and lists.
#include "collection/CollectionListNode.h"

#include <cstdio>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "ui/TouchSprite.h"

namespace collection {

namespace {

// The height of 835 goes with the 417 in makeGroup, which is half of it rounded down; change the
// two together or the lists shift against their tabs.
const eng::Size kListViewSize(700, 835);
constexpr float kFirstAreaTabX = 295;
constexpr float kAreaTabStep = 160;
constexpr float kBadgeY = 65;
constexpr int kBadgeTag = 1;
constexpr float kNewBadgeScale = 0.85f;

}  // namespace

CollectionListNode* CollectionListNode::create(const Events& events, const eng::BuildLater& later) {
    return eng::createAutoreleased<CollectionListNode>(events, later);
}

// With a deferring `later`, init returns true before any list or the back button exists, so
// getGroups can still be empty and getBackButton null at that point.
bool CollectionListNode::init(const Events& events, const eng::BuildLater& later) {
    if (!eng::Node::init()) return false;
    mEvents = events;
    const std::vector<Area> areas = AreaData::selectAreaListExcludeTutorial();

    eng::Scale9Sprite* plate = eng::Scale9Sprite::create("image/collection/collection_base01.png");
    const float plateWidth = plate->getOriginalSize().width;
    // Only the 10-high strip starting at 130 stretches to reach the height of 1165. The strip
    // spans the picture's full width and the width is kept, so the borders are not distorted.
    plate->setCapInsets(eng::Rect(0, 130, plateWidth, 10));
    plate->setPreferredSize(eng::Size(plateWidth, 1165));
    plate->setPosition(375, 640);
    addChild(plate);

    // Each list reads its characters and what the player has of them, so each is a part of its own.
    eng::buildPart(later, [this] {
        makeGroup(135, "image/collection/button_areaall.png", CharacterListNode::kAllAreas);
    });
    // Tabs step to the right in the order of the query: 295, 455, 615 and so on.
    for (size_t i = 0; i < areas.size(); ++i) {
        char picture[64];
        std::snprintf(picture, sizeof picture, "image/collection/button_area%02d.png", areas[i].area_id);
        const float x = kFirstAreaTabX + kAreaTabStep * float(i);
        // The captures are copies because a part may run after init has returned, when `picture`
        // and `areas` are gone.
        eng::buildPart(later, [this, x, file = std::string(picture), areaId = areas[i].area_id] {
            makeGroup(x, file, areaId);
        });
    }

    eng::buildPart(later, [this] {
        mBackButton = TouchSprite::create("image/collection/button_backarea.png");
        mBackButton->setPosition(375, 190);
        mBackButton->setClickEvent([this] {
            if (mEvents.onBack) mEvents.onBack();
        });
        addChild(mBackButton);
        // Needs the parts above to have run: front() is the all-characters group, as that was the
        // first one pushed.
        showGroup(mGroups.front());
    });
    return true;
}

void CollectionListNode::makeGroup(float x, const std::string& picture, int areaId) {
    ListGroup group;
    group.node = eng::Node::create();
    group.node->setPosition(x, kTabY);
    addChild(group.node);

    group.tab = TouchSprite::create(picture, picture);
    // The click handler keeps an index, not a reference, since later push_backs may move the
    // vector's elements. It is the slot this group takes at the end of the method.
    const size_t index = mGroups.size();
    group.tab->setClickEvent([this, index] { changeGroup(mGroups.at(index)); });
    group.node->addChild(group.tab);

    CharacterListNode::Events listEvents{mEvents.onShowChara, mEvents.onShowAreaChara};
    group.list = CharacterListNode::create(areaId, kListViewSize, listEvents);
    group.list->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Puts the list's top edge about 10 below the tab. For a tab 100 high the centre is 1185 - 50
    // - 10 - 417 = 708, and the top 708 + 417.5 = 1125.5, under the tab's bottom at 1135.
    group.list->setPosition(375, kTabY - group.tab->getSpriteSize().height / 2 - 10 - 417);
    group.list->setVisible(false);
    addChild(group.list);

    eng::Sprite* badge = nullptr;
    // A tab gets at most one badge, and complete wins over new.
    if (group.list->isComplete()) {
        badge = eng::Sprite::create(kCompleteIconFile);
    } else if (areaId == CharacterListNode::kAllAreas && group.list->isContainsNew()) {
        badge = eng::Sprite::create(CharacterListNode::kNewIconFile);
        badge->setScale(kNewBadgeScale);
    }
    if (badge) {
        badge->setPosition(0, kBadgeY);
        badge->setTag(kBadgeTag);
        group.node->addChild(badge);
    }
    mGroups.push_back(group);
}

eng::Node* CollectionListNode::getBadge(const ListGroup& group) const {
    return group.node->getChildByTag(kBadgeTag);
}

// Does not hide the list shown before; changeGroup does that first.
void CollectionListNode::showGroup(const ListGroup& group) {
    group.node->setPositionY(kSelectedTabY);
    // The selected tab shows by being disabled, which also makes it inert.
    group.tab->setEnable(false);
    group.list->setVisible(true);
    group.list->make();
    mCurrentGroup = group;
}

// Needs an earlier showGroup, because the pointers in mCurrentGroup start out null.
void CollectionListNode::changeGroup(const ListGroup& group) {
    mCurrentGroup.node->setPositionY(kTabY);
    mCurrentGroup.tab->setEnable(true);
    mCurrentGroup.list->setVisible(false);
    showGroup(group);
}

}  // namespace collection
