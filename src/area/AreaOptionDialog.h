// The options of the area map: five lamps each for the music and the sound volume (quiet to loud), a
// share button and a way back to the title. Choosing a lamp lights it and those before it and reports
// its level; the owner stores and applies it.
#pragma once

#include <array>
#include <functional>

#include "ui/Dialog.h"

namespace eng {
class Sprite;
}
class TouchLayer;
class TouchSprite;

namespace area {

class AreaOptionDialog : public Dialog {
public:
    static constexpr int kLampCount = 5;
    // A lamp shows as lit when the volume reaches its level within this margin.
    static constexpr double kLitMargin = 0.1;

    static constexpr const char* kArrowFile = "image/area/ui/option/parts_bgmse_arrow.png";
    static constexpr const char* kSmallFile = "image/area/ui/option/parts_bgmse_small.png";
    static constexpr const char* kBigFile = "image/area/ui/option/parts_bgmse_big.png";
    static constexpr const char* kBgmTitleFile = "image/area/ui/option/parts_bgm.png";
    static constexpr const char* kSeTitleFile = "image/area/ui/option/parts_se.png";
    static constexpr const char* kLampOnFile = "image/area/ui/option/button_bgmse_on.png";
    static constexpr const char* kLampOffFile = "image/area/ui/option/button_bgmse_off.png";
    static constexpr const char* kShareFile = "image/area/ui/option/button_share_dialog.png";
    static constexpr const char* kBackTitleFile = "image/area/ui/option/button_backtitle_dialog.png";

    struct Data {
        float bgmVolume = 0.5f;  // 0 to 1
        float seVolume = 0.5f;
    };
    struct Events {
        std::function<void(float)> bgmVolume;
        std::function<void(float)> seVolume;
        std::function<void()> share;
        std::function<void()> backTitle;
        std::function<void()> close;
    };
    using Lamps = std::array<eng::Sprite*, kLampCount>;

    static AreaOptionDialog* create(const Data& data, const Events& events);

    // The level of lamp i: 0, 0.25, 0.5, 0.75, 1.
    static float levelOf(int lamp) { return 0.25f * float(lamp); }
    // How many lamps a volume lights (always at least the first).
    static int litCount(float volume);

    DialogArea getContentAreaNode() override;
    DialogArea getBtnAreaNode() override;

    const Lamps& getBgmOnSprites() const { return mBgmOnSprites; }
    const Lamps& getBgmOffSprites() const { return mBgmOffSprites; }
    const Lamps& getSeOnSprites() const { return mSeOnSprites; }
    const Lamps& getSeOffSprites() const { return mSeOffSprites; }
    TouchLayer* getBgmLamp(int i) const { return mBgmLamps.at(size_t(i)); }
    TouchLayer* getSeLamp(int i) const { return mSeLamps.at(size_t(i)); }
    TouchSprite* getShareButton() const { return mShareButton; }
    TouchSprite* getBackTitleButton() const { return mBackTitleButton; }
    TouchSprite* getCloseButton() const { return mCloseButton; }

    AreaOptionDialog() = default;

private:
    // One row of lamps at height y, lit for `volume`; a click reports the lamp's level through `chosen`.
    void addLampRow(eng::Node* content, float y, float volume, Lamps& on, Lamps& off,
                    std::array<TouchLayer*, kLampCount>& touches, std::function<void(float)>* chosen);
    static void light(const Lamps& on, const Lamps& off, int count);

    Data mData;
    Events mEvents;
    Lamps mBgmOnSprites{}, mBgmOffSprites{}, mSeOnSprites{}, mSeOffSprites{};
    std::array<TouchLayer*, kLampCount> mBgmLamps{}, mSeLamps{};
    TouchSprite* mShareButton = nullptr;
    TouchSprite* mBackTitleButton = nullptr;
    TouchSprite* mCloseButton = nullptr;
};

}  // namespace area
