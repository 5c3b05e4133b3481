/*
 * Shows what a superstar's next gear tier costs and grants, sends the upgrade request, and plays
 * the sequence of item tiles flying to one destination. In the popup, PushRoutine reads the
 * character and Populate stores the price, without which a tap does nothing. A tap passes a
 * balance check, then the request goes out, and its answer lands in RefreshPopupAfterUpgrade. The
 * sequence screen works apart from this: its push collects item IDs and starts a timed routine
 * that builds the tiles, launches them one by one and closes the screen itself.
 */
#include "roster/gear/GearLevelUpController.h"

#include <utility>

#include "characters/CharacterItem.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/gear/GearPlanning.h"
#include "roster/gear/GearRead.h"
#include "roster/gear/RosterSuperstarGearController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "server/bus/KQMultiplayer.h"
#include "session/tiles/ItemTileScript.h"
#include "store/FindItemController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/BannerController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"

namespace {

// The variable is never read; its initializer runs during static initialization, so the handler is
// registered under its string name without any explicit call.
[[maybe_unused]] const bool registered = [] {
    using P = GearLevelUpController;
    Engine::Methods::Register<P>("OnTapUpgrade", &P::OnTapUpgrade);
    return true;
}();

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

// An entry of the item, or none for an ID that names no item.
std::shared_ptr<RewardEntry> EntryOf(const std::string& currency, int amount) {
    // A rejected ID surfaces as an exception from the constructor; turning it into null lets
    // callers skip one icon instead of abandoning the whole popup.
    try {
        return std::make_shared<RewardEntry>(currency, amount, 0);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Null covers a negative index, an index past the end and an unset reference alike, so a layout
// with fewer rows than the tier has slots just leaves the extra slots undrawn.
template <class T> T* At(const std::vector<Engine::Ref<T>>& list, int i) {
    return i >= 0 && i < int(list.size()) ? list[std::size_t(i)].Get() : nullptr;
}

} // namespace

// ---- level-up popup ----------------------------------------------------------------------------

Engine::Routine GearLevelUpController::PushRoutine(InfoPtr info) {
    // The info is read here, before it is moved into the base push at the end; after that move it
    // must not be used.
    W = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoCharacter) : nullptr;
    if (W) {
        Populate(W);
    } else {
        CloseScreen();
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void GearLevelUpController::Populate(const std::shared_ptr<CharacterItem>& character) {
    SetTitle(Loc("!!GEAR_LEVELUP_POPUP_HEADER"), false, titleWidth, true);
    // Cleared before any early return, so a popup without a character or without a next tier
    // cannot keep an earlier price: OnTapUpgrade stops when this is unset.
    UpgradeCost.reset();
    if (!character) {
        return;
    }
    const int tier = GearRead::TierOf(*character);
    const CharacterGearData* row = GearRead::RowOf(*character, tier);
    const CharacterGearData* next = GearRead::RowOf(*character, tier + 1);
    UIUtils::SetText(currentLevelLabel, std::to_string(tier));
    // Both rows are needed: the current one holds the price and slots, the next one proves there
    // is a tier to reach. At tier 4 with no row for tier 5, the label reads as maximum even if row
    // 4 is not flagged.
    if (!row || !next || GearRead::IsMaxLevel(row)) {
        UIUtils::SetText(nextLevelLabel, Loc("!!MAX"));
        return;
    }
    UIUtils::SetText(nextLevelLabel, std::to_string(tier + 1));
    // The price sits on the row of the tier being completed, not on the one being reached: going
    // from 3 to 4 reads row 3.
    UpgradeCost = GearRead::UpgradeCostOf(row);
    if (UpgradeCost->CurrencyAmount() < 1) {
        UIUtils::SetShown(costButton, false);
        UIUtils::SetShown(freeButton, true);
        return;
    }
    UIUtils::SetShown(costButton, true);
    UIUtils::SetShown(freeButton, false);
    const std::string& costCurrency = UpgradeCost->CurrencyID();
    // The frame shows the balance the tier is paid from.
    CreateResourceBar(costCurrency);
    if (upgradeArt) {
        upgradeArt->UpdateMultipurchaseByCosts(
            {UIButtonArt::CostEntry(costCurrency, UpgradeCost->CurrencyAmount())});
    }
    costEntry = EntryOf(costCurrency, UpgradeCost->CurrencyAmount());
    if (costEntry && costIcon) {
        costEntry->LoadItemTextureToImage(costIcon.Get(), nullptr);
    }
    // The line break goes in front of each description but the first, so two boosts give two lines
    // with no blank one at the end.
    std::string bonus;
    for (const std::string& description : GearRead::BaseBoostDescriptions(row)) {
        if (!bonus.empty()) {
            bonus += "\n";
        }
        bonus += "<color=white><b>+ </b></color> " + description;
    }
    UIUtils::SetText(bonusLabel, bonus);
    UIUtils::SetShown(bonusImage, false);
    // Numerals start hidden and are switched on again only for slots whose item yields an entry,
    // so a slot without one shows no leftover numeral.
    for (auto& numeral : numeralLabels) {
        UIUtils::SetShown(numeral, false);
    }
    slotEntries.clear();
    for (int i = 0; i < GearRead::SlotCount(row); ++i) {
        const GearSlot* slot = GearRead::SlotAt(row, i);
        // Rows are matched by slot index and not packed: if slot 2 is missing, its block is hidden
        // and slot 3 still uses row 3.
        if (!slot) {
            if (i < int(descriptionBlocks.size())) {
                UIUtils::SetShown(descriptionBlocks[std::size_t(i)], false);
            }
            continue;
        }
        if (auto* label = At(descriptionLabels, i)) {
            label->SetText(GearRead::BenefitText(slot, *character, i));
        }
        const std::string currency = GearRead::SlotCurrency(slot);
        // The row check comes first because SlotCurrency answers with an invalid marker, not an
        // empty result, for a slot whose item cannot be resolved.
        if (auto entry = GearRead::HasCurrencyRow(currency) ? EntryOf(currency, GearRead::SlotAmount(slot))
                                                            : nullptr) {
            if (auto* image = At(slotImages, i)) {
                entry->LoadItemTextureToImage(image, nullptr);
            }
            slotEntries.push_back(std::move(entry));
            if (auto* numeral = At(numeralLabels, i)) {
                numeral->SetText(GearPlanning::TierNumeralOf(currency));
                numeral->gameObject()->SetActive(true);
            }
        }
    }
}

void GearLevelUpController::OnTapUpgrade() {
    if (!UpgradeCost) {
        return;
    }
    // An amount of zero or less skips the balance check, so a free tier goes straight to the
    // request. With a price of 500 and 300 held, the upsell opens; its success runs this method
    // again, which rereads the balance, so a top-up that still falls short reopens the upsell.
    const int amount = UpgradeCost->CurrencyAmount();
    if (amount > 0 && GearRead::Balance(UpgradeCost->CurrencyID()) < amount) {
        // The popup may be closed while the upsell is up.
        Engine::Ref<GearLevelUpController> self(this);
        FindItemController::ShowUpsellAndFind(
            UpgradeCost->CurrencyID(), amount, false,
            [self](bool success) {
                if (success && self) {
                    self->OnTapUpgrade();
                }
            },
            true);
        return;
    }
    OnUpgradeGearLevel();
}

void GearLevelUpController::OnUpgradeGearLevel() {
    if (nonActive || !W) {
        return;
    }
    // Set before the request leaves, so a second tap during the wait returns at the check above.
    // It is released on refusal or when the request does not start; after success it stays set
    // because the popup closes.
    nonActive = true;
    UIUtils::SetText(errorLabel, "");
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        // The upgrade report compares the superstar's stats with these.
        analytics->TakeOwnedCharacterStatsSnapshot(W->ID);
        analytics->SetCharacterUpgradeCost(UpgradeCost ? UpgradeCost->CurrencyAmount() : 0);
    }
    ++requestsSent;
    // A false result means the request was not started, so the flag is released here and the sound
    // below is skipped.
    if (!RosterSuperstarGearController::GearLevelUpgrade(
            GearRead::RequestID(*W), [this](bool success, int code) { RefreshPopupAfterUpgrade(success, code); })) {
        nonActive = false;
        return;
    }
    OrvCore::OrvSoundPlayer::PlayOneShot(levelUpSound);
}

void GearLevelUpController::RefreshPopupAfterUpgrade(bool success, int errorCode) {
    if (!success) {
        // The tier stays; the player is told why and may press again.
        nonActive = false;
        RosterSuperstarGearController::ShowGearError(errorCode);
        UIUtils::SetText(errorLabel, OrvCore::KQMultiplayer::TranslateErrorCode(errorCode));
        return;
    }
    CloseScreen();
    RosterSuperstarGearController::RefreshOnCallback(true);
}

// ---- upgrade sequence --------------------------------------------------------------------------

void UpgradeSequence_GearTile::Populate(const std::string& currencyID, bool) {
    // Cleared first so that each early return leaves the tile reporting no item, even if it showed
    // one before.
    shownItem.clear();
    ItemTileScript* tile = itemArea ? ItemTileScript::CreateItemTile(itemArea.Get()) : nullptr;
    // An item without a row leaves its tile empty and unseen.
    if (!tile || !GearRead::HasCurrencyRow(currencyID)) {
        return;
    }
    tile->FitToParent();
    tile->Populate(currencyID, ItemNumberOrientation::None, 1);
    shownItem = currencyID;
    if (fadingGroup) {
        fadingGroup->SetAlpha(1.0f);
    }
    if (showTween) {
        showTween->Play();
    }
}

void UpgradeSequence_GearTile::PlayTriggerTween(Engine::Transform* target) {
    // The marker moves before the tween starts, since the tween's flight ends there. Without a
    // target the marker keeps its place and the tween still plays.
    if (destinationMarker && target) {
        destinationMarker->SetPosition(target->position());
    }
    if (triggerTween) {
        triggerTween->Play();
    }
}

Engine::Routine UpgradeSequenceController::PushRoutine(InfoPtr info) {
    if (info) {
        currencyIDs.clear();
        // Keys count from 1 while the list counts from 0, so CURRENCY_ID_1 belongs to the first
        // anchor. Each key adds exactly one entry, which keeps IDs and anchors aligned.
        for (int i = 1; i <= kGearAnchors; ++i) {
            currencyIDs.push_back(info->TryGet<std::string>("CURRENCY_ID_" + std::to_string(i)));
        }
    }
    StartGearSequence();
    co_await UIScreen::PushRoutine(std::move(info));
}

void UpgradeSequenceController::StartGearSequence() {
    StartRoutine(UpgradeGearSequence());
}

// Runs on its own beside the screen's push. With six tiles the waits add up to 1.0 + 6 x 0.15 +
// 1.0 + 2.5 = 5.4 seconds before the screen closes.
Engine::Routine UpgradeSequenceController::UpgradeGearSequence() {
    gearTiles.clear();
    // One tile per anchor; the waits below go tile by tile.
    for (std::size_t i = 0; i < gearAnchors.size(); ++i) {
        UpgradeSequence_GearTile* tile =
            gearAnchors[i] && gearTileTemplate
                ? Engine::Instantiate(gearTileTemplate.Get(), gearAnchors[i].Get())
                : nullptr;
        if (!tile) {
            continue;
        }
        tile->transform()->SetLocalPosition({0, 0, 0});
        tile->gameObject()->SetActive(true);
        tile->Populate(i < currencyIDs.size() ? currencyIDs[i] : std::string(), i % 2 == 1);
        gearTiles.emplace_back(tile);
    }
    if (arrowsTween) {
        arrowsTween->Play();
    }
    co_await Engine::WaitForSeconds{1.0f};
    // The references are checked again because a tile may have been destroyed during the waits;
    // the pause is kept even then, so the rhythm does not change.
    for (const Engine::Ref<UpgradeSequence_GearTile>& tile : gearTiles) {
        if (tile) {
            tile->PlayTriggerTween(destination.Get());
        }
        co_await Engine::WaitForSeconds{0.15f};
    }
    co_await Engine::WaitForSeconds{1.0f};
    RosterSuperstarHubController* hub =
        UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>()
                                 : nullptr;
    RosterFeatureHooks::Play(RosterFeatureHooks::StandEffect::LevelUpStuffParticles);
    if (hub) {
        hub->PlayIncreaseOVREffect();
    }
    if (bannerAnchor) {
        BannerController::CreateAndShowBanner(bannerAnchor.Get(), "!!LOC_GEARLEVELUP", 2.0f);
    }
    co_await Engine::WaitForSeconds{2.5f};
    // The gear panel faded the hub out when it pushed the sequence; it comes back as we leave.
    if (hub && hub->ShowFromUpgradeSeq) {
        hub->ShowFromUpgradeSeq->Play();
    }
    finished = true;
    CloseScreen();
}
