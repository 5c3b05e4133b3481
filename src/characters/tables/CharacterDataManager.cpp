/*
 * Turns character rows into CharacterData and answers questions about their stats, presentation,
 * class and costs. Populate reads the ID and the stat bounds first, then passes the members to
 * ApplyKey in the order the row gives them, and builds the cost lists last, when the columns they
 * depend on are known. Loading a row also changes other tables: it registers the character with
 * its superstar group, gives the shard currency its group ID and hands the cost curve to the level
 * table. The presentation getters forward to that group, while the class comes from the
 * categories. The cost checks compare the player's balances with the lists built here.
 */
#include "characters/tables/CharacterDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<CharacterDataManager, CharacterData>;
template class OrvCore::DataManager<CharacterDataManager, CharacterData>;

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "characters/tables/CharacterLevelDataManager.h"
#include "core/ColumnSet.h"
#include "core/RJUtils.h"
#include "core/data/DataTables.h"
#include "core/data/MiscParams.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/GearPlayerHooks.h"
#include "gear/economy/CurrencyDataManager.h"
#include "ui/widgets/SharedSpritesHolder.h"

using OrvCore::DataTables::ValueText;

namespace {

// The keys a character row gives meaning to. The stat columns come first, then the named ones,
// then the ten slots of each ability column ("c3", "d3", "alv3", "cc3").
enum CharacterKey : int {
    kStat0 = 0, // "b0" to "b13": the stat bounds
    // Each stat has two bound columns, so seven stats put "ID" at index 14. ApplyKey takes an
    // index below kId as a stat that has already been read.
    kId = 2 * kCharacterStatCount,
    kB14,
    kB15,
    kA0,
    kA7,
    kE9,
    kE5,
    kE2,
    kE3,
    kE4,
    kE6,
    kE7,
    kE8,
    kG1,
    kE0,
    kE1,
    kPlv,
    kCg1,
    kCg2,
    kCg3,
    kF1,
    kF2,
    kF4,
    kF6,
    kF7,
    kA9,
    kCat,
    // Four blocks of equal length follow, one per ability column. ApplyKey finds block and slot by
    // division, so the blocks must stay in this order, without gaps and at the end.
    kAbility0,
    kUnlockLevel0 = kAbility0 + CharacterData::INNATE_PER_CHARACTER,
    kAbilityLevel0 = kUnlockLevel0 + CharacterData::INNATE_PER_CHARACTER,
    kAltId0 = kAbilityLevel0 + CharacterData::INNATE_PER_CHARACTER,
    kKeyCount = kAltId0 + CharacterData::INNATE_PER_CHARACTER
};

const OrvCore::ColumnSet<kKeyCount>& CharacterKeys() {
    // clang-format off
    static const OrvCore::ColumnSet<kKeyCount> keys(std::array<std::string_view, kKeyCount>{
        "b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9", "b10", "b11", "b12", "b13",
        "ID", "b14", "b15", "a0", "a7", "e9", "e5", "e2", "e3", "e4", "e6", "e7", "e8", "g1",
        "e0", "e1", "plv", "cg1", "cg2", "cg3", "f1", "f2", "f4", "f6", "f7", "a9", "cat",
        "c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9",
        "d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9",
        "alv0", "alv1", "alv2", "alv3", "alv4", "alv5", "alv6", "alv7", "alv8", "alv9",
        "cc0", "cc1", "cc2", "cc3", "cc4", "cc5", "cc6", "cc7", "cc8", "cc9",
    });
    // clang-format on
    return keys;
}

// A stat bound as the table's integer reader reads it with the default 0, without a look-up for
// the common cells (an integer, or a text of a few digits); any other cell goes through the
// reader itself, for its rules, errors and log.
int StatCell(const Engine::Json::Object& row, const Engine::Json::Value* cell, std::string_view key) {
    // A missing cell and an explicit null both count as 0, without a message.
    if (!cell || cell->is_null()) {
        return 0;
    }
    if (cell->is_int64()) {
        const std::int64_t n = cell->get_int64();
        // A number outside the range of int is not cut down here; it drops through to the reader
        // at the end.
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
            return static_cast<int>(n);
        }
    } else if (cell->is_string()) {
        const Engine::Json::String& text = cell->get_string();
        if (text.empty()) {
            return 0;
        }
        // Skips one leading minus for the digit test, while from_chars starts at the sign: "-42"
        // has two digits and reads as -42. A lone "-" has no digits and goes to the reader.
        const char* digits = text.data() + (text.front() == '-' ? 1 : 0);
        const char* end = text.data() + text.size();
        // Nine digits at most, since 999999999 still fits an int and the conversion cannot
        // overflow. The test of each character is needed because from_chars stops at the first
        // non-digit and would take "12x" as 12.
        if (end > digits && end - digits <= 9 &&
            std::all_of(digits, end, [](char c) { return c >= '0' && c <= '9'; })) {
            int n = 0;
            std::from_chars(text.data(), end, n);
            return n;
        }
    }
    return OrvCore::RJUtils::LoadInt(row, key, 0);
}

} // namespace

