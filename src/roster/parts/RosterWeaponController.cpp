/*
 * Shows the part a racer has in the engine slot, with its effects, and opens and shuts the flyout
 * in which another is picked. Populate takes the racer from the screen info, and
 * UpdateCurrentWeaponInfo redraws from currentWeapon, building a new tile only when
 * displayedWeapon differs. The flyout hands its choice back through weaponEquipping, which
 * WeaponEquipCallback must copy before it is cleared. The tool tip is separate: it passes its part
 * through a screen info of its own and writes one line per effect.
 */
#include "roster/parts/RosterWeaponController.h"

#include "characters/CharacterItem.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "gear/parts/WeaponTileScript.h"
#include "gear/parts/WeaponType.h"
#include "roster/RosterHubController.h"
#include "roster/parts/WeaponSelectFlyoutController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "session/PlayerInfoScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Null is an ordinary answer here, so both flyout methods test it before touching the hub's
// arrows.
RosterSuperstarHubController* Hub() {
    return UIManager::HasInstance() ? UIManager::Instance()->GetScreen<RosterSuperstarHubController>() : nullptr;
}

// Plays the tween and runs done at its end; at once without a tween.
void PlayThen(const Engine::Ref<UITweenController>& tween, std::function<void()> done) {
    // Without a tween, done runs before this returns. Callers therefore set their animating flag
    // before the call; set afterwards, it would stay true.
    if (tween) {
        tween->PlayWithCallback(std::move(done), true);
    } else if (done) {
        done();
    }
}

// Walks from the last child to the first because DestroyImmediate removes a child at once. Going
// forwards, destroying child 0 of three would move child 1 into its place and the next step would
// skip it. The tool tip passes its line template as keep, as it may sit under the same parent.
void ClearChildren(Engine::Transform* parent, const Engine::GameObject* keep = nullptr) {
    if (!parent) {
        return;
    }
    for (int i = parent->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* child = parent->GetChild(i)->gameObject();
        if (child != keep) {
            Engine::Object::DestroyImmediate(child);
        }
    }
}

std::string PartName(const WeaponItem& part) {
    return part.Weapon ? part.Weapon->Name : std::string();
}

} // namespace

// ---- the tab -----------------------------------------------------------------------------------

void RosterWeaponController::Populate(UIScreen::InfoPtr info) {
    // The flyout was opened for the former racer and part, so it is shut before they are replaced.
    // With no info or no racer, currentWeapon ends up null and the redraw empties the tab.
    OnCloseFlyout();
    currentCharacter = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoCharacter) : nullptr;
    currentWeapon = currentCharacter ? currentCharacter->GetEquippedWeapon(int(WeaponType::Engine), true) : nullptr;
    // The redraw writes this text only for a part that has effects, so the former racer's list is
    // emptied here.
    if (valEffectList) {
        valEffectList->SetText("");
    }
    UpdateCurrentWeaponInfo();
}

// Shutting the flyout first brings back the objects it hid and the hub's arrows before the tab
// goes.
bool RosterWeaponController::CloseScreen() {
    OnCloseFlyout();
    return UITabScreen::CloseScreen();
}

