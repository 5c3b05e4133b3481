/*
 * Raises and fills three popups around crafting: swapping a running boost, listing what a recipe
 * can yield, and showing what a finished craft gave. A static raise method packs its arguments
 * into a ScreenInfo and queues the popup by its short name. The popup's PushRoutine reads them
 * back under the same keys, fills its widgets and only then awaits the base routine with that
 * info. A missing key reads as null, zero or an empty list. The swap popup also works each frame,
 * counting the running boost down and closing itself once that has run out.
 */
#include "city/crafting/CraftingSidePopups.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "city/crafting/CraftingHubScreen.h"
#include "city/jobs/JobTypes.h"
#include "content/OrvResourceManager.h"
#include "core/RJUtilsClock.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "loot/reveal/GameRevealFacts.h"
#include "navigation/TopMenuTitleBarController.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {

std::string Loc(const std::string& key) { return OrvCore::OrvLocalization::Get(key); }

// Each step is null-checked, so a missing reward or one without an item counts as not a weapon.
bool IsWeapon(const RewardEntry* reward) {
    return reward && reward->ItemRewarded && reward->ItemRewarded->ItemType == InventoryItemType::Weapon;
}

// Returns null and creates nothing when the parent or the reward is missing. The count is separate
// from the reward so that a caller can show a sum that differs from the reward's own amount.
ItemTileScript* ItemTile(Engine::Transform* parent, const std::shared_ptr<RewardEntry>& reward, int count,
                         ItemTileScript::ClickAction onClick = nullptr) {
    if (!parent || !reward) {
        return nullptr;
    }
    ItemTileScript* tile = ItemTileScript::CreateItemTile(parent);
    if (tile) {
        tile->Populate(reward, ItemNumberOrientation::Below, count, std::move(onClick));
    }
    return tile;
}

} // namespace

// ---- boost swap -----------------------------------------------------------------------------------------

void CraftingCraftSwapBoostPopup::RaiseSwapPopup(Orv::Jobs::BoostJob* currentBoostJob, Orv::Jobs::BoostJob* newBoostJob,
                                                 Callback swapCallback) {
    // Without both jobs there is nothing to swap between, so nothing is queued and the callback is
    // dropped uncalled.
    if (!UIManager::HasInstance() || !currentBoostJob || !newBoostJob) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // Both jobs travel as raw pointers, so they must still exist when PushRoutine reads them.
    info->Add(infoCurrentBoostData, currentBoostJob);
    info->Add(infoNewBoostData, newBoostJob);
    info->Add(infoSwapCallback, std::move(swapCallback));
    UIManager::Instance()->QueuePush(kShortName, info);
}