// A text that is no integer gives the default instead of an error. The columns read through here
// therefore turn a malformed cell into 0.
int CharacterData::GetIntValue(std::string_view text, int defaultValue) {
    int value = 0;
    return Engine::TryParseInt(text, value) ? value : defaultValue;
}

float CharacterData::GetFloatValue(std::string_view text) {
    float value = 0;
    return Engine::TryParseFloat(text, value) ? value : 0.0f;
}

// Clears the gem slots, so a row without "cg1" to "cg3" has null gems.
void CharacterData::Init() {
    CharacterGems.fill(nullptr);
}

// The index must be below INNATE_PER_CHARACTER; it is not checked here. Any of a slot's four
// columns may come first and create the config, so a config can exist whose data is null.
CharacterData::AbilityConfig& CharacterData::GetOrCreateAbilityConfig(int index) {
    std::unique_ptr<AbilityConfig>& slot = _InnateCards[static_cast<std::size_t>(index)];
    if (!slot) {
        slot = std::make_unique<AbilityConfig>();
    }
    return *slot;
}

// The same creation on demand for the one passive ability, shared by "e0", "e1" and "plv".
CharacterData::AbilityConfig& CharacterData::GetOrCreatePassiveConfig() {
    if (!PassiveAbility) {
        PassiveAbility = std::make_unique<AbilityConfig>();
    }
    return *PassiveAbility;
}

// Order matters, since GetCategory and GetCharacterClass take the first match. The list "A",
// "B,C", "D", "E,F" becomes A, D, E, F, B, C: single IDs first in list order, then the split
// elements, the last of them leading.
void CharacterData::ReadCategories(const Engine::Json::Value& value) {
    // Anything but a list stops the load, null included. The message can name the character
    // because Populate sets the ID before the walk.
    if (!value.is_array()) {
        throw OrvCore::InvalidCastException("\"cat\" of character " + ID() + " must be a list, not " +
                                            Engine::Json::KindName(value.kind()));
    }
    // Elements that list several IDs are split and moved to the end, in their own order.
    std::vector<std::string> ids;
    std::vector<std::string> moved;
    const Engine::Json::Array& list = value.get_array();
    // Walks from the end, so ids fills up backwards, while the pieces of one element go into moved
    // in reading order.
    for (std::size_t i = list.size(); i-- > 0;) {
        const std::string text(ValueText(list[i], "cat"));
        if (text.find(',') == std::string::npos) {
            ids.push_back(text);
            continue;
        }
        // The pieces keep their blanks: "A, B" names " B".
        const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(text, ',', false);
        moved.insert(moved.end(), pieces.begin(), pieces.end());
    }
    // Only the single IDs need turning round; the pieces are appended as collected.
    std::reverse(ids.begin(), ids.end());
    ids.insert(ids.end(), moved.begin(), moved.end());
    _Categories.clear();
    // Set for an empty list too, so it tells that the row had a "cat" list, not that a category
    // was found.
    _HasCategories = true;
    CharacterCategoryDataManager& categories = CharacterCategoryDataManager::Instance();
    for (const std::string& id : ids) {
        // Unknown IDs are logged and left out. The list therefore holds no null, and the loops
        // over _Categories below rely on that. An ID given twice is kept twice.
        if (CharacterCategoryData* category = categories.GetData(id, true)) {
            _Categories.push_back(category);
        } else {
            Engine::Debug::LogError("DATA ERROR: missing character category: " + id);
        }
    }
}

