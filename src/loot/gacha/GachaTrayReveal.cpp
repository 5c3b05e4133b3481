// The item-by-item reveal of GachaSequenceController: the rewards regrouped per superstar, the
// reveal plan, the small tray, the big card, the shard display and the currency counter.
#include <algorithm>
#include <cmath>
#include <string>

#include "characters/CharacterItem.h"
#include "core/ScenicExtensions.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/OrvUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Tween.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "loot/LootFeatureHooks.h"
#include "loot/gacha/CharacterTierLabels.h"
#include "loot/gacha/GachaSequenceController.h"
#include "loot/reveal/GachaRevealContainers.h"
#include "loot/reveal/GameRevealFacts.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/tweens/UITweenController.h"

namespace {

using Style = GachaReveal::GachaRevealItem::GacahRevealAnimStyle;

// A scene may leave a tween slot empty; going through here makes such a step a no-op. Play doesn't
// wait: steps that must wait for the end use WaitForTween or PlayThen instead.
void Play(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play();
    }
}

void SetScaleX(const Engine::Ref<Engine::GameObject>& bar, float x) {
    if (bar) {
        ScenicExtensions::SetLocalScaleX(bar->transform(), x);
    }
}

// Shared by the display's first text and by each step of the fill, so both read alike: 3 of 10
// gives "3 / 10".
std::string FillText(int value, int total) {
    return std::to_string(value) + " / " + std::to_string(total);
}

// What the journey calls a reward as the tray shows it: a duplicate poster, or a skin the player
// had (turned into currency), is a duplicate; anything else is new.
const char* Shown(const RewardEntry& entry) {
    const InventoryItem* item = entry.ItemRewarded.get();
    const bool dupe = (item && item->ItemType == InventoryItemType::Poster && item->PosterUsage == PosterUsageType::Dupe) ||
                      entry.ConvertedToItem != nullptr;
    return dupe ? "Dupe" : "New";
}

// The portraits may never arrive on a device without the content; the display goes on without
// them after this long.
constexpr float kPortraitWaitSeconds = 3.0f;

} // namespace

// Replaces mRewardEntries with the same entries in grouped order. The order comes back as indices
// into the old list: with five rewards and an order of 2, 0, 1, 4, reward 3 is logged and dropped
// and the list shrinks to four. Run it before PrepGachaRevealSequence, because the plan's
// rewardIndex values point into the regrouped list.
void GachaSequenceController::ShardReSort() {
    std::vector<GachaReveal::RevealReward> rewards;
    for (const auto& entry : mRewardEntries) {
        rewards.push_back(GachaReveal::ToRevealReward(*entry));
    }
    const std::vector<std::size_t> order = GachaReveal::ShardReSort(rewards);
    std::vector<bool> kept(rewards.size(), false);
    RewardList regrouped;
    for (const std::size_t i : order) {
        regrouped.push_back(mRewardEntries[i]);
        kept[i] = true;
    }
    // Walks the old positions, which still match both rewards and kept; mRewardEntries is replaced
    // after this loop so that the indices stay valid until then.
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (!kept[i]) {
            Engine::Debug::LogError("DATA ERROR: reward " + rewards[i].ItemId +
                                    " belongs to no superstar group; it is left out of the reveal");
        }
    }
    mRewardEntries = std::move(regrouped);
}

// Builds the plan from the list as it stands now, so the rewards are converted afresh after
// ShardReSort. It also sets IsShardOnlyGacha, which the routine reads to decide whether the small
// tray is used at all.
void GachaSequenceController::PrepGachaRevealSequence() {
    std::vector<GachaReveal::RevealReward> rewards;
    for (const auto& entry : mRewardEntries) {
        rewards.push_back(GachaReveal::ToRevealReward(*entry));
    }
    const GachaReveal::GameRevealFacts facts;
    mRevealItems = GachaReveal::PrepGachaRevealSequence(rewards, currencyCounters, facts);
    IsShardOnlyGacha = GachaReveal::IsShardOnlyGacha(rewards);
    // A bar that fills up changes what the roster's inventory offers: rebuild it when it shows.
    const bool fillsUp = std::any_of(mRevealItems.begin(), mRevealItems.end(), [](const auto& item) { return item.fillsUp; });
    // The hooks are installed before the test below reads one of them; a hook that is still empty
    // afterwards just skips the rebuild.
    LootFeatureHooks::EnsureInstalled();
    if (fillsUp && LootFeatureHooks::refreshRosterInventory) {
        LootFeatureHooks::refreshRosterInventory();
    }
}