void RosterWeaponController::UpdateCurrentWeaponInfo() {
    if (!currentWeapon) {
        ClearChildren(tileAnchor.Get());
        // Forgotten together with the tile: if the same part came back later, the comparison below
        // would otherwise find it already displayed and leave the anchor empty.
        displayedWeapon = nullptr;
        if (valWeaponName) {
            valWeaponName->SetText("");
        }
        return;
    }
    // Compares the item pointers, not their contents. A redraw for the same item keeps its tile,
    // while the name and effect lines below are refreshed either way.
    if (currentWeapon != displayedWeapon) {
        ClearChildren(tileAnchor.Get());
        if (auto* tile = tileAnchor ? WeaponTileScript::CreateWeaponTile(tileAnchor.Get()) : nullptr) {
            tile->gameObject()->SetActive(true);
            tile->Populate(std::make_shared<WeaponTileCell>(currentWeapon, 0), false);
            tile->SetNewLabel(false);
            tile->SetStockLabel(currentWeapon->IsStockWeapon);
        }
        displayedWeapon = currentWeapon;
    }
    if (valWeaponName) {
        valWeaponName->SetText(PartName(*currentWeapon));
    }
    const size_t effects = currentWeapon->Weapon ? currentWeapon->Weapon->WeaponEffects.size() : 0;
    currentWeapon->UpdateEffectDescription(&valEffects);
    // Bounded by both counts: a part with three effects on a tab with two labels colours two. An
    // item without a row counts as having no effects, so nothing is coloured.
    for (size_t i = 0; i < effects && i < valEffects.size(); ++i) {
        if (Engine::TextLabel* line = valEffects[i].Get()) {
            line->SetColor(currentWeapon->IsEffectActive(int(i), currentCharacter.get()) ? colEnable : colDisable);
        }
    }
    if (effects > 0 && valEffectList) {
        valEffectList->SetText(currentWeapon->GetAllEffectDescriptions());
    }
    // Exactly one of the two groups is meant to show, so both calls hang on the same flag.
    UIUtils::SetShown(goNoWeaponGroup.Get(), currentWeapon->IsStockWeapon);
    UIUtils::SetShown(goWeaponGroup.Get(), !currentWeapon->IsStockWeapon);
}

void RosterWeaponController::OnTapManageAll() {
    RosterHubController::OpenWeaponCachePopup(currentCharacter, currentWeapon,
                                              WeaponCacheTabController::WeaponMenuMode::MAIN);
}

// Missing player data is treated like a locked feature. In both cases the error sound plays, even
// when there is no popup controller to show the notice.
void RosterWeaponController::OnTapImprove() {
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    const QFPlayerData* player = PlayerInfoScript::HasInstance()
                                     ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                     : nullptr;
    if (player && player->IsFeatureUnlocked(MenuType::WeaponUpgrade)) {
        RosterHubController::OpenWeaponCachePopup(currentCharacter, currentWeapon,
                                                  WeaponCacheTabController::WeaponMenuMode::IMPROVE);
        return;
    }
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowNotice(
            OrvCore::OrvLocalization::Get("!!CITY_BLD_CREWUPGRADE_REQUIRED"), kLockedNoticeSeconds);
    }
    OrvCore::OrvSoundPlayer::PlayErrorSound();
}

void RosterWeaponController::OnTapEquip() {
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    OnOpenFlyout();
}

void RosterWeaponController::OnTapSwap() {
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    OnOpenFlyout();
}

// showingFlyout stays true until the hide animation has ended, so a tap to open during that
// animation does nothing.
void RosterWeaponController::OnOpenFlyout() {
    if (showingFlyout) {
        return;
    }
    showingFlyout = true;
    flyoutAnimating = true;
    // The tween and the flyout may call back much later, so the callbacks hold a Ref and test it
    // rather than capture a bare this.
    Engine::Ref<RosterWeaponController> self(this);
    PlayThen(showFlyoutTween, [self] {
        if (self) {
            self->flyoutAnimating = false;
        }
    });
    if (auto* hub = Hub(); hub && hub->HideArrowsTween) {
        hub->HideArrowsTween->Play();
    }
    if (flyoutController) {
        flyoutController->gameObject()->SetActive(true);
        // The flyout gets the racer and part as they stand now; an equip made in it comes back
        // through the callback.
        flyoutController->Initialize(currentCharacter, currentWeapon, [self] {
            if (self) {
                self->WeaponEquipCallback();
            }
        });
    }
    for (const auto& go : hideWhenFlyoutOpen) {
        UIUtils::SetShown(go.Get(), false);
    }
    UIUtils::SetShown(confirmButton.Get(), true);
}

// Only the two flags wait for the tween's end. The arrows, the hidden objects and the confirm
// button change as soon as the animation starts.
void RosterWeaponController::OnCloseFlyout() {
    if (!showingFlyout) {
        return;
    }
    flyoutAnimating = true;
    Engine::Ref<RosterWeaponController> self(this);
    PlayThen(hideFlyoutTween, [self] {
        if (self) {
            self->showingFlyout = false;
            self->flyoutAnimating = false;
        }
    });
    if (auto* hub = Hub()) {
        hub->ShowArrows();
    }
    if (flyoutController) {
        flyoutController->Close();
    }
    for (const auto& go : hideWhenFlyoutOpen) {
        UIUtils::SetShown(go.Get(), true);
    }
    UIUtils::SetShown(confirmButton.Get(), false);
}

