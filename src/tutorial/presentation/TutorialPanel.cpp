#include "tutorial/presentation/TutorialPanel.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/ui/Selectable.h"
#include "tutorial/TutorialController.h"
#include "tutorial/table/TutorialDataManager.h"
#include "ui/InputLock.h"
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
    if (tapToContinueTimer >= 0 && !tapToContinueShown) {
        tapToContinueTimer += Engine::Time::deltaTime();
        tapToContinueShown = tapToContinueTimer >= kTapToContinueSeconds;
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