// --- small tray -------------------------------------------------------------------------------------------

Engine::Transform* GachaSequenceController::GetDestSmallTray(int slot) const {
    // A slot outside the grid, or a grid place left empty in the scene, gives null. Callers take
    // that as "no anchor" and leave the container where it is.
    if (slot < 0 || std::size_t(slot) >= GachaTrayGridSmall.size() || !GachaTrayGridSmall[std::size_t(slot)]) {
        return nullptr;
    }
    return GachaTrayGridSmall[std::size_t(slot)]->transform();
}

// Lays the first rewards out from the centre to the right. With a centre of 3 and 7 slots, slots 0
// to 2 stay empty and slots 3 to 6 take rewards 0 to 3, so the first reward starts in the centre.
// mLastRewardIdxSmall then stands at 4, the next reward AdvanceSmallTray hands out.
void GachaSequenceController::InitSmallGachaTray() {
    if (GachaTraySmallTiles.size() != std::size_t(mSmallTrayMax)) {
        GachaTraySmallTiles.resize(std::size_t(mSmallTrayMax));
    }
    mLastRewardIdxSmall = 0;
    for (int slot = 0; slot < mSmallTrayMax; ++slot) {
        std::shared_ptr<RewardEntry> entry;
        // With fewer rewards than places the index reaches the end of the list and the remaining
        // slots get a null entry: two rewards fill slots 3 and 4 and leave 5 and 6 empty.
        const bool waits = slot >= mSmallTrayCenter && mLastRewardIdxSmall < mRewardEntries.size();
        if (waits) {
            entry = mRewardEntries[mLastRewardIdxSmall++];
            if (!entry) {
                Engine::Debug::LogError("entry should not be null but null ");
            }
        }
        // Containers from an earlier pull are reused, and since advancing changes their Slot but
        // not their place in the vector, this call puts each one back to the slot equal to its
        // index.
        PopulateSmallContainer(entry, slot, GachaTraySmallTiles[std::size_t(slot)].Get());
    }
}

// Sets up one tray container for a slot, making it from the prefab when inheritObj is null and
// reusing inheritObj otherwise. A null entry still yields a tracked container, just an inactive
// one, so that it can come round later with a reward. Returns null when a container has to be made
// and there is no prefab.
GachaContainerTileScript* GachaSequenceController::PopulateSmallContainer(const std::shared_ptr<RewardEntry>& entry,
                                                                          int slot,
                                                                          GachaContainerTileScript* inheritObj) {
    GachaContainerTileScript* container = inheritObj;
    const bool made = !container;
    if (made) {
        if (!GachaContainerPrefabSmall) {
            return nullptr;
        }
        Engine::GameObject* go = Engine::Instantiate(
            GachaContainerPrefabSmall.Get(), GachaContainerParentSmall ? GachaContainerParentSmall->transform() : transform());
        container = go->GetComponent<GachaContainerTileScript>();
        if (!container) {
            container = go->AddComponent<GachaContainerTileScript>();
        }
    }
    Engine::GameObject* go = container->gameObject();
    go->transform()->SetLocalRotation(Engine::Quaternion::identity());
    // The slot prefix is one digit and an underscore; AdvanceSmallTray cuts those two characters
    // off to renumber the object, so "3_abc" becomes "2_abc". Keep both places in step if the
    // format changes.
    go->name = entry ? std::to_string(slot) + "_" + entry->GetItemID() : std::string("null");
    if (Engine::Transform* anchor = GetDestSmallTray(slot)) {
        go->layer = anchor->gameObject()->layer;
        go->transform()->SetPosition(anchor->position());
        // The world position is taken from the anchor first, then the height is overridden in the
        // parent's space, so x and z still follow the anchor.
        Engine::Vector3 local = go->transform()->localPosition();
        local.y = -1;
        go->transform()->SetLocalPosition(local);
    }
    if (entry) {
        go->SetActive(true);
        container->Populate(entry, PosterTileMode::PosterReveal, false);
        container->SetPosterTileOnClickCallback(nullptr);
    } else {
        Engine::Debug::Log("entry is null on slot " + std::to_string(slot));
        go->SetActive(false);
    }
    // Mode and slot are set for empty containers too, because AdvanceSmallTray moves every
    // container by its Slot, shown or not.
    container->TileMode = GachaContainerTileMode::NewGachaTray;
    container->Slot = slot;
    // A reused container already has its place in the vector. When one comes round from slot 0 to
    // slot 6 its index is still the old one, so storing it at index 6 would overwrite the
    // reference to another container.
    if (made && std::size_t(slot) < GachaTraySmallTiles.size()) {
        GachaTraySmallTiles[std::size_t(slot)].Reset(container);
    }
    return container;
}

