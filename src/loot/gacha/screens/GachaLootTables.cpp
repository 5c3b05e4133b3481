/*
 * Turns the possible rewards of a loot event into merged, sorted tiles and shows them in two
 * places: a popup with a recycling scroller, and a grid with section headers embedded in another
 * screen. BuildTiles is the shared path: it caches the featured order, sorts each reward into a
 * kind or drops it, folds matching rewards into one tile with a min and max, then sorts. The popup
 * hands the tiles over as scroller records, while the embedded table copies a template for each.
 * Both end in GachaRewardTileScript::Populate, which also wires the click leading from a poster
 * tile to the poster screen.
 */
#include "loot/gacha/screens/GachaLootTables.h"

#include <algorithm>
#include <map>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "crew/skins/SkinDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "loot/LootFeatureHooks.h"
#include "loot/gacha/screens/GachaDetailController.h"
#include "loot/gacha/screens/GachaRewards.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/ScrollerTileAutoHide.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"

using OrvCore::OrvLocalization;

namespace {

// Superstar group id -> position among the featured posters of the event built last.
std::map<std::string, int>& FeaturedOrder() {
    // One map serves both tables. CacheFeaturedWrestlerOrder clears and refills it, so tiles
    // compared after another event was built are ranked by that later event.
    static std::map<std::string, int> order;
    return order;
}

// The static empty string lets a reference be returned for an item without a poster or character.
// Callers read an empty result as "no group".
const std::string& GroupOf(const InventoryItem* item) {
    static const std::string none;
    return item && item->Poster && item->Poster->CharacterToRecruit ? item->Poster->CharacterToRecruit->GroupID() : none;
}

std::string CurrencyNameOf(const InventoryItem* item) {
    return item && item->Currency ? item->Currency->CurrencyName() : std::string();
}

// The tile kind of a reward; none for a reward that the table leaves out.
std::optional<GachaRewardType> TypeOf(const GachaEventStatus& event, const RewardEntry& reward, GachaLootTableKind kind) {
    // The checks made here are relied on later: a Wrestler result guarantees a poster with a
    // character, which AddReward and Matches then dereference without testing.
    const InventoryItem* item = reward.ItemRewarded.get();
    if (!item) {
        return std::nullopt;
    }
    switch (item->ItemType) {
    case InventoryItemType::Poster:
        if (item->Poster && item->Poster->CharacterToRecruit) {
            return GachaRewardType::Wrestler;
        }
        Engine::Debug::LogError("Gacha Event " + (event.Event ? event.Event->Name() : std::string()) +
                                " has weight table containing TP poster, which is no longer supported");
        return std::nullopt;
    case InventoryItemType::Skin:
        return GachaRewardType::Skin;
    case InventoryItemType::Weapon:
        return GachaRewardType::Weapon;
    // Currencies leave the switch here, because their kind depends on the currency's category and
    // partly on its ID, resolved below.
    case InventoryItemType::Currency:
        break;
    default:
        return std::nullopt;
    }
    if (!item->Currency) {
        return std::nullopt;
    }
    const std::string& id = item->Currency->ID();
    // This first switch holds the categories that both tables show. The second switch, further
    // down, is reached for the embedded table only.
    switch (item->Currency->CurrencyCategory()) {
    case CurrencyCategoryEnum::NormalCurrency:
        if (id == "HardCurrency") {
            return GachaRewardType::HardCurrency;
        }
        if (id == "SoftCurrency") {
            return GachaRewardType::SoftCurrency;
        }
        // Normal currencies other than the two named ones become Other in the embedded table and
        // are dropped from the popup.
        return kind == GachaLootTableKind::Nested ? std::optional(GachaRewardType::Other) : std::nullopt;
    case CurrencyCategoryEnum::BagToken:
        return GachaRewardType::GrabBag;
    case CurrencyCategoryEnum::HealthPack:
        return GachaRewardType::HealthPack;
    default:
        break;
    }
    // The popup ends here, so tokens, gear, shards and XP currencies never get a tile in it. A new
    // category that the popup should show has to be handled above this line.
    if (kind == GachaLootTableKind::Popup) {
        return std::nullopt;
    }
    switch (item->Currency->CurrencyCategory()) {
    case CurrencyCategoryEnum::GachaToken:
        return GachaRewardType::GachaToken;
    case CurrencyCategoryEnum::FightCardToken:
        return GachaRewardType::Skyvane;
    case CurrencyCategoryEnum::Gear:
        return GachaRewardType::Gear;
    case CurrencyCategoryEnum::CharacterShard:
        return GachaRewardType::Shard;
    case CurrencyCategoryEnum::CharacterXPCurrency:
        return GachaRewardType::Firmware;
    case CurrencyCategoryEnum::AbilityToken:
        return GachaRewardType::ResearchToken;
    default:
        return GachaRewardType::Other;
    }
}

// Decides whether a reward folds into an existing tile. AddReward has already compared the kinds,
// so only what tells two rewards of one kind apart is tested. Kinds that reach the default, such
// as hard and soft currency or health packs, therefore share a single tile per table.
bool Matches(const GachaRewardTileData& tile, const InventoryItem* item, GachaLootTableKind kind) {
    const InventoryItem* mine = tile.itemRewarded.get();
    switch (tile.type) {
    case GachaRewardType::Wrestler:
        if (GroupOf(mine) != GroupOf(item)) {
            return false;
        }
        // A differing rarity is only logged. The posters still merge, so the tile's star range
        // widens to take in both rarities.
        if (kind == GachaLootTableKind::Nested && mine->Poster->CharacterToRecruit->Rarity() !=
                                                      item->Poster->CharacterToRecruit->Rarity()) {
            Engine::Debug::LogError("gacha will not display poster for same character with different raritys: " +
                                    mine->Poster->CharacterToRecruit->ID() +
                                    " != " + item->Poster->CharacterToRecruit->ID());
        }
        return true;
    case GachaRewardType::Shard:
    case GachaRewardType::ResearchToken:
    case GachaRewardType::Firmware:
    case GachaRewardType::Gear:
        return CurrencyNameOf(mine) == CurrencyNameOf(item);
    case GachaRewardType::GrabBag:
        // Bags are told apart by icon, not by ID or name: two different bags drawn with the same
        // icon count as one tile.
        return mine && item && mine->Currency && item->Currency &&
               mine->Currency->IconTexture() == item->Currency->IconTexture();
    case GachaRewardType::Skin:
        return mine && item && mine->Skin == item->Skin;
    case GachaRewardType::Weapon:
        // The popup folds all weapons into one tile, which keeps the first weapon met as its item.
        // The embedded table gives each weapon its own.
        return kind == GachaLootTableKind::Popup || (mine && item && mine->Weapon == item->Weapon);
    case GachaRewardType::Other:
        if (kind == GachaLootTableKind::Popup) {
            return true;
        }
        return !mine || !item || !mine->Currency || !item->Currency || CurrencyNameOf(mine) == CurrencyNameOf(item);
    default:
        return true;
    }
}

// Widens the first matching tile or appends a new one, keeping min <= max. The scan is linear over
// the tiles built so far, and a merged tile keeps the item of the first reward that made it.
void AddReward(std::vector<std::shared_ptr<GachaRewardTileData>>& tiles, GachaRewardType type, const RewardEntry& reward,
               GachaLootTableKind kind) {
    const InventoryItem* item = reward.ItemRewarded.get();
    // For posters the range counts stars, not pieces: rewards of one character at rarity 3 and 5
    // give min 3 and max 5, and the reward's own amount is ignored.
    const int amount = type == GachaRewardType::Wrestler ? item->Poster->CharacterToRecruit->Rarity() : reward.Amount;
    for (const auto& tile : tiles) {
        if (tile->type != type || !Matches(*tile, item, kind)) {
            continue;
        }
        // Each further bag with the same icon raises max by one before the usual range test. Two
        // bags of amount 1 start as 1 to 1 and end as 1 to 2.
        if (type == GachaRewardType::GrabBag) {
            ++tile->max;
        }
        if (amount < tile->min) {
            tile->min = amount;
        } else if (amount > tile->max) {
            tile->max = amount;
        }
        return;
    }
    auto tile = std::make_shared<GachaRewardTileData>();
    tile->type = type;
    tile->itemRewarded = reward.ItemRewarded;
    tile->min = amount;
    tile->max = amount;
    tiles.push_back(std::move(tile));
}

int CompareText(const std::string& a, const std::string& b) {
    return Engine::Unicode::CollationCompare(a, b);
}

} // namespace

