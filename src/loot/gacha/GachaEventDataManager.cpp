/*
 * Turns rows of the gacha event table into typed events and answers which are running or coming
 * up, what they can drop and how long they last. Populate resolves currency and weight table names
 * to pointers into the other tables, logging names that match nothing, and keeps the featured
 * items as raw text that GetFeaturedItem parses on each request. Time questions compare an event's
 * window with the server's clock, and events without a window are set apart first.
 * GetCurrentEvents produces the statuses that the time-left and free-loot questions take.
 */
#include "loot/gacha/GachaEventDataManager.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/PosterDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "core/RJUtils.h"
#include "core/data/MiscParams.h"
#include "core/data/CellText.h"
#include "core/data/TableInstance.h"
#include "engine/util/Format.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "server/bus/ConversionPrice.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "gear/economy/RewardEntry.h"

template class OrvCore::DataManagerCore<GachaEventDataManager, GachaEventData>;
template class OrvCore::DataManager<GachaEventDataManager, GachaEventData>;

namespace {

using OrvCore::RJUtils;

constexpr const char* kFile = "db_GachaEvents.json";

// Every value of an event row is read as text; a null or missing one is the empty text.
std::string TextAt(const Engine::Json::Object& row, std::string_view key) {
    return OrvCore::DataTables::CellText(row, key);
}

void LogBadValue(const std::string& id, std::string_view key, const std::string& text) {
    Engine::Debug::LogError("DATA ERROR: " + std::string(kFile) + " row " + id + ": \"" + std::string(key) +
                            "\" is not a number: " + text);
}

// A text that can't be converted is logged with its row and key and read as 0, so one bad cell
// doesn't stop the rest of the row from loading. FloatAt follows the same rule.
int IntAt(const Engine::Json::Object& row, const std::string& id, std::string_view key) {
    const std::string text = TextAt(row, key);
    try {
        return RJUtils::GetIntValue(text, 0);
    } catch (const std::exception&) {
        LogBadValue(id, key, text);
        return 0;
    }
}

float FloatAt(const Engine::Json::Object& row, const std::string& id, std::string_view key) {
    const std::string text = TextAt(row, key);
    try {
        return RJUtils::GetFloatValue(text, 0.0f);
    } catch (const std::exception&) {
        LogBadValue(id, key, text);
        return 0.0f;
    }
}

// Keeps an empty cell apart from a list without entries: "" gives no list, ";" gives an empty one,
// and "A;;B" gives A and B.
std::optional<std::vector<std::string>> IdList(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> pieces;
    for (std::string& piece : OrvCore::DataTables::SplitList(text, ';', true)) {
        if (!piece.empty()) {
            pieces.push_back(std::move(piece));
        }
    }
    return pieces;
}

// An empty name means the event has no such table and passes silently; only a name that finds
// nothing is logged. Both give null, so users of the result have to allow for it.
GachaWeightTable* WeightTableNamed(const std::string& eventId, std::string_view key, const std::string& id) {
    if (id.empty()) {
        return nullptr;
    }
    GachaWeightTable* table = GachaWeightDataManager::Instance().GetData(id, true);
    if (!table) {
        Engine::Debug::LogError("DATA ERROR: " + std::string(kFile) + " row " + eventId + ": \"" +
                                std::string(key) + "\" names no weight table " + id);
    }
    return table;
}

// The whole trimmed text has to be a number: " 7 " gives 7, while "7a", "+7", an empty text and a
// value too large for an int give 0.
int ParseIntOrZero(std::string_view text) {
    text = Engine::Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Null entries and entries without an item are passed over, so the test always gets a real item.
// An event without a table contains nothing.
template <class Test> bool AnyPossibleReward(const GachaWeightTable* table, Test test) {
    if (!table) {
        return false;
    }
    const auto& rewards = table->AllPossibleRewards();
    return std::any_of(rewards.begin(), rewards.end(),
                       [&](const auto& entry) { return entry && entry->ItemRewarded && test(*entry->ItemRewarded); });
}

} // namespace

void GachaEventData::Populate(const Engine::Json::Object* rowPointer) {
    const Engine::Json::Object& row = OrvCore::DataTables::RowOrEmpty(rowPointer);
    // Set before the other cells are read, because the error messages below name the row by this
    // ID.
    SetID(TextAt(row, "ID"));
    const std::string& id = ID();
    _Name = TextAt(row, "Name");
    _Description = TextAt(row, "Description");
    _DescriptionLarge = TextAt(row, "DescriptionLarge");
    _BonusDescription = TextAt(row, "BonusItemsDescription");
    // A missing date becomes the smallest date, the mark IsPerpetual looks for.
    _StartTime = RJUtils::LoadDateTime(row, "Start", RJUtils::NO_DATA_OK, Engine::DateTime::MinValue());
    _EndTime = RJUtils::LoadDateTime(row, "End", RJUtils::NO_DATA_OK, Engine::DateTime::MinValue());
    if (const std::string currency = TextAt(row, "Currency"); !currency.empty()) {
        // An unknown currency leaves this null, and GetFreeLootCount then answers 0.
        _Currency = CurrencyDataManager::Instance().GetData(currency, true);
        if (!_Currency) {
            Engine::Debug::LogError("DATA ERROR: " + std::string(kFile) + " row " + id +
                                    ": \"Currency\" names no currency " + currency);
        }
    }
    _Cost = IntAt(row, id, "Cost");
    _GachaPullOption1 = IntAt(row, id, "GachaPullOption_1");
    _GachaPullOption2 = IntAt(row, id, "GachaPullOption_2");
    _GachaPullOption3 = IntAt(row, id, "GachaPullOption_3");
    _GachaPullOption1_Discount = FloatAt(row, id, "GachaPullOption_1_Discount");
    _GachaPullOption2_Discount = FloatAt(row, id, "GachaPullOption_2_Discount");
    _GachaPullOption3_Discount = FloatAt(row, id, "GachaPullOption_3_Discount");
    _WeightsTable = WeightTableNamed(id, "WeightsTable", TextAt(row, "WeightsTable"));
    _GuaranteedDropWeightsTable =
        WeightTableNamed(id, "GuaranteedDropWeightsTable", TextAt(row, "GuaranteedDropWeightsTable"));
    // The folder is put in front only when the cell names a picture, so an empty cell doesn't turn
    // into a path to the bare folder.
    if (std::string art = TextAt(row, "GachaArt"); !art.empty()) {
        _GachaArt = "UI/Gacha/" + art;
    }
    _DetailTopBannerArt = TextAt(row, "DetailTopBannerTexture");
    _GachaBoxPrefab = "Props/GachaBox/" + TextAt(row, "GachaBoxPrefab");
    _GachaBoxIconTexture = "UI/Currency/" + TextAt(row, "GachaBoxIcon");
    if (std::string background = TextAt(row, "EventBackgroundTexture"); !background.empty()) {
        _EventBackgroundTexture = "UI/Gacha/" + background;
    }
    _EventCarouselID = TextAt(row, "EventCarousel_ID");
    _HideTimer = RJUtils::GetBoolValue(TextAt(row, "HideTimer"), false);
    _HideTitle = RJUtils::GetBoolValue(TextAt(row, "HideTitle"), false);
    _PanelPrefab = TextAt(row, "PanelPrefab");
    _Priority = IntAt(row, id, "Priority");
    _BonusItemIDs = IdList(TextAt(row, "BonusItems"));
    _DetailArt = TextAt(row, "DetailArt");
    _DetailHeadliner = TextAt(row, "DetailHeadliner");
    _DeailDescription = TextAt(row, "DetailDescription");
    _LootTableDescription = TextAt(row, "LootTableDescription");
    _SecondarySticker = TextAt(row, "SecondarySticker");
    _FeaturedItemIDs = IdList(TextAt(row, "FeaturedItem_IDs"));
}

bool GachaEventData::IsFeaturedItemExist() const { return _FeaturedItemIDs && !_FeaturedItemIDs->empty(); }

int GachaEventData::GetFeaturedItemCount() const {
    return _FeaturedItemIDs ? static_cast<int>(_FeaturedItemIDs->size()) : 0;
}

// Parses one entry of the form "item,TYPE:value,TYPE:value". The entry "X,MOVE:2" gives item X
// with one feature of type MOVE whose move_index is 2. An index outside the list gives none, which
// also covers an event without featured items, so the optional list is dereferenced only when it
// exists.
std::optional<GachaFeaturedItem> GachaEventData::GetFeaturedItem(int index) const {
    if (index < 0 || index >= GetFeaturedItemCount()) {
        return std::nullopt;
    }
    const std::vector<std::string> pieces = OrvCore::DataTables::SplitList((*_FeaturedItemIDs)[index], ',', false);
    GachaFeaturedItem featured;
    featured.item = std::make_shared<InventoryItem>(Engine::Trim(pieces.front()));
    const PosterData* poster = featured.item->Poster;
    // Only an item with a poster leads to a character. For other items this is null, and the link
    // and boost features below keep an empty logo.
    const CharacterData* character = poster ? poster->CharacterToRecruit : nullptr;
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const std::vector<std::string> parts = OrvCore::DataTables::SplitList(pieces[i], ':', false);
        GachaFeaturedFeature feature;
        const std::string& typeName = parts.front();
        if (auto type = OrvCore::DataTables::FindEnumByName<FeatureType>(typeName)) {
            feature.type = *type;
        } else {
            // An unknown type name is logged and the feature keeps its default type. It still
            // joins the list, so there is one feature for each piece after the item.
            Engine::Debug::LogError("can't parse enum field for : " + typeName);
        }
        const std::string value = parts.size() > 1 ? parts[1] : std::string();
        switch (feature.type) {
        case FeatureType::MOVE:
            // Without a ":value" part the field keeps its default, whereas a value that is present
            // but unreadable is stored as 0.
            if (parts.size() > 1) {
                feature.move_index = ParseIntOrZero(value);
            }
            break;
        case FeatureType::TRAINER_SKILL:
            if (parts.size() > 1) {
                feature.trainer_talent = ParseIntOrZero(value);
            }
            break;
        case FeatureType::GEM:
            if (parts.size() > 1) {
                if (auto gem = OrvCore::DataTables::FindEnumByName<GemType>(value)) {
                    feature.stats_type = *gem;
                } else {
                    Engine::Debug::LogError("can't parse gem type for : " + value);
                }
            }
            break;
        case FeatureType::SS_LINK:
            // Starts as the empty text; the logo replaces it only when the character's group has
            // the link named by the value and that category exists.
            feature.logo_texture = std::string();
            if (character && !value.empty() && WrestlerLinksDataManager::HasInstance() &&
                WrestlerLinksDataManager::Instance().IsSSHasLink(character->GroupID(), value)) {
                if (const auto* category = CharacterCategoryDataManager::Instance().GetData(value, true)) {
                    feature.logo_texture = category->LogoTexture();
                }
            }
            break;
        case FeatureType::LT_BOOST:
            feature.logo_texture = std::string();
            if (character && BoostDataManager::HasInstance()) {
                const auto groups = BoostDataManager::Instance().CheckActiveLTBoost(value);
                // The logo is shown only when the character's group is among those the boost check
                // returns for this value; no result at all counts as no boost.
                if (groups && std::find(groups->begin(), groups->end(), character->GroupID()) != groups->end()) {
                    if (const auto* category = CharacterCategoryDataManager::Instance().GetData(value, true)) {
                        feature.logo_texture = category->LogoTexture();
                    }
                }
            }
            break;
        default:
            break;
        }
        featured.feature_list.push_back(std::move(feature));
    }
    return featured;
}

