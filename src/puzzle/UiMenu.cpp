// The pause menu's choices and the first-time guides.
#include "puzzle/UiMenu.h"

#include "data/UserDefaultManager.h"
#include "puzzle/MenuDialog.h"
#include "puzzle/TutorialPuzzle.h"
#include "puzzle/TutorialSquare.h"
#include "text/MsgManager.h"
#include "ui/AlertDialog.h"
#include "ui/Stamina.h"

// Turns the choices of the pause menu into the owner's events or into guides, and records which
// guide pages have been seen. The dialog, the gauge and the guides hang under one node, which the
// owner puts into its scene. Menu choices arrive in onMenu; the two guide methods are called from
// outside and write their flags when the pages are closed.
UiMenu::UiMenu(const Data& data, Events events)
    : mNode(eng::Node::create()), mData(data), mEvents(std::move(events)) {
    auto* msg = MsgManager::getInstance();
    std::string title, subTitle;
    // A talk challenge is titled by its character, so chara_id 3 looks up "chara_3"; otherwise the
    // area's name and the stage number are used.
    if (mData.playType == 1) {
        title = msg->getMsg("chara_" + std::to_string(mData.chara_id));
        subTitle = msg->getMsg("talk_puzzle_challenge_menu");
    } else {
        title = msg->getMsg(mData.areaNameKey);
        subTitle = msg->getMsg("game_dialog_stage", mData.stage_no);
    }
    mMenuDialog = MenuDialog::create(title, subTitle, [this](MenuDialog::eMENU_TYPE type) { onMenu(type); });
    mMenuDialog->setVisible(false);
    mNode->addChild(mMenuDialog);
    mStamina = Stamina::create(false, false);
    mStamina->setVisible(false);
    mNode->addChild(mStamina);
}

UiMenu::~UiMenu() {
    mNode->removeFromParent();
}

void UiMenu::showMenu() {
    mMenuDialog->show();
    mStamina->setVisible(true);
}

// Only CLOSE hides the dialog and the gauge here; the other choices leave them up, and the list or
// the alert is added to the same node.
void UiMenu::onMenu(int choice) {
    switch (choice) {
        case MenuDialog::BACK:
            if (mData.isTutorial) {
                // The first-run stage must be played; the map is not reachable from it.
                AlertDialog* alert = AlertDialog::create(
                    MsgManager::getInstance()->getMsg("tutorial_area_no_back"), "", nullptr, true);
                mNode->addChild(alert);
                alert->show();
            } else if (mEvents.back) {
                mEvents.back();
            }
            break;
        case MenuDialog::TRY_AGAIN:
            if (mEvents.playAgain) mEvents.playAgain();
            break;
        case MenuDialog::COMMENTARY:
            TutorialSquare::getInstance()->showList(mNode.get());
            break;
        case MenuDialog::CLOSE:
            mMenuDialog->hide();
            mStamina->setVisible(false);
            if (mEvents.closed) mEvents.closed();
            break;
        default:
            break;
    }
}

void UiMenu::showTutorialPuzzle() {
    eng::Node* node = mNode.get();
    // The guides run one after the other: closing the rules opens the rock page, and closing that
    // sets the flag. Leaving earlier stores nothing.
    TutorialPuzzle::getInstance()->show(node, [node] {
        // After the rules, the rock: the only kind the first-run stage uses.
        TutorialSquare::getInstance()->showDetail(node, {StageSquare::ROCK}, {}, [] {
            UserDefaultManager::getInstance()->setBool(UserDefaultManager::IS_SQUARE_TUTORIAL_SHOWN,
                                                       std::to_string(int(StageSquare::ROCK)), true);
        });
    });
}

void UiMenu::showTutorialNewSquare(const std::vector<StageSquare::eSQUARE_TYPE>& squares,
                                   const std::vector<StageBarricade::eBARRICADE_TYPE>& barricades) {
    // The lists are captured by copy because the callback runs long after this call returns.
    // Squares and barricades are stored under separate settings, so equal type numbers do not
    // clash.
    TutorialSquare::getInstance()->showDetail(mNode.get(), squares, barricades, [squares, barricades] {
        auto* settings = UserDefaultManager::getInstance();
        for (StageSquare::eSQUARE_TYPE type : squares)
            settings->setBool(UserDefaultManager::IS_SQUARE_TUTORIAL_SHOWN, std::to_string(int(type)), true);
        for (StageBarricade::eBARRICADE_TYPE type : barricades)
            settings->setBool(UserDefaultManager::IS_BARRICADE_TUTORIAL_SHOWN, std::to_string(int(type)),
                              true);
    });
}

// Only the kinds that have a guide page; stored numbers outside the tables are plain cells on the board.
bool UiMenu::isTutorialTargetSquare(int type) {
    // Must stay within the types TutorialSquare::kindOfSquare accepts, as it throws for others.
    return type == StageSquare::GROUND || type == StageSquare::ROCK || type == StageSquare::CRACK ||
           type == StageSquare::JUMP;
}

bool UiMenu::isTutorialTargetBarricade(int type) {
    return type == StageBarricade::CRAP || type == StageBarricade::ANIMAL;
}
