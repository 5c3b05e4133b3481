// The reward tile of the post-match and reward-preview screens (icon, name, an amount that can
// count up while the screen animates it, a fill bar for player rank XP, a loot-gem counter with
// milestone ticks), the currency tile, and the cycler that rotates a loot source's possible rewards through a few display slots.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gear/levels/XPLevelData.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "session/tiles/ItemTileScript.h"

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CurrencyData;
class RewardEntry;

enum class RewardTileMode {
    Currency = 0,
    Looted = 1,
    PrepDisplay = 2,
    LootGemCounter = 3,
    PostMatchRankPoint = 4,
    PostMatchFamePoint = 5
};

class RewardTileScript : public Engine::Behaviour {
public:
    static constexpr const char* kRankXpCurrency = "PlayerRankXP";

    std::shared_ptr<RewardEntry> Reward;
    RewardTileMode TileMode = RewardTileMode::Currency;
    Engine::Ref<Engine::Image> Icon;
    Engine::Ref<Engine::TextLabel> Amount;
    Engine::Ref<Engine::TextLabel> TPAmount;
    Engine::Ref<Engine::TextLabel> Name;
    Engine::Ref<Engine::TextLabel> Rank;
    Engine::Ref<Engine::TextLabel> AmountDelta;
    Engine::Ref<Engine::Image> CurrencyFillBar;
    std::vector<Engine::Ref<Engine::TextLabel>> MilestoneTexts;
    std::vector<Engine::Ref<Engine::Transform>> MilestoneTicks;
    std::vector<Engine::Ref<Engine::Transform>> MilestoneAnchors;
    std::vector<Engine::Ref<Engine::GameObject>> RarityStars;
    Engine::Ref<Engine::GameObject> RarityParent;
    Engine::Ref<Engine::Button> SelectButton;
    // The select button's scale effect, switched with the button.
    Engine::Ref<Engine::Behaviour> ButtonScale;
    // Refresh the amount every frame, while a screen counts it up.
    bool mAnimAmount = false;
    std::function<void(const std::shared_ptr<RewardEntry>&)> OnTap;
    // The rank level data shown; none: the player's own.
    std::optional<XPLevelData> mLevelData;
    int RewardAdded = 0;
    int CurrentRewardAmountStartVal = 0;
    int CurrentRewardAmount = 0;
    int MaxLootGemCount = 0;

    // Opens the item detail of a currency (amount given); filled by the inventory screens.
    static inline std::function<void(CurrencyData*, int)> ShowCurrencyDetail;

    void Populate(std::shared_ptr<RewardEntry> entry, bool animAmount, bool showDupeValue);
    void UpdateFillBar();
    void StartAmountTextAnim() { mAnimAmount = true; }
    void SetAmountText(const std::string& text);
    void SetButtonInteractive(bool interactive);
    void SetMilestoneTicks(int first, int second, int third);
    void OnClickButton();
    static void OnClickDefault(const std::shared_ptr<RewardEntry>& entry);
    // Where tick k goes along x between the anchor of a requirement of 0 and that of max.
    static float MilestoneX(int requirement, int max, float zeroX, float maxX);
    // The rank XP texts: "{earned} / {earned + still needed}".
    static std::string RankXpText(const XPLevelData& level);

    void Update() override;

private:
    void SetPosterStars(const std::shared_ptr<RewardEntry>& entry);
};

class CurrencyTileScript : public Engine::Behaviour {
public:
    enum class TileMode { WithAmount = 0, WithoutAmount = 1 };

    TileMode mode = TileMode::WithAmount;
    std::shared_ptr<RewardEntry> CurrencyReward;
    Engine::Ref<Engine::Image> Icon;
    Engine::Ref<Engine::TextLabel> Amount;
    Engine::Ref<Engine::TextLabel> AmountAltDisplay;
    Engine::Ref<Engine::GameObject> AmountObject;
    Engine::Ref<Engine::Button> mButton;
    Engine::Ref<Engine::CanvasGroup> mCanvas;
    std::function<void(CurrencyTileScript*)> OnClickCallback;

    void Populate(std::shared_ptr<RewardEntry> entry, bool useAltLabel);
    void Populate(CurrencyData* currency, int amount, bool useAltLabel);
    void ButtonActive(bool active);
    void ShowCurrencyText(bool show);
    void OnClick();
    static void OnClickDefault(CurrencyTileScript* tile);
    // "+{n}% HP" in a Faction Feud match, else "x {n}".
    static std::string AmountText(int amount, bool factionFeud);
};

class LootDisplayCycler : public Engine::Behaviour {
public:
    enum class CycleState { HOLDING = 0, FADING_OUT = 1, FADING_IN = 2 };

    float holdTime = 1.0f;
    float fadeTime = 0.333f;
    std::vector<Engine::Ref<Engine::CanvasGroup>> displayCanvasGroups;
    std::vector<std::shared_ptr<RewardEntry>> possibleRewardList;

    void PopulateLootDisplayCycler(const std::vector<std::shared_ptr<RewardEntry>>& rewards,
                                   const std::vector<Engine::GameObject*>& displayRoots,
                                   ItemNumberOrientation orientation, ItemTileScript::ClickAction clickAction);
    void StartLootCycle(ItemNumberOrientation orientation, ItemTileScript::ClickAction clickAction);
    // Fills every slot in turn; false when every reward is on show and there is nothing to cycle.
    bool StartCycle();
    // One frame of the cycle.
    void CycleStep(float deltaTime);

    CycleState state() const { return state_; }
    int nextRewardIndex() const { return nextReward_; }
    int nextSlotIndex() const { return nextSlot_; }

private:
    void FillSlot(std::size_t slot);
    Engine::RoutineHandle lootCycleCo_;
    ItemNumberOrientation orientation_ = ItemNumberOrientation::Below;
    ItemTileScript::ClickAction clickAction_;
    int nextReward_ = 0;
    int nextSlot_ = 0;
    float phaseTime_ = 0;
    CycleState state_ = CycleState::HOLDING;
};