// The order matters: the choice is copied into currentWeapon before the redraw that reads it, and
// ProcessEquipCancel clears it last. With no pending choice the current part stays. The flyout is
// left open.
void RosterWeaponController::WeaponEquipCallback() {
    RosterSuperstarHubController::UpdateCharacterBanner();
    if (flyoutController) {
        if (flyoutController->weaponEquipping) {
            currentWeapon = flyoutController->weaponEquipping;
        }
        flyoutController->RefreshGird();
    }
    UpdateCurrentWeaponInfo();
    ProcessEquipCancel();
}

// Drops only the pending choice; currentWeapon is untouched.
void RosterWeaponController::ProcessEquipCancel() {
    if (flyoutController) {
        flyoutController->weaponEquipping = nullptr;
    }
}

std::vector<Engine::GameObject*> RosterWeaponController::GetNonEquippedWeaponTiles() const {
    return flyoutController ? flyoutController->GetNonEquippedWeaponTiles() : std::vector<Engine::GameObject*>{};
}

Engine::GameObject* RosterWeaponController::GetSelectedWeaponTile() const {
    return flyoutController ? flyoutController->GetSelectedWeaponTile() : nullptr;
}

// The tab fills its parent whatever the parent's size.
void RosterWeaponController::Update() {
    // Anchors on the parent's opposite corners with a zero size delta make the rect exactly as
    // large as the parent. Repeating this on every update overrides whatever else moves or sizes
    // the tab.
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(transform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
    }
}

// ---- the tool tip ------------------------------------------------------------------------------

void RosterWeaponTooltip::CreateWeaponTooltip(const UIToolTipController::ConfigPtr& config,
                                              const Engine::GameObject* tooltipTemplate, Engine::GameObject* target,
                                              std::shared_ptr<WeaponItem> part) {
    if (!UIToolTipController::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // Populate below reads the part back under this same key and type. A null part is allowed and
    // gives the "no weapon" text.
    info->Add(INFO_WEAPON, std::move(part));
    // Showing replaces whatever tip was up.
    UIToolTipController::Instance()->Show(target, config, tooltipTemplate, info, -1, nullptr);
}

void RosterWeaponTooltip::Populate(UIScreen::InfoPtr info) {
    const auto part = info ? info->TryGet<std::shared_ptr<WeaponItem>>(INFO_WEAPON) : nullptr;
    // Old lines go before the early returns, so a tip for a stock part or none can't keep the
    // lines of the one before. The template is spared because the new lines are copied from it.
    ClearChildren(lineRoot.Get(), lineTemplate.Get());
    if (!part || part->IsStockWeapon) {
        if (valName) {
            valName->SetText(OrvCore::OrvLocalization::Get("!!WEAPON_NO_WEAPON"));
        }
        return;
    }
    if (valName) {
        valName->SetText(PartName(*part));
    }
    if (!lineRoot || !lineTemplate) {
        return;
    }
    for (const auto& item : part->EffectItems) {
        Engine::GameObject* line = Engine::Instantiate(lineTemplate.Get(), lineRoot.Get());
        // The copy is switched on explicitly, so the template itself can stay hidden.
        line->SetActive(true);
        if (auto* text = line->GetComponentInChildren<Engine::TextLabel>(true)) {
            std::string description = item.GetDescription();
            const std::string from = "index=0", to = "index=0 tint=1";
            // The search resumes after the inserted text because that text itself contains
            // "index=0"; starting again at the same place would match forever. A match at 8 is
            // replaced by 14 characters, so the next search starts at 22.
            for (size_t at = description.find(from); at != std::string::npos;
                 at = description.find(from, at + to.size())) {
                description.replace(at, from.size(), to);
            }
            text->SetText(description);
        }
    }
}