// True for a row without dates, or with no start and the largest date as its end. A row with only
// an end is not perpetual: it runs from the smallest date until that end.
bool GachaEventData::IsPerpetual() const {
    const Engine::DateTime min = Engine::DateTime::MinValue();
    return _StartTime == min && (_EndTime == min || _EndTime == Engine::DateTime::MaxValue());
}

// 0 stands both for a perpetual event and for a start already past, so a caller that must tell
// them apart has to ask IsPerpetual as well.
double GachaEventData::GetSecondsUntilGachaStart() const {
    if (IsPerpetual()) {
        return 0;
    }
    return std::max(0.0, (_StartTime - RJUtils::ServerTimeUtc()).TotalSeconds());
}

// A perpetual event gives 0 here too, so 0 alone doesn't mean that the event is over.
double GachaEventData::GetSecondsUntilGachaEnd() const {
    if (IsPerpetual()) {
        return 0;
    }
    return std::max(0.0, (_EndTime - RJUtils::ServerTimeUtc()).TotalSeconds());
}

// Looks through the main weight table only; an item found just in the guaranteed-drop table is not
// reported. ContainsSkin and ContainsWeapon search the same table.
bool GachaEventData::ContainsItemID(std::string_view targetId) const {
    return AnyPossibleReward(_WeightsTable, [&](const InventoryItem& item) { return item.GetItemID() == targetId; });
}

