// The match HUD's consumables: up to three tiles for the consumables the user brings (icon, name,
// description, quantity) and an information bubble that opens over a tapped tile and offers to
// use it; the momentum milestone tiles open the same bubble with a description only.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "ui/tweens/UITweenController.h"

class AbilityState;
class ConsumableAbilityState;
class HUDConsumableFlyoutScript;

class HUDConsumableFlyoutTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> consumableImage;
    Engine::Ref<Engine::TextLabel> nameText;
    Engine::Ref<Engine::TextLabel> amountText;
    Engine::Ref<Engine::TextLabel> descriptionText;
    Engine::Ref<Engine::GameObject> quantityRoot;
    Engine::Ref<Engine::GameObject> depletedRoot;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<HUDConsumableFlyoutScript> hudConsumableFlyoutScript;
    ConsumableAbilityState* consumableAbility = nullptr;
    // Played once the consumable is handed to the match.
    OrvCore::OrvSoundPlayer::Clip consumableSound;

    void Awake() override;
    void Populate(ConsumableAbilityState* state, HUDConsumableFlyoutScript* view);
    void UpdateAmountDisplay();
    void OnClickForFlyout();
    void OnClickConsumable();
    // Uses the consumable when one is left; else asks whether to take one more use.
    void UseOrTellNoneLeft();
    void UseConsumable();
    // One more use of the match's own stock, then the use: the match's quantities are its own,
    // so nothing is bought, granted or sent.
    void BuyMore();
    void OnConsumableUsed() { UpdateAmountDisplay(); }
    void SetInteractable(bool interactable);
    std::string consumableId() const;
    // A one-shot effect sound (placed, up to 20 at once), even while the same clip still sounds.
    static void PlayEffectSound(const OrvCore::OrvSoundPlayer::Clip& clip);
};

class HUDConsumableFlyoutScript : public Engine::Behaviour {
public:
    using UseConsumableHandler = std::function<void(const std::string& consumableId, std::function<void()> done)>;

    Engine::Ref<Engine::GameObject> consumableTilePrefab;
    std::vector<Engine::Ref<Engine::Transform>> tileParents;
    Engine::Ref<UITweenController> showTween;
    Engine::Ref<UITweenController> hideTween;
    Engine::Ref<Engine::RectTransform> flyoutPositionRoot;
    Engine::Ref<Engine::RectTransform> flyoutBounds;
    Engine::Ref<Engine::RectTransform> flyoutArrow;
    Engine::Ref<Engine::TextLabel> val_Name;
    Engine::Ref<Engine::TextLabel> val_Desc;
    Engine::Ref<Engine::TextLabel> val_Instruction;
    Engine::Ref<Engine::Image> img_Icon;
    // Played when the bubble's activate button is pressed for a consumable.
    OrvCore::OrvSoundPlayer::Clip useSound;
    Engine::Ref<UITweenController> showFlyoutTween;
    Engine::Ref<UITweenController> hideFlyoutTween;
    Engine::Event<const std::string&, std::function<void()>> OnUseConsumable;
    std::array<Engine::Ref<HUDConsumableFlyoutTileScript>, 3> mConsumableTiles;
    bool isShown = false;
    bool isBusy = false;
    Engine::Ref<HUDConsumableFlyoutTileScript> currentConsumableTile;

    void Populate(const std::vector<ConsumableAbilityState*>& consumables);
    void Show();
    void Hide();
    void OnClickClose();
    void OpenConsumableFlyout(HUDConsumableFlyoutTileScript* tile);
    void OpenGenericFlyout(Engine::Vector3 position, const std::string& texturePath, const std::string& name,
                           const std::string& description, const std::string& instructions, Engine::Color color);
    void PopulateFlyout(const std::string& texturePath, const std::string& name, const std::string& description,
                        const std::string& instructions, Engine::Color color);
    void SetFlyoutPosition(Engine::Vector3 position);
    HUDConsumableFlyoutTileScript* GetConsumableTile(const AbilityState* state) const;
    void OnClickActivate();
    void OnClickCloseFlyout();
    void TriggerOnUseConsumable(const std::string& id, std::function<void()> done);
    // The tiles that hold a consumable, in slot order.
    std::vector<HUDConsumableFlyoutTileScript*> Tiles() const;
};
