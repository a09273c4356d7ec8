// The map animations of area characters (see the header).
#include "area/AreaAnimeController.h"

#include <cstdio>
#include <memory>

#include "area/AreaCharacterNode.h"
#include "area/AreaCharacterPicture.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "text/StringUtil.h"

namespace area {

namespace {

// The picture is a child of the animation node found again by its tag; null until
// prepareNextAction has made it on the character's first step.
eng::Sprite* pictureOf(eng::Node* animeNode) {
    return static_cast<eng::Sprite*>(animeNode->getChildByTag(AreaAnimeController::kPictureTag));
}

}  // namespace

void AreaAnimeController::add(int animeId, AreaCharacterNode* node) {
    std::vector<CharaActionAnime> frames = CharaData::selectCharaActionAnimeList(animeId);
    node->getAnimeNode()->setVisible(true);
    node->toAnimeAction();
    const int charaId = node->getCharaId();
    // A character that already has an entry keeps it: the new frames are dropped, and the call
    // below moves the old animation one step on.
    if (!mAnimeMap.count(charaId)) mAnimeMap[charaId] = AnimeData{node, -1, std::move(frames)};
    // The step goes from -1 to 0 here, so the first frame shows at once. With an empty frame list
    // the answer is false and ignored; the next update() gets false again and cleans up.
    prepareNextAction(charaId);
}

bool AreaAnimeController::prepareNextAction(int charaId) {
    AnimeData& data = mAnimeMap.at(charaId);
    // With three frames the steps 0, 1 and 2 are shown; the fourth call makes it 3 and answers
    // false. The character must have an entry, since at() throws otherwise.
    data.step += 1;
    if (data.step >= int(data.frames.size())) return false;

    eng::Node* animeNode = data.node->getAnimeNode();
    eng::Sprite* picture = pictureOf(animeNode);
    if (!picture) {
        picture = eng::Sprite::create();
        animeNode->addChild(picture, 0, kPictureTag);
        animeNode->setCascadeOpacityEnabled(true);
    }
    // The animation's pictures face the way the resident last walked, as its idle pictures do.
    picture->setFlippedX(data.node->getPicture1()->isFlippedX());
    const CharaActionAnime& frame = data.frames[size_t(data.step)];
    char id[16];
    std::snprintf(id, sizeof id, "%03d", charaId);
    // The table's path may hold a literal %03d, which becomes the padded id, 007 for character 7.
    const std::string path = StringUtil::replace(frame.image_path, "%03d", id);
    switch (frame.step_type) {
        case STEP_WAIT: {
            // The delay does nothing by itself; its tag makes update() hold the step for a second.
            eng::Action* wait = eng::DelayTime::create(1.0f);
            wait->setTag(kStepActionTag);
            animeNode->runAction(wait);
            break;
        }
        // No tagged action starts here, so the next update() already goes on to the following
        // step.
        case STEP_SWAP:
            AreaCharacterPicture::show(picture, path);
            break;
        case STEP_FADE_SWAP: {
            // The image changes between the two fades, while the node is fully transparent. The
            // path is captured by value because it is a local of this call.
            eng::Action* fade = eng::Sequence::create({
                eng::FadeOut::create(0.5f),
                eng::CallFunc::create([picture, path] { AreaCharacterPicture::show(picture, path); }),
                eng::FadeIn::create(0.5f),
            });
            fade->setTag(kStepActionTag);
            animeNode->runAction(fade);
            break;
        }
        default:
            break;
    }
    return true;
}

void AreaAnimeController::update() {
    for (auto it = mAnimeMap.begin(); it != mAnimeMap.end();) {
        AreaCharacterNode* node = it->second.node;
        eng::Node* animeNode = node->getAnimeNode();
        // The order matters: prepareNextAction raises the step counter, so it may be asked only
        // once the running step has ended.
        if (animeNode->getNumberOfRunningActionsByTag(kStepActionTag) > 0 || prepareNextAction(it->first)) {
            ++it;
            continue;
        }
        // The sprite stays for the next animation but loses its image, so the last picture cannot
        // reappear when add() shows the node again.
        if (eng::Sprite* picture = pictureOf(animeNode)) picture->setTexture(std::shared_ptr<eng::Texture>());
        animeNode->setVisible(false);
        node->endAnimeAction();
        it = mAnimeMap.erase(it);
    }
}

void AreaAnimeController::pauseAll() {
    mIsPaused = true;
    for (auto& entry : mAnimeMap) {
        // Only the animation node is paused, so actions on the character node itself, such as a
        // jump, are not touched.
        eng::Node* animeNode = entry.second.node->getAnimeNode();
        if (animeNode->getNumberOfRunningActionsByTag(kStepActionTag) > 0) animeNode->pause();
    }
}

void AreaAnimeController::resumeAll() {
    mIsPaused = false;
    for (auto& entry : mAnimeMap) {
        eng::Node* animeNode = entry.second.node->getAnimeNode();
        if (animeNode->isPaused()) animeNode->resume();
    }
}

}  // namespace area
