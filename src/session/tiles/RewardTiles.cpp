/*
 * Shows rewards in three ways: a reward tile with stars, amounts and level progress, a simpler
 * currency tile, and a cycler that rotates a list of rewards through a few slots. The two tiles
 * fill themselves from a reward entry, install a default tap handler and share one hook for
 * opening a currency's details. The cycler builds item tiles instead: it fills its slots once,
 * then a routine steps a hold and fade cycle each frame when there are more rewards than slots.
 * Handlers set by a caller must be assigned after a fill, since filling puts the default back.
 */
#include "session/tiles/RewardTiles.h"

#include <algorithm>
#include <utility>

#include "characters/tables/PosterDataManager.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/PlayerInfoScript.h"
#include "gear/economy/RewardEntry.h"
#include "session/player/QFPlayerData.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {
// Gives null for a missing entry as well as for an entry without an item, so callers need one
// check.
const InventoryItem* ItemOf(const std::shared_ptr<RewardEntry>& entry) {
    return entry ? entry->ItemRewarded.get() : nullptr;
}
// An item of type Empty counts as no item.
bool HasItem(const InventoryItem* item) { return item && item->ItemType != InventoryItemType::Empty; }
// A count of one shows no number.
std::string CountText(int amount) { return amount == 1 ? std::string() : std::to_string(amount); }
} // namespace

// --- reward tile ----------------------------------------------------------------------------------

void RewardTileScript::Populate(std::shared_ptr<RewardEntry> entry, bool animAmount, bool showDupeValue) {
    RewardAdded = 0;
    // The button starts off and is turned on again only once an item is found, so a tile without a
    // reward cannot be tapped.
    SetButtonInteractive(false);
    Reward = std::move(entry);
    mAnimAmount = animAmount;
    UIUtils::SetShown(RarityParent, false);
    InventoryItem* item = Reward ? Reward->ItemRewarded.get() : nullptr;
    if (!HasItem(item)) {
        // The icon's parent is hidden rather than the icon alone, so whatever surrounds the icon
        // goes with it.
        if (Icon && Icon->transform()->parent()) {
            Icon->transform()->parent()->gameObject()->SetActive(false);
        }
        return;
    }
    if (Icon) {
        // Outside PrepDisplay the entry picks its own picture. In PrepDisplay a poster uses its
        // poster texture and a currency its own texture, and only other items fall back to the
        // entry's choice.
        if (TileMode != RewardTileMode::PrepDisplay) {
            Reward->LoadItemTextureToImage(Icon.Get(), nullptr);
        } else if (item->Poster) {
            if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
                resources->LoadOnDemandLooseTextureToImage(item->Poster->PosterTexture, Icon.Get());
            }
            SetPosterStars(Reward);
        } else if (item->Currency) {
            item->Currency->LoadTextureToImage(Icon.Get(), 0.15f, nullptr);
        } else {
            Reward->LoadItemTextureToImage(Icon.Get(), nullptr);
        }
    }
    UIUtils::SetText(Name, Reward->GetItemName());
    SetButtonInteractive(true);
    if (item->Poster) {
        if (Icon) {
            Icon->rectTransform()->SetSizeDelta({76, 100});
        }
        SetPosterStars(Reward);
    }
    if (Amount) {
        // Cleared first so that a reward without a positive amount does not keep the last one's
        // count. The text set here is not final: UpdateFillBar writes the label again below in the
        // form the mode asks for.
        CurrentRewardAmount = CurrentRewardAmountStartVal = 0;
        if (Reward->Amount > 0) {
            CurrentRewardAmount = Reward->Amount;
            Amount->SetText(CountText(CurrentRewardAmount));
        }
        // In PrepDisplay a count of one or less hides the label's object, so the text
        // UpdateFillBar still writes is not seen.
        if (TileMode == RewardTileMode::PrepDisplay && CurrentRewardAmount <= 1) {
            Amount->gameObject()->SetActive(false);
        }
    }
    // Only posters have a duplicate value. The label is blanked rather than skipped, so a refilled
    // tile does not keep an old number.
    if (TPAmount) {
        const int dupe = item->Poster ? item->Poster->DupeValue : 0;
        TPAmount->SetText(showDupeValue && dupe >= 1 ? std::to_string(dupe) : std::string());
    }
    // Must follow the amount above, because the Currency mode reads CurrentRewardAmount.
    UpdateFillBar();
    // A working button gets the default handler on every fill, replacing any earlier one.
    if (SelectButton && SelectButton->interactable()) {
        OnTap = &RewardTileScript::OnClickDefault;
    }
}

