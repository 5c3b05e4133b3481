// The skin select screen: one racer's looks (the default and every skin of its group) as tiles with
// their state, the skin boosts the owned count earns, a preview on the racer's stand, wearing a look
// through the server and unlocking a skin with its cost currency. A preview the server has not
// confirmed is undone, locally, when the screen goes. When new skins of the racer's group are owed
// their presentation, it plays first.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "roster/skins/NewSkinsStackManager.h"
#include "roster/skins/SkinSelectRules.h"
#include "ui/popups/UIToolTipController.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;
class SkinData;
class SkinVisualData;
class UITweenController;
class RosterSkinSelectController;

class RosterSkinSelectTileScript : public Engine::Behaviour {
public:
    using ButtonState = SkinSelect::ButtonState;
    using Callback = std::function<void(RosterSkinSelectTileScript*)>;

    // Template references.
    Engine::Ref<Engine::Image> skinImage;
    Engine::Ref<Engine::GameObject> skinItemScaleRoot, selectedGlow, unavailableButton, lootButton, unlockButton;
    Engine::Ref<Engine::Image> unlockCurrencyIcon;
    Engine::Ref<Engine::TextLabel> unlockCost;
    Engine::Color enoughSkinCurrencyColor = Engine::Color::green();
    Engine::Color notEnoughSkinCurrencyColor = Engine::Color::red();
    Engine::Ref<Engine::GameObject> lockIcon, stackIcon;
    Engine::Ref<Engine::TextLabel> stackLabel;
    // The look's name, on the tile's own button.
    Engine::Ref<Engine::TextLabel> skinName;
    Engine::Ref<UITweenController> shimmerTween, onClickTween;
    float selectedScaleFactor = 1.0f, unselectedScaleFactor = 0.95f;
    float selectedLockedScaleFactor = 0.8f, unselectedLockedScaleFactor = 0.75f;

    // State.
    ButtonState buttonState = ButtonState::Unavailable;
    Callback onPurchasedCallback, onSelectedCallback;
    std::shared_ptr<CharacterItem> wrestler;
    SkinVisualData* skinVisual = nullptr;
    SkinData* skin = nullptr;
    int skinImageLoadId = -1;
    // The loot event that can drop the skin; empty when none can.
    std::string getInLootEvent;
    float minDelay = 2.0f, maxDelay = 6.0f;
    Engine::RoutineHandle shimmerCo;

    void Populate(std::shared_ptr<CharacterItem> character, SkinVisualData* look, Callback onClickCallback,
                  Callback onPurchased);
    bool IsSkinVisualDefault() const;
    void UpdateSkinSelectState(SkinStackType stackType);
    void OnNewSkinStackChanged(SkinStackType stackType);
    std::string UpdateUnlockCostInSkinCurrency() const;
    void UpdateButtonScale();
    void SetButtonState(ButtonState state);
    bool isSelected() const { return selected_; }
    void SetSelected(bool selected);

    // The first available loot event whose drops hold the skin; empty when none does.
    static std::string FindSkinInLoot(const std::string& skinId);
    void SpawnWrestlerModel(const std::shared_ptr<CharacterItem>& character);

    // The tile's buttons.
    void OnClick();
    void OnClickUnavailable();
    void OnClickLoot();
    // The loot redirect's text, naming the loot event the look drops from by its own name.
    std::string LootRedirectText() const;
    void OnClickUnlock();
    // Run by the skin modal's buttons.
    void OnClickUnlockConfirmed();
    void OnClickLootConfirmed();
    void OnGetGachaDetails(bool success);
    void PurchaseItemCallback(bool success);

    void ContinueShimmer();
    void StopShimmering();
    void Reset();
    void CancelSkinImageLoad();

    void Update() override;
    void OnDestroy() override;

    // What sends the unlock: currency, cost and skin; done tells success. Tests replace it.
    using PurchaseHook = std::function<bool(const std::string& currencyID, int cost, const std::string& skinID,
                                            std::function<void(bool)> done)>;
    static PurchaseHook& Purchase();

private:
    Engine::Routine ShimmerRoutine(float startDelay);
    // The skin's cost currency and the player's balance of it.
    int OwnedOfCost() const;

    bool selected_ = false;
    Engine::SubscriptionToken stackToken_ = 0;
};

class RosterSkinSelectBoostTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> boostDescription, boostStatus, boostStatusCount;
    Engine::Ref<Engine::GameObject> divLine;
    Engine::Color activeColor = Engine::Color::green();
    Engine::Color inactiveColor = Engine::Color::white();
    Engine::Color inactiveDescColor = Engine::Color(0.5f, 0.5f, 0.5f);
    bool isActive = false;

    Engine::Color boostTextColor() const { return isActive ? activeColor : inactiveColor; }
    Engine::Color boostDescriptionColor() const { return isActive ? activeColor : inactiveDescColor; }

    // The row's boost as a held boost's buff description; active once skinCount reaches the row's.
    void Populate(const std::string& boostID, int skinCount, int skinRequirement, bool isLast);
};

class RosterSkinSelectController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_skin_select";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/Roster/SkinSelect";

    // Template references.
    Engine::Ref<Engine::TextLabel> skinsOwned, currentEquippedSkinName;
    Engine::Ref<Engine::GameObject> skinInfoTarget;
    // How the info tip and the no-boosts tip are shown (each tip gets its own copy).
    UIToolTipController::Config skinInfoConfig;
    Engine::Ref<Engine::GameObject> skinTileContainer;
    Engine::Ref<RosterSkinSelectTileScript> skinTileTemplate;
    Engine::Ref<Engine::Button> skinBoostButton;
    Engine::Ref<Engine::TextLabel> skinBoostButtonLabel;
    Engine::Ref<Engine::GameObject> skinBoostScrollView, skinBoostContainer;
    Engine::Ref<RosterSkinSelectBoostTileScript> skinBoostTemplate;
    float showBoostDuration = 2.0f;
    UIToolTipController::Config noBoostsConfig;
    Engine::Ref<UITweenController> showBoostListTween, hideBoostListTween, HideInfoTween, ShowInfoTween,
        ShowViewModeTween, HideViewModeTween, HideViewModeButtonTween;

    // State.
    bool mShowInfoUI = true;
    std::shared_ptr<CharacterItem> currentWrestler;
    std::string originalSkinVisualID;
    std::vector<Engine::Ref<RosterSkinSelectTileScript>> skinSelectTiles;
    std::vector<Engine::Ref<RosterSkinSelectBoostTileScript>> skinBoostTiles;
    Engine::RoutineHandle hideBoostCoroutine;
    Engine::Ref<RosterSkinSelectTileScript> lastClickedSkinSelectTile;
    bool selectAfterUnlock = false;
    std::vector<std::string> unlockSkinIDs;
    float maxBoostListHeight = 460.0f;

    static void RegisterTemplate();
    // Queues the screen on the racer.
    static void Show(std::shared_ptr<CharacterItem> wrestler);

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
    void Back() override { OnClickBack(); }
    void ManagedUpdate() override;
    void OnDestroy() override;

    void OnClickBack();
    void OnClickViewMode();
    void OnClickInfo();
    void OnClickBoosts();
    void OnClickNoBoosts();

    bool TryStartUnlockSequence(bool selectUnlockedSkin, bool isAutoUnlock);
    void OnPresentationFinished(UIScreen* screen);
    void OnSkinSelected(RosterSkinSelectTileScript* tile);
    void OnSkinPurchased(RosterSkinSelectTileScript* tile);
    void SetSkin(const std::optional<std::string>& skinID);
    void SetSkinCallback(bool success);
    void ShowSkinBoosts(bool isShown, bool autoShowing);
    void RestoreSkinToOriginal();
    void PopulateSkinOwned(const CharacterItem& wrestler);
    void PopulateSkinSelectScroller(const std::shared_ptr<CharacterItem>& wrestler);
    void PopulateSkinBoostScroller(const CharacterItem& wrestler);
    int GetActiveSkinBoostInDisplay() const;
    bool BoostListShown() const;
    bool BoostRowsShown() const;
    // The screen on the stack, if any.
    static RosterSkinSelectController* Current();

    // What sends the worn skin (none: the default look); done tells success. Tests replace it.
    using SetSkinHook = std::function<bool(const CharacterItem& wrestler, const std::optional<std::string>& skinID,
                                           std::function<void(bool)> done)>;
    static SetSkinHook& SendSetSkin();

private:
    Engine::Routine HideBoostsAfter(float seconds);
    Engine::SubscriptionToken poppedToken_ = 0;
    bool subscribedToPops_ = false;
};