// Stores one cell in its field. Most cells stand alone, but "e8" uses the rarity read so far,
// which makes the order of the calls matter.
void CharacterData::ApplyKey(int column, std::string_view key, const Engine::Json::Value& value) {
    if (column == OrvCore::ColumnSet<kKeyCount>::kNone || column < kId) {
        return; // no meaning, or a stat read before the walk
    }
    if (column == kCat) {
        ReadCategories(value);
        return;
    }
    const std::string_view text = ValueText(value, key);
    // Block and slot come from the distance to kAbility0. "alv3" lies 23 places past it: 23 / 10
    // is 2, the level block, and 23 % 10 is slot 3.
    if (column >= kAbility0) {
        const int slot = (column - kAbility0) % INNATE_PER_CHARACTER;
        AbilityConfig& config = GetOrCreateAbilityConfig(slot);
        switch ((column - kAbility0) / INNATE_PER_CHARACTER) {
        case 0:
            config.data = AbilityDataManager::Instance().GetData(text, true);
            break;
        case 1:
            config.unlockLevel = GetIntValue(text, 0);
            break;
        case 2:
            config.abilityLevel = GetIntValue(text, 0);
            break;
        default:
            config.altID = text;
            break;
        }
        return;
    }
    switch (column) {
    case kId:
        SetID(std::string(text));
        break;
    case kB14:
        _GrowthFactor = GetFloatValue(text);
        break;
    case kB15:
        _AbilitySlot = GetIntValue(text, 0);
        break;
    case kA0:
        _Rarity = GetIntValue(text, 0);
        // Checked before the rarity can reach the group through "e8".
        if (_Rarity > MiscParams::kMaxRarityCount) {
            // The group keeps a slot for every rarity up to the row's.
            throw OrvCore::ArgumentException("character " + ID() + " has rarity " + std::to_string(_Rarity) +
                                             ", above the highest " +
                                             std::to_string(MiscParams::kMaxRarityCount));
        }
        break;
    case kA7:
        _MaxLevel = GetIntValue(text, 0);
        break;
    case kE9:
        _Tier = GetIntValue(text, 0);
        break;
    case kE5:
        // One cell fills both fields, so they start out equal.
        _MaxRarityAfterEvo = _EvoMaxRarity = GetIntValue(text, 0);
        break;
    case kE2:
        _MinTalentScoreStats = GetIntValue(text, 0);
        break;
    case kE3:
        _MaxTalentScoreStats = GetIntValue(text, 0);
        break;
    case kE4:
        _HpRecoveryRate = GetFloatValue(text);
        break;
    case kE6:
        _EvoParameter = text;
        break;
    case kE7:
        _SellValue = GetIntValue(text, 0);
        break;
    case kE8:
        _SSGroupID = text;
        // An empty "e8" leaves the character without a group, and the presentation getters then
        // answer with their defaults.
        _SSGroup = nullptr;
        if (!_SSGroupID.empty()) {
            _SSGroup = SSGroupDataManager::Instance().GetData(_SSGroupID, true);
            if (_SSGroup) {
                _SSGroup->SetCharacterByRarity(_Rarity, this);
                // Remembers the rarity the group was given, so that Populate can notice a later
                // "a0" that changes it.
                registeredRarity_ = _Rarity;
            } else {
                // Names, models and skins all come from the group: the character cannot be shown.
                Engine::Debug::LogError("DATA ERROR: character " + ID() +
                                        " names a missing superstar group: " + _SSGroupID);
            }
        }
        break;
    case kG1:
        CostCurve = text;
        break;
    case kE0:
        GetOrCreatePassiveConfig().data = PassiveAbilityDataManager::Instance().GetData(text, true);
        break;
    case kE1:
        GetOrCreatePassiveConfig().unlockLevel = GetIntValue(text, 0);
        break;
    case kPlv:
        GetOrCreatePassiveConfig().abilityLevel = GetIntValue(text, 0);
        break;
    case kCg1:
    case kCg2:
    case kCg3:
        // The three enumerators are consecutive, so "cg1" to "cg3" land in slots 0 to 2.
        CharacterGems[static_cast<std::size_t>(column - kCg1)] =
            CharacterGemDataManager::GetCharacterGemData(text);
        break;
    case kF1:
        // ShardType stays null when the table has no such currency; the cost list then gets no
        // shard entry and isUnlockable answers false.
        ShardType = CurrencyDataManager::Instance().GetData(text, true);
        break;
    case kF2:
        UnlockShardCost = GetIntValue(text, 0);
        break;
    case kF4:
        PromotionShardCost = GetIntValue(text, 0);
        break;
    case kF6:
        // Only stored for now: the list also needs the shard currency and its cost, which may
        // stand later in the row.
        unlockListText_ = text;
        break;
    case kF7:
        promoteListText_ = text;
        break;
    case kA9: {
        const std::size_t colon = text.find(':');
        // Takes effect only with exactly one colon, as in "X:50". A text with none or with two is
        // passed over and leaves both fields as they were.
        if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
            ContractBreakCurrency = CurrencyDataManager::Instance().GetData(text.substr(0, colon), true);
            int amount = 0;
            const std::string_view piece = text.substr(colon + 1);
            const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), amount);
            // The amount must be an integer from its first character to its last. "X:50a", "X:
            // 50", "X:" and a number too large for int all throw, unlike the other integer
            // columns, which fall back to 0.
            if (ec != std::errc() || end != piece.data() + piece.size()) {
                throw OrvCore::FormatException("\"a9\" of character " + ID() +
                                               " has an amount that is no integer: " + std::string(text));
            }
            ContractBreakCost = amount;
        }
        break;
    }
    default:
        break;
    }
}

