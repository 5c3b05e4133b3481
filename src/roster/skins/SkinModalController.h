// The skin modal "frontEnd_skin_modal": one look of a racer, its name, the racer's name and title
// and a description, with the next step the look's tile offers: unlock it (the frame's purchase
// button with the cost), find it in loot (the frame's OK button), or nothing when it cannot be had.
// The step runs on the tile given in "skinSelectTile", by its method name, so a tile that has gone
// away is simply not called. The buttons are the frame's own purchase and OK buttons, filled once
// the push has attached the frame.
#pragma once
#include <memory>
#include <string>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class Component;
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;
class SkinVisualData;

class SkinModalController : public PopupContentScreen {
public:
    enum class Mode { Unavailable = 0, Loot = 1, Purchase = 2 };

    static constexpr const char* kShortName = "frontEnd_skin_modal";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/SkinModal";
    // Screen-info keys: "wrestler" a std::shared_ptr<CharacterItem>, "skinVisual" a SkinVisualData*,
    // "skinDesc" and "skinCost" strings, "skinCurrencyIcon" a texture path, "skinSelectTile" an
    // Engine::Component* answering "OnClickUnlockConfirmed" and "OnClickLootConfirmed", "mode" a Mode.
    static constexpr const char* KEY_WRESTLER = "wrestler";
    static constexpr const char* KEY_SKIN_VISUAL = "skinVisual";
    static constexpr const char* KEY_SKIN_DESC = "skinDesc";
    static constexpr const char* KEY_SKIN_CURRENCY_ICON = "skinCurrencyIcon";
    static constexpr const char* KEY_SKIN_COST = "skinCost";
    static constexpr const char* KEY_SKIN_SELECT_TILE = "skinSelectTile";
    static constexpr const char* KEY_MODE = "mode";
    static constexpr float kPurchaseIconScale = 0.8f;

    Engine::Ref<Engine::Image> SkinIcon;
    Engine::Ref<Engine::TextLabel> val_WrestlerName, val_WrestlerTagline, val_SkinDesc;
    int skinIconLoadId = 0;
    // The frame's purchase and OK buttons and their parts, known once the push has attached the frame.
    Engine::Ref<Engine::GameObject> purchaseButton, lootButton;
    Engine::Ref<Engine::TextLabel> purchaseText, purchaseCost, lootText;
    Engine::Ref<Engine::Image> purchaseCurrencyIcon;

    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    Engine::Routine PopRoutine() override;
    void CancelSkinIconLoad();
    // The buttons: the tile's unlock, or its way to the loot event.
    void OnClickUnlock();
    void OnClickFindInLoot();
    // The frame shrinks away under the unlock presentation; the screen's own hide tweens stay off.
    void PlayShrinkFrameTween();

    Mode mode() const { return mode_; }

private:
    void RunOnTile(const char* method);

    Mode mode_ = Mode::Unavailable;
    std::string cost_, currencyIcon_;
    Engine::Ref<Engine::Component> tile_;
};
