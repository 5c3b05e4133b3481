// The top panel's dialogs (the power's information and the collected items), its two click
// catchers and the small hooks the power-ups call. Without tweens in the scene a dialog's root
// is shown and hidden directly, as the tweens would on playing.
#include <functional>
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

bool Shown(const Engine::Ref<Engine::GameObject>& obj) { return obj && obj->activeInHierarchy(); }

void SetDetector(Engine::Image* detector, bool enable, float alpha) {
    if (!detector) {
        return;
    }
    detector->gameObject()->SetActive(enable);
    Engine::Color color = detector->color();
    color.a = alpha;
    detector->SetColor(color);
}

} // namespace

void BattleTopPanel::ShowAbilityGauge() { Play(showAbilityGauge); }

void BattleTopPanel::OnClickOpenAbilityDialoge() {
    const GXGame* game = GXGame::HasInstance() ? GXGame::Instance() : nullptr;
    const PowerData* power = game && game->levelPowerState ? game->levelPowerState->powerData() : nullptr;
    if (Engine::TextLabel* name = AbilityNameText.Get()) {
        name->SetText(power ? OrvCore::OrvLocalization::Get(power->Name()) : std::string());
    }
    if (Engine::TextLabel* description = AbilityDescriptionText.Get()) {
        description->SetText(power ? OrvCore::OrvLocalization::Get(power->Description()) : std::string());
    }
    Play(showAbilityDialogTrigger);
    SetShown(abilityDialogRoot, true);
}

void BattleTopPanel::OnClickCloseAbilityDialoge() {
    Play(hideAbilityDialogTrigger);
    SetShown(abilityDialogRoot, false);
}

bool BattleTopPanel::IsAbilityDialogOpen() const { return Shown(abilityDialogRoot); }

void BattleTopPanel::OnClickCollectedItemButton() {
    if (coItemDialoge.IsRunning()) {
        return;
    }
    Play(showCollectedItem);
    coItemDialoge = StartRoutine(ItemDialogClose(5));
    SetShown(itemDialogeRoot, true);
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
    co_await Engine::WaitForSeconds{seconds};
    coItemDialoge = {};
    HideItemDialog();
}

void BattleTopPanel::HideItemDialog() {
    Engine::Ref<BattleTopPanel> self = this;
    UITweenController::PlayThen(hideCollectedItem.Get(), this, [self] {
        if (self) {
            self->coItemDialoge = {};
            SetShown(self->itemDialogeRoot, false);
        }
    });
}

void BattleTopPanel::OnClickCloseItemDialoge() {
    if (coItemDialoge.IsRunning()) {
        StopRoutine(coItemDialoge);
    }
    HideItemDialog();
}

bool BattleTopPanel::IsItemDialogOpen() const { return Shown(itemDialogeRoot); }

void BattleTopPanel::OnClickSettingsButton() { OrvCore::OrvSoundPlayer::PlayClickSound1(); }

void BattleTopPanel::EnableBackgroundClickDetector(bool enable, std::function<void()> clickedCallback, float alpha) {
    if (Engine::Image* detector = backgroundClickDetector.Get()) {
        SetDetector(detector, enable, alpha);
        backgroundClickedCallback = std::move(clickedCallback);
    }
}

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
    if (index >= 0 && index < int(boostActivationTweens.size())) {
        Play(boostActivationTweens[std::size_t(index)]);
    }
}

int BattleTopPanel::LoadODLImage(Engine::Image* image, const std::string& fileName) {
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    if (!resources) {
        return -1;
    }
    return resources->LoadOnDemandLooseTextureToImage(fileName, image, {}, [](const std::string&, const auto&, const auto&) {},
                                                      false, true, {}, 0.5f, true);
}

} // namespace GXProto