std::vector<ItemDataStrings> CharacterData::BuildCostList(const std::string& text, int scCost,
                                                          int shardCost) const {
    std::vector<ItemDataStrings> out;
    // Without a text the whole list is one entry, the default currency at scCost; shardCost plays
    // no part in it.
    if (text.empty()) {
        out.emplace_back(this, std::string(ItemDataStrings::DEFAULT_CURRENCY) + ":" + std::to_string(scCost));
        return out;
    }
    const std::vector<std::string> pieces = OrvCore::DataTables::SplitList(text);
    // The shard cost comes first unless a piece names the shard currency itself, with or without
    // an amount: the list then already says what the shards cost.
    bool namesShard = false;
    if (ShardType) {
        for (const std::string& piece : pieces) {
            // With no colon, find gives npos and substr takes the whole piece. Blanks are trimmed
            // for the comparison only; the entry itself is built from the piece as split.
            namesShard = namesShard ||
                         Engine::Trim(std::string_view(piece).substr(0, piece.find(':'))) == ShardType->ID();
        }
    }
    // With shard currency S at cost 30, the pieces X:5 and Y:2 give S:30, X:5, Y:2. The pieces
    // S:10 and X:5 stay as they are, and the 30 is not used.
    if (ShardType && !namesShard) {
        out.emplace_back(this, ShardType->ID() + ":" + std::to_string(shardCost));
    }
    for (const std::string& piece : pieces) {
        out.emplace_back(this, piece);
    }
    return out;
}

