/*
 * Feeds the level's top panel from the running game, the board and the puzzle driver. Awake and
 * SetupPanel both go through Init, which does its work once; SetupPanel then reads the star
 * scores, places their markers and makes a first update. UpdatePanel polls the current values and
 * writes them to the widgets. The item, star and moves values of the previous pass are kept in
 * fields, so that bounces, log lines and the low-moves warning come only on a change.
 */
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/GXGameBoard.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/MiscParams.h"
#include "collapse/powers/TempAbilityHelp.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "session/PlayerInfoScript.h"
#include "ui/tweens/UITweenController.h"

namespace GXProto {

namespace {
// The panel's counters count only while a level runs, so the board's own journeys say nothing.
GXGame* Game() { return GXGame::HasInstance() ? GXGame::Instance() : nullptr; }

void SetShown(const Engine::Ref<Engine::Image>& image, bool shown) {
    if (Engine::Image* i = image.Get()) {
        i->gameObject()->SetActive(shown);
    }
}
} // namespace

void BattleTopPanel::Awake() {
    OrvCore::Singleton<BattleTopPanel>::Awake();
    Init();
    // Both click catchers and the prompt start switched off, and the empty callbacks leave a click
    // with nothing to run.
    EnableBackgroundClickDetector(false, {}, 0.75f);
    EnableFullScreenClickDetector(false, {}, 0.75f);
    ShowTapToSkipPrompt(false);
}

void BattleTopPanel::Init() {
    if (isInitDone) {
        return;
    }
    // Set before the work, so whichever of Awake and SetupPanel comes first does it and later
    // calls leave the banner and the charge root alone.
    isInitDone = true;
    if (TempAbilityHelp::HasInstance()) {
        abilityHelp = TempAbilityHelp::Instance();
        abilityHelp->Hide();
    }
    if (Engine::GameObject* root = powerChargeRoot.Get()) {
        root->SetActive(false);
    }
}

void BattleTopPanel::SetupPanel() {
    Init();
    // UpdateBattleCounters adds this to the driver's turn count, so a value left from an earlier
    // level would take moves off the new one.
    bonusStageTurnCount = 0;
    starScores = GXGame::GetStarScores(-1);
    // The last score is the divisor below and stands for the bar's right end, so an empty list or
    // a zero there skips the placing.
    if (Engine::Slider* slider = starSlider.Get(); slider && !starScores.empty() && starScores.back() != 0) {
        auto* rect = slider->gameObject()->GetComponent<Engine::RectTransform>();
        const float width = rect ? rect->rect().width : 0.0f;
        const float last = float(starScores.back());
        for (std::size_t i = 0; i < starScores.size() && i < starIcons.size(); ++i) {
            if (Engine::RectTransform* marker = starIcons[i].Get()) {
                const Engine::Vector2 at = marker->anchoredPosition();
                // The x runs from -width/2 to width/2. With a width of 400 and scores 100, 250 and
                // 500, the markers land at -120, 0 and 200.
                marker->SetAnchoredPosition({float(starScores[i]) / last * width - width / 2, at.y});
            }
        }
    }
    if (Engine::TextLabel* name = powerCharacterName.Get(); name && PlayerInfoScript::HasInstance()) {
        const std::shared_ptr<CharacterItem> character =
            PlayerInfoScript::Instance()->SaveData.ResourceData.GetCurrentCharacter();
        if (character && character->Form) {
            name->SetText(OrvCore::OrvLocalization::Get(character->Form->Name()));
        }
    }
    if (Engine::GameObject* root = powerChargeRoot.Get()) {
        root->SetActive(true);
    }
    UpdatePanel();
}

void BattleTopPanel::UpdatePanel() {
    GXGame* game = Game();
    const GXGameBoard* board = GXGameBoard::Instance();
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    const bool inBattle = game && game->inBattle;
    // The active state is written only when it differs, since this runs on each update.
    if (Engine::GameObject* parts = partsRoot.Get(); parts && parts->activeSelf() != (game != nullptr)) {
        parts->SetActive(game != nullptr);
    }
    for (const auto* label : {&level, &score, &movesLeft}) {
        if (Engine::TextLabel* text = label->Get()) {
            text->SetEnabled(inBattle);
        }
    }
    if (!board) {
        return;
    }
    if (inBattle) {
        UpdateBattleCounters(*game, *board, driver);
    }
    // The items and the stars follow a restart at once, before the first turn.
    if (!game) {
        return;
    }
    if (Engine::TextLabel* text = collected.Get()) {
        // Delayed items are taken off the total: with 7 collected and 2 delayed the label shows 5,
        // and each later change of the number starts a bounce.
        const int flying = itemCounter ? itemCounter->GetDelayCount(0, 0, inBattle) : 0;
        const int count = int(game->collectedSpawnItemIndices.size()) - flying;
        if (count != collectedItemCount) {
            collectedItemCount = count;
            text->SetText(std::to_string(count));
            Engine::Journey::Log("hud items " + std::to_string(count));
            StartCollectedBounce();
        }
    }
    // A negative start means that no bounce is running. For 0.3 seconds the spring positions are
    // added to a scale of 1; after that the scale is put back to exactly 1, so a spring still
    // moving leaves no stretch behind.
    if (bounceStart_ >= 0) {
        Engine::GameObject* root = collectedItemRoot.Get();
        if (Engine::Time::time() - bounceStart_ < 0.3f) {
            if (root) {
                root->transform()->SetLocalScale({1 + (xSpring ? xSpring->GetPosition() : 0.0f),
                                                  1 + (ySpring ? ySpring->GetPosition() : 0.0f), 1});
            }
        } else {
            if (root) {
                root->transform()->SetLocalScale({1, 1, 1});
            }
            bounceStart_ = -1;
        }
    }

    if (!starScores.empty()) {
        const int best = *std::max_element(starScores.begin(), starScores.end());
        if (Engine::Slider* slider = starSlider.Get(); slider && best != 0) {
            // A score of 250 against a best of 500 gives 0.5. Setting it without notifying keeps
            // the slider's change listeners out of it.
            slider->SetValueWithoutNotify(float(board->score) / float(best));
        }
        int filled = 0;
        for (std::size_t i = 0; i < starScores.size(); ++i) {
            // Meeting a score exactly earns its star. The image lists may be shorter than the
            // scores, so each is checked on its own and the count goes on regardless.
            const bool reached = board->score >= starScores[i];
            filled += reached ? 1 : 0;
            if (i < starEmptyImages.size()) SetShown(starEmptyImages[i], !reached);
            if (i < starFilledImages.size()) SetShown(starFilledImages[i], reached);
        }
        if (filled != filledStarCount) {
            filledStarCount = filled;
            Engine::Journey::Log("hud stars " + std::to_string(filled));
        }
    }
}

void BattleTopPanel::UpdateBattleCounters(const GXGame& game, const GXGameBoard& board,
                                          const PZGame* driver) {
    if (Engine::TextLabel* text = level.Get()) {
        // Two digits at least ("Level 01"), as "%02d" writes them, without formatting each frame.
        const int number = (driver ? driver->GetLevelIndex() : 0) + 1;
        std::string shown = "Level ";
        // The driver's index counts from 0: index 4 shows "Level 05" and index 11 shows "Level
        // 12".
        if (number >= 0 && number < 10) {
            shown += '0';
            shown += char('0' + number);
        } else {
            shown += std::to_string(number);
        }
        text->SetText(shown);
    }
    if (Engine::TextLabel* text = score.Get()) {
        text->SetText(std::to_string(board.score));
    }
    // Without a driver the count is -1, which with no bonus turns stays negative and leaves the
    // moves label blank.
    const int used = (driver ? driver->GetTurnCount() : -1) + bonusStageTurnCount;
    const int max = board.maxMoves + game.ExtraMoves;
    int left = -1;
    // A level without a move limit stays without one when a power adds moves.
    if (used >= 0 && board.maxMoves >= 0 && max >= 0) {
        // With 20 moves and 5 extra, 22 used leaves 3, and 26 used is held at 0 because a negative
        // number means no limit.
        left = std::max(max - used, 0);
    }
    if (Engine::TextLabel* text = movesLeft.Get()) {
        text->SetText(left < 0 ? std::string() : std::to_string(left));
    }
    TryLowMovesShow(left);
}

// Called with the current count on each battle update, but acts only when it changes, so the
// warning comes once on reaching the low value. If extra moves lift the count and it falls back
// there, the warning comes again.
void BattleTopPanel::TryLowMovesShow(int left) {
    if (left == lastMovesLeft) {
        return;
    }
    lastMovesLeft = left;
    const GXGame* game = Game();
    if (left == MiscParams::LowMoveValue() && !(game && game->gameState == GXGame::GameState::BonusStage)) {
        LowMovesShow();
    }
}

void BattleTopPanel::LowMovesShow() {
    ++lowMovesShowCount;
    const int value = MiscParams::LowMoveValue();
    if (Engine::TextLabel* text = lowMovesText.Get()) {
        std::string shown = OrvCore::OrvLocalization::Get("!!LOW_MOVES_WARNING");
        if (const std::size_t at = shown.find("{0}"); at != std::string::npos) {
            // The placeholder "{0}" is three characters long; a translation without it is shown as
            // it is.
            shown.replace(at, 3, std::to_string(value));
        }
        text->SetText(shown);
        if (lowMovesShowTween) {
            lowMovesShowTween->Play();
        } else {
            text->gameObject()->SetActive(true);
        }
    }
    Engine::Journey::Log("hud lowmoves " + std::to_string(value));
}

// Only pushes the springs and notes the time; UpdatePanel does the scaling. Another item within
// the 0.3 seconds adds its push and starts the period afresh.
void BattleTopPanel::StartCollectedBounce() {
    if (xSpring) xSpring->AddForce(BOUNCE_SPRING_FORCE_X);
    if (ySpring) ySpring->AddForce(BOUNCE_SPRING_FORCE_Y);
    bounceStart_ = Engine::Time::time();
}

void BattleTopPanel::ShowTapToSkipPrompt(bool show) {
    if (Engine::TextLabel* text = tapToSkipPrompt.Get()) {
        text->gameObject()->SetActive(show);
    }
}

} // namespace GXProto
