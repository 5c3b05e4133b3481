#include "collapse/powers/AbilityHelp.h"

#include <algorithm>
#include <utility>

#include "collapse/board/cells/PZGameGridCell.h"
#include "core/data/OrvLocalization.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/ScreenLayout.h"

namespace GXProto {

AbilityHelp* AbilityHelp::Get() {
    if (HasInstance()) {
        return Instance();
    }
    Engine::GameObject* root = ScreenLayout::ScreenRoot("AbilityHelp", 30);
    return root->AddComponent<AbilityHelp>();
}

void AbilityHelp::Show(const std::string& title, const std::string& message, int selectCount,
                       std::function<void()> confirmCallback) {
    selected_.clear();
    selectCount_ = std::max(selectCount, 1);
    confirmCallback_ = std::move(confirmCallback);
    title_ = title;
    if (Engine::GameObject* old = panel_.Get()) {
        Engine::Object::Destroy(old);
    }
    // The panel sits below the board; only its buttons take taps, so the board's cells stay free.
    Engine::GameObject* panel = Engine::GameObject::Create("AbilityHelpPanel", transform());
    panel->AddComponent<Engine::RectTransform>();
    panel_ = panel;
    ScreenLayout::BlankText("Title", panel->transform(), {0, -560}, {900, 70}, 48)->SetText(title);
    ScreenLayout::BlankText("Message", panel->transform(), {0, -630}, {900, 60}, 36)->SetText(message);
    ScreenLayout::BlankText("Tally", panel->transform(), {0, -700}, {900, 60}, 36);
    Engine::Button* confirm = ScreenLayout::MakeButton("Confirm", panel->transform(), {-220, -800}, {380, 100},
                                                       OrvCore::OrvLocalization::Get("!!ABILITY_HELP_CONFIRM"));
    confirm->onClick.AddListener([] {
        if (AbilityHelp::HasInstance()) {
            AbilityHelp::Instance()->OnConfirm();
        }
    });
    Engine::Button* clear = ScreenLayout::MakeButton("Clear", panel->transform(), {220, -800}, {380, 100},
                                                     OrvCore::OrvLocalization::Get("!!ABILITY_HELP_CLEAR"));
    clear->onClick.AddListener([] {
        if (AbilityHelp::HasInstance()) {
            AbilityHelp::Instance()->ClearSelectedGridCells();
        }
    });
    UpdateTally();
    // The back key confirms while the help is up.
    BackButtonManager::AddBackCall({this, "OnConfirmClicked", [] {
                                        if (AbilityHelp::HasInstance()) {
                                            AbilityHelp::Instance()->OnConfirm();
                                        }
                                    }});
    Engine::Journey::Log("ability-help shown " + title + " count=" + std::to_string(selectCount_));
}

void AbilityHelp::Hide() {
    BackButtonManager::RemoveBackCall(this, "OnConfirmClicked");
    if (Engine::GameObject* panel = panel_.Get()) {
        Engine::Object::Destroy(panel);
    }
    panel_ = nullptr;
}

bool AbilityHelp::IsShown() const { return panel_.Get() != nullptr; }

void AbilityHelp::ToggleGridCell(PZGameGridCell* cell) {
    if (!cell) {
        return;
    }
    const auto at = std::find(selected_.begin(), selected_.end(), cell);
    if (at != selected_.end()) {
        selected_.erase(at);
    } else if (int(selected_.size()) < selectCount_) {
        selected_.push_back(cell);
    }
    UpdateTally();
}

void AbilityHelp::ClearSelectedGridCells() {
    selected_.clear();
    UpdateTally();
}

void AbilityHelp::OnConfirm() {
    if (!confirmCallback_) {
        return;
    }
    // Fewer picks than asked for: the player says whether to go on with them.
    const int picked = int(selected_.size());
    if (picked < selectCount_ && OrvCore::SimplePopupController::HasInstance()) {
        const std::string body = OrvCore::OrvLocalization::Get(picked < 1 ? "!!CONFIRM_NO_GEMS_SELECTED"
                                                                           : "!!CONFIRM_NOT_ENOUGH_GEMS_SELECTED");
        OrvCore::SimplePopupController::Instance()->ShowPrompt("", body, [] {
            if (AbilityHelp::HasInstance()) {
                AbilityHelp::Instance()->DoConfirm();
            }
        }, nullptr);
        return;
    }
    DoConfirm();
}

void AbilityHelp::DoConfirm() {
    BackButtonManager::RemoveBackCall(this, "OnConfirmClicked");
    std::function<void()> confirm = std::move(confirmCallback_);
    confirmCallback_ = nullptr;
    if (confirm) {
        confirm();
    }
}

void AbilityHelp::UpdateTally() {
    Engine::GameObject* panel = panel_.Get();
    if (!panel) {
        return;
    }
    if (Engine::Transform* tally = panel->transform()->Find("Tally")) {
        if (auto* label = tally->gameObject()->GetComponent<Engine::TextLabel>()) {
            label->SetText(std::to_string(selected_.size()) + " / " + std::to_string(selectCount_));
        }
    }
}

} // namespace GXProto