Engine::Routine CraftingCraftSwapBoostPopup::PushRoutine(InfoPtr info) {
    auto* current = info && info->KeyExists(infoCurrentBoostData)
                        ? info->TryGet<Orv::Jobs::BoostJob*>(infoCurrentBoostData)
                        : nullptr;
    auto* next = info && info->KeyExists(infoNewBoostData) ? info->TryGet<Orv::Jobs::BoostJob*>(infoNewBoostData) : nullptr;
    swapCallback = info && info->KeyExists(infoSwapCallback) ? info->TryGet<Callback>(infoSwapCallback) : nullptr;
    SetTitle(Engine::Unicode::ToUpper(Loc("!!SWAP_BOOSTS")), true, 0, true);
    const OrvCore::LatentJobData* currentRow = current ? current->GetData() : nullptr;
    const OrvCore::LatentJobData* newRow = next ? next->GetData() : nullptr;
    const std::string currentName = Loc(currentRow ? currentRow->dn : std::string());
    const std::string newName = Loc(newRow ? newRow->dn : std::string());
    currentBoostID = current ? current->UniqueID().value_or("") : std::string();
    totalSeconds = current ? int(current->GetDuration()) : 0;
    const int passed = current ? current->GetElapsedSeconds(OrvCore::RJClockUtils::ServerTimeUtc()) : 0;
    UIUtils::SetText(val_BoostInProgress, CraftingHubScreen::Filled(Loc("!!BOOST_ALREADY_ACTIVE"), "<val1>", currentName));
    // The inner call puts in the boost that would stop, the outer one the boost that would start.
    UIUtils::SetText(val_DeactivateBoost,
                     CraftingHubScreen::Filled(CraftingHubScreen::Filled(Loc("!!BOOST_DEACTIVATE"), "<val1>", currentName), "<val2>", newName));
    // Clamped at zero so that a boost past its end shows no negative time: of 600 seconds, 450
    // passed leaves 150 and 630 passed leaves 0.
    UIUtils::SetText(val_Timer, OrvCore::ScenicUtils::FormatSecondsToHMS(std::max(0, totalSeconds - passed)));
    UIUtils::SetText(val_SwapLabel, CraftingHubScreen::Filled(Loc("!!BUTTON_ACTIVATE_BOOST"), "<val1>", newName));
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    if (currentRow && !currentRow->di.empty() && resources && img_BoostIcon) {
        resources->LoadOnDemandLooseTextureToImage(currentRow->di, img_BoostIcon.Get(), {}, {}, false, true, {}, 0.25f);
    }
    // The countdown reads the job's start once: the job itself may go while the popup is open.
    startUnix_ = current ? std::int64_t(current->StartTime()) : 0;
    // A negative value means that no close is pending. Both timers are reset on each push, or a
    // popup shown again would go on from the values of its last showing.
    closeIn_ = -1;
    sinceTick_ = 0;
    // With no running job both numbers are 0, so this branch is taken then too and the popup
    // closes by itself.
    if (passed >= totalSeconds) {
        // Already run out: no swap is offered, not even for the first second.
        UIUtils::SetInteractable(swapButton, false);
        closeIn_ = 1.0f;
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// Works in one of two modes: while closeIn_ is zero or more only the closing delay runs, otherwise
// the countdown is redrawn about once a second. Unscaled time keeps both going when the game's
// time scale is slowed or stopped.
void CraftingCraftSwapBoostPopup::Update() {
    if (closeIn_ >= 0) {
        closeIn_ -= Engine::Time::unscaledDeltaTime();
        // CloseScreen is called just on the frame that crosses zero, because the negative value
        // skips this block on the next one.
        if (closeIn_ < 0) {
            CloseScreen();
        }
        return;
    }
    sinceTick_ += Engine::Time::unscaledDeltaTime();
    if (sinceTick_ < 1.0f) {
        return;
    }
    // The part above one second is dropped without making the countdown drift, since the passed
    // time is worked out anew from the start time and not summed from ticks.
    sinceTick_ = 0;
    const int passed = int(OrvCore::RJClockUtils::EpochTime() - startUnix_);
    UIUtils::SetText(val_Timer, OrvCore::ScenicUtils::FormatSecondsToHMS(std::max(0, totalSeconds - passed)));
    if (passed >= totalSeconds) {
        // The boost ran out: nothing is left to swap.
        UIUtils::SetInteractable(swapButton, false);
        closeIn_ = 1.0f;
    }
}

void CraftingCraftSwapBoostPopup::OnClickSwap() {
    // The callback is taken into a local and the member cleared before the call, so a second tap
    // while the screen is still closing, or a call back into this method from the callback, does
    // not run the swap twice.
    Callback run = swapCallback;
    swapCallback = nullptr;
    if (run) {
        run();
    }
    CloseScreen();
}

// ---- loot table -------------------------------------------------------------------------------------------

void CraftingLootTablePopup::Raise(const std::shared_ptr<CraftingRecipeTileData>& recipe) {
    if (!UIManager::HasInstance() || !recipe) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoCraftRecipeTileData, recipe);
    UIManager::Instance()->QueuePush(kShortName, info);
}

Engine::Routine CraftingLootTablePopup::PushRoutine(InfoPtr info) {
    craftRecipeTileData = info && info->KeyExists(infoCraftRecipeTileData)
                              ? info->TryGet<std::shared_ptr<CraftingRecipeTileData>>(infoCraftRecipeTileData)
                              : nullptr;
    // A job that is not a CraftJob casts to null, and the grid is then filled from an empty list.
    const auto* craft = craftRecipeTileData ? dynamic_cast<const Orv::Jobs::CraftJob*>(craftRecipeTileData->latentJob.get())
                                            : nullptr;
    if (craftRecipeTileData) {
        SetTitle(Engine::Unicode::ToUpper(Loc(craftRecipeTileData->recipeName)), false, 0, true);
        UIUtils::SetText(val_Heading, CraftingHubScreen::Filled(Loc("!!CRAFT_LOOTTABLE_INFO"), "<val1>",
                                              CraftingHubScreen::GetCraftVerb(craftRecipeTileData->craftVerb)));
    }
    // GetTierRewards may return no list at all, which is treated like an empty one.
    Populate(craft ? craft->GetTierRewards().value_or(std::vector<std::shared_ptr<RewardEntry>>{})
                   : std::vector<std::shared_ptr<RewardEntry>>{});
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void CraftingLootTablePopup::Populate(const std::vector<std::shared_ptr<RewardEntry>>& rewards) {
    // Emptied first so that filling the grid again replaces the tiles instead of adding to them.
    // Null rewards are skipped by ItemTile, so there can be fewer tiles than list entries.
    UIUtils::DestroyChildren(LootTableTileGrid);
    for (const auto& reward : rewards) {
        ItemTile(LootTableTileGrid.Get(), reward, 0);
    }
}

// ---- results ------------------------------------------------------------------------------------------------

void CraftingResultsPopup::RaiseResults(const Orv::Jobs::CraftJobEvent& ev, int craftVerb) {
    std::vector<std::shared_ptr<RewardEntry>> rewards;
    for (const auto& [entry, tier] : ev.rewardsWithTier) {
        // Null entries are dropped here, so the size of the list, which later picks the layout,
        // counts real rewards only.
        if (!entry) {
            continue;
        }
        Engine::Journey::Log("crafting result " + entry->GetItemID() + " " + std::to_string(entry->GetItemCount()) +
                             " tier " + std::to_string(tier));
        // The tier is used for the log line alone; the popup gets the bare rewards.
        rewards.push_back(entry);
    }
    // Checked after the loop, so the results are logged even when there is no UI to show them.
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(infoCraftRewardsList, rewards);
    info->Add(infoCraftVerb, craftVerb);
    UIManager::Instance()->QueuePush(kShortName, info);
}

// Merges rewards that share an item id: 5 of A, 2 of B and 3 of A become A with 8, then B with 2.
// Null rewards are skipped.
std::vector<CraftingResultCollationData> CraftingResultsPopup::Collate(
    const std::vector<std::shared_ptr<RewardEntry>>& rewards) {
    std::vector<CraftingResultCollationData> out;
    for (const auto& reward : rewards) {
        if (!reward) {
            continue;
        }
        const std::string id = reward->GetItemID();
        auto found = std::find_if(out.begin(), out.end(), [&id](const auto& line) { return line.rewardItemID == id; });
        if (found != out.end()) {
            found->collatedCount += reward->Amount;
        } else {
            // The first reward of an id stands for the whole line. Its own Amount stays as it was;
            // later amounts are added to collatedCount only.
            out.push_back({id, reward, reward->Amount});
        }
    }
    return out;
}

// The height grows by 150 for each further three lines: 3 lines give 190, 4 give 340 and 7 give
// 490. From 10 lines on it stays at 545 and GridScrolls turns scrolling on, so the two limits of 9
// must change together.
float CraftingResultsPopup::GridMinHeight(std::size_t lines) {
    if (lines <= 3) {
        return 190;
    }
    if (lines <= 6) {
        return 340;
    }
    return lines <= 9 ? 490 : 545;
}

// The owned count already includes the reward, so owned - amount is what was there before. With 30
// owned, 10 of them new, and 40 needed, the fills are 0.5 and 0.75.
CraftingResultsPopup::ShardProgress CraftingResultsPopup::ShardBars(int owned, int amount, int needed) {
    ShardProgress bars;
    if (needed <= 0) {
        bars.oldFill = 1.0f;
        bars.newFill = 1.0f;
        bars.ready = true;
        return bars;
    }
    bars.ready = owned >= needed;
    // Once the goal is reached the old fill drops to 0 and the new one is full: 45 owned of 40
    // needed gives 0 and 1. The lower clamp covers a balance smaller than the amount gained.
    bars.oldFill = bars.ready ? 0.0f : std::clamp(float(owned - amount) / float(needed), 0.0f, 1.0f);
    bars.newFill = std::clamp(float(owned) / float(needed), 0.0f, 1.0f);
    return bars;
}

Engine::Routine CraftingResultsPopup::PushRoutine(InfoPtr info) {
    rewardsList = info && info->KeyExists(infoCraftRewardsList)
                      ? info->TryGet<std::vector<std::shared_ptr<RewardEntry>>>(infoCraftRewardsList)
                      : std::vector<std::shared_ptr<RewardEntry>>{};
    // Must be set before Populate runs, which builds the title from it.
    craftVerb = info && info->KeyExists(infoCraftVerb) ? info->TryGet<int>(infoCraftVerb) : 0;
    Populate(rewardsList);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// The layout follows the number of rewards before they are collated: exactly one is shown in
// detail, any other number, zero included, goes to the grid. Two rewards of the same item
// therefore use the grid with a single line.
void CraftingResultsPopup::Populate(const std::vector<std::shared_ptr<RewardEntry>>& rewards) {
    const std::string title = Engine::Unicode::ToUpper(
        CraftingHubScreen::Filled(Loc("!!CRAFT_RESULTS_TITLE"), "<val1>", CraftingHubScreen::GetCraftingVerb(craftVerb)));
    SetTitle(title, false, 0, true);
    UIUtils::SetText(val_Title, title);
    // The action, the optional sections and the button text are reset here before a branch below
    // turns some of them on, so nothing carries over from an earlier fill.
    actionCallback = nullptr;
    UIUtils::SetShown(SingleRewardSectionRoot, rewards.size() == 1);
    UIUtils::SetShown(ScrollerSectionRoot, rewards.size() != 1);
    UIUtils::SetShown(val_SingleItemTitle, false);
    UIUtils::SetShown(ShardInfoRoot, false);
    UIUtils::SetShown(WeaponInfoRoot, false);
    UIUtils::SetShown(readyGlow, false);
    UIUtils::SetText(val_ActionText, Loc("!!BUTTON_COLLECT"));
    lines.clear();
    if (rewards.size() == 1) {
        const std::shared_ptr<RewardEntry>& reward = rewards.front();
        UIUtils::DestroyChildren(SingleRewardAttachPoint);
        ItemTile(SingleRewardAttachPoint.Get(), reward, reward ? reward->Amount : 0,
                 IsWeapon(reward.get()) ? ItemTileScript::ClickAction(&CraftingResultsPopup::OnClickNull) : nullptr);
        UIUtils::SetShown(val_SingleItemTitle, true);
        UIUtils::SetText(val_SingleItemTitle, reward && reward->ItemRewarded ? reward->ItemRewarded->GetItemName() : "");
        // The item type alone is not enough, because the weapon row is dereferenced below.
        if (IsWeapon(reward.get()) && reward->ItemRewarded->Weapon) {
            // What the new crew member does, as a fresh level-1 part of its row.
            const WeaponItem crew(reward->ItemRewarded->Weapon->ID(), 1.0f, -1, false);
            UIUtils::SetShown(WeaponInfoRoot, true);
            UIUtils::SetText(val_EffectList, crew.GetAllEffectDescriptions());
            UIUtils::SetText(val_ActionText, Loc("!!CRAFT_CREW_COLLECT"));
        }
        const CurrencyData* currency = reward && reward->ItemRewarded ? reward->ItemRewarded->Currency : nullptr;
        if (currency && currency->CurrencyCategory() == CurrencyCategoryEnum::CharacterShard) {
            const QFResourceData* resources = Economy::Resources();
            // Without resource data the balance counts as 0.
            const int owned = resources ? resources->GetCurrencyAmount(currency->ID()) : 0;
            GachaReveal::GameRevealFacts facts;
            const std::string group = currency->CharacterShardGroupId();
            const auto* row = facts.RowAt(group, 1);
            const auto* form = row ? facts.OwnedForm(group) : nullptr;
            // A character already owned aims at the promotion cost of its current form, one not
            // yet owned at the unlock cost of the row. Without a row the goal is 0, which
            // ShardBars reports as ready.
            const int needed = !row ? 0 : form ? form->PromotionShardCost : row->UnlockShardCost;
            const ShardProgress bars = ShardBars(owned, reward->Amount, needed);
            UIUtils::SetShown(ShardInfoRoot, true);
            UIUtils::SetText(val_Shards, std::to_string(owned) + " / " + std::to_string(needed));
            UIUtils::SetShown(readyGlow, bars.ready);
            // Each fill gets its share of the track's width and keeps its own height: on a track
            // 200 wide, 0.75 becomes 150. Without a track the width is 0.
            const float track = progBarTrackRect ? progBarTrackRect->sizeDelta().x : 0.0f;
            for (const auto& [fill, amount] :
                 {std::pair{progBarFillOldRect, bars.oldFill}, std::pair{progBarFillNewRect, bars.newFill}}) {
                if (fill) {
                    fill->SetSizeDelta({amount * track, fill->sizeDelta().y});
                }
            }
            // OnClickAction runs this callback in place of Back(). Below the goal it stays null
            // and the button simply goes back.
            if (bars.ready) {
                // A goal reached: the racer can be unlocked or promoted from the home.
                actionCallback = [] {
                    if (TopMenuTitleBarController::HasInstance()) {
                        TopMenuTitleBarController::Instance()->OnClickHome();
                    }
                };
            }
        }
        return;
    }
    lines = Collate(rewards);
    UIUtils::DestroyChildren(RewardTileGrid);
    for (const auto& line : lines) {
        ItemTile(RewardTileGrid.Get(), line.rewardEntry, line.collatedCount);
        // One weapon anywhere among the lines is enough to change the button text for the whole
        // popup.
        if (IsWeapon(line.rewardEntry.get())) {
            UIUtils::SetText(val_ActionText, Loc("!!CRAFT_CREW_COLLECT"));
        }
    }
    if (Scroller) {
        Scroller->vertical = GridScrolls(lines.size());
    }
    gridMinHeight = GridMinHeight(lines.size());
    if (RewardTileGrid) {
        // The height reaches the layout only when the grid carries a LayoutElement; gridMinHeight
        // holds it either way.
        if (auto* element = RewardTileGrid->gameObject()->GetComponent<Engine::LayoutElement>()) {
            element->SetMinHeight(gridMinHeight);
        }
    }
}

// Populate sets the callback only for a single shard reward whose goal is reached; in the other
// cases the button goes back.
void CraftingResultsPopup::OnClickAction() {
    Engine::Journey::Log("crafting collect");
    if (actionCallback) {
        actionCallback();
        return;
    }
    Back();
}