// --- the tiles -----------------------------------------------------------------------------------------

int GachaRewardTileData::GetMarkNumberFromName(const std::string& GearName) {
    // Digits are tried before numerals and in rising order, so the lowest digit present wins
    // wherever it stands: a name holding both 5 and 2 yields 2.
    for (int digit = 1; digit <= 9; ++digit) {
        if (GearName.find(std::to_string(digit)) != std::string::npos) {
            return digit;
        }
    }
    // The spaces around each numeral keep letters inside words from matching, and keep " I " from
    // being found within " II ". A name with no match gives 0 and so sorts ahead of numbered ones.
    static const char* kRoman[] = {" I ", " II ", " III ", " IV ", " V ", " VI ", " VII ", " VIII ", " IX ", " x "};
    for (int i = 0; i < 10; ++i) {
        if (GearName.find(kRoman[i]) != std::string::npos) {
            return i + 1;
        }
    }
    return 0;
}

// Negative puts this tile first. The order of the enum's values decides the order of kinds, and
// with it the order of sections in the embedded table, so reordering the enum rearranges both
// tables.
int GachaRewardTileData::CompareTo(const GachaRewardTileData* other) const {
    if (!other) {
        return 1;
    }
    if (type != other->type) {
        return int(type) < int(other->type) ? -1 : 1;
    }
    switch (type) {
    case GachaRewardType::Wrestler: {
        const int mine = GachaLootTableController::GetFeaturedWrestlerOrder(GroupOf(itemRewarded.get()));
        const int theirs = GachaLootTableController::GetFeaturedWrestlerOrder(GroupOf(other->itemRewarded.get()));
        // Featured characters lead in the event's own order, followed by the rest by highest star
        // count, then by group ID. With A featured at 0, B at 1 and C not featured, the result is
        // A, B, C even if C has the most stars.
        if (mine >= 0 && theirs >= 0) {
            return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
        }
        if (mine >= 0 || theirs >= 0) {
            return mine >= 0 ? -1 : 1;
        }
        if (max != other->max) {
            return max > other->max ? -1 : 1;
        }
        return CompareText(GroupOf(itemRewarded.get()), GroupOf(other->itemRewarded.get()));
    }
    case GachaRewardType::Shard:
    case GachaRewardType::ResearchToken:
    case GachaRewardType::Firmware:
        return CompareText(CurrencyNameOf(itemRewarded.get()), CurrencyNameOf(other->itemRewarded.get()));
    case GachaRewardType::Other:
        if (!itemRewarded || !itemRewarded->Currency || !other->itemRewarded || !other->itemRewarded->Currency) {
            return 0;
        }
        // With both currencies present, Other is ranked like Gear, by the number found in the
        // name.
        [[fallthrough]];
    case GachaRewardType::Gear: {
        const int mine = GetMarkNumberFromName(CurrencyNameOf(itemRewarded.get()));
        const int theirs = GetMarkNumberFromName(CurrencyNameOf(other->itemRewarded.get()));
        return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
    }
    default:
        return 0;
    }
}

