#include "modes/basketball/hud/BattleHudControllerVRN.h"

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "teams/PostMatchUtils.h"
#include "ui/screens/ScreenLayout.h"

void BattleHudGameEndView::Populate(const TeamEntry& user, const TeamEntry& opponent) {
    if (userScoreText) {
        userScoreText->SetText(user.name + " " + std::to_string(user.score));
    }
    if (opponentScoreText) {
        opponentScoreText->SetText(opponent.name + " " + std::to_string(opponent.score));
    }
    Engine::Journey::Log("basketball end view " + std::to_string(user.score) + "-" + std::to_string(opponent.score));
}

void BattleHudGameEndView::Update() {
    if (continueButton && !continueButton->gameObject()->activeSelf() && PostMatchUtils::resultReceived) {
        continueButton->gameObject()->SetActive(true);
    }
}

BattleHudControllerVRN* BattleHudControllerVRN::Build() {
    Engine::GameObject* root = ScreenLayout::ScreenRoot("BattleHudVRN", 10);
    auto* hud = root->AddComponent<BattleHudControllerVRN>();
    Engine::GameObject* end = ScreenLayout::Fill("GameEndView", root->transform());
    ScreenLayout::Paint(end, Engine::Color(0.08f, 0.1f, 0.16f));
    auto* view = end->AddComponent<BattleHudGameEndView>();
    view->userScoreText = ScreenLayout::BlankText("UserScore", end->transform(), {0, 250}, {900, 140}, 64);
    view->opponentScoreText = ScreenLayout::BlankText("OpponentScore", end->transform(), {0, 60}, {900, 140}, 64);
    Engine::Button* button = ScreenLayout::MakeButton("ButtonContinue", end->transform(), {0, -400}, {420, 140},
                                                      OrvCore::OrvLocalization::Get("!!BUTTON_CONTINUE", "Continue"));
    button->onClick.AddListener(view, &BattleHudGameEndView::OnClickContinue);
    button->gameObject()->SetActive(false);
    view->continueButton = button;
    end->SetActive(false);
    hud->gameEndView = view;
    return hud;
}

BattleHudGameEndView* BattleHudControllerVRN::ShowGameEnd() {
    if (!gameEndView) {
        return nullptr;
    }
    gameEndView->gameObject()->SetActive(true);
    return gameEndView.Get();
}