bool GachaEventData::ContainsSkin(std::string_view skinId) const {
    return AnyPossibleReward(_WeightsTable, [&](const InventoryItem& item) {
        return item.ItemType == InventoryItemType::Skin && item.GetItemID() == skinId;
    });
}

bool GachaEventData::ContainsWeapon() const {
    return AnyPossibleReward(_WeightsTable,
                             [](const InventoryItem& item) { return item.ItemType == InventoryItemType::Weapon; });
}

float GachaEventDataManager::MinutesUntil(Engine::DateTime now, Engine::DateTime time) {
    // Any two dates lie well inside a float's range; only the later narrowing to whole minutes
    // needs a bound (see MinutesText).
    return static_cast<float>((time - now).TotalMinutes());
}

namespace {

// The player's balance of a currency; 0 before the saved state exists.
int PlayerBalance(const std::string& currencyId) {
    const QFResourceData* resources = Economy::Resources();
    return resources ? resources->GetCurrencyAmount(currencyId) : 0;
}

// Whole minutes for the countdown text: the fraction dropped, kept inside the int range with room
// for the text's own rounding up (a window ending at the largest date is millennia away).
// Written as the league countdowns are ("h:mm", the minute under way counted).
std::string MinutesText(float minutes) {
    // Capping at INT_MAX - 1 leaves room for the added minute. For example, 125.4 minutes becomes
    // 125, then 126, and is written "2:06"; a window in its last seconds shows "0:01", not "0:00".
    const int total = std::min(OrvCore::ConversionPrice::Truncate(minutes), INT_MAX - 1) + 1;
    return Engine::Format("{0}:{1:D2}", total / 60, total % 60);
}

} // namespace

