#include "tutorial/presentation/TutorialPanel.h"

#include <algorithm>

#include "campaign/progress/QFPVEProgressionData.h"
#include "core/SceneFlowManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "tutorial/TutorialController.h"
#include "tutorial/presentation/TutorialPositionUpdater.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/input/InputLock.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"

TutorialPanel* TutorialPanel::Current() {
    return sPanel.Get();
}

TutorialPanel* TutorialPanel::GetController(Engine::Transform* parent) {
    if (sPanel) {
        return sPanel.Get();
    }
    Engine::GameObject* root = ScreenLayout::ScreenRoot("TutorialPanel", 201);
    if (parent) {
        root->transform()->SetParent(parent, false);
    }
    Engine::Button* catcher = ScreenLayout::MakeButton("FullScreenCollider", root->transform(), {0, 0},
                                                       {1080, 1920}, kTapCatcherLabel);
    auto* panel = root->AddComponent<TutorialPanel>();
    panel->FullScreenCollider.Reset(catcher->gameObject());
    catcher->onClick.AddListener([panel] { panel->OnClickFullScreenCollider(); });
    catcher->gameObject()->SetActive(false);
    Engine::Button* skip =
        ScreenLayout::MakeButton("SkipButton", root->transform(), {400, 860}, {240, 120}, kSkipLabel);
    skip->onClick.AddListener([panel] { panel->OnClickSkipTutorial(); });
    skip->gameObject()->SetActive(false);
    panel->skipButtonRoot.Reset(skip->gameObject());
    sPanel.Reset(panel);
    return panel;
}

void TutorialPanel::DisplayState(TutorialState* state) {
    if (!state) {
        return;
    }
    auto& allowed = TutorialController::ColliderRestrictionList;
    if (state->UseFullScreenCollider() && FullScreenCollider) {
        FullScreenCollider->SetActive(true);
        deactivateFullScreenCollider = false;
        allowed.emplace_back(FullScreenCollider.Get());
    } else {
        for (Engine::GameObject* target : TutorialController::GetTargetObject(*state, false)) {
            TutorialObject::Attach(target, state->ID());
            allowed.emplace_back(target);
        }
    }
    TutorialController::LockButtonInputForState(*state);
    const bool skippable =
        FeatureGateManager::IsFeatureActive("tutorial_skip") && !TutorialController::IsFTUEComplete();
    if (skipButtonRoot && skippable && !state->Text.empty()) {
        skipButtonRoot->SetActive(true);
        if (Engine::Runtime::Current()) {
            InputLock::UnlockButtonInput({skipButtonRoot.Get()}); // usable under the step's button lock
        }
    }
    mPopupType = state->BigPanel ? (state->PanelReverse ? PopupType::Big_Right : PopupType::Big_Left)
                                 : (state->PanelReverse ? PopupType::Reguler_Right : PopupType::Reguler_Left);
    if (!state->Text.empty()) {
        isTutorialPanelOpen = true;
        shownText = TutorialController::GetOrvLocalizationAndReplaceUserName(state->Text);
    }
    tapToContinueShown = false;
    tapToContinueTimer = state->PopupType == TutorialState::PopupTypeEnum::Dialog ? 0.0f : -1.0f;
    TutorialController::RunActions(state->DisplayFunctionCalls);
}

void TutorialPanel::PassCurrentState(TutorialState* state) {
    deactivateFullScreenCollider = true;
    TutorialController::ColliderRestrictionList.clear();
    if (Engine::Runtime::Current()) {
        InputLock::StopButtonLock();
    }
    if (state && !state->Text.empty()) {
        isTutorialPanelOpen = false;
        if (skipButtonRoot) {
            skipButtonRoot->SetActive(false);
        }
    }
    tapToContinueTimer = -1;
}

void TutorialPanel::OnEventEntered(Engine::GameObject* object) {
    const auto& allowed = TutorialController::ColliderRestrictionList;
    if (object &&
        std::any_of(allowed.begin(), allowed.end(), [&](const auto& ref) { return ref.Get() == object; })) {
        TutorialController::AdvanceTutorialState();
    }
}

void TutorialPanel::OnClickFullScreenCollider() {
    OnEventEntered(FullScreenCollider.Get());
}

bool TutorialPanel::IsFullScreenColliderActive() const {
    return FullScreenCollider && FullScreenCollider->activeInHierarchy();
}

void TutorialPanel::Update() {
    if (deactivateFullScreenCollider) {
        deactivateFullScreenCollider = false;
        if (FullScreenCollider) {
            FullScreenCollider->SetActive(false);
        }
    }
    if (darkenTimer >= 0) {
        darkenTimer += Engine::Time::unscaledDeltaTime();
        if (darkenTimer >= darkenDelay) {
            darkenTimer = -1;
            backgroundDark = true;
        }
    }
    if (tapToContinueTimer >= 0 && !tapToContinueShown) {
        tapToContinueTimer += Engine::Time::deltaTime();
        tapToContinueShown = tapToContinueTimer >= kTapToContinueSeconds;
    }
}

