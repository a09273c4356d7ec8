// How the area modules receive touches: whole lists, or the one finger a single-touch module follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "area/AreaModule.h"
#include "engine/base/Ref.h"

namespace {

// Writes what reaches the module as "began 3", "moved 3", "ended 3" or "list began 2".
class RecordingModule : public area::AreaModule {
public:
    explicit RecordingModule(bool multiTouch) : AreaModule(nullptr, multiTouch) {}
    std::vector<std::string> seen;

protected:
    void _touchesBegan(const TouchList& l) override {
        seen.push_back("list began " + std::to_string(l.size()));
    }
    void _touchesMoved(const TouchList& l) override {
        seen.push_back("list moved " + std::to_string(l.size()));
    }
    void _touchesEnded(const TouchList& l) override {
        seen.push_back("list ended " + std::to_string(l.size()));
    }
    void _touchBegan(eng::Touch* t) override { seen.push_back("began " + std::to_string(t->getId())); }
    void _touchMoved(eng::Touch* t) override { seen.push_back("moved " + std::to_string(t->getId())); }
    void _touchEnded(eng::Touch* t) override { seen.push_back("ended " + std::to_string(t->getId())); }
};

TEST(AreaModuleRouting, SingleTouchFollowsTheFirstFingerAndMultiTouchSeesEveryList) {
    eng::RefPtr<eng::Touch> a(new eng::Touch(3, {10, 10}));
    eng::RefPtr<eng::Touch> b(new eng::Touch(4, {50, 50}));
    a->release();
    b->release();
    RecordingModule single(false), multi(true);
    for (RecordingModule* m : {&single, &multi}) {
        m->touchesBegan({a.get()});
        m->touchesBegan({b.get()});  // a second finger while one is followed
        m->touchesMoved({b.get()});  // only the other finger moves
        m->touchesMoved({a.get(), b.get()});
        m->touchesEnded({b.get()});
        m->touchesEnded({a.get()});
        m->touchesBegan({b.get()});  // free again: the next finger is followed
    }
    EXPECT_EQ(single.seen, (std::vector<std::string>{"began 3", "moved 3", "ended 3", "began 4"}));
    EXPECT_EQ(single.getTrackedTouchId(), 4);
    EXPECT_EQ(multi.seen,
              (std::vector<std::string>{"list began 1", "list began 1", "list moved 1", "list moved 2",
                                        "list ended 1", "list ended 1", "list began 1"}));
}

}  // namespace