namespace GachaLootTables {

std::vector<std::shared_ptr<GachaRewardTileData>> BuildTiles(const GachaEventStatus& event, GachaLootTableKind kind) {
    // Must run before the sort, since CompareTo reads the cached positions for poster tiles.
    GachaLootTableController::CacheFeaturedWrestlerOrder(event);
    std::vector<std::shared_ptr<GachaRewardTileData>> tiles;
    for (const auto& reward : GachaRewards::PossibleRewards(event.Event)) {
        if (!reward) {
            continue;
        }
        if (const auto type = TypeOf(event, *reward, kind)) {
            AddReward(tiles, *type, *reward, kind);
        }
    }
    // std::sort is not stable, so tiles that compare equal, such as two skins, may come out in
    // either order.
    std::sort(tiles.begin(), tiles.end(), [](const auto& a, const auto& b) { return a->CompareTo(b.get()) < 0; });
    return tiles;
}

// Returns the localization key of the section a tile belongs to. Tiles arrive sorted by kind, so
// the caller only needs a header where the key changes.
std::string SectionKey(GachaRewardType type, const std::string& previous) {
    switch (type) {
    case GachaRewardType::Wrestler:
    case GachaRewardType::Skin:
        return "!!TIPS_TOKENS_TITLE";
    case GachaRewardType::Shard:
        return "!!BLUEPRINT_PIECE";
    case GachaRewardType::GachaToken:
        // Tokens join whatever section precedes them. If they come first, previous is empty and
        // equals the key, so no header is made.
        return previous;
    case GachaRewardType::GrabBag:
        return "!!ITEMTYPE_GRABBAG";
    case GachaRewardType::ResearchToken:
        return "!!RESEARCH_TOKENS";
    case GachaRewardType::Firmware:
        return "!!GRABBAG_GANTREKXP_ALL";
    case GachaRewardType::HealthPack:
        return "!!CURRENCY_HEALTHPACK";
    case GachaRewardType::Skyvane:
        return "!!FC_TICKETS";
    case GachaRewardType::HardCurrency:
        return "!!CURRENCY_HARD";
    case GachaRewardType::SoftCurrency:
        return "!!CURRENCY_SOFT";
    case GachaRewardType::Gear:
        return "!!BUTTON_GEAR";
    case GachaRewardType::Weapon:
        return "!!TAB_WEAPON";
    default:
        return "!!MAIL_REWARDS";
    }
}

// Gives a single amount when min equals max, otherwise a localized pattern with {0} and {1} filled
// in. A tile of 1 to 3 puts a small raised x before both the 1 and the 3.
std::string RangeText(const GachaRewardTileData& tile) {
    const std::string prefix = "<size=66%><voffset=.18em>x</voffset></size>";
    if (tile.min == tile.max) {
        return prefix + std::to_string(tile.min);
    }
    std::string text = OrvLocalization::Get(tile.type == GachaRewardType::Shard ? "!!GACHA_REWARD_TP_RANGE"
                                                                                 : "!!GACHA_REWARD_DEFAULT_RANGE");
    Engine::ReplaceAll(text, "{0}", prefix + std::to_string(tile.min));
    Engine::ReplaceAll(text, "{1}", prefix + std::to_string(tile.max));
    return text;
}

} // namespace GachaLootTables