// Does nothing for a poster that recruits no character; RarityParent then stays hidden, as
// Populate left it.
void RewardTileScript::SetPosterStars(const std::shared_ptr<RewardEntry>& entry) {
    const InventoryItem* item = ItemOf(entry);
    if (!item || !item->Poster || !item->Poster->CharacterToRecruit) {
        return;
    }
    UIUtils::SetShown(RarityParent, true);
    const int rarity = item->Poster->Rarity();
    SharedSpritesHolder* sprites = SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    for (std::size_t i = 0; i < RarityStars.size(); ++i) {
        // A rarity of 3 shows the stars at 0, 1 and 2 and hides the rest. A rarity above the
        // number of stars just shows them all.
        const bool shown = static_cast<int>(i) < rarity;
        UIUtils::SetShown(RarityStars[i], shown);
        // Without the shared sprites a shown star keeps the sprite it already has.
        if (shown && RarityStars[i] && sprites) {
            if (auto* image = RarityStars[i]->GetComponent<Engine::Image>()) {
                image->SetSprite(sprites->GetRarityStarSprite(0));
            }
        }
    }
}

// The second number is the size of the whole level, not what is left of it: 30 earned with 70
// remaining reads "30 / 100".
std::string RewardTileScript::RankXpText(const XPLevelData& level) {
    return std::to_string(level.mXPEarnedWithinCurrentLevel) + " / " +
           std::to_string(level.mXPEarnedWithinCurrentLevel + level.mRemainingXPToLevelUp);
}

// Writes the amount in the form of the tile's mode. It only reads the tile's state, so it can run
// again each frame while the amount is animated.
void RewardTileScript::UpdateFillBar() {
    const InventoryItem* item = ItemOf(Reward);
    switch (TileMode) {
    case RewardTileMode::Currency:
        if (item && item->Currency && item->Currency->ID() == kRankXpCurrency) {
            XPLevelData level;
            // Level data set on the tile wins over the player's saved data; with neither, a
            // default-built level is shown.
            if (mLevelData) {
                level = *mLevelData;
            } else if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData) {
                level = PlayerInfoScript::Instance()->SaveData.PlayerData->RankXpLevelData;
            }
            UIUtils::SetText(Rank, std::to_string(level.mCurrentLevel));
            const std::string xp = RankXpText(level);
            // The gain goes to its own label when there is one. Otherwise it joins the amount, as
            // in "30 / 100 (+ 5)".
            if (AmountDelta) {
                UIUtils::SetText(Amount, xp);
                AmountDelta->SetText("+" + std::to_string(RewardAdded));
            } else {
                UIUtils::SetText(Amount, xp + " (+ " + std::to_string(RewardAdded) + ")");
            }
            if (CurrencyFillBar) {
                CurrencyFillBar->SetFillAmount(level.mPercentThroughCurrentLevel);
            }
        } else {
            UIUtils::SetText(Amount, CountText(CurrentRewardAmount));
        }
        break;
    // Counts RewardAdded against the maximum and ignores the reward's own amount.
    case RewardTileMode::LootGemCounter:
        UIUtils::SetText(Amount, std::to_string(RewardAdded) + " / " + std::to_string(MaxLootGemCount));
        break;
    // Other modes show the plain amount, a one included, while the Currency mode leaves a one
    // blank.
    default:
        UIUtils::SetText(Amount, Reward ? std::to_string(Reward->Amount) : std::string());
        break;
    }
}

// Redraws each frame while mAnimAmount is set, so changes to RewardAdded or the level data show
// without another fill.
void RewardTileScript::Update() {
    if (mAnimAmount) {
        UpdateFillBar();
    }
}

// The text holds until UpdateFillBar runs again, which is the next frame while mAnimAmount is set.
void RewardTileScript::SetAmountText(const std::string& text) { UIUtils::SetText(Amount, text); }