// Moves every container one slot towards the first, by changing Slot and leaving the vector's
// order alone. With six rewards, a centre of 3 and 7 slots, the first call brings reward 1 from
// slot 4 to the centre, sends reward 0 to slot 2, and the container from slot 0 comes back at slot
// 6 with reward 4.
void GachaSequenceController::AdvanceSmallTray() {
    for (const auto& ref : GachaTraySmallTiles) {
        GachaContainerTileScript* container = ref.Get();
        if (!container) {
            continue;
        }
        Engine::GameObject* go = container->gameObject();
        int slot = container->Slot - 1;
        if (slot < 0) {
            // The container leaving the first slot comes round to the last with the next reward.
            slot = mSmallTrayMax - 1;
            container->Slot = slot;
            if (Engine::Transform* anchor = GetDestSmallTray(slot)) {
                go->transform()->SetPosition(anchor->position());
            }
            go->SetActive(true);
            if (mLastRewardIdxSmall < mRewardEntries.size()) {
                PopulateSmallContainer(mRewardEntries[mLastRewardIdxSmall++], slot, container);
            } else {
                // No reward is left for this container: it keeps its new slot but stays hidden, so
                // the tray empties from the right as the last rewards pass through the centre.
                go->SetActive(false);
            }
            continue;
        }
        container->Slot = slot;
        Engine::Transform* anchor = GetDestSmallTray(slot);
        // Visible containers glide to the new anchor; hidden ones are put there directly, as
        // nobody sees them move.
        if (anchor && go->activeSelf()) {
            Engine::TweenArgs args;
            args.position = anchor->position();
            // Used as a duration in seconds despite its name: a larger value makes the tray
            // slower. The reveal routine waits the same time after each advance.
            args.time = TrayTravelSpeed;
            args.easeType = Engine::EaseType::easeOutQuad;
            Engine::Tween::MoveTo(go, args);
        } else if (anchor) {
            go->transform()->SetPosition(anchor->position());
        }
        go->name = std::to_string(slot) + "_" + (go->name.size() > 2 ? go->name.substr(2) : std::string());
    }
}

// --- big container ----------------------------------------------------------------------------------------

void GachaSequenceController::InitBigGachaTray() {
    if (GachaBigAttachPoint) {
        if (auto* group = GachaBigAttachPoint->GetComponent<Engine::CanvasGroup>()) {
            group->SetAlpha(1.0f);
        }
    }
    mLastRewardIdxBig = 0;
    // The first card follows the plan's first item instead of the first reward, and an empty plan
    // or an index past the list leaves the point without a new card.
    if (!mRevealItems.empty() && mRevealItems.front().rewardIndex < mRewardEntries.size()) {
        PopulateBigContainer(mRewardEntries[mRevealItems.front().rewardIndex]);
    }
}

// Puts a fresh card for the entry under the attach point. The reveal routine doesn't keep the
// returned pointer; at the start of each item it searches the point's children for the card, which
// is why an old card must not linger there. Returns null without an attach point or prefab, and
// the reveal then runs without a big card.
GachaTrayBigContainerScript* GachaSequenceController::PopulateBigContainer(const std::shared_ptr<RewardEntry>& entry) {
    if (!GachaBigAttachPoint || !GachaContainerPrefabBig) {
        return nullptr;
    }
    // The previous card goes at once, so that the new one is the only card under the point.
    Engine::Transform* point = GachaBigAttachPoint->transform();
    // A shard's card faded the point out on its way to the display; the next card shows again.
    if (auto* group = GachaBigAttachPoint->GetComponent<Engine::CanvasGroup>()) {
        group->SetAlpha(1.0f);
    }
    // Counts down because an immediate destroy shortens the child list; counting up would skip the
    // child that moves into the freed index.
    for (int i = point->childCount() - 1; i >= 0; --i) {
        Engine::Object::DestroyImmediate(point->GetChild(i)->gameObject());
    }
    Engine::GameObject* go = Engine::Instantiate(GachaContainerPrefabBig.Get(), point);
    auto* big = go->GetComponent<GachaTrayBigContainerScript>();
    if (!big) {
        big = go->AddComponent<GachaTrayBigContainerScript>();
    }
    if (entry) {
        big->Populate(entry, true, true);
        go->SetActive(true);
    } else {
        // The card for a null entry exists but is hidden; the routine's search includes inactive
        // children, so it is still found.
        go->SetActive(false);
    }
    return big;
}

