// The level's outcomes: winning, losing, the prompts at the end of a level, continuing with more
// moves (free, as often as asked), restarting the level and leaving it for the front end.
#include <functional>
#include <memory>
#include <string>

#include "battle/scripts/AbilityTriggerScript.h"
#include "collapse/board/driver/PZGame.h"
#include "collapse/board/grid/PZGameBoard.h"
#include "collapse/levelgame/BattleVFXObjects.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/levelgame/MiscParams.h"
#include "collapse/levelgame/TempPopup.h"
#include "collapse/powers/GXPowerScript.h"
#include "collapse/powers/PowerData.h"
#include "collapse/powers/PowerState.h"
#include "core/OrvSceneManager.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"

namespace GXProto {

namespace {

// DressEndPopup gives this order to the popup's own canvas; a canvas with a higher sorting order
// draws over one with a lower.
constexpr int kEndPopupOrder = 40;

PZGame* OutcomeDriver() { return PZGame::HasInstance() ? PZGame::Instance() : nullptr; }

// Both anchors sit at the parent's middle, so size is the absolute size and center the offset from
// that middle, with y upward. A null object, or one whose transform is not a RectTransform, is
// left as it is.
void Place(Engine::GameObject* go, Engine::Vector2 center, Engine::Vector2 size) {
    if (auto* rect = go ? dynamic_cast<Engine::RectTransform*>(go->transform()) : nullptr) {
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(center);
    }
}

// The plain popup as a modal panel over the board: a backdrop that takes the taps beside it, the
// text large in a panel, the buttons in a row below it.
void DressEndPopup(TempPopup* popup) {
    Engine::GameObject* root = popup->gameObject();
    if (auto* canvas = root->GetComponent<Engine::Canvas>()) {
        canvas->sortingOrder = kEndPopupOrder;
    }
    if (!root->GetComponent<Engine::GraphicRaycaster>()) {
        root->AddComponent<Engine::GraphicRaycaster>();
    }
    if (!root->GetComponent<Engine::CanvasScaler>()) {
        auto* scaler = root->AddComponent<Engine::CanvasScaler>();
        // Sizes below are in units of a 1080 by 1920 screen: the 940 wide panel leaves 70 free on
        // either side at that width.
        scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
    }
    // The backdrop goes to sibling index 0 and the panel to 1, so both are drawn behind the text
    // and the buttons. The backdrop's search by name stands for the pair.
    if (!root->transform()->Find("EndBackdrop")) {
        Engine::GameObject* backdrop = ScreenLayout::Fill("EndBackdrop", root->transform());
        ScreenLayout::Paint(backdrop, {0, 0, 0, 0.6f});
        backdrop->transform()->SetSiblingIndex(0);
        Engine::GameObject* panel = ScreenLayout::Box("EndPanel", root->transform(), {0, 0}, {940, 520});
        ScreenLayout::Paint(panel, {0.12f, 0.13f, 0.18f, 1})->raycastTarget = false;
        panel->transform()->SetSiblingIndex(1);
    }
    if (auto* text = dynamic_cast<Engine::Text*>(popup->text)) {
        // The panel spans y from -260 to 260. The text covers 30 to 190 and the button row -185 to
        // -75, so the two do not overlap.
        Place(text->gameObject(), {0, 110}, {880, 160});
        text->SetFontSize(56);
        text->alignment = Engine::TextAnchor::MiddleCenter;
        text->raycastTarget = false;
    }
    // Hidden buttons are left out, so the row is centred on those that can be seen.
    std::vector<Engine::Button*> shown;
    for (Engine::Button* button : popup->usedButtons) {
        if (button && button->gameObject()->activeSelf()) {
            shown.push_back(button);
        }
    }
    const float width = 280, gap = 20;
    // Centres lie 300 apart, evenly about the middle. Three buttons start at -300 * 2 / 2 = -300
    // and sit at -300, 0 and 300, 880 wide in all; two sit at -150 and 150. With none shown the
    // loop does not run and this value goes unused.
    const float first = -(width + gap) * float(shown.size() - 1) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Engine::GameObject* go = shown[i]->gameObject();
        Place(go, {first + (width + gap) * float(i), -130}, {width, 110});
        // A button that already has an image keeps its look.
        if (!go->GetComponent<Engine::Image>()) {
            ScreenLayout::Paint(go, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Button");
        }
        if (auto* label = go->GetComponentInChildren<Engine::Text>()) {
            Place(label->gameObject(), {0, 0}, {width, 110});
            label->SetFontSize(40);
            label->alignment = Engine::TextAnchor::MiddleCenter;
            // The label covers the whole button, so it must not take the taps itself; the button's
            // image stays their target.
            label->raycastTarget = false;
        }
    }
}

// The end-of-level prompt: the text and its buttons, told to the journey by their labels.
void ShowEndPopup(const char* kind, const std::string& textKey, const char* b1, const char* b2, const char* b3,
                  std::function<void(int)> callback) {
    // The journey line below carries the localized labels, so its wording changes with the
    // language.
    const std::string l1 = OrvCore::OrvLocalization::Get(b1), l2 = OrvCore::OrvLocalization::Get(b2),
                      l3 = OrvCore::OrvLocalization::Get(b3);
    Engine::Journey::Log(std::string("level popup ") + kind + " " + l1 + "|" + l2 + "|" + l3);
    TempPopup::ShowPopup(OrvCore::OrvLocalization::Get(textKey), l1, l2, l3, std::move(callback));
    if (TempPopup::HasInstance()) {
        DressEndPopup(TempPopup::Instance());
    }
}

} // namespace

// The callback's result is the pressed button's place in the label order, counted from 0.
// PopupAction relies on that order, so moving a label here means changing its table too. The
// prompt may outlive this level game, hence the Ref that is tested before use.
void GXGame::ShowEndOfLevelPopup(bool win) {
    Engine::Ref<GXGame> self(this);
    if (win) {
        ShowEndPopup("win", "!!LEVEL_WON", "!!LEVEL_POPUP_OK", "!!LEVEL_POPUP_RETRY", "!!LEVEL_POPUP_LEAVE",
                     [self](int result) {
                         if (!self) {
                             return;
                         }
                         // For OK the work is done here: WinPopupCallback(0) below maps to action
                         // 0, which does nothing. Retry (1) restarts the level and leave (2) goes
                         // to the front end.
                         if (result == 0) {
                             self->OnContinueCallback();
                             self->ProceedToNextLevelPreMatch();
                         }
                         self->WinPopupCallback(result);
                     });
    } else {
        ShowEndPopup("lose", "!!LEVEL_LOST", "!!LEVEL_POPUP_RETRY", "!!LEVEL_POPUP_LEAVE",
                     "!!LEVEL_POPUP_CONTINUE", [self](int result) {
                         if (!self) {
                             return;
                         }
                         // This prompt's "Continue" is a bought one: it carries its tier's bonus pieces.
                         if (result == 2) {
                             // Returns before LosePopupCallback, which would map result 2 to a
                             // second continue, with five moves and no bonus.
                             self->OnContinueDelegate();
                             self->ContinueWithBoughtMoves();
                             return;
                         }
                         if (result == 0) {
                             self->OnTryAgainDelegate();
                         }
                         self->LosePopupCallback(result);
                     });
    }
}

// Continues is read before ContinueGame raises it, so the first purchase asks for tier 0, the
// second for tier 1. Without loaded parameters the entry stays as constructed. It may live on the
// stack, because DropBonuses takes its text and keeps no pointer to it.
void GXGame::ContinueWithBoughtMoves() {
    BuyMoveBonusEntry bonus;
    if (MiscParams::HasInstance() && MiscParams::Instance().IsLoaded()) {
        MiscParams::Instance().GetBuyMoveCost(Continues, bonus);
    }
    ContinueGame(EXTRA_MOVE_COUNT, &bonus);
}

// Gives the moves and clears the end of the level, then resumes play in one of two ways: with
// bonus pieces through DropBonuses, whose done routine ends in the next turn or the level's end,
// otherwise at once through the driver and the turn banner. A null entry means no bonus.
void GXGame::ContinueGame(int extraMovesToGive, const BuyMoveBonusEntry* buyMoveBonusEntry) {
    PurgeLossCallbacks();
    ExtraMoves += extraMovesToGive;
    ++Continues;
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackBattleAction("continue");
    }
    // The level goes on: its end is told again when it comes.
    endLogged_ = false;
    isMatchOver = false;
    gameEndType = GameEndType::None;
    const bool drops = buyMoveBonusEntry && !buyMoveBonusEntry->CumulativeDropItems.empty();
    Engine::Journey::Log("level continue " + std::to_string(Continues) +
                         " moves_left=" + std::to_string(GetMovesLeft()) +
                         (drops ? " bonus=" + buyMoveBonusEntry->ToString() : std::string()));
    if (drops) {
        DropBonuses(*buyMoveBonusEntry);
        // The board is still to be worked on, so Ready and TurnBanner are not set here;
        // UsePowerDoneCoroutine moves the game on once the driver rests.
        return;
    }
    if (PZGame* driver = OutcomeDriver()) {
        driver->SetPuzzleState(PZGame::PuzzleState::Ready, true);
    }
    SetGameState(GameState::TurnBanner);
}