// A null row is read as an empty one. The steps depend on each other: the ID serves the error
// messages, and the walk must be over before the lists and the registrations at the end.
void CharacterData::Populate(const Engine::Json::Object* row) {
    Init();
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // The ID first, so that an error in a later column names the row.
    if (const Engine::Json::Value* id = r.if_contains("ID")) {
        SetID(std::string(ValueText(*id, "ID")));
    }
    const OrvCore::ColumnSet<kKeyCount>& keys = CharacterKeys();
    // Each member's key matched once: the walk below takes the indices found here.
    std::array<int, 128> columns;
    // A row with more than 128 members does not fit the array. Find then gets no place to store
    // indices, and the walk looks each key up by name, with the same result.
    const bool fits = r.size() <= columns.size();
    const auto cells = keys.Find(r, fits ? columns.data() : nullptr);
    for (std::size_t i = 0; i < kCharacterStatCount; ++i) {
        // Stat i takes cells 2i and 2i + 1, so stat 2 is bounded by "b4" and "b5". Reading them
        // here by index lets ApplyKey skip them.
        _CharacterStats[i] = MinMax(StatCell(r, cells[kStat0 + 2 * i], keys.Name(kStat0 + 2 * i)),
                                    StatCell(r, cells[kStat0 + 2 * i + 1], keys.Name(kStat0 + 2 * i + 1)));
    }
    // In the row's order: "e8" registers the row with its group at the rarity read so far.
    std::size_t at = 0;
    for (const auto& member : r) {
        // The index array has one entry per member in the row's order, so it must advance once for
        // each member, including those whose key has no meaning.
        ApplyKey(fits ? columns[at++] : keys.IndexOf(member.key()), member.key(), member.value());
    }
    // An "a0" after "e8" passes if it leaves the rarity unchanged; any other value stops the load.
    // Without a group there is nothing to compare.
    if (_SSGroup && registeredRarity_ != _Rarity) {
        // The group holds the row at the rarity read before "e8": it would stand for the wrong rarity.
        throw OrvCore::ArgumentException(
            "character " + ID() + " gives \"a0\" after \"e8\": its group holds it at rarity " +
            std::to_string(registeredRarity_) + ", not " + std::to_string(_Rarity));
    }
    // Built after the walk because "f1", "f2", "f4", "f6" and "f7" may come in any order.
    UnlockCurrency = BuildCostList(unlockListText_, UnlockSCCost, UnlockShardCost);
    PromoteCurrency = BuildCostList(promoteListText_, PromotionSCCost, PromotionShardCost);
    if (ShardType) {
        // Also held back until here, since it joins "f1" with "e8". The ID is passed on even when
        // its group was not found.
        ShardType->SetCharacterShardGroupId(_SSGroupID);
    }
    CharacterLevelDataManager::Instance().AddCurveName(CostCurve);
}

// An index outside the stats gives a shared static MinMax instead of failing, so the returned
// reference stays valid either way.
const MinMax& CharacterData::GetStat(CharacterStat stat) const {
    static const MinMax none;
    const int index = static_cast<int>(stat);
    return index >= 0 && index < kCharacterStatCount ? _CharacterStats[static_cast<std::size_t>(index)]
                                                     : none;
}

// Pairs each of the six coloured gems with one stat. Other gem types give None, which callers have
// to handle.
CharacterStat CharacterData::StatForGemType(GemType gemType) {
    switch (gemType) {
    case GemType::Black:
        return CharacterStat::ATK;
    case GemType::Red:
        return CharacterStat::PWR;
    case GemType::Blue:
        return CharacterStat::AGI;
    case GemType::Green:
        return CharacterStat::TEC;
    case GemType::Yellow:
        return CharacterStat::RES;
    case GemType::Purple:
        return CharacterStat::CHT;
    default:
        return CharacterStat::None;
    }
}

int CharacterData::GetMaxStatForGemType(GemType gemType) const {
    const CharacterStat stat = StatForGemType(gemType);
    // A gem without a stat gives 0 here and never reaches GetStat.
    return stat == CharacterStat::None ? 0 : GetStat(stat).Max();
}

// ---- presentation -------------------------------------------------------------------------------