void GachaSequenceController::InitShardCounterDisplay() {
    UIUtils::SetText(val_CurrentShardCount, std::string());
}

// Writes the event's name and the progress in white, for example "Name  3/10" after the third of
// ten rewards. The total is the regrouped list, so rewards that ShardReSort left out don't count.
// Without an event the name part is empty.
void GachaSequenceController::SetTitle(std::size_t shown) {
    const GachaEventData* event = mGachaEvent ? mGachaEvent->Event : nullptr;
    const std::string name = event ? OrvCore::OrvLocalization::Get(event->Name()) : std::string();
    UIUtils::SetText(GachaBoxName, name + "  <#ffffff>" + std::to_string(shown) + "/" +
                                       std::to_string(mRewardEntries.size()));
}

void GachaSequenceController::SetSkipLabel(const std::string& key) {
    UIUtils::SetText(SkipButtonLabel, OrvCore::OrvLocalization::Get(key));
}

// Lets a routine await a tween: the end callback clears a shared flag, which is polled once per
// frame.
Engine::Routine GachaSequenceController::WaitForTween(UITweenController* tween) {
    // The flag lives in the closure: a callback that comes after a stop only clears it.
    auto pending = std::make_shared<bool>(true);
    UITweenController::PlayThen(tween, this, [pending] { *pending = false; });
    while (*pending) {
        co_await Engine::NextFrame{};
    }
}

// --- the reveal routine -----------------------------------------------------------------------------------