void RewardTileScript::SetButtonInteractive(bool interactive) {
    UIUtils::SetInteractable(SelectButton, interactive);
    if (ButtonScale) {
        ButtonScale->SetEnabled(interactive);
    }
}

// Eases the position instead of spacing it evenly, so ticks bunch towards both ends. A requirement
// of 25 out of 100 between 0 and 200 gives t = 0.25, s = 0.15625 and x = 31.25. Requirements
// outside the range land on the nearer end; max must not be zero.
float RewardTileScript::MilestoneX(int requirement, int max, float zeroX, float maxX) {
    const float t = std::clamp(static_cast<float>(requirement) / static_cast<float>(max), 0.0f, 1.0f);
    const float s = 3 * t * t - 2 * t * t * t;
    return zeroX + (maxX - zeroX) * s;
}

void RewardTileScript::SetMilestoneTicks(int first, int second, int third) {
    // MaxLootGemCount has to be set before this call: MilestoneX divides by it, and below 1
    // neither texts nor ticks change.
    if (MaxLootGemCount < 1 || MilestoneTexts.size() < 3) {
        return;
    }
    const int requirements[3] = {first, second, third};
    for (int k = 0; k < 3; ++k) {
        UIUtils::SetText(MilestoneTexts[std::size_t(k)], std::to_string(requirements[k]));
    }
    // The numbers are already written at this point, so a tile without both anchors shows them and
    // leaves its ticks in place.
    if (MilestoneAnchors.size() < 2 || !MilestoneAnchors[0] || !MilestoneAnchors[1]) {
        return;
    }
    // The order of the anchors matters: the first marks the full end of the bar and the second the
    // zero end. Local positions are compared, so anchors and ticks need the same parent space.
    const float maxX = MilestoneAnchors[0]->localPosition().x;
    const float zeroX = MilestoneAnchors[1]->localPosition().x;
    for (std::size_t k = 0; k < 3 && k < MilestoneTicks.size(); ++k) {
        if (Engine::Transform* tick = MilestoneTicks[k].Get()) {
            // Only x changes; the tick keeps its height and depth.
            Engine::Vector3 at = tick->localPosition();
            at.x = MilestoneX(requirements[k], MaxLootGemCount, zeroX, maxX);
            tick->SetLocalPosition(at);
        }
    }
}

void RewardTileScript::OnClickButton() {
    if (OnTap) {
        OnTap(Reward);
    }
}

// Works from the entry passed in, not from a tile. A currency goes to the detail hook, and a
// poster that recruits a character opens the poster screen; other items do nothing.
void RewardTileScript::OnClickDefault(const std::shared_ptr<RewardEntry>& entry) {
    InventoryItem* item = entry ? entry->ItemRewarded.get() : nullptr;
    if (!HasItem(item)) {
        return;
    }
    if (item->Currency) {
        if (ShowCurrencyDetail) {
            ShowCurrencyDetail(item->Currency, entry->Amount);
        }
    } else if (item->Poster && item->Poster->CharacterToRecruit) {
        if (UIManager* ui = UIManager::HasInstance() ? UIManager::Instance() : nullptr) {
            auto info = std::make_shared<UIScreen::ScreenInfo>();
            info->Add("poster", item->Poster);
            info->Add("showCurrent", true);
            ui->QueuePush("frontEnd_poster_detail", info);
        }
    }
}

// --- currency tile --------------------------------------------------------------------------------

std::string CurrencyTileScript::AmountText(int amount, bool factionFeud) {
    // An amount of 5 reads "+5% HP" in a faction feud and "x 5" otherwise.
    return factionFeud ? "+" + std::to_string(amount) + "% HP" : "x " + std::to_string(amount);
}

// The entry is stored even when it holds no item, but the picture and amount are then left as they
// are.
void CurrencyTileScript::Populate(std::shared_ptr<RewardEntry> entry, bool useAltLabel) {
    CurrencyReward = std::move(entry);
    InventoryItem* item = CurrencyReward ? CurrencyReward->ItemRewarded.get() : nullptr;
    if (!HasItem(item)) {
        return;
    }
    if (!item->Currency && Icon) {
        // The reward's own picture (a poster's texture); its item id names no texture.
        SharedSpritesHolder::LoadMapRewardSpriteToImage(Icon.Get(), CurrencyReward.get());
    }
    const int amount = CurrencyReward->Amount;
    // The currency is null for a reward of another kind. The other overload then leaves the
    // picture set above and the stored entry alone, and only writes the amount.
    Populate(item->Currency, amount, useAltLabel);
}