std::string CharacterData::Name() const {
    // The getters that follow share this pattern: they read the group at each call, and without a
    // group a text getter gives an empty string.
    return _SSGroup ? _SSGroup->Name() : std::string();
}
std::string CharacterData::ShortName() const {
    return _SSGroup ? _SSGroup->ShortName() : std::string();
}
std::string CharacterData::NameAlt() const {
    return _SSGroup ? _SSGroup->NameAlt() : std::string();
}
std::string CharacterData::Title() const {
    return _SSGroup ? _SSGroup->Title() : std::string();
}
std::string CharacterData::Bio() const {
    return _SSGroup ? _SSGroup->Bio() : std::string();
}
std::string CharacterData::IntroProp() const {
    return _SSGroup ? _SSGroup->IntroProp() : std::string();
}
std::string CharacterData::IntroP1Trigger() const {
    return _SSGroup ? _SSGroup->IntroP1Trigger() : std::string();
}
std::string CharacterData::IntroP2Trigger() const {
    return _SSGroup ? _SSGroup->IntroP2Trigger() : std::string();
}
BodyGroup CharacterData::Group() const {
    // An enum has no empty value, so a character without a group counts as Small here and as
    // Normal for the body type.
    return _SSGroup ? _SSGroup->BodyGroup() : BodyGroup::Small;
}
BodyThicknessType CharacterData::BodyType() const {
    return _SSGroup ? _SSGroup->BodyType() : BodyThicknessType::Normal;
}
std::string CharacterData::CharacterGroup() const {
    return _SSGroup ? _SSGroup->CharacterGroup() : std::string();
}
std::string CharacterData::SizeScale() const {
    return _SSGroup ? _SSGroup->SizeScale() : std::string();
}
std::string CharacterData::PortraitTexture() const {
    return _SSGroup ? _SSGroup->PortraitTexture() : std::string();
}
std::string CharacterData::PortraitTextureAltCombined() const {
    return _SSGroup ? _SSGroup->PortraitTextureAltCombined() : std::string();
}
std::string CharacterData::PortraitTextureBig() const {
    return _SSGroup ? _SSGroup->PortraitTextureBig() : std::string();
}
std::string CharacterData::RawPrefab() const {
    return _SSGroup ? _SSGroup->Prefab() : std::string();
}
std::string CharacterData::IntroFX() const {
    return _SSGroup ? _SSGroup->IntroFX() : std::string();
}
std::string CharacterData::IntroCharacterAnimator() const {
    return _SSGroup ? _SSGroup->IntroCharacterAnimator() : std::string();
}
std::string CharacterData::PortraitAlt() const {
    // The folder is added even when there is no texture name, so the result is never empty and
    // cannot be tested that way.
    return "UI/PortraitAlt/" + (_SSGroup ? _SSGroup->PortraitTextureAlt() : std::string());
}
// The model's name serves as both folder and file: group G with model M gives "G/M/M".
std::string CharacterData::Prefab() const {
    const std::string model = RawPrefab();
    return CharacterGroup() + "/" + model + "/" + model;
}
std::string CharacterData::EntrancePrefab() const {
    // Without a group or a default skin the path ends in the slash after the model folder.
    const SkinVisualData* skin = _SSGroup ? _SSGroup->DefaultSkinData() : nullptr;
    return CharacterGroup() + "/" + RawPrefab() + "/" +
           (skin ? OrvCore::DataTables::TextOr(skin->EntrancePrefab()) : std::string());
}

// ---- categories and class -----------------------------------------------------------------------

std::vector<CharacterCategoryData*> CharacterData::GetCategories(std::string_view categoryType) const {
    // Compares the raw text of the row, letter case included, so it also finds kinds that the enum
    // does not know.
    std::vector<CharacterCategoryData*> out;
    for (CharacterCategoryData* category : _Categories) {
        if (category->LinkCategory() == categoryType) {
            out.push_back(category);
        }
    }
    return out;
}

// Compares the parsed kind. Asking for Undefined returns the categories whose text named no
// member, besides those that literally say "Undefined".
std::vector<CharacterCategoryData*> CharacterData::GetCategories(Link_Category categoryType) const {
    std::vector<CharacterCategoryData*> out;
    for (CharacterCategoryData* category : _Categories) {
        if (category->Category() == categoryType) {
            out.push_back(category);
        }
    }
    return out;
}

// The first match in the order ReadCategories produced, or null.
CharacterCategoryData* CharacterData::GetCategory(std::string_view categoryType) const {
    for (CharacterCategoryData* category : _Categories) {
        if (category->LinkCategory() == categoryType) {
            return category;
        }
    }
    return nullptr;
}

// Goes through the member's name and so compares text, unlike the list version above. For
// Undefined it finds a category only if its text is that very word.
CharacterCategoryData* CharacterData::GetCategory(Link_Category categoryType) const {
    return GetCategory(Engine::EnumToString(categoryType));
}

// Looks for a category of the kind Color, whereas GetCharacterClass goes by the category's ID and
// ignores the kind.
std::string CharacterData::GetClassID() const {
    const CharacterCategoryData* colour = GetCategory(Link_Category::Color);
    return colour ? colour->ID() : std::string();
}