// Plays the bonus as a power built on the spot from a one-row table entry, so it shares the
// powers' way to finish. Each path out of here must reach UsePowerDoneCallback, or the continued
// level would never get its next turn.
void GXGame::DropBonuses(const BuyMoveBonusEntry& bonusItems) {
    // The bought moves are the player's: the bonus pieces' drops spend none of them.
    HoldTurnCount();
    Engine::Json::Object row;
    row["PowerScript"] = "ConvertGemsOrColorClear";
    row["Param1"] = bonusItems.ToString();
    // Data and state are kept in members because the state is built on a raw pointer to the data
    // and the script may call back after this method has returned.
    bonusPowerData_ = std::make_shared<PowerData>();
    bonusPowerData_->Populate(&row);
    bonusPowerState_ = std::make_shared<PowerState>(bonusPowerData_.get());
    auto* script = dynamic_cast<GXPowerScript*>(bonusPowerState_->GetTriggerScript());
    if (!script) {
        // Still true from an earlier power, this flag would make UsePowerDoneCallback return at
        // once and the level would stand still.
        powerDoneStarted_ = false;
        UsePowerDoneCallback();
        return;
    }
    const TriggerScriptData* tsd = bonusPowerData_->GetTriggerScriptData();
    AbilityTriggerScript::ParameterValues values = bonusPowerState_->BuildParameterValues(
        ScriptTriggerType::ActiveAbility, tsd, nullptr, std::optional<std::string>(bonusPowerData_->Name()),
        tsd ? std::optional<std::string>(tsd->Instructions()) : std::nullopt, [this] { UsePowerDoneCallback(); });
    // Cleared before the trigger, since the script may call back while it is still running in it.
    powerDoneStarted_ = false;
    try {
        script->TriggerWithCallback(values);
    } catch (const std::exception& error) {
        Engine::Journey::Log("power error continue " + std::string(error.what()));
        // If the script had called back before it threw, the flag makes this second call do
        // nothing.
        UsePowerDoneCallback();
    }
}