// May run many times on one object, as the scroller refills its cells. The old item tile is
// therefore destroyed first, and the click flag starts false until the poster case sets it.
void GachaRewardTileScript::Populate(const GachaRewardTileData& tile) {
    data = tile;
    isPosterOnClick = false;
    UIUtils::DestroyChildren(itemSpawn);
    ItemTileScript* item = itemSpawn ? ItemTileScript::CreateItemTile(itemSpawn->transform()) : nullptr;
    if (item && tile.itemRewarded) {
        item->transform()->SetLocalPosition({0, 0, 0});
        // The item is shown with an amount of 1 and no number, because the range label beside it
        // carries the amounts.
        item->Populate(std::make_shared<RewardEntry>(tile.itemRewarded, 1), ItemNumberOrientation::None);
    }
    UIUtils::SetText(itemName, GachaRewards::ItemName(tile.itemRewarded.get()));
    switch (tile.type) {
    case GachaRewardType::Skin: {
        const SkinVisualData* visual = tile.itemRewarded && tile.itemRewarded->Skin ? tile.itemRewarded->Skin->FindSkinVisual()
                                                                                    : nullptr;
        UIUtils::SetText(range, visual ? visual->SkinName() : std::string());
        break;
    }
    case GachaRewardType::Wrestler: {
        UIUtils::SetText(range, "");
        if (item) {
            item->transform()->SetLocalScale({1.2f, 1.2f, 1});
            item->transform()->SetLocalPosition({0, -15, 0});
            item->SupressRarityStars();
        }
        // For a poster, min and max hold rarities, so they go to the star fields. Shard tiles fill
        // the shard fields from the same pair below.
        pullMinStars = tile.min;
        pullMaxStars = tile.max;
        pullConvertShards = tile.itemRewarded->Poster ? tile.itemRewarded->Poster->DupeValue : 0;
        mCurrentWrestler.reset();
        if (tile.itemRewarded->Poster) {
            auto character = CharacterItem::Create();
            character->Populate(tile.itemRewarded->Poster->WrestlerID, 0);
            // The character is kept only if populating it found a Form. Without one
            // mCurrentWrestler stays empty, and OnClickGachaPoster returns without opening
            // anything.
            if (character->Form) {
                mCurrentWrestler = std::move(character);
            }
        }
        isPosterOnClick = true;
        break;
    }
    default:
        UIUtils::SetText(range, GachaLootTables::RangeText(tile));
        if (tile.type == GachaRewardType::Shard) {
            pullMinShards = tile.min;
            pullMaxShards = tile.max;
        }
    }
    // Button and card image are set in both directions, since the cell may have shown the other
    // sort of tile before.
    if (posterButton) {
        posterButton->SetEnabled(isPosterOnClick);
        if (auto* card = posterButton->gameObject()->GetComponent<Engine::Image>()) {
            card->raycastTarget = isPosterOnClick;
        }
    }
    if (item) {
        // The click action can outlive this script, so it holds a Ref and tests it before calling,
        // rather than capturing a raw this.
        Engine::Ref<GachaRewardTileScript> self(this);
        item->onClick = isPosterOnClick ? ItemTileScript::ClickAction([self](Engine::GameObject*) {
            if (self) {
                self->OnClickGachaPoster();
            }
        })
                                        : ItemTileScript::ClickAction();
    }
}

