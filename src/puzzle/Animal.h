// The walking obstacle (a norimaki roll): it steps one cell in its direction after every counted move
// and, when its way is blocked, turns to the next direction of its list.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "puzzle/Barricade.h"

class Animal : public Barricade {
public:
    static constexpr float kSpeed = 5.5f;  // layer units per frame

    using Barricade::init;
    // `directions`: eDIRECTION numbers separated by commas, such as "0,3,1"; the first is the facing at
    // the start. Fails for an empty list or a piece that is not a decimal number.
    virtual bool init(const std::string& directions);
    void update() override;
    void updateForceEnd() override;
    bool isType(StageBarricade::eBARRICADE_TYPE type) const override {
        return type == StageBarricade::ANIMAL;
    }
    bool canSlipTo() const override { return false; }
    // Turns to the next direction of the list, wrapping to the first.
    void changeState() override;
    GameDefine::eDIRECTION getTartgetDirection() const override { return mDirections[mDirectionNo]; }
    eng::Vec2 getTartgetPosition() const override { return mTarget; }
    void setTartgetPosition(const eng::Vec2& position) override { mTarget = position; }
    void move() override { mIsMoving = true; }
    using Barricade::move;
    bool isEffect() const override { return mIsMoving; }

    const std::vector<GameDefine::eDIRECTION>& getDirectionList() const { return mDirections; }
    // The position of the current direction in the list (tools report it alongside the direction).
    size_t getDirectionNo() const { return mDirectionNo; }

private:
    static bool parseDirections(const std::string& text, std::vector<GameDefine::eDIRECTION>& out);
    void showDirection();

    std::vector<GameDefine::eDIRECTION> mDirections;
    size_t mDirectionNo = 0;
    eng::Vec2 mTarget;
    bool mIsMoving = false;
    eng::Node* mPictureNode = nullptr;
    std::array<eng::Node*, 4> mPictures{};  // by direction: up, down, right, left
};