bool GachaEventDataManager::IsEventActive(const GachaEventData* eventData) const {
    if (!eventData) {
        return false;
    }
    // Has to come before the window test: a perpetual event may hold the smallest date as its end,
    // which the test would read as long over.
    if (eventData->IsPerpetual()) {
        return true;
    }
    const Engine::DateTime now = RJUtils::ServerTimeUtc();
    // Both ends belong to the window, so an event is active at the exact moment of its start and
    // of its end.
    return MinutesUntil(now, eventData->StartTime()) <= 0.0f && MinutesUntil(now, eventData->EndTime()) >= 0.0f;
}

// Lists events in table order: perpetual ones under their plain name, running ones with the time
// left, and coming ones with the time until they start. Events whose window has passed match no
// branch and are left out. In each status the first flag says that the event is running and the
// second that it has a window.
std::vector<GachaEventStatus> GachaEventDataManager::GetCurrentEvents() const {
    std::vector<GachaEventStatus> list;
    // Read once, so all rows are measured against the same moment.
    const Engine::DateTime now = RJUtils::ServerTimeUtc();
    // With 0 hours no coming event is listed, since its time to start is always above 0.
    const int previewHours = MiscParams::HasInstance() ? MiscParams::SpecialQuestPreviewHours() : 0;
    for (GachaEventData* row : DatabaseArray) {
        if (!row) {
            continue;
        }
        if (row->IsPerpetual()) {
            list.push_back({row, row->Name(), true, false});
            continue;
        }
        const float toStart = MinutesUntil(now, row->StartTime());
        const float toEnd = MinutesUntil(now, row->EndTime());
        if (toStart <= 0.0f && toEnd >= 0.0f) {
            list.push_back({row, row->Name() + " for " + MinutesText(toEnd), true, true});
        } else if (toStart > 0.0f) {
            // A coming event is skipped when an entry with its ID is already listed. Only earlier
            // rows are seen, so the table's order decides which of several rows with one ID is
            // shown; running rows are added without this check.
            const bool listed = std::any_of(list.begin(), list.end(), [&](const GachaEventStatus& status) {
                return status.Event->ID() == row->ID();
            });
            // Hours are turned into minutes to match toStart: with 24 preview hours the limit is
            // 1440, so an event 1500 minutes away is not listed yet.
            if (listed || toStart > static_cast<float>(previewHours) * 60.0f) {
                continue;
            }
            list.push_back({row, row->Name() + " in " + MinutesText(toStart), false, true});
        }
    }
    return list;
}

// Counts down to the start while the event is still coming, then to its end, and gives 0 once it
// is over. Perpetual events give 0 through the LimitedTimeGacha flag.
std::uint32_t GachaEventDataManager::GetEventGachaTimeLeft(const GachaEventStatus* status) const {
    if (!status || !status->Event || !status->LimitedTimeGacha) {
        return 0;
    }
    // Whole Unix seconds; a date before 1970 counts as 0 rather than wrapping.
    auto seconds = [](Engine::DateTime time) {
        return static_cast<std::uint64_t>(std::max<std::int64_t>(0, RJUtils::EpochTime(time)));
    };
    const std::uint64_t now = seconds(RJUtils::ServerTimeUtc());
    const std::uint64_t start = seconds(status->Event->StartTime());
    const std::uint64_t end = seconds(status->Event->EndTime());
    // The values are unsigned, so each is compared before subtracting; otherwise a past date would
    // wrap to a huge count. With start 1000 and end 5000, a now of 400 gives 600, 2000 gives 3000
    // and 6000 gives 0.
    const std::uint64_t left = start > now ? start - now : (end > now ? end - now : 0);
    // A far-off end is held at the largest 32-bit value instead of losing its upper bits.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(left, UINT32_MAX));
}

// Tells how many single pulls the player's balance covers at the event's full cost; the discounts
// of the pull options play no part.
int GachaEventDataManager::GetFreeLootCount(const GachaEventStatus* e) {
    // The cost check also keeps the division below from dividing by zero.
    if (!e || !e->Event || !e->Event->Currency() || e->Event->Cost() < 1) {
        return 0;
    }
    // Whole pulls only: a balance of 250 at a cost of 100 gives 2.
    return PlayerBalance(e->Event->Currency()->ID()) / e->Event->Cost();
}