// The outcome is stored before the state changes, so whatever the change runs finds it set.
void GXGame::WinGame() {
    won = true;
    gameEndType = GameEndType::Win;
    SetGameState(GameState::Won);
}

void GXGame::LoseGame() {
    gameEndType = GameEndType::Lose;
    SetGameState(GameState::Lost);
}

// Replays the level without LoadLevelCoroutine, so there is no new text load, loading screen or
// health-pack wait. Setup clears the last try's counters and makes a new power state; levelJson
// must be back in place before StartGame is set.
void GXGame::RestartGame() {
    StopWinFX();
    PurgeLossCallbacks();
    Setup(false);
    // Reset does not touch this flag, so it is cleared here for the new try's end to be told.
    endLogged_ = false;
    won = false;
    ExtraMoves = 0;
    Continues = 0;
    // The same level again, from the text it was first loaded from.
    levelJson = loadedLevelJson;
    SetGameState(GameState::StartGame);
}

// Registers the builder under its path the first time and loads from there afterwards. The
// finisher starts disabled, and StopWinFX enables it when the celebration is to end.
Engine::GameObject* GXGame::WinFXTemplate() {
    static constexpr const char* kPath = "Prefabs_GX/Battle/VFX/WinFX";
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, [] {
            Engine::GameObject* root = Engine::GameObject::Create("WinFX");
            Engine::GameObject* burst = Engine::GameObject::Create("Confetti", root->transform());
            auto* particles = burst->AddComponent<Engine::ParticleEffect>();
            particles->loop = true;
            particles->Play();
            // The celebration plays until the level is left or restarted.
            root->AddComponent<ParticleFinisher>()->SetEnabled(false);
            return root;
        });
    }
    return Engine::Resources::Load(kPath);
}

void GXGame::SpawnWinFX() {
    if (!winFXPrefab) {
        return;
    }
    PZGameBoard* board = PZGameBoard::Instance();
    Engine::GameObject* fx = Engine::Instantiate(winFXPrefab.Get(), board ? board->transform() : nullptr);
    if (!fx) {
        return;
    }
    // Ends an earlier celebration while winFXFinisher still points to it; after the Reset below,
    // this call would stop the new one instead.
    StopWinFX();
    winFXFinisher.Reset(fx->GetComponentInChildren<ParticleFinisher>(true));
    Engine::Journey::Log("level win fx " + fx->name);
}