Engine::Routine GachaSequenceController::NewGachaTrayRevealSequence(InputLock::Scope tapLock) {
    // Regrouping comes first, then the plan, then everything that reads the count, the plan or
    // IsShardOnlyGacha; changing this order would leave plan indices pointing at the wrong
    // rewards.
    ShardReSort();
    PrepGachaRevealSequence();
    const std::size_t count = mRewardEntries.size();
    SetSkipLabel(count < 2 ? "!!BUTTON_NEXT" : "!!BUTTON_SKIP_ALL");
    SetTitle(0);
    if (!IsShardOnlyGacha) {
        InitSmallGachaTray();
    }
    // The tray is shown just for several rewards with IsShardOnlyGacha unset. A single reward may
    // still have had its containers filled above, but it takes the single-card path below.
    const bool multi = count > 1 && !IsShardOnlyGacha;
    if (multi) {
        Play(ShowSmallTrayTween);
    }
    Play(ShowSmallTrayButtonsTween);
    co_await Engine::WaitForSeconds{0.5f};
    UIUtils::SetShown(GachaContainerParentBig, true);
    InitBigGachaTray();
    InitShardCounterDisplay();
    // Taps stay locked until the first card and the display are set up. The scope is the routine's
    // own parameter, so stopping the routine earlier releases it as well.
    tapLock.Release();

    for (std::size_t i = 0; i < mRevealItems.size(); ++i) {
        // A copy, because the body suspends many times and a reference into mRevealItems would
        // dangle if the list were rebuilt meanwhile.
        const GachaReveal::GachaRevealItem item = mRevealItems[i];
        if (item.rewardIndex >= mRewardEntries.size()) {
            continue;
        }
        const std::shared_ptr<RewardEntry> entry = mRewardEntries[item.rewardIndex];
        GachaContainerTileScript* centre = nullptr;
        if (multi) {
            // The centre tile is found by Slot, since the vector index stops matching after the
            // first advance: for the second reward the centre container sits at index 4, not 3.
            for (const auto& tile : GachaTraySmallTiles) {
                if (tile && tile->Slot == mSmallTrayCenter) {
                    centre = tile.Get();
                }
            }
        }
        GachaTrayBigContainerScript* big =
            GachaBigAttachPoint ? GachaBigAttachPoint->GetComponentInChildren<GachaTrayBigContainerScript>(true) : nullptr;
        // Both are held as Refs and tested again after each wait, because the objects can be
        // destroyed while the routine is suspended; the card itself is removed by the callback
        // further down.
        Engine::Ref<GachaTrayBigContainerScript> bigRef(big);
        Engine::Ref<GachaContainerTileScript> centreRef(centre);
        // The test keeps an item that is already on the collected list from being added a second
        // time.
        if (QFResourceData* resources = Economy::Resources(); resources && !resources->IsInventoryItemAlreadyCollected(*entry)) {
            resources->AddInventoryItemToCollectedList(*entry);
        }
        // The display of the previous superstar is hidden just when the plan asks for it, so
        // consecutive rewards can share one display without it closing in between.
        if (ShardDisplayRoot && ShardDisplayRoot->activeInHierarchy() && item.hideCurrentCharacterDisplay) {
            co_await WaitForTween(HideShardDisplayTween.Get());
        }
        const bool dupeOrShard = item.isDuplicateBlueprint || item.isShard;
        // Cleared before the journey line names the reward, so that ItemSettled can't report the
        // previous reward's state for this one.
        mItemPresented = false;
        Engine::Journey::Log("reveal item " + entry->GetItemID() + " " + std::to_string(entry->Amount) + " " +
                             Shown(*entry));
        // With several rewards the centre tile prepares itself while the big card flips, and just
        // the flip is awaited. A lone reward plays its own card tween first and then flips only if
        // it is a duplicate, a shard or an item.
        if (multi) {
            Play(ResetToTrayTween);
            if (centreRef) {
                centreRef->StartRoutine(centreRef->RevealContentPrepSequence());
            }
            if (bigRef) {
                Engine::RoutineHandle flip = bigRef->StartRoutine(bigRef->ShowCardFlipSequence());
                co_await flip;
            }
        } else {
            if (bigRef) {
                UIUtils::SetShown(bigRef->UIContainerObject, true);
            }
            OrvCore::OrvSoundPlayer::PlayOneShot(singlePullSound);
            co_await WaitForTween(ShowCardSinglePullTween.Get());
            if ((dupeOrShard || item.isItem) && bigRef) {
                Engine::RoutineHandle flip = bigRef->StartRoutine(bigRef->ShowCardFlipSequence());
                co_await flip;
            }
        }
        if (item.showNewCharacterDisplay && !item.currentWrestlerData.empty()) {
            co_await FillShardDisplay(item);
        }
        if ((dupeOrShard || item.isItem) && multi && centreRef) {
            Play(centreRef->RevealTween);
        }
        // The card's move to the display is not awaited, so the sound and the flash start 0.2
        // seconds into it. Its callback clears whatever is under the attach point when it fires,
        // so the tween has to end before the next card is put there, which the waits below delay
        // by at least about 1.15 seconds.
        if (dupeOrShard) {
            Engine::Ref<GachaSequenceController> self(this);
            UITweenController::PlayThen(multi ? TrayToShardTween.Get() : CenterToShardTween.Get(), this, [self] {
                if (self) {
                    UIUtils::DestroyChildren(self->GachaBigAttachPoint);
                }
            });
            co_await Engine::WaitForSeconds{0.2f};
            OrvCore::OrvSoundPlayer::PlayOneShot(GachaRevealSound);
            Play(HologramWhiteFlashTween);
        } else if (item.isItem) {
            if (multi) {
                Play(ShowCardTrayToCenterTween);
            }
            co_await Engine::WaitForSeconds{0.7f};
            if (bigRef) {
                Play(bigRef->HideItemTween);
            }
        }
        // A blueprint whose superstar is not activated yet also gets the activation display, even
        // if the plan doesn't flag it as newly activatable.
        const bool nowActivatable = item.isNowActiavtable || (item.isBlueprint && !item.isActivated);
        co_await Engine::WaitForSeconds{0.25f};
        if (dupeOrShard) {
            co_await FillShardBar(item);
        }
        if (item.isNowPromotable || nowActivatable) {
            UIUtils::SetText(val_ReadyMessage,
                             OrvCore::OrvLocalization::Get(item.isNowPromotable ? "!!GACHA_READY_TO_PROMOTE" : "!!NEW"));
            // Not done through WaitForTween because the hologram tween and the bars must change
            // while this tween plays; the wait comes after them. If an item is both promotable and
            // activatable, promotion decides the message and the tween.
            auto pending = std::make_shared<bool>(true);
            UITweenController::PlayThen(
                item.isNowPromotable ? ShardDisplayToPromoteTween.Get() : ShardDisplayToActivateTween.Get(), this,
                [pending] { *pending = false; });
            Play(HologramReadyTween);
            // A starting bar that was already full is emptied, with 0.99 allowing for float
            // rounding; one at 0.4 stays as it is. The progress bar is set to full in either case.
            if (StartingShardProgressBar && StartingShardProgressBar->transform()->localScale().x > 0.99f) {
                SetScaleX(StartingShardProgressBar, 0.0f);
            }
            SetScaleX(ShardProgressBar, 1.0f);
            while (*pending) {
                co_await Engine::NextFrame{};
            }
        }
        // The reward has shown what it brings: shards counted, a new racer's message up.
        mItemPresented = true;
        // A converted skin first shows its duplicate side, then turns over to the currency, then
        // counts it up. The waits add up to 2 seconds against 0.2 for other rewards, so the
        // counter has time to run before the next card.
        if (item.isSkin && entry->ConvertedToItem) {
            if (bigRef) {
                bigRef->PlaySkinDuplicateTween();
            }
            co_await Engine::WaitForSeconds{0.3f};
            if (bigRef) {
                bigRef->PlaySkinFlipOverTween();
            }
            co_await Engine::WaitForSeconds{0.2f};
            if (centreRef) {
                centreRef->ShowSkinConvertedToCurrency();
            }
            co_await Engine::WaitForSeconds{0.3f};
            const InventoryItem* converted = entry->ConvertedToItem->ItemRewarded.get();
            DisplayCounter(converted ? converted->Currency : nullptr, entry->ConvertedToItem->Amount);
            co_await Engine::WaitForSeconds{1.0f};
            co_await Engine::WaitForSeconds{0.2f};
        } else {
            co_await Engine::WaitForSeconds{0.2f};
        }
        SetTitle(i + 1);
        if (i + 1 < mRevealItems.size()) {
            // A pull with a shard filled no tray: the containers kept from an earlier pull stay
            // put instead of coming round with rewards this pull has already shown.
            if (!IsShardOnlyGacha) {
                AdvanceSmallTray();
            }
            // An index past the list gives a hidden card here, and the loop skips that item when
            // it reaches it.
            const std::size_t next = mRevealItems[i + 1].rewardIndex;
            mLastRewardIdxBig = next;
            PopulateBigContainer(next < mRewardEntries.size() ? mRewardEntries[next] : nullptr);
            // Waits as long as the tray glides, so the next reward is at rest in the centre before
            // its turn begins.
            co_await Engine::WaitForSeconds{TrayTravelSpeed};
        }
    }
    SetSkipLabel("!!BUTTON_NEXT");
}