void CurrencyTileScript::Populate(CurrencyData* currency, int amount, bool useAltLabel) {
    if (currency && Icon) {
        currency->LoadTextureToImage(Icon.Get(), 0.15f, nullptr);
    }
    if (Amount) {
        // Without a PlayerInfoScript the ordinary form is used.
        const bool feud = PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->StateData.IsFactionFeud();
        Amount->SetText(AmountText(amount, feud));
        UIUtils::SetShown(AmountObject, mode == TileMode::WithAmount);
        // The alternative label takes the place of the main one and uses the "x" form even during
        // a feud.
        if (useAltLabel) {
            UIUtils::SetText(AmountAltDisplay, "x " + std::to_string(amount));
            Amount->gameObject()->SetActive(false);
        }
        // A currency passed in directly has no entry, so one is made here to give OnClickDefault
        // an item and an amount. For a null currency the entry stored before stays.
        if (currency) {
            CurrencyReward = std::make_shared<RewardEntry>(std::make_shared<InventoryItem>(currency), amount);
        }
    }
    OnClickCallback = &CurrencyTileScript::OnClickDefault;
}

void CurrencyTileScript::ButtonActive(bool active) {
    UIUtils::SetInteractable(mButton, active);
    if (mCanvas) {
        mCanvas->SetInteractable(active);
    }
}

void CurrencyTileScript::ShowCurrencyText(bool show) {
    if (Amount) {
        Amount->gameObject()->SetActive(show);
    }
}

void CurrencyTileScript::OnClick() {
    if (OnClickCallback) {
        OnClickCallback(this);
    }
}

// Uses the reward tile's hook, so one assignment serves both kinds of tile. A tile whose entry
// holds no currency does nothing when clicked.
void CurrencyTileScript::OnClickDefault(CurrencyTileScript* tile) {
    const InventoryItem* item = tile ? ItemOf(tile->CurrencyReward) : nullptr;
    if (item && item->Currency && RewardTileScript::ShowCurrencyDetail) {
        RewardTileScript::ShowCurrencyDetail(item->Currency, tile->CurrencyReward->Amount);
    }
}

// --- loot cycler ----------------------------------------------------------------------------------

void LootDisplayCycler::PopulateLootDisplayCycler(const std::vector<std::shared_ptr<RewardEntry>>& rewards,
                                                  const std::vector<Engine::GameObject*>& displayRoots,
                                                  ItemNumberOrientation, ItemTileScript::ClickAction) {
    displayCanvasGroups.clear();
    // Null roots are dropped, so slot numbers count only the roots that exist. A canvas group is
    // added where one is absent, because the fades work on its alpha.
    for (Engine::GameObject* root : displayRoots) {
        if (root) {
            displayCanvasGroups.emplace_back(root->GetOrAddComponent<Engine::CanvasGroup>());
        }
    }
    possibleRewardList = rewards;
    // The cycler always shows its rewards with the amount below and no click action.
    StartLootCycle(ItemNumberOrientation::Below, nullptr);
}

void LootDisplayCycler::StartLootCycle(ItemNumberOrientation orientation, ItemTileScript::ClickAction clickAction) {
    // A cycle still running must be stopped first, or two routines would advance the same timer
    // and slots.
    if (lootCycleCo_) {
        StopRoutine(lootCycleCo_);
    }
    // Stored before StartCycle, which already fills the slots and reads both through FillSlot.
    orientation_ = orientation;
    clickAction_ = std::move(clickAction);
    // False means the slots already show all there is, so no routine is started and the tiles stay
    // still.
    if (!StartCycle()) {
        return;
    }
    lootCycleCo_ = StartRoutine([this]() -> Engine::Routine {
        while (true) {
            co_await Engine::NextFrame{};
            CycleStep(Engine::Time::deltaTime());
        }
    }, "LootCycle");
}