// Dropping the handle at the end makes a repeated call do nothing, so RestartGame can call this
// whether or not a celebration is playing.
void GXGame::StopWinFX() {
    if (!winFXFinisher) {
        return;
    }
    winFXFinisher->SetEnabled(true);
    winFXFinisher->StopParticles();
    winFXFinisher.Reset(nullptr);
}

// With an object tagged Persistent in the scene the scene flow does the change; without one, or
// without a flow, the scene manager loads the front end by name.
void GXGame::LoadFrontEndScene() {
    bool persistent = false;
    Engine::ForEachSceneObject(
        [&persistent](Engine::GameObject& go) {
            persistent = go.CompareTag("Persistent");
            // Returning false ends the walk at the first hit. The flag is overwritten for each
            // object, so walking on would lose it.
            return !persistent;
        },
        true);
    if (persistent) {
        if (auto* flow = OrvCore::SceneFlowManager::Instance()) {
            flow->LoadFrontEndScene();
            return;
        }
    }
    if (auto* scenes = OrvSceneManager::Instance()) {
        scenes->LoadLevel(FRONTENDSCENE_NAME);
    }
}

namespace {
// Leaves after a black fade (at once without a fade; nothing while a fade plays).
void LeaveAfterFade(const std::function<void()>& leave) {
    ScreenFadeController* fade = ScreenFadeController::HasInstance() ? ScreenFadeController::Instance() : nullptr;
    if (!fade) {
        leave();
        return;
    }
    // A second press while the first one's fade runs is dropped, not queued, so it does not leave
    // twice.
    if (fade->IsAnimationActive()) {
        return;
    }
    fade->ShowBlackFade(leave, false);
}
} // namespace

// If this level game is gone when the fade ends, nothing is loaded.
void GXGame::OnExitCallback() {
    Engine::Ref<GXGame> self(this);
    LeaveAfterFade([self] {
        if (self) {
            self->LoadFrontEndScene();
        }
    });
}

void GXGame::OnExitDelegate1() {
    // The fade may outlive this level game: it leaves through the one that exists then.
    LeaveAfterFade([] {
        if (GXGame::HasInstance()) {
            GXGame::Instance()->LoadFrontEndScene();
        }
    });
}

void GXGame::GameOver_NoMoreLevels(const std::function<void(int)>&) {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush("battle_end_of_content");
    }
}

// Turns a prompt's button into an action for RunPopupAction: 0 nothing, 1 restart, 2 front end, 3
// continue, 4 lost. The same button differs by prompt: result 1 restarts after Win, but leaves
// after Lose and continues after LoseNoLife.
int GXGame::PopupAction(PopupKind kind, int result) {
    switch (kind) {
    case PopupKind::Win: return result == 0 ? 0 : result == 2 ? 2 : 1;
    case PopupKind::Win2: return 0;
    // Results other than 1 and 2 fall to restart, so an unexpected value replays the level.
    case PopupKind::Lose: return result == 1 ? 2 : result == 2 ? 3 : 1;
    case PopupKind::Lose2: return result == 2 ? 3 : 0;
    case PopupKind::LoseNoLife: return result == 0 ? 2 : result == 1 ? 3 : 0;
    case PopupKind::Pay: return result == 0 ? 3 : result == 1 ? 2 : 4;
    }
    return 0;
}

void GXGame::RunPopupAction(int action) {
    switch (action) {
    case 1: RestartGame(); break;
    case 2: LoadFrontEndScene(); break;
    // No bonus entry is passed, so play resumes at once without dropped pieces.
    case 3: ContinueGame(5, nullptr); break;
    case 4:
        gameEndType = GameEndType::Lose;
        SetGameState(GameState::Lost);
        break;
    default: break;
    }
}

void GXGame::WinPopupCallback(int result) { RunPopupAction(PopupAction(PopupKind::Win, result)); }
void GXGame::WinPopupCallback2(int result) { RunPopupAction(PopupAction(PopupKind::Win2, result)); }
void GXGame::LosePopupCallback(int result) { RunPopupAction(PopupAction(PopupKind::Lose, result)); }
void GXGame::LosePopupCallback2(int result) { RunPopupAction(PopupAction(PopupKind::Lose2, result)); }
void GXGame::LoseNoLifePopupCallback(int result) { RunPopupAction(PopupAction(PopupKind::LoseNoLife, result)); }
void GXGame::PayPopupCallback(int result) { RunPopupAction(PopupAction(PopupKind::Pay, result)); }

} // namespace GXProto