Engine::Routine GachaSequenceController::FillShardDisplay(const GachaReveal::GachaRevealItem& planned) {
    // The parameter is a reference, while this routine suspends several times; the copy lives in
    // its own frame and stays valid throughout. FillShardBar does the same.
    const GachaReveal::GachaRevealItem item = planned;
    Play(PrepShardDisplayTween);
    co_await Engine::NextFrame{};
    UIUtils::SetShown(PortraitUnderEffect, false);
    UIUtils::SetShown(PortraitAltUnderEffect, false);
    isPortraitLoaded = false;
    portraitsLoaded = 0;
    const CharacterData* row = CharacterDataManager::HasInstance()
                                   ? CharacterDataManager::Instance().GetData(item.currentWrestlerData, true)
                                   : nullptr;
    int expected = 0;
    if (row) {
        // Derives the reveal portrait's path from the big portrait's:
        // "a/WrestlersPortraitBig/PortraitFull_X" becomes "a/GachaPortrait/Gacha_X". Each part is
        // replaced once, and a path without it keeps that part unchanged.
        std::string gacha = row->PortraitTextureBig();
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"/WrestlersPortraitBig/", "/GachaPortrait/"},
                                       {"PortraitFull_", "Gacha_"}}) {
            if (const auto at = gacha.find(from); at != std::string::npos) {
                gacha.replace(at, from.size(), to);
            }
        }
        Engine::Ref<GachaSequenceController> self(this);
        auto loaded = [self](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) {
            if (self) {
                ++self->portraitsLoaded;
                self->isPortraitLoaded = true;
            }
        };
        OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
        for (const auto& [path, image] : {std::pair{gacha, img_GantrekPortrait.Get()}, std::pair{row->PortraitAlt(), img_Commander.Get()}}) {
            // Counts just the loads that were accepted, so a missing image or a refused path isn't
            // waited for below.
            if (resources && image && resources->LoadOnDemandLooseTextureToImage(path, image, {}, loaded, false, true, {}, 0.25f) > 0) {
                ++expected;
            }
        }
        UIUtils::DestroyChildren(DisplayShardAttachRoot);
        if (DisplayShardAttachRoot && row->ShardType) {
            if (ItemTileScript* tile = ItemTileScript::CreateItemTile(DisplayShardAttachRoot->transform())) {
                tile->Populate(row->ShardType->ID(), ItemNumberOrientation::None, 0);
            }
        }
        UIUtils::SetText(val_GantrekName, OrvCore::OrvLocalization::Get(row->Name()));
        UIUtils::SetText(val_CommanderName, OrvCore::OrvLocalization::Get(row->NameAlt()));
        UIUtils::SetText(val_ClassName, CharacterItem::GetClassName(row->GetCharacterClass()));
        UIUtils::ShowIcon(img_ClassIcon,
                          SharedSpritesHolder::HasInstance()
                              ? SharedSpritesHolder::Instance()->GetClassIcon(row->GetCharacterClass(), false)
                              : nullptr);
        const CharacterCategoryData* tier = row->GetCategory(Link_Category::Tier);
        UIUtils::ShowIcon(img_TierIcon, tier ? CharacterTierLabels::GetTierSprite(tier->ID()) : nullptr);
    }
    UIUtils::SetText(val_ShardFillCounter, FillText(item.startingCounterValue, item.totalCounterValue));
    // Both bars start at the same fill. This one stays there as the mark of what the player had,
    // while FillShardBar grows the other.
    SetScaleX(StartingShardProgressBar, item.startingFillPercent);
    SetScaleX(ShardProgressBar, item.startingFillPercent);
    Play(HologramNotReadyTween);
    float waited = 0;
    // Ends when every accepted load has reported or after 3 seconds; with nothing accepted it
    // doesn't wait at all. The under effects stay hidden until then.
    while (portraitsLoaded < expected && waited < kPortraitWaitSeconds) {
        co_await Engine::NextFrame{};
        waited += Engine::Time::deltaTime();
    }
    UIUtils::SetShown(PortraitUnderEffect, true);
    UIUtils::SetShown(PortraitAltUnderEffect, true);
    co_await WaitForTween(ShowShardDisplayTween.Get());
}

