// The top panel's dialogs (the power's information and the collected items), its two click
// catchers and the small hooks the power-ups call.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "collapse/board/driver/PZGame.h"
#include "collapse/levelgame/BattlePanels.h"
#include "collapse/levelgame/GXGame.h"
#include "collapse/powers/PowerData.h"
#include "collapse/powers/PowerState.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/tweens/UITweenController.h"

namespace GXProto {

namespace {

// A tween that isn't set is skipped, so callers needn't check the field first.
void Play(const Engine::Ref<UITweenController>& tween) {
    if (UITweenController* t = tween.Get()) {
        t->Play();
    }
}

void SetShown(const Engine::Ref<Engine::GameObject>& obj, bool shown) {
    if (Engine::GameObject* o = obj.Get()) {
        o->SetActive(shown);
    }
}

// Asks for the state in the hierarchy, so a dialog under a switched-off parent counts as closed.
bool Shown(const Engine::Ref<Engine::GameObject>& obj) { return obj && obj->activeInHierarchy(); }

void SetDetector(Engine::Image* detector, bool enable, float alpha) {
    if (!detector) {
        return;
    }
    detector->gameObject()->SetActive(enable);
    // Only alpha changes and the detector's own tint stays. It is written even when switching off,
    // so the image carries the last alpha asked for.
    Engine::Color color = detector->color();
    color.a = alpha;
    detector->SetColor(color);
}

} // namespace

void BattleTopPanel::ShowAbilityGauge() { Play(showAbilityGauge); }

void BattleTopPanel::OnClickOpenAbilityDialoge() {
    const GXGame* game = GXGame::HasInstance() ? GXGame::Instance() : nullptr;
    // The power is reached through the running game's level state. Without one both texts are
    // cleared, so nothing from an earlier power stays on show, and the dialog still opens.
    const PowerData* power = game && game->levelPowerState ? game->levelPowerState->powerData() : nullptr;
    if (Engine::TextLabel* name = AbilityNameText.Get()) {
        name->SetText(power ? OrvCore::OrvLocalization::Get(power->Name()) : std::string());
    }
    if (Engine::TextLabel* description = AbilityDescriptionText.Get()) {
        description->SetText(power ? OrvCore::OrvLocalization::Get(power->Description()) : std::string());
    }
    // A panel built without its fades shows and hides the dialog at once.
    if (showAbilityDialogTrigger) {
        Play(showAbilityDialogTrigger);
    } else {
        SetShown(abilityDialogRoot, true);
    }
}

void BattleTopPanel::OnClickCloseAbilityDialoge() {
    if (hideAbilityDialogTrigger) {
        Play(hideAbilityDialogTrigger);
    } else {
        SetShown(abilityDialogRoot, false);
    }
}

bool BattleTopPanel::IsAbilityDialogOpen() const { return Shown(abilityDialogRoot); }

void BattleTopPanel::OnClickCollectedItemButton() {
    // The routine covers both the open time and the closing fade, so it serves as the mark that
    // the dialog is in use.
    if (coItemDialoge.IsRunning()) {
        return;
    }
    Play(showCollectedItem);
    // The dialog closes itself after 5 seconds unless the player closes it first. The routine
    // begins with that wait, so it doesn't undo the showing done below.
    coItemDialoge = StartRoutine(ItemDialogClose(5));
    SetShown(itemDialogeRoot, true);
    // Puts the parts in a known state first, as the last opening may have left either the list or
    // the no-item view on; the check below then picks one of the two.
    SetShown(itemTitleText, true);
    SetShown(itemNoItemRoot, false);
    SetShown(itemScrollerRoot, false);
    SetShown(itemBoosterRoot, false);
    const GXGame* game = GXGame::HasInstance() ? GXGame::Instance() : nullptr;
    if (game && !game->collectedSpawnItemIndices.empty()) {
        SetShown(itemScrollerRoot, true);
    } else {
        SetShown(itemTitleText, false);
        SetShown(itemNoItemRoot, true);
    }
}

Engine::Routine BattleTopPanel::ItemDialogClose(float seconds) {
    // OnClickCloseItemDialoge passes 0 to go straight to the fade.
    if (seconds > 0) {
        co_await Engine::WaitForSeconds{seconds};
    }
    // The routine runs on through the fade, so a tap on the counter meanwhile opens nothing.
    auto faded = std::make_shared<bool>(false);
    // The flag is shared with the callback because the routine can be stopped during the fade, and
    // the callback may then still run after the routine's locals are gone.
    UITweenController::PlayThen(hideCollectedItem.Get(), this, [faded] { *faded = true; });
    Engine::WaitUntil wait{[faded] { return *faded; }};
    co_await std::move(wait);
    // The root goes off only after the fade has reported its end; sooner would cut the fade short.
    SetShown(itemDialogeRoot, false);
}

void BattleTopPanel::OnClickCloseItemDialoge() {
    if (coItemDialoge.IsRunning()) {
        // Stops the pending timed close first; otherwise its wait would run out later and close
        // the dialog a second time, perhaps after it had been opened again.
        StopRoutine(coItemDialoge);
    }
    coItemDialoge = StartRoutine(ItemDialogClose(0));
}

bool BattleTopPanel::IsItemDialogOpen() const { return Shown(itemDialogeRoot); }

void BattleTopPanel::OnClickSettingsButton() { OrvCore::OrvSoundPlayer::PlayClickSound1(); }

// Both catchers share one callback field, so the latest call to either function decides what a
// click runs. The callback is kept only when the image exists.
void BattleTopPanel::EnableBackgroundClickDetector(bool enable, std::function<void()> clickedCallback, float alpha) {
    if (Engine::Image* detector = backgroundClickDetector.Get()) {
        SetDetector(detector, enable, alpha);
        backgroundClickedCallback = std::move(clickedCallback);
    }
}

// Writes the same callback field as the background catcher, so switching this one off with an
// empty callback also clears what the other had set.
void BattleTopPanel::EnableFullScreenClickDetector(bool enable, std::function<void()> clickedCallback, float alpha) {
    if (Engine::Image* detector = fullscreenClickDetector.Get()) {
        SetDetector(detector, enable, alpha);
        backgroundClickedCallback = std::move(clickedCallback);
    }
}

void BattleTopPanel::OnPointerClick(Engine::PointerEventData&) {
    if (backgroundClickedCallback) {
        // A copy: the callback may switch the catcher off and clear the field.
        std::function<void()> callback = backgroundClickedCallback;
        callback();
    }
}

void BattleTopPanel::StartBoostTween(int index) {
    // The size is cast to int so that a negative index is compared as a signed number; an index
    // outside the list plays nothing.
    if (index >= 0 && index < int(boostActivationTweens.size())) {
        Play(boostActivationTweens[std::size_t(index)]);
    }
}

// Gives -1 when there is no resource manager and otherwise the loader's own result. The completion
// callback does nothing, so callers aren't told when the picture arrives.
int BattleTopPanel::LoadODLImage(Engine::Image* image, const std::string& fileName) {
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    if (!resources) {
        return -1;
    }
    return resources->LoadOnDemandLooseTextureToImage(fileName, image, {}, [](const std::string&, const auto&, const auto&) {},
                                                      false, true, {}, 0.5f, true);
}

} // namespace GXProto
