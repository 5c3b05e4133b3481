// The offer to revive every fighter of the user's side for premium currency, through the
// server's revive request; and the class-advantage wheel popup.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "ui/popups/PopupContentScreen.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class UIButtonArt;
class UITweenController;

class ResurrectionPopup : public PopupContentScreen {
public:
    using Action = std::function<void()>;
    static constexpr const char* prefabName = "battle_resurrection_popup";
    static constexpr const char* infoResurrectCount = "resurrectCount";
    static constexpr const char* infoOnResurrect = "onResurrect";
    static constexpr const char* infoOnDontResurrect = "onDontResurrect";
    static constexpr int kNoCost = 2147483647;
    static constexpr const char* kTemplatePath = "UI/Popups/Resurrection";

    Engine::Ref<UITweenController> showTween;
    Engine::Ref<UITweenController> hideTween;
    Engine::Ref<Engine::TextLabel> xpLabel;
    Engine::Ref<Engine::TextLabel> costLabel;
    std::vector<Engine::Ref<Engine::Image>> lootImages;
    // The price button: the cost against the player's hard currency, with its icon.
    Engine::Ref<UIButtonArt> restoreButtonArt;
    // Set: a revive the player cannot pay offers the hard-currency packs for the missing amount.
    Engine::Ref<Engine::GameObject> currencyPurchaseScreenPrefab;
    Engine::Ref<Engine::GameObject> confirmModalsPrefab;
    bool shown = false;
    int ResurrectCount = 0;
    Action OnResurrect;
    Action OnDontResurrect;
    bool storePackOfferPopupShown = false;
    bool isResurrected = false;

    // Queues the push of the popup with its three entries.
    static void ShowPopup(int resurrectCount, Action onResurrect, Action onDontResurrect);
    // The cost of reviving fighters of these rarities at a revive count: each rarity's base cost
    // plus count times its increase, stopping at the largest int (also for a rarity with no cost).
    static int CostFor(const std::vector<int>& rarities, int resurrectCount);
    // Makes the popup known under its short name, once.
    static void RegisterTemplate();

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void Show(bool show);
    bool ResurrectionPopupOpen() const { return shown; }
    // Over the user's fighters in the running match.
    int GetCost() const;
    void YesClicked();
    bool Resurrect();
    void CloseScreen() override;
    void CurrencyPurchaseDoneCallback() {}

    // The revive reply: a negative code is a refusal and continues as a decline.
    void OnReply(int errorCode);

private:
    void SetupPopup();
    // Each answer reaches the match at most once: a refused revive declines through the error's
    // button while the popup stays up, and closing it afterwards must not end the match again.
    void Decline();
    bool declined = false;
};

class RPSPopupController : public PopupContentScreen {
public:
    static constexpr const char* prefabName = "all_rps_popup";
    static constexpr const char* kTemplatePath = "UI/Popups/ClassAdvantage";
    Engine::Ref<Engine::Image> WheelSprite;

    // Makes the popup known under its short name, once.
    static void RegisterTemplate();

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    // Closes outside the battle scene; in it, plays the outro tween only.
    void OnClickBack();
};