// Tries two sources in turn: the first category whose ID is a colour class, then the cost type of
// the ability in slot 0. Each miss logs a warning, so a character without a colour category logs
// at every call.
GemType CharacterData::GetCharacterClass() const {
    for (const CharacterCategoryData* category : _Categories) {
        const GemType gem = CharacterCategoryDataManager::GetGemTypeForClass(category->ID());
        if (gem != GemType::None) {
            return gem;
        }
    }
    Engine::Debug::LogWarning("Could not obtain character class from stable:" + ID());
    // Both tests are needed: the slot may be empty, or hold a config made by another column whose
    // ability was never set.
    if (const AbilityConfig* first = _InnateCards[0].get(); first && first->data) {
        return first->data->CostType();
    }
    Engine::Debug::LogWarning("Could not obtain character class from stable nor from innate abilities: " +
                              ID());
    return GemType::None;
}

std::string CharacterData::GetClassGemSpriteName() const {
    const GemType gem = GetCharacterClass();
    // None and other uncoloured gems have no class icon, so the name stays empty.
    if (!GemTypeExtensions::IsColoredGem(gem)) {
        return {};
    }
    return SharedSpritesHolder::GetClassIconNameFromEra(
        SharedSpritesHolder::GetGemTypeIndex(gem), _SSGroup ? _SSGroup->SuperstarStyle() : std::string());
}

Engine::Color CharacterData::GetCharacterClassColor() const {
    // With the holder present the colour follows GetCharacterClass, including its fallback to the
    // first ability. The path below looks at categories alone.
    if (SharedSpritesHolder::HasInstance()) {
        return SharedSpritesHolder::Instance()->GetGemColor(GetCharacterClass());
    }
    // A scene without the shared art holder takes the colour of the class's own category row.
    for (const CharacterCategoryData* category : _Categories) {
        if (CharacterCategoryDataManager::GetGemTypeForClass(category->ID()) != GemType::None) {
            // The first class category decides: if it has no colours the answer is white, and no
            // later category is tried.
            return category->HasColor(0) ? category->GetColor(0) : Engine::Color::white();
        }
    }
    return Engine::Color::white();
}

// ---- costs ---------------------------------------------------------------------------------------

bool CharacterData::HasEnough(const std::vector<ItemDataStrings>& costs) {
    // Stops at the first entry the balance does not cover. An empty list counts as affordable.
    for (const ItemDataStrings& cost : costs) {
        const int balance = GearPlayerHooks::CurrencyAmount(cost.CurrencyID());
        if (balance < cost.CurrencyAmount()) {
            return false;
        }
    }
    return true;
}

bool CharacterData::isActivatableOrPromotable(const std::vector<ItemDataStrings>& costs) {
    for (const ItemDataStrings& cost : costs) {
        // Here an entry whose currency has no data is reported and passed over, where HasEnough
        // would still compare its balance.
        if (!cost.GetCurrencyData()) {
            Engine::Debug::LogWarning("Can NOT find Currency data -> [" + cost.CurrencyID() + "]");
            continue;
        }
        const int balance = GearPlayerHooks::CurrencyAmount(cost.CurrencyID());
        if (balance < cost.CurrencyAmount()) {
            return false;
        }
    }
    return true;
}

// Looks at the shard balance alone, not at the UnlockCurrency list. With a cost of 30, a balance
// of 30 is enough and 29 is not.
bool CharacterData::isUnlockable(const CharacterData* characterData, std::string_view ID) {
    (void)ID;
    if (!characterData || !characterData->ShardType) {
        return false;
    }
    const int balance = GearPlayerHooks::CurrencyAmount(characterData->ShardType->ID());
    return balance >= characterData->UnlockShardCost;
}

// ApplyKey and ReadCategories look up abilities, passives, categories, gems and groups while a
// character row is being read, and keep pointers to what they find. Those tables must therefore be
// loaded first.
CharacterDataManager::CharacterDataManager() {
    AddDependency(AbilityDataManager::Instance());
    AddDependency(PassiveAbilityDataManager::Instance());
    AddDependency(CharacterCategoryDataManager::Instance());
    AddDependency(CharacterGemDataManager::Instance());
    AddDependency(SSGroupDataManager::Instance());
    AddDependency(CharacterStatsDataManager::Instance());
}

// A linear scan in table order. If several characters share a shard currency, the first one is
// returned; a currency that belongs to none gives null.
CharacterData* CharacterDataManager::GetCharacterFromShard(std::string_view currency_id) const {
    for (CharacterData* row : DatabaseArray) {
        if (row->ShardType && row->ShardType->ID() == currency_id) {
            return row;
        }
    }
    return nullptr;
}