// Moves the counter text and the bar together over half a second. From 20 to 30 shards with fills
// of 0.4 and 0.6, the text reads 25 and the bar 0.5 after a quarter of a second.
Engine::Routine GachaSequenceController::FillShardBar(const GachaReveal::GachaRevealItem& planned) {
    const GachaReveal::GachaRevealItem item = planned;
    float t = 0;
    for (;;) {
        t += Engine::Time::deltaTime();
        const float p = std::min(t / 0.5f, 1.0f);
        if (p >= 1.0f) {
            break;
        }
        const float value = float(item.startingCounterValue) +
                            (float(item.endingCounterValue) - float(item.startingCounterValue)) * p;
        UIUtils::SetText(val_ShardFillCounter, FillText(int(std::lround(value)), item.totalCounterValue));
        SetScaleX(ShardProgressBar, item.startingFillPercent + (item.endingFillPercent - item.startingFillPercent) * p);
        co_await Engine::NextFrame{};
    }
    // The loop leaves before drawing its last step, so the exact end values are written here; this
    // also covers a single frame longer than half a second.
    UIUtils::SetText(val_ShardFillCounter, FillText(item.endingCounterValue, item.totalCounterValue));
    SetScaleX(ShardProgressBar, item.endingFillPercent);
}

// --- the currency counter ---------------------------------------------------------------------------------

