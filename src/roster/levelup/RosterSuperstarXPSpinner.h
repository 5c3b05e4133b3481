// A counter for spending one kind of experience item on a superstar: the item's tile, how many of
// the held items are chosen out of how many are held, plus and minus, and a report of every change
// to its host. RosterSuperstarXPNode is the slot beside it that lights up while in use.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterData;
class CurrencyData;

class RosterSuperstarXPSpinner : public Engine::Behaviour {
public:
    using ChangedCallback = std::function<void(RosterSuperstarXPSpinner&)>;
    static constexpr const char* kLimitText = "LOC: explaining limiting factor here";
    // What a roster control asks of the find-item screen: the item tile one entry per XP item of
    // the table, in table order, and its own item; a find-shards control one of the racer's
    // shards. The game fills the hook with the find-item screen.
    struct FindItemRequest {
        std::vector<std::string> targetCurrencyList;
        std::string targetCurrency;
        int targetAmount = 0;
    };
    static inline std::function<void(const FindItemRequest&)> ShowUpsellAndFind;
    // Where to find one shard of the racer of that row; nothing for a row without shards.
    static void FindShardOf(const CharacterData* row);

    // ---- template ------------------------------------------------------------------------------
    Engine::Ref<Engine::GameObject> buttonPlus, buttonMinus;
    Engine::Ref<Engine::TextLabel> xpCurrencyCounter;
    Engine::Ref<Engine::Transform> itemTileParent;
    UIToolTipController::ConfigPtr tooltipCnfig;
    Engine::Ref<UITweenController> onUseTween, resetTween, activateTween, deactivateTween;
    Engine::Ref<Engine::CanvasGroup> canvas;
    UITweenController* OnUseTween() const { return onUseTween.Get(); }

    // ---- state ---------------------------------------------------------------------------------
    const CurrencyData* currency() const { return currency_; }
    void SetCurrency(const CurrencyData* currency);
    int currencyXPValue() const { return currencyXPValue_; }
    int usedAmount() const { return usedAmount_; }
    // Kept within 0..ownedAmount.
    void SetUsedAmount(int value);
    int ownedAmount() const { return ownedAmount_; }
    // A lower owned amount lowers the used amount with it.
    void SetOwnedAmount(int value);
    int costAmount = 0;
    int XPValue() const { return currencyXPValue_ * usedAmount_; }
    int XPCostValue() const { return currencyXPValue_ * costAmount; }
    bool isActivated() const { return isActivated_; }

    void Populate(const CurrencyData* currency, ChangedCallback onChanged);
    void RefreshOwnedAmount();
    void OnClickPlus();
    void OnClickMinus();
    void OnClickItem(Engine::GameObject* tile);
    // The counter's text for those amounts.
    static std::string CounterText(int used, int owned);

private:
    void RefreshLook();

    const CurrencyData* currency_ = nullptr;
    int currencyXPValue_ = 0;
    int usedAmount_ = 0;
    int ownedAmount_ = 0;
    bool isActivated_ = false;
    ChangedCallback onChanged_;
};

class RosterSuperstarXPNode : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> activeFX;
    std::vector<Engine::Ref<Engine::Image>> imagesToActivate;
    Engine::Color activeImageColor = Engine::Color::white();
    Engine::Color inactiveImageColor = Engine::Color::white();

    bool isInUse() const { return isInUse_; }
    void SetInUse(bool inUse);

private:
    bool isInUse_ = false;
};