void TutorialPanel::ShowHighlight(Engine::GameObject* target, TutorialState* state) {
    if (!target || !state) {
        return;
    }
    Engine::GameObject* lit = ScreenLayout::Box("HighlightBackground", transform(), {0, 0}, {10, 10});
    highlightBackgrounds.emplace_back(lit);
    if (Engine::GameObject* copy = TutorialPositionUpdater::MakeHighlight(target, transform(), lit)) {
        highlights.emplace_back(copy);
    }
}

void TutorialPanel::HideHighlight() {
    for (auto& list : {&highlights, &highlightBackgrounds}) {
        for (auto& object : *list) {
            if (object) {
                Engine::Object::Destroy(object.Get());
            }
        }
        list->clear();
    }
    darkenTimer = -1;
    backgroundDark = false;
}

void TutorialPanel::DarkenBackground(TutorialState* state) {
    if (!state) {
        return;
    }
    if (state->HighlightDelay <= 0) {
        backgroundDark = true;
    } else if (darkenTimer < 0) {
        darkenDelay = state->HighlightDelay;
        darkenTimer = 0;
    }
}

TutorialObject* TutorialObject::Attach(Engine::GameObject* target, const std::string& stateId) {
    if (!target) {
        return nullptr;
    }
    TutorialObject* marker = target->GetComponent<TutorialObject>();
    if (!marker) {
        marker = target->AddComponent<TutorialObject>();
    }
    marker->StateId = stateId;
    if (!marker->listening) {
        if (auto* button = target->GetComponent<Engine::Button>()) {
            button->onClick.AddListener([marker] {
                TutorialPanel* panel = TutorialPanel::Current();
                const TutorialState* shown = TutorialController::mDisplayedState;
                if (panel && shown && shown->ID() == marker->StateId) {
                    panel->OnEventEntered(marker->gameObject());
                }
            });
            marker->listening = true;
        }
    }
    return marker;
}

// ---- skip ----

void TutorialPanel::OnClickSkipTutorial() {
    if (!FeatureGateManager::IsFeatureActive("tutorial_skip")) {
        return;
    }
    auto* popups =
        OrvCore::SimplePopupController::HasInstance() ? OrvCore::SimplePopupController::Instance() : nullptr;
    if (!popups) {
        return;
    }
    Engine::Ref<TutorialPanel> self(this);
    popups->ShowPrompt(
        OrvCore::OrvLocalization::Get("!!TUT_SKIP_CONFIRM_TITLE"),
        OrvCore::OrvLocalization::Get("!!TUT_SKIP_CONFIRM_BODY"),
        [self] {
            if (self) {
                self->SkipTutorial();
            }
        },
        nullptr, OrvCore::OrvLocalization::Get("!!BUTTON_CONFIRM"),
        OrvCore::OrvLocalization::Get("!!BUTTON_CANCEL"));
}

namespace {

// The input count the skip holds while its requests are under way. Shared by the callbacks, so it
// is given back when the chain ends, fails, or its requests are dropped with their callbacks.
using SkipHold = std::shared_ptr<std::optional<InputLock::Scope>>;

void FinishSkip(const SkipHold& hold) {
    hold->reset();
    TutorialController::DebugCompleteAllTutorials(true);
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript* player = PlayerInfoScript::Instance();
        if (player->SaveData.PlayerData) {
            player->SaveData.PlayerData->SetExperience("TutorialEndMessage");
        }
        TutorialDataManager::Instance().SaveToDict(player->SaveData.PVEProgressionData.OtherKeys());
        player->SaveQF();
    }
    // The walk to the furthest league belongs to the deep links; from a match the way back is the
    // front end.
    if (Engine::Runtime::Current()) {
        OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
        if (flow->InBattleScene()) {
            flow->LoadScene(OrvCore::SceneFlowManager::Scene::FrontEnd, true, false);
        }
    }
}

void FetchCharacters(const SkipHold& hold) {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!manager || !manager->session) {
        hold->reset();
        return;
    }
    auto op = Multiplayer::Multiplayer::GetWrestlers(*manager->session,
                                                     [hold](bool success, const Engine::Json::Object*) {
                                                         if (!success) {
                                                             hold->reset();
                                                             return;
                                                         }
                                                         FinishSkip(hold);
                                                     });
    if (OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance()) {
        bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_ALL_WRESTLERS, nullptr, op);
    }
    op->Execute();
}

} // namespace

void TutorialPanel::SkipTutorial() {
    TutorialController::EndTutorial();
    auto hold = std::make_shared<std::optional<InputLock::Scope>>();
    hold->emplace();
    const bool done =
        TutorialController::ResetUserFromTutorial(true, [hold](bool success, const Engine::Json::Object*) {
            if (!success) {
                hold->reset();
                return;
            }
            QFPVEProgressionData::RefreshPVEProgress([hold](bool fetched, const Engine::Json::Object*) {
                if (!fetched) {
                    hold->reset();
                    return;
                }
                FetchCharacters(hold);
            });
        });
    if (done) {
        // No request could be sent: the tutorial is skipped here without the server's reset.
        FinishSkip(hold);
    }
}
