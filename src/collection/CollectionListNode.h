// The collection's lists with a tab for each: all characters first, then one per area (opened or not).
// A tab carries the complete badge when its list is all owned, the all-characters tab the new badge
// while it holds characters marked new. The collection scene clears the new marks in the database once
// the lists are read; they keep showing them for this visit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "collection/CharacterListNode.h"
#include "engine/scene/BuildLater.h"
#include "engine/scene/Node.h"

class TouchSprite;

namespace collection {

class CollectionListNode : public eng::Node {
public:
    struct Events {
        std::function<void(const Chara&, const CharaUser&, bool isNew)> onShowChara;
        std::function<void(const Chara&, const CharaUser&, const AreaChara&, const AreaCharaUser&)>
            onShowAreaChara;
        std::function<void()> onBack;
    };
    struct ListGroup {
        eng::Node* node = nullptr;
        TouchSprite* tab = nullptr;
        CharacterListNode* list = nullptr;
    };

    static constexpr float kTabY = 1185;
    static constexpr float kSelectedTabY = 1205;
    static constexpr const char* kCompleteIconFile = "image/collection/icon_complete.png";

    // The tabs and lists are built in parts through `later` (at once when it is empty): the plate first,
    // then one list a part, then the back button with the first list shown.
    static CollectionListNode* create(const Events& events, const eng::BuildLater& later = {});
    using eng::Node::init;
    bool init(const Events& events, const eng::BuildLater& later);

    void makeGroup(float x, const std::string& picture, int areaId);
    void showGroup(const ListGroup& group);
    void changeGroup(const ListGroup& group);

    const std::vector<ListGroup>& getGroups() const { return mGroups; }
    const ListGroup& getCurrentGroup() const { return mCurrentGroup; }
    TouchSprite* getBackButton() const { return mBackButton; }
    // The badge of a group's tab, or null.
    eng::Node* getBadge(const ListGroup& group) const;

    CollectionListNode() = default;

private:
    Events mEvents;
    std::vector<ListGroup> mGroups;
    ListGroup mCurrentGroup;
    TouchSprite* mBackButton = nullptr;
};

}  // namespace collection