// Replaces the slot's tile with the next reward. The caller must bring nextReward_ back into range
// first, since this moves it on without wrapping. A slot whose group is gone returns early and
// uses up no reward.
void LootDisplayCycler::FillSlot(std::size_t slot) {
    Engine::CanvasGroup* group = displayCanvasGroups[slot].Get();
    if (!group) {
        return;
    }
    UIUtils::DestroyChildren(Engine::Ref<Engine::GameObject>(group->gameObject()));
    if (ItemTileScript* tile = ItemTileScript::CreateItemTile(group->transform())) {
        tile->transform()->SetLocalPosition({0, 0, 0});
        tile->Populate(possibleRewardList[std::size_t(nextReward_)], orientation_, -1, clickAction_);
    }
    ++nextReward_;
}

// Fills the slots from the start of the list and tells whether cycling is needed. Three slots with
// five rewards show 0, 1 and 2 and return true with nextReward_ at 3; five slots with three
// rewards show 0, 1, 2, 0, 1 and return false.
bool LootDisplayCycler::StartCycle() {
    nextReward_ = 0;
    nextSlot_ = 0;
    state_ = CycleState::HOLDING;
    phaseTime_ = 0;
    if (possibleRewardList.empty()) {
        // No rewards shows nothing: the tiles of an earlier list must not stay in the slots.
        for (const auto& group : displayCanvasGroups) {
            if (group) {
                UIUtils::DestroyChildren(Engine::Ref<Engine::GameObject>(group->gameObject()));
            }
        }
        return false;
    }
    const int rewards = static_cast<int>(possibleRewardList.size());
    for (std::size_t slot = 0; slot < displayCanvasGroups.size(); ++slot) {
        if (nextReward_ >= rewards) {
            nextReward_ = 0;
        }
        if (displayCanvasGroups[slot]) {
            // A cycle stopped in mid-fade may have left the slot partly transparent.
            displayCanvasGroups[slot]->SetAlpha(1);
        }
        FillSlot(slot);
    }
    return !displayCanvasGroups.empty() && displayCanvasGroups.size() < possibleRewardList.size();
}

// Changes one slot at a time through hold, fade out and fade in. With three slots and five
// rewards, the first slot gets reward 3, the second reward 4 and the third reward 0 again.
void LootDisplayCycler::CycleStep(float deltaTime) {
    if (possibleRewardList.empty() || displayCanvasGroups.empty()) {
        return;
    }
    // Both indexes are wrapped here, before use, because the steps that advance them may leave
    // them one past the end.
    if (nextReward_ >= static_cast<int>(possibleRewardList.size())) {
        nextReward_ = 0;
    }
    if (nextSlot_ >= static_cast<int>(displayCanvasGroups.size())) {
        nextSlot_ = 0;
    }
    // Each change of phase resets this to zero and drops the excess, so a phase ends on the first
    // frame past its limit.
    phaseTime_ += deltaTime;
    Engine::CanvasGroup* group = displayCanvasGroups[std::size_t(nextSlot_)].Get();
    auto setAlpha = [group](float alpha) {
        if (group) {
            group->SetAlpha(alpha);
        }
    };
    switch (state_) {
    case CycleState::HOLDING:
        if (phaseTime_ > holdTime) {
            phaseTime_ = 0;
            state_ = CycleState::FADING_OUT;
        }
        break;
    case CycleState::FADING_OUT:
        if (phaseTime_ > fadeTime) {
            phaseTime_ = 0;
            state_ = CycleState::FADING_IN;
            // The tile is swapped at zero alpha, so the change of reward is not seen.
            setAlpha(0);
            FillSlot(std::size_t(nextSlot_));
        } else {
            // With a fadeTime of 0.5, 0.2 seconds into the phase gives an alpha of 0.6 here and
            // 0.4 when fading in.
            setAlpha(1 - std::clamp(phaseTime_ / fadeTime, 0.0f, 1.0f));
        }
        break;
    case CycleState::FADING_IN:
        if (phaseTime_ > fadeTime) {
            phaseTime_ = 0;
            state_ = CycleState::HOLDING;
            setAlpha(1);
            // The slot moves on only after its fade in has ended, so the fade out and fade in act
            // on the same one; a full hold then passes before the next slot changes.
            ++nextSlot_;
        } else {
            setAlpha(std::clamp(phaseTime_ / fadeTime, 0.0f, 1.0f));
        }
        break;
    }
}