void GachaRewardTileScript::OnClickGachaPoster() {
    // A recycled tile that now shows a currency must not lead to a poster.
    if (!data || data->type != GachaRewardType::Wrestler || !data->itemRewarded || !data->itemRewarded->Poster ||
        !mCurrentWrestler || !UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", mCurrentWrestler);
    info->Add("showCurrent", false);
    info->Add("pullMinStars", pullMinStars);
    info->Add("pullMaxStars", pullMaxStars);
    info->Add("pullMinShards", pullMinShards);
    info->Add("pullMaxShards", pullMaxShards);
    info->Add("pullConvertShards", pullConvertShards);
    // The loot of the detail screen the table was opened from.
    const auto* details = UIManager::Instance()->TryGetScreen<GachaDetailController>();
    const GachaEventStatus* shown = details ? details->GetSelectedGacha() : nullptr;
    // Has to come before the test of pushPosterScreen, so that the hook has had its chance to be
    // set. If it is still empty, the click does nothing.
    LootFeatureHooks::EnsureInstalled();
    if (LootFeatureHooks::pushPosterScreen) {
        LootFeatureHooks::pushPosterScreen(std::move(info), shown && shown->Event ? shown->Event->ID() : std::string());
    }
}

// --- the popup -----------------------------------------------------------------------------------------

int GachaLootTableController::GetFeaturedWrestlerOrder(const std::string& groupID) {
    // Returns -1 for a group that is not featured; CompareTo depends on real positions being zero
    // or more.
    const auto found = FeaturedOrder().find(groupID);
    return found == FeaturedOrder().end() ? -1 : found->second;
}

void GachaLootTableController::CacheFeaturedWrestlerOrder(const GachaEventStatus& gachaEvent) {
    FeaturedOrder().clear();
    if (!gachaEvent.Event) {
        return;
    }
    int position = 0;
    for (int i = 0; i < gachaEvent.Event->GetFeaturedItemCount(); ++i) {
        const auto featured = gachaEvent.Event->GetFeaturedItem(i);
        const std::string& group = GroupOf(featured ? featured->item.get() : nullptr);
        // Items without a group take no position, so the numbering has no gap for them. A group
        // featured twice keeps its later position: A, B, A gives B 1 and A 2.
        if (!group.empty()) {
            FeaturedOrder()[group] = position++;
        }
    }
}

Engine::Routine GachaLootTableController::PushRoutine(InfoPtr info) {
    // Dropped first so that a push without a usable event does not keep the one from the previous
    // push.
    gachaEvent.reset();
    if (info && info->KeyExists(GACHA_EVENT)) {
        try {
            gachaEvent = info->TryGet<GachaEventStatus>(GACHA_EVENT);
        } catch (const std::bad_any_cast&) {
            Engine::Debug::LogWarning("GachaLootTableController: \"gachaEvent\" is no event", this);
        }
    }
    tileCount = 0;
    if (gachaEvent && gachaEvent->Event) {
        const GachaEventData& event = *gachaEvent->Event;
        const std::string name = Engine::Unicode::ToUpper(OrvLocalization::Get(event.Name()));
        UIUtils::SetText(title, name);
        SetTitle(name, false, titleWidth, true);
        UIUtils::SetText(subtitle, OrvLocalization::Get(event.LootTableDescription()));
        ScrollerController::Records records;
        // Records share ownership of the tiles, so these live on in the scroller after this local
        // list is gone. The callback captures nothing and works from the view and record passed to
        // it.
        for (const auto& tile : GachaLootTables::BuildTiles(*gachaEvent, GachaLootTableKind::Popup)) {
            // A recycled cell is filled again from the record it shows now.
            tile->DataPopulateCallback = [](ScrollerTileCellView* view, ScrollerDataBase* record, Engine::GameObject*) {
                auto* script = view ? view->GetComponent<GachaRewardTileScript>() : nullptr;
                auto* data = dynamic_cast<GachaRewardTileData*>(record);
                if (script && data) {
                    script->Populate(*data);
                }
            };
            records.push_back(tile);
            ++tileCount;
        }
        if (scrollerCtrl) {
            scrollerCtrl->SetData(std::move(records));
            scrollerCtrl->Reset(false);
        }
        Engine::Journey::Log("gacha loot table " + event.ID() + " tiles " + std::to_string(tileCount));
    }
    // Comes last because info is moved away here, and so that the list is already filled when the
    // base class carries on with the push.
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void GachaLootTableController::OnFocus() {
    // Arms the back button. OnClickBack disarms it on the first press, so a second press during
    // closing is ignored until the popup gains focus again.
    mButtonActive = true;
    PopupContentScreen::OnFocus();
}

void GachaLootTableController::OnClickBack() {
    if (!mButtonActive) {
        return;
    }
    mButtonActive = false;
    CloseScreen();
}

// --- the embedded table ----------------------------------------------------------------------------------

void GachaLootTableNestedScript::Populate(const GachaEventStatus& event) {
    // Keeps its own copy of the event, then rebuilds the grid from nothing: calling this again
    // replaces the earlier headers and tiles instead of adding to them.
    gachaEvent = event;
    UIUtils::DestroyChildren(RewardGrid);
    if (!RewardGrid) {
        return;
    }
    // Every tile is a copy of the named reward tile, the one the popup's list makes its cells of.
    auto* tileTemplate =
        UIPrefabs::GetPrefabComponent<GachaRewardTileScript>(GachaRewardTileScript::kPrefabName);
    std::string previous;
    for (const auto& tile : GachaLootTables::BuildTiles(event, GachaLootTableKind::Nested)) {
        const std::string key = GachaLootTables::SectionKey(tile->type, previous);
        // Kinds that share a key share a header: keys X, X, Y produce two headers, one before the
        // first tile and one before the third.
        if (key != previous && SectionHeader_Template) {
            // A header that could not be copied is left out; its section's tiles still follow.
            if (Engine::GameObject* header =
                    ScenicExtensions::InstantiateAsChild(RewardGrid.Get(), SectionHeader_Template.Get())) {
                header->SetActive(true);
                std::string text = OrvLocalization::Get("!!POTENTIAL_REWARD");
                Engine::ReplaceAll(text, "<val1>", OrvLocalization::Get(key));
                if (auto* label = header->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>()) {
                    label->SetText(text);
                }
                if (auto* autoHide = header->GetComponent<ScrollerTileAutoHide>()) {
                    autoHide->Init(scrollRect.Get());
                }
            }
        }
        // Updated even when no header could be made, so a failed copy is not tried again for each
        // tile of the same section.
        previous = key;
        // Without a template the loop still lays out the headers, only with no tiles beneath them.
        if (tileTemplate) {
            auto* script = ScenicExtensions::InstantiateAsChild(RewardGrid.Get(), tileTemplate);
            if (script) {
                script->gameObject()->SetActive(true);
                script->Populate(*tile);
                if (auto* autoHide = script->gameObject()->GetComponent<ScrollerTileAutoHide>()) {
                    autoHide->Init(scrollRect.Get());
                }
            }
        }
    }
}

// Measures the grid's current content, so it is meaningful after Populate. Returns 0 when there is
// no grid or its transform is not a RectTransform.
float GachaLootTableNestedScript::PreferredGridHeight() const {
    auto* rect = RewardGrid ? dynamic_cast<Engine::RectTransform*>(RewardGrid->transform()) : nullptr;
    return rect ? Engine::LayoutUtility::GetPreferredHeight(rect) : 0.0f;
}