void GachaSequenceController::DisplayCounter(const CurrencyData* awardedCurrency, int awardedValue) {
    if (!awardedCurrency) {
        return;
    }
    const std::string id = awardedCurrency->ID();
    // A currency not seen before starts at 0. The new total is stored at once, ahead of the
    // animation, so a further reward continues from it: 100 plus 50 stores 150, and 25 more then
    // counts from 150 to 175.
    int& counter = currencyCounters[id];
    const int start = counter;
    const int end = start + awardedValue;
    counter = end;
    const std::string icon = awardedCurrency->IconTexture();
    if (isCounterVisible) {
        if (id != currentCurrencyID) {
            StartRoutine(ChangeCounterSequence(icon, start, end));
        } else {
            Play(ShowCounterNowTween);
            StartRoutine(CounterSequence(0.2f, icon, start, end));
        }
    } else {
        isCounterVisible = true;
        isCounterFading = false;
        Play(ShowCounterTween);
        StartRoutine(CounterSequence(0.2f, icon, start, end));
    }
    // Set last, because the branch above compares the new currency with the one shown before.
    currentCurrencyID = id;
}

Engine::Routine GachaSequenceController::ChangeCounterSequence(std::string curIconPath, int startingValue,
                                                               int endingValue) {
    Play(ChangeCounterTween);
    // The change tween gets a short head start before CounterSequence swaps the icon and the
    // number.
    co_await Engine::WaitForSeconds{0.1f};
    StartRoutine(CounterSequence(0.2f, curIconPath, startingValue, endingValue));
    OrvCore::OrvSoundPlayer::PlayOneShot(GachaCounterSound);
}

// Counts the total up and then starts the closing routine. The icon path is taken by value because
// the caller's string is gone by the time the routine resumes.
Engine::Routine GachaSequenceController::CounterSequence(float startDelay, std::string curIconPath, int startingValue,
                                                         int endingValue) {
    if (CounterCurrencyIcon) {
        if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
            resources->LoadOnDemandLooseTextureToImage(curIconPath, CounterCurrencyIcon.Get(), {}, {}, false, true, {},
                                                       0.25f);
        }
    }
    UIUtils::SetText(val_CounterCurrencyTotal, std::to_string(startingValue));
    co_await Engine::WaitForSeconds{startDelay};
    Play(TickUpCounterTween);
    float duration = 0.5f;
    if (TickUpCounterTween && TickUpCounterTween->Tweens() && !TickUpCounterTween->Tweens()->empty() &&
        TickUpCounterTween->Tweens()->front()) {
        // The count lasts as long as the first tick-up tween, or 0.5 seconds without one. The
        // lower bound keeps the division below from dividing by zero.
        duration = std::max(TickUpCounterTween->Tweens()->front()->duration, 0.01f);
    }
    // In units per second: 100 to 150 over 0.5 seconds runs at 100 per second, so a frame of 0.02
    // seconds adds 2.
    const float speed = float(endingValue - startingValue) / duration;
    float shown = float(startingValue);
    for (;;) {
        // An end at or below the start is written at once, without counting; otherwise the clamp
        // below makes the last step land exactly on the end.
        if (shown >= float(endingValue)) {
            UIUtils::SetText(val_CounterCurrencyTotal, std::to_string(endingValue));
            break;
        }
        shown = std::min(shown + Engine::Time::deltaTime() * speed, float(endingValue));
        UIUtils::SetText(val_CounterCurrencyTotal, std::to_string(int(std::lround(shown))));
        co_await Engine::NextFrame{};
    }
    co_await Engine::NextFrame{};
    StartRoutine(LingerCloseCounter(0.5f));
}

Engine::Routine GachaSequenceController::LingerCloseCounter(float lingerDelay) {
    isCounterFading = true;
    co_await Engine::WaitForSeconds{lingerDelay};
    if (isCounterFading) {
        Engine::Ref<GachaSequenceController> self(this);
        // The counter counts as visible until the hide tween has ended, so until then
        // DisplayCounter takes its branch for a counter that is already up.
        UITweenController::PlayThen(HideCounterTween.Get(), this, [self] {
            if (self) {
                self->isCounterVisible = false;
            }
        });
    }
}
