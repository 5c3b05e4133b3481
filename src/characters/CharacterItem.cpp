/*
 * Builds one character from a server record, a table row, a character ID or an opponent's data,
 * and derives from it the level, stats, moves, gear, HP and power that the game asks for. The
 * record route stores the whole record first and reads the fields from it, so the writer can later
 * hand back members this code does not interpret. Filling follows dependencies: row, then level,
 * then moves and gear, then persistent boosts, and last the rating, which sums the parts before
 * it. HP is kept without boosts together with two time stamps, and recovery is worked out when HP
 * is read, so some reads change the object. Partial updates change what the incoming record names
 * and report whether the rating or the parts moved.
 */
#include "characters/CharacterItem.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <span>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <mutex>
#include <optional>
#include <set>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "battle/abilities/PassiveAbilityDataManager.h"
#include "battle/model/PlayerType.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "characters/CharacterModelHooks.h"
#include "characters/model/QFOpponentData.h"
#include "characters/model/Trainer.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/CharacterLevelDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/tables/WrestlerLinksDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "core/RJUtils.h"
#include "core/ScenicExtensions.h"
#include "core/data/MiscParams.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateManager.h"
#include "core/features/MenuType.h"
#include "engine/util/DateTime.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "engine/util/Unicode.h"
#include "gear/GearPlayerHooks.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/ItemDataStrings.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/BuffEffects.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponEffectDataManager.h"
#include "gear/parts/WeaponEffectItem.h"
#include "gear/parts/WeaponItem.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {
using JObject = Engine::Json::Object;
using JValue = Engine::Json::Value;

// Stat 0 is HP and stats 1 to 6 belong to the six gem colours, in the order of the colour list in
// RefreshPersistentParameterBoostValue. The count also bounds the index checks in GetBaseStat and
// GetStat.
constexpr int kStatCount = 7;
constexpr int kWeaponSlots = 3;

// Shared by all characters of the process: ReadUniqueId raises it to the highest numeric ID met
// and AssignUniqueId counts on from there, so a locally made ID does not repeat one that was read.
int maxUniqueId = 0;

// A whole number of a record member (a number or numeric text, rounded half up), else none.
std::optional<long long> WholeOf(const JValue* v) {
    if (!v) {
        return std::nullopt;
    }
    // A double takes in both number kinds and numeric text, so 3, 3.0 and "3" read alike.
    double d = 0;
    if (v->is_number()) {
        d = v->to_number<double>();
    } else if (v->is_string()) {
        const std::string_view text = v->as_string();
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        // The text must be used up to its end: "12" is 12, while "12a" and the empty text give
        // none instead of a partial number.
        if (ec != std::errc() || end != text.data() + text.size()) {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    // from_chars accepts texts such as "inf" and "nan", and neither can be converted to a whole
    // number, so they count as unreadable.
    if (!std::isfinite(d)) {
        return std::nullopt;
    }
    // The clamp comes before the cast, because casting a double outside the range of long long is
    // undefined. Adding 0.5 and taking the floor rounds halves upward: 2.5 becomes 3 and -2.5
    // becomes -2.
    return static_cast<long long>(std::floor(std::clamp(d, -9.0e15, 9.0e15) + 0.5));
}

// An absent member, a null and unreadable text all give the fallback. A number outside the int
// range is held at the nearest end of that range instead of wrapping.
int IntOr(const JObject& o, const char* key, int fallback) {
    const auto n = WholeOf(o.if_contains(key));
    return n ? static_cast<int>(std::clamp<long long>(*n, INT_MIN, INT_MAX)) : fallback;
}

// Negative numbers become 0 here rather than a huge unsigned value. For the two HP stamps read
// through this, 0 means that no stamp is set.
std::uint32_t UintOr(const JObject& o, const char* key, std::uint32_t fallback) {
    const auto n = WholeOf(o.if_contains(key));
    return n ? static_cast<std::uint32_t>(std::clamp<long long>(*n, 0, UINT32_MAX)) : fallback;
}

// Records may carry a flag as a bool, a text or a number. Text outside the six spellings, such as
// "yes", gives the fallback; a number is rounded first, so 0.4 is false and 0.5 is true.
bool BoolOr(const JObject& o, const char* key, bool fallback) {
    const JValue* v = o.if_contains(key);
    if (!v) {
        return fallback;
    }
    if (v->is_bool()) {
        return v->as_bool();
    }
    if (v->is_string()) {
        const std::string_view t = v->as_string();
        return t == "true" || t == "True" || t == "1"     ? true
               : t == "false" || t == "False" || t == "0" ? false
                                                          : fallback;
    }
    const auto n = WholeOf(v);
    return n ? *n != 0 : fallback;
}

// Numbers are turned into their JSON text, so an ID written without quotes compares equal to the
// same ID written as text. Null becomes the empty text.
std::string TextOf(const JValue& v) {
    return v.is_string() ? std::string(v.as_string()) : v.is_null() ? std::string() : Engine::Json::ToText(v);
}

// A member that is present but null counts as absent and yields the fallback, unlike a present
// empty text, which is returned as it is.
std::string TextOr(const JObject& o, const char* key, const std::string& fallback) {
    const JValue* v = o.if_contains(key);
    return v && !v->is_null() ? TextOf(*v) : fallback;
}

// A move entry {"ID", "Level"}; null for anything else or an empty id.
std::shared_ptr<AbilityItem> MoveOf(const JValue& entry, bool passive) {
    if (!entry.is_object()) {
        return nullptr;
    }
    const std::string id = TextOr(entry.as_object(), "ID", "");
    if (id.empty()) {
        return nullptr;
    }
    auto move = std::make_shared<AbilityItem>(id, passive);
    // A missing level and a level below 1 both become 1, so a move read from a record does not
    // start under the first level.
    move->SetAbilityLevel(std::max(1, IntOr(entry.as_object(), "Level", 1)));
    return move;
}

// The keys the writer sets itself; every other member read is written back as it was.
constexpr const char* kWrittenKeys[] = {
    "ID",    "UniqueID", "CurrentHP",   "HPUpdatedTime",    "HPInjuredTime",
    "Xp",    "Favorite", "IsEvoed",     "Talent",           "StartedRarity",
    "Level", "Loadout",  "InnateCards", "PassiveAbilities", "Weapons"};
} // namespace

// The factory lives in a function-local static and is returned by reference, so replacing it
// changes what Create makes everywhere, including the characters made in CreateNextSS and
// GetAllAbilities.
std::function<std::shared_ptr<CharacterItem>()>& CharacterItem::TypeToInstantiate() {
    static std::function<std::shared_ptr<CharacterItem>()> make = [] {
        return std::make_shared<CharacterItem>();
    };
    return make;
}

std::shared_ptr<CharacterItem> CharacterItem::Create() {
    return TypeToInstantiate()();
}

void CharacterItem::ResetTypeToInstantiate() {
    SetTypeToInstantiate<CharacterItem>();
}

int CharacterItem::MaxUniqueId() {
    return maxUniqueId;
}

// After this the next AssignUniqueId gives "1" unless a record read in between raises the count,
// so it belongs before a new set of characters is loaded, not in the middle of one.
void CharacterItem::ResetMaxUniqueId() {
    maxUniqueId = 0;
}

// Source of the current time, in Unix seconds, for injury and recovery. It is a replaceable
// function, so the HP rules can run against another clock; the stamps in a record must come from
// the same time base.
std::function<std::uint32_t()>& CharacterItem::ServerClock() {
    static std::function<std::uint32_t()> clock = [] {
        return ScenicExtensions::UnixTimestamp(OrvCore::RJUtils::ServerTimeUtc());
    };
    return clock;
}

// The default lookup finds nothing. Until an inventory installs its own, each part given in
// "Weapons" by its ID leaves an empty slot and an error in the log.
std::function<std::shared_ptr<WeaponItem>(const std::string&)>& CharacterItem::OwnedWeaponLookup() {
    static std::function<std::shared_ptr<WeaponItem>(const std::string&)> lookup = [](const std::string&) {
        return std::shared_ptr<WeaponItem>();
    };
    return lookup;
}

std::string CharacterItem::Who() const {
    return "character " + ID + (UniqueId.empty() ? std::string() : " (" + UniqueId + ")");
}

// The record and the ownership flag must be in place before ReadFields runs: it reads from the
// stored table_, and ReadTrainers passes the ownership on to the trainers it makes.
void CharacterItem::Populate(const Engine::Json::Object& table, bool playerOwned, bool useAltAbilities) {
    table_ = table;
    isPlayerOwned = playerOwned;
    IsBot = !playerOwned;
    ReadFields();
    if (useAltAbilities) {
        UseAlternateAbilities();
    }
}

void CharacterItem::Populate(CharacterData& row, int aiLevel) {
    // The record reader gives every other field its fresh value; the row and the moves are then
    // taken from the row itself, which need not be one the character table holds.
    const bool wasBot = IsBot;
    Engine::Json::Object table;
    table["ID"] = row.ID();
    table_ = table;
    isPlayerOwned = false;
    ReadFields();
    IsBot = wasBot;
    // Set after ReadFields, since that looks the ID up in the character table and may have found
    // no row or a different object. Init then works from the row passed in.
    Form = &row;
    SSGroupID = row.GroupID().empty() ? row.ID() : row.GroupID();
    AILevel = aiLevel;
    Init();
}

void CharacterItem::Populate(const std::string& characterId, int aiLevel) {
    CharacterData* row =
        CharacterDataManager::HasInstance() ? CharacterDataManager::Instance().GetData(characterId, true) : nullptr;
    if (!row) {
        Engine::Debug::LogError("GetData(" + characterId + ") Invalid Id");
        Engine::Json::Object table;
        table["ID"] = characterId;
        // Populating as not player-owned marks the character as a bot. The earlier flag is put
        // back, so an unknown ID leaves the same bot state as a known one.
        const bool wasBot = IsBot;
        Populate(table, false, false);
        IsBot = wasBot;
        AILevel = aiLevel;
        return;
    }
    Populate(*row, aiLevel);
}

// Gives a character made from a row its starting state. The order matters: the level fixes base HP
// and which moves are unlocked, the innate moves must exist before the default set picks from
// them, and the persistent boosts rate the finished moves. Without a row it returns at once and
// leaves what ReadFields set.
void CharacterItem::Init() {
    if (!Form) {
        return;
    }
    if (Level < 1) {
        SetLevel(1);
    }
    // HP starts at the unboosted maximum, with both stamps at 0: no recovery running and no
    // injury.
    StoreCurrentHPBase(GetBaseStat(0));
    HPUpdatedTime = 0;
    HPInjuredTime = 0;
    GearLevel = 1;
    InFightCard = false;
    IsSkinLocked = false;
    StartedRarity = Form->Rarity();
    PopulateInnateCards();
    PopulateDefaultAbilitySet();
    PopulatePassiveAbility();
    PopulatePersistentBuffs();
    EquipSkin("");
}

// Keeps two lists in step: the moves, closed up over configurations without an ability, and for
// each move the index of its configuration. Configurations A, none, B give the moves A, B and the
// sources 0, 2. Code that adds or removes innate moves must refill the sources too.
void CharacterItem::PopulateInnateCards() {
    InnateCards.clear();
    innateSources_.clear();
    if (!Form) {
        return;
    }
    const auto& configs = Form->InnateCards();
    for (std::size_t c = 0; c < configs.size(); ++c) {
        if (configs[c] && configs[c]->data) {
            auto move = std::make_shared<AbilityItem>(configs[c]->data->ID(), false);
            move->SetAbilityLevel(std::max(1, configs[c]->abilityLevel));
            InnateCards.push_back(std::move(move));
            innateSources_.push_back(static_cast<int>(c));
        }
    }
}

void CharacterItem::MatchInnateSources() {
    // Slots read from a record name their moves only: each takes the first configuration of the
    // row holding its move that no earlier slot took.
    innateSources_.assign(InnateCards.size(), -1);
    if (!Form) {
        return;
    }
    const auto& configs = Form->InnateCards();
    // Lets a move that the row lists twice be matched twice. With the same move at configurations
    // 0 and 3, the first slot holding it takes 0 and the second takes 3; a third would keep -1.
    std::vector<bool> taken(configs.size(), false);
    for (std::size_t i = 0; i < InnateCards.size(); ++i) {
        if (!InnateCards[i]) {
            continue;
        }
        for (std::size_t c = 0; c < configs.size(); ++c) {
            if (!taken[c] && configs[c] && configs[c]->data &&
                configs[c]->data->ID() == InnateCards[i]->AbilityID) {
                taken[c] = true;
                innateSources_[i] = static_cast<int>(c);
                break;
            }
        }
    }
}

int CharacterItem::InnateCardSource(std::size_t slot) const {
    if (!Form || slot >= InnateCards.size() || !InnateCards[slot]) {
        return -1;
    }
    const auto& configs = Form->InnateCards();
    const std::string& id = InnateCards[slot]->AbilityID;
    // Tells whether configuration c still exists and names the move now in the slot. The
    // remembered index is tested with this before it is trusted, because the move list can change
    // after the sources were filled.
    auto holds = [&](int c) {
        return c >= 0 && std::size_t(c) < configs.size() && configs[std::size_t(c)] &&
               configs[std::size_t(c)]->data && configs[std::size_t(c)]->data->ID() == id;
    };
    if (slot < innateSources_.size() && holds(innateSources_[slot])) {
        return innateSources_[slot];
    }
    // A slot changed since it was filled: the first configuration holding its move.
    for (int c = 0; c < static_cast<int>(configs.size()); ++c) {
        if (holds(c)) {
            return c;
        }
    }
    return -1;
}

int CharacterItem::GetInnateCardUnlockLevel(const std::string& abilityId) const {
    // The configuration the move came from, not the one whose index equals the slot: slots close
    // up over a configuration without an ability, so after such a gap the slot index names the
    // configuration of the previous move, and a move would unlock at that move's level (too
    // early or too late) instead of its own.
    for (std::size_t i = 0; i < InnateCards.size(); ++i) {
        if (InnateCards[i] && InnateCards[i]->AbilityID == abilityId) {
            const int source = InnateCardSource(i);
            // Three outcomes: the configuration's own level, 1 for a held move that the row does
            // not configure, and below, -1 for a move the character does not hold. A source of 0
            // or more implies a row, so Form can be used here.
            return source < 0 ? 1 : Form->InnateCards()[std::size_t(source)]->unlockLevel;
        }
    }
    return -1;
}

bool CharacterItem::IsInnateCardUnlocked(const std::string& abilityId) const {
    const int unlock = GetInnateCardUnlockLevel(abilityId);
    // The lower bound turns the -1 of a move that is not held into "locked"; without it -1 would
    // pass as below any level.
    return unlock >= 1 && unlock <= Level;
}

// The number of active moves the row allows, held between 0 and the hard maximum. Without a row
// the usual slot count stands in.
int CharacterItem::ActiveMoveCap() const {
    return Form ? std::clamp(Form->AbilitySlot(), 0, MAX_ABILITY_SLOTS) : ABILITY_SLOTS;
}

// Fills the active set with the unlocked innate moves, closed up to the front in their own order.
// At level 10 with unlock levels 1, 20 and 5, the first and third moves take slots 0 and 1 and the
// rest stay null. The entries are the same objects as in InnateCards, so a level set through one
// list shows in the other.
void CharacterItem::PopulateDefaultAbilitySet() {
    // The list has at least the usual number of slots even when the row allows fewer moves; the
    // surplus slots stay null, so readers must test each entry.
    AbilitySet.assign(std::size_t(std::max(ABILITY_SLOTS, ActiveMoveCap())), nullptr);
    if (!Form) {
        return;
    }
    const int cap = ActiveMoveCap();
    int next = 0;
    const auto& configs = Form->InnateCards();
    for (std::size_t i = 0; i < InnateCards.size() && next < cap; ++i) {
        // A slot's unlock level is that of the configuration it came from (1 when none).
        const int source = InnateCardSource(i);
        const int unlock = source < 0 ? 1 : configs[std::size_t(source)]->unlockLevel;
        if (InnateCards[i] && unlock >= 1 && unlock <= Level) {
            AbilitySet[std::size_t(next++)] = InnateCards[i];
        }
    }
}

// The set is rebuilt with the row's one passive move, or left empty when the row or its ability is
// missing.
void CharacterItem::PopulatePassiveAbility() {
    PassiveAbilitySet.clear();
    if (Form && Form->PassiveAbility && Form->PassiveAbility->data) {
        PassiveAbilitySet.push_back(std::make_shared<AbilityItem>(Form->PassiveAbility->data->ID(), true));
    }
}

// ---- class, style and match eligibility ----------------------------------------------------------

GemType CharacterItem::GetMainGemType() const {
    return Form ? Form->GetCharacterClass() : GemType::None;
}

std::string CharacterItem::GetClassGemSpriteName() const {
    return Form ? Form->GetClassGemSpriteName() : std::string();
}

CharacterCategoryData* CharacterItem::GetEraData() const {
    return Form ? Form->GetCategory(Link_Category::Era) : nullptr;
}

CharacterCategoryData* CharacterItem::GetRarityData() const {
    return Form ? Form->GetCategory(Link_Category::Rarity) : nullptr;
}

CharacterCategoryData* CharacterItem::GetTierData() const {
    return Form ? Form->GetCategory(Link_Category::Tier) : nullptr;
}

CharacterCategoryData* CharacterItem::GetClassData() const {
    return Form ? Form->GetCategory(Link_Category::Color) : nullptr;
}

std::string CharacterItem::GetClassName(GemType gem) {
    static constexpr const char* kKeys[] = {"!!CLASS_BLACK", "!!CLASS_RED",    "!!CLASS_BLUE",
                                            "!!CLASS_GREEN", "!!CLASS_YELLOW", "!!CLASS_PURPLE"};
    const int index = SharedSpritesHolder::GetGemTypeIndex(gem);
    // A gem type without a class has an index outside 0 to 5. The check keeps it from reading past
    // the key list and gives an empty name.
    return index >= 0 && index < 6 ? OrvCore::OrvLocalization::Get(kKeys[index]) : std::string();
}

std::string CharacterItem::GetClassName() const {
    return GetClassName(GetMainGemType());
}

// Returns the localization key, not the shown text, so GetClassAndStyleInfo can extend it with a
// style. Gem types without a class give an empty key.
std::string CharacterItem::GetClassLocID(GemType gem) {
    switch (gem) {
    case GemType::Black:
        return "!!CLASSINFO_STRIKER";
    case GemType::Red:
        return "!!CLASSINFO_POWERHOUSE";
    case GemType::Blue:
        return "!!CLASSINFO_ACROBAT";
    case GemType::Green:
        return "!!CLASSINFO_TECHNICIAN";
    case GemType::Yellow:
        return "!!CLASSINFO_SHOWBOAT";
    case GemType::Purple:
        return "!!CLASSINFO_TRICKSTER";
    default:
        return {};
    }
}

std::string CharacterItem::GetClassInfo(GemType gem) {
    return OrvCore::OrvLocalization::Get(GetClassLocID(gem));
}

std::string CharacterItem::GetClassInfo() const {
    return GetClassInfo(GetMainGemType());
}

std::string CharacterItem::GetClassAndStyleInfo(GemType gem, std::string_view ssStyle) {
    // Joins the class key and the upper-case style: Red with "Focused" asks for
    // "!!CLASSINFO_POWERHOUSE_FOCUSED".
    return OrvCore::OrvLocalization::Get(GetClassLocID(gem) + "_" + Engine::Unicode::ToUpper(ssStyle));
}

namespace {
const std::string& StyleText(const CharacterItem& c) {
    // A reference is returned, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return c.Form && c.Form->SSGroup() ? c.Form->SSGroup()->SuperstarStyle() : none;
}
} // namespace

std::string CharacterItem::GetClassAndStyleInfo() const {
    return GetClassAndStyleInfo(GetMainGemType(), StyleText(*this));
}

// The four styles are matched exactly, including case. Other text, such as that of a character
// without a group, gives an empty name.
std::string CharacterItem::GetSubclassName(std::string_view style) {
    if (style == "Focused") {
        return OrvCore::OrvLocalization::Get("!!CLASS_FOCUSED");
    }
    if (style == "Chaotic") {
        return OrvCore::OrvLocalization::Get("!!CLASS_CHAOTIC");
    }
    if (style == "Aggressive") {
        return OrvCore::OrvLocalization::Get("!!CLASS_AGGRESSIVE");
    }
    if (style == "Defensive") {
        return OrvCore::OrvLocalization::Get("!!CLASS_DEFENSIVE");
    }
    return {};
}

std::string CharacterItem::GetSubclassName() const {
    return GetSubclassName(StyleText(*this));
}

Engine::Color CharacterItem::GetClassColor() const {
    return SharedSpritesHolder::GemColorFor(GetMainGemType());
}

std::string CharacterItem::GetThemeColor() const {
    const Engine::Color c = GetClassColor();
    auto byte = [](float v) {
        // The clamp keeps a channel within two hex digits, so the six digits and the end mark fit
        // the buffer below. The colour (1, 0.5, 0) becomes "FF8000": 0.5 x 255 is 127.5, which
        // rounds to 128, hex 80.
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// Returns the whole name to sort by, not one letter, without a leading "The " in any case: "THE
// Giant" sorts as "Giant". A name like "Theo" is kept, because the fourth character must be a
// space.
std::string CharacterItem::GetSortLetter() const {
    const SSGroupData* group = Form ? Form->SSGroup() : nullptr;
    const std::string name = group ? group->Name() : std::string();
    return name.size() >= 4 && Engine::EqualsIgnoreCase(std::string_view(name).substr(0, 4), "The ")
               ? name.substr(4)
               : name;
}

// The styles form two opposing pairs, Focused with Chaotic and Aggressive with Defensive, and the
// answer is the other one of the pair. A text that names no style is logged and gives None.
SSGroupData::Style CharacterItem::GetAgainstStyle() const {
    using Style = SSGroupData::Style;
    const std::string& text = StyleText(*this);
    const auto style = OrvCore::DataTables::FindEnumByName<Style>(text);
    if (!style) {
        Engine::Debug::LogWarning(
            Engine::Format("The SS Style [{0}] for ss group [{1}] is not defined in the game.", text,
                           Form ? Form->GroupID() : SSGroupID));
        return Style::None;
    }
    switch (*style) {
    case Style::Focused:
        return Style::Chaotic;
    case Style::Chaotic:
        return Style::Focused;
    case Style::Aggressive:
        return Style::Defensive;
    case Style::Defensive:
        return Style::Aggressive;
    default:
        return Style::None;
    }
}

bool CharacterItem::HasRPSAdvantage(const std::vector<const CharacterItem*>& opponents) const {
    if (!Form || !RPSDataManager::HasInstance()) {
        return false;
    }
    // Opponents without a row are left out, since the comparison works on rows. A result of 0, an
    // even match, does not count as an advantage.
    std::vector<const CharacterData*> rows;
    for (const CharacterItem* opponent : opponents) {
        if (opponent && opponent->Form) {
            rows.push_back(opponent->Form);
        }
    }
    return RPSDataManager::Instance().CompareAdvantage(Form, &rows) > 0;
}

bool CharacterItem::IsLTBoosted(MatchMode mode) const {
    if (!Form || !BoostDataManager::HasInstance()) {
        return false;
    }
    const auto boosts = BoostDataManager::Instance().GetActiveBoosts(Form, OrvCore::PlayerType::User(), mode);
    return BoostDataManager::IsIndividualBoostActive(&boosts);
}

std::function<bool(const CharacterData&, std::string_view)>& CharacterItem::LinkRequirement() {
    // The link bonuses own the rule; the model asks them through its hooks.
    static std::function<bool(const CharacterData&, std::string_view)> check = [](const CharacterData& row,
                                                                                  std::string_view linkId) {
        // The hooks are installed on demand, so the first question works whatever ran before it.
        // If no link hook is set after that, the requirement counts as not met.
        CharacterModelHooks::EnsureInstalled();
        return CharacterModelHooks::HasLink && CharacterModelHooks::HasLink(row, linkId);
    };
    return check;
}

namespace {
// Whether the row has a category of that ID.
bool HasCategory(const CharacterData& row, std::string_view id) {
    return std::any_of(
        row.Categories().begin(), row.Categories().end(),
        [&](const CharacterCategoryData* category) { return category && category->ID() == id; });
}

// The last '_'-separated part as an integer, or none.
std::optional<int> LastNumber(std::string_view id) {
    // Without an underscore rfind gives npos, and npos + 1 wraps to 0, so the whole ID is tried as
    // a number. "Rarity_4" gives 4; "Rarity_" and "Rarity_4x" give none.
    const std::string_view last = id.substr(id.rfind('_') + 1);
    int n = 0;
    const auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), n);
    return ec == std::errc() && end == last.data() + last.size() && !last.empty() ? std::optional<int>(n)
                                                                                  : std::nullopt;
}

std::string_view FirstPart(std::string_view id) {
    return id.substr(0, id.find('_'));
}

// A requirement that names nothing the tables know (no category, row, link, trainer, rarity or
// tier rule) is a data error of the quest or slot that gives it; said once per ID.
void ReportUnknownRequirement(std::string_view id) {
    // The set is shared by all callers, so the lock covers both the lookup and the logging that
    // depends on it.
    static std::mutex lock;
    static std::set<std::string, std::less<>> told;
    std::lock_guard guard(lock);
    if (told.insert(std::string(id)).second) {
        Engine::Debug::LogError(
            "DATA ERROR: requirement \"" + std::string(id) +
            "\" names no character category, character, link, trainer count, rarity or tier");
    }
}

// Used only to decide whether a requirement that was not met deserves an error in the log. A known
// name that this character does not satisfy is an ordinary no; the answer here does not change the
// eligibility result.
bool IsKnownRequirement(std::string_view id) {
    if ((CharacterCategoryDataManager::HasInstance() &&
         CharacterCategoryDataManager::Instance().GetData(id, true)) ||
        (CharacterDataManager::HasInstance() && CharacterDataManager::Instance().GetData(id, true)) ||
        (SSGroupDataManager::HasInstance() && SSGroupDataManager::Instance().GetData(id, true)) ||
        Trainer::GetRequiredTrainerCountForMatch(id) >= 0) {
        return true;
    }
    if (FirstPart(id) == "Tier") {
        return true;
    }
    if (FirstPart(id) == "Rarity") {
        return id.find('_') == std::string_view::npos || LastNumber(id).has_value();
    }
    const WrestlerLinksDataManager* links =
        WrestlerLinksDataManager::HasInstance() ? &WrestlerLinksDataManager::Instance() : nullptr;
    return links && std::any_of(links->GetDatabase().begin(), links->GetDatabase().end(),
                                [&](const WrestlerLinksData* row) { return row->LinkID == id; });
}

// The tests every requirement form shares: a category of the row, the row itself, its superstar
// group (quest and Fight Card slots name groups), a link.
bool MeetsByName(const CharacterItem& c, std::string_view id) {
    // Reads Form without a test. Both callers return before this point when the character has no
    // row, and a new caller has to do the same.
    return HasCategory(*c.Form, id) || c.Form->ID() == id || c.SSGroupID == id ||
           CharacterItem::LinkRequirement()(*c.Form, id);
}
} // namespace

// Tries the tests by name first, then the trainer count, the link and the rarity and tier forms.
// An empty requirement is met even by a character without a row, so that test stands first.
// "Rarity_4" asks for rarity 4 or more, while a plain "Rarity" and IDs starting with "Tier" are
// met by each character that has a row.
bool CharacterItem::CanHeFightThisMatch(const std::string& stableOrWrestlerID) const {
    if (stableOrWrestlerID.empty()) {
        return true;
    }
    if (!Form) {
        return false;
    }
    const std::string_view id = stableOrWrestlerID;
    if (HasCategory(*Form, id) || Form->ID() == id || SSGroupID == id) {
        return true;
    }
    const int trainers = Trainer::GetRequiredTrainerCountForMatch(id);
    if (trainers >= 1 && GetTrainerCount() >= trainers) {
        return true;
    }
    if (LinkRequirement()(*Form, id)) {
        return true;
    }
    if (FirstPart(id) == "Rarity") {
        if (id.find('_') == std::string_view::npos) {
            return true;
        }
        // A rarity ID whose last part is not a number is reported and refused, rather than read as
        // no limit.
        const auto least = LastNumber(id);
        if (!least) {
            ReportUnknownRequirement(id);
        }
        return least && Form->Rarity() >= *least;
    }
    if (FirstPart(id) == "Tier") {
        return true;
    }
    if (!IsKnownRequirement(id)) {
        ReportUnknownRequirement(id);
    }
    return false;
}

bool CharacterItem::CanHeFightThisMatch(const std::vector<std::string>& stableOrWrestlerID,
                                        bool matchAll) const {
    if (stableOrWrestlerID.empty()) {
        return true;
    }
    if (!Form) {
        return false;
    }
    // The form in which one match is enough compares names only: the categories, the row, the
    // group and the links. Rarity limits and trainer counts are not worked out on this path.
    if (!matchAll) {
        return std::any_of(stableOrWrestlerID.begin(), stableOrWrestlerID.end(),
                           [&](const std::string& id) { return MeetsByName(*this, id); });
    }
    std::optional<int> leastRarity;
    for (const std::string& id : stableOrWrestlerID) {
        if (FirstPart(id) == "Rarity") {
            // Sets the least rarity; an ID without a number keeps the one before (1 at first).
            const auto n = id.find('_') == std::string::npos ? std::nullopt : LastNumber(id);
            if (id.find('_') != std::string::npos && !n) {
                ReportUnknownRequirement(id);
            }
            // The last number given wins, and the limit is tested once after the other
            // requirements have passed: "Rarity_3" then "Rarity_5" asks for 5, the reverse order
            // asks for 3, and a lone "Rarity" asks for 1.
            leastRarity = n ? *n : leastRarity.value_or(1);
            continue;
        }
        if (!MeetsByName(*this, id)) {
            if (!IsKnownRequirement(id)) {
                ReportUnknownRequirement(id);
            }
            return false;
        }
    }
    return !leastRarity || Form->Rarity() >= *leastRarity;
}

int CharacterItem::GetTrainerCount() const {
    return static_cast<int>(
        std::count_if(Trainers.begin(), Trainers.end(), [](const auto& t) { return t != nullptr; }));
}

void CharacterItem::ResetTrainerSlot() {
    // The slot count is a class parameter: read it as GetTrainerIDs does, loaded table or not.
    const int slots = MiscParams::TrainerSlotsMax();
    // A negative slot count would turn into an enormous size in the conversion, hence the floor of
    // 0. The slots stay in place and are null.
    Trainers.assign(std::size_t(std::max(0, slots)), nullptr);
}

std::shared_ptr<Trainer> CharacterItem::GetTrainerAt(int index) const {
    return index >= 0 && std::size_t(index) < Trainers.size() ? Trainers[std::size_t(index)] : nullptr;
}

std::shared_ptr<CharacterItem> CharacterItem::GetTrainerWrestlerAt(int index) const {
    const std::shared_ptr<Trainer> trainer = GetTrainerAt(index);
    return trainer ? trainer->character() : nullptr;
}

int CharacterItem::GetUnlockedTrainerSlotCount() {
    // The same slot count as the trainer ids and the reset read, loaded table or not.
    const int slots = MiscParams::TrainerSlotsMax();
    int unlocked = 0;
    for (int i = 0; i < slots; ++i) {
        unlocked += MiscParams::IsTrainerSlotLocked(i) ? 0 : 1;
    }
    return unlocked;
}

int CharacterItem::FindTrainerIndex(const std::string& characterID) const {
    for (std::size_t i = 0; i < Trainers.size(); ++i) {
        if (Trainers[i] && Trainers[i]->CharacterID() == characterID) {
            return int(i);
        }
    }
    return -1;
}

// Innate moves are searched before passive ones, and the active set is not searched. For an
// opponent filled by PopulateOpponentAbilitySet the active moves are separate objects, so this
// returns the innate copy, not the one in the active slot.
std::shared_ptr<AbilityItem> CharacterItem::GetAbility(const std::string& abilityID) const {
    for (const auto* moves : {&InnateCards, &PassiveAbilitySet}) {
        for (const auto& move : *moves) {
            if (move && move->AbilityID == abilityID) {
                return move;
            }
        }
    }
    return nullptr;
}

// Gives the stored level, without the colour bonus that AbilityLevel() can carry during a match. 0
// means the move is not held, as held moves read from a record start at 1 or more.
int CharacterItem::GetAbilityLevel(const std::string& abilityID) const {
    const std::shared_ptr<AbilityItem> move = GetAbility(abilityID);
    return move ? move->StoredAbilityLevel() : 0;
}

// Changes the move object itself, so an active slot that shares it follows at once. Returns false
// and changes nothing when the move is not held.
bool CharacterItem::SetAbilityLevel(const std::string& abilityID, int level) {
    const std::shared_ptr<AbilityItem> move = GetAbility(abilityID);
    if (!move) {
        return false;
    }
    move->SetAbilityLevel(level);
    return true;
}

// Counts the innate slots that hold a move, without comparing unlock levels with the character's
// level; IsInnateCardUnlocked answers that.
int CharacterItem::GetUnlockedAbilityCount() const {
    return int(std::count_if(InnateCards.begin(), InnateCards.end(), [](const auto& m) { return m != nullptr; }));
}

// Both flags are cleared first and then gathered over the equipped moves of that colour, so they
// describe the group and can both be true: with levels 1 and 5 of a maximum 5, one move is off the
// minimum and the other off the maximum. When no move has the colour, both are false with the
// result.
bool CharacterItem::HasAbilityColorEquipped(GemType color, bool& hasNonMinLevel, bool& hasNonMaxLevel) const {
    hasNonMinLevel = false;
    hasNonMaxLevel = false;
    bool found = false;
    for (const auto& move : AbilitySet) {
        if (!move || !move->Form() || move->Form()->CostType() != color) {
            continue;
        }
        found = true;
        hasNonMinLevel = hasNonMinLevel || move->AbilityLevel() != 1;
        hasNonMaxLevel = hasNonMaxLevel || move->AbilityLevel() != move->AbilityMaxLevel(this);
    }
    return found;
}

bool CharacterItem::HasAbilityGemModifierEquipped(GemModifier modifier) const {
    // Refused up front: otherwise a script that uses no modifier could compare equal to None and
    // count as a match.
    if (modifier == GemModifier::None) {
        return false;
    }
    return std::any_of(AbilitySet.begin(), AbilitySet.end(), [&](const auto& move) {
        const TriggerScriptData* script = move ? move->TriggerScriptRow() : nullptr;
        return script && script->GetGemModifierUsedInScript() == modifier;
    });
}

// Replaces trainers slot by slot. A locked slot or an entry without an ID leaves the trainer
// already there, and a null list changes nothing. The slot list takes its size from the input only
// when it is still empty; otherwise surplus entries are ignored.
void CharacterItem::UpdateTrainerInfo(const std::vector<Trainer>* trainers, bool playerOwned) {
    if (!trainers) {
        return;
    }
    if (Trainers.empty()) {
        Trainers.assign(trainers->size(), nullptr);
    }
    for (std::size_t i = 0; i < trainers->size() && i < Trainers.size(); ++i) {
        const std::optional<std::string> id = (*trainers)[i].CharacterID();
        if (MiscParams::IsTrainerSlotLocked(int(i)) || !id || id->empty()) {
            continue;
        }
        Trainers[i] = std::make_shared<Trainer>(*id, (*trainers)[i].talent(), playerOwned, false);
    }
}

std::shared_ptr<CharacterItem> CharacterItem::GetTrainee() const {
    const GearPlayerHooks::OwnedCharacters* characters = GearPlayerHooks::Characters();
    if (traineeID_.empty() || !isPlayerOwned || !characters || !CharacterDataManager::HasInstance()) {
        return nullptr;
    }
    const CharacterData* row = CharacterDataManager::Instance().GetData(traineeID_, true);
    if (!row) {
        return nullptr;
    }
    // Matched by group rather than by row ID, so the trainee is still found after a promotion has
    // moved it to another row of the same group.
    for (const auto& owned : *characters) {
        if (owned && owned->Form && owned->Form->GroupID() == row->GroupID()) {
            return owned;
        }
    }
    return nullptr;
}

// Prefers the ID of the row the trainee has now, and falls back to the ID from the record when the
// trainee cannot be looked up, for example for a character the player does not own.
std::string CharacterItem::TraineeID() const {
    const std::shared_ptr<CharacterItem> trainee = GetTrainee();
    return trainee && trainee->Form ? trainee->Form->ID() : traineeID_;
}

bool CharacterItem::CanEvo() const {
    for (int type = 0; type < int(kWeaponSlots); ++type) {
        // Empty slots are judged by their stock part, so a character with nothing equipped can
        // still answer yes.
        const std::shared_ptr<WeaponItem> part = GetEquippedWeapon(type, true);
        if (part && part->CanPromote()) {
            return true;
        }
    }
    return false;
}

bool CharacterItem::HasODBForSkin(OrvCore::ODBPackageType type) const {
    return EquipedSkinVisual && EquipedSkinVisual->GetODBPackage(type) != nullptr;
}

bool CharacterItem::IsEquipedSkinVisualDefault() const {
    const SSGroupData* group = Form ? Form->SSGroup() : nullptr;
    return group && EquipedSkinVisual && EquipedSkinVisual->ID() == group->DefaultSkinVisualID;
}

namespace {
// The worn look, else the group's default one.
const SkinVisualData* ShownLook(const CharacterItem& c) {
    if (c.EquipedSkinVisual) {
        return c.EquipedSkinVisual;
    }
    const SSGroupData* group = c.Form ? c.Form->SSGroup() : nullptr;
    return group ? group->DefaultSkinData() : nullptr;
}
std::string LookText(const CharacterItem& c,
                     const std::optional<std::string>& (SkinVisualData::*field)() const) {
    // The field is passed as a member function so that the getters below share one rule: the worn
    // look, else the default look, else empty text. A look that lacks the field gives empty text
    // too and does not fall through to the default look.
    const SkinVisualData* look = ShownLook(c);
    return look ? (look->*field)().value_or(std::string()) : std::string();
}
} // namespace

std::string CharacterItem::Prefab() const {
    const std::string model = LookText(*this, &SkinVisualData::Prefab);
    // The model name stands twice, as the folder and as the file: group "g" with model "m" gives
    // "g/m/m".
    return (Form ? Form->CharacterGroup() : std::string()) + "/" + model + "/" + model;
}

std::string CharacterItem::EntrancePrefab() const {
    return (Form ? Form->CharacterGroup() : std::string()) + "/" + LookText(*this, &SkinVisualData::Prefab) +
           "/" + LookText(*this, &SkinVisualData::EntrancePrefab);
}

std::string CharacterItem::IntroFX() const {
    return LookText(*this, &SkinVisualData::IntroFX);
}
std::string CharacterItem::IntroProp() const {
    return LookText(*this, &SkinVisualData::IntroProp);
}
std::string CharacterItem::IntroCharacterAnimator() const {
    return LookText(*this, &SkinVisualData::IntroCharacterAnimator);
}
std::string CharacterItem::PortraitTextureBig() const {
    return LookText(*this, &SkinVisualData::PortraitTextureBig);
}
std::string CharacterItem::SkinIcon() const {
    return LookText(*this, &SkinVisualData::SkinIcon);
}

std::string CharacterItem::PortraitTexture() const {
    // A worn look that names no portrait falls back to the portrait of the row.
    if (EquipedSkinVisual && EquipedSkinVisual->PortraitTexture()) {
        return *EquipedSkinVisual->PortraitTexture();
    }
    return Form ? Form->PortraitTexture() : std::string();
}

std::string CharacterItem::PortraitTextureAltCombined() const {
    if (EquipedSkinVisual && EquipedSkinVisual->PortraitTextureAltCombined()) {
        return *EquipedSkinVisual->PortraitTextureAltCombined();
    }
    return Form ? Form->PortraitTextureAltCombined() : std::string();
}

std::string CharacterItem::PortraitAbilityTexture() const {
    // Differs from PortraitTexture: the ordinary portrait stands in only when no look is worn. A
    // worn look without this texture gives empty text.
    return EquipedSkinVisual ? EquipedSkinVisual->PortraitAbilityTexture().value_or(std::string())
                             : PortraitTexture();
}

std::string CharacterItem::PortraitCriticalTexture() const {
    return EquipedSkinVisual ? EquipedSkinVisual->PortraitCriticalTexture().value_or(std::string())
                             : PortraitTexture();
}

// Shared by the full read and the partial update, told apart by the flag. The full read accepts
// "0" as given, while an update ignores it and so cannot wipe a real ID. A number is rounded to
// whole text first, so 12 and 12.0 both become "12".
void CharacterItem::ReadUniqueId(const JValue& value, bool warnOnReplace) {
    std::string text;
    if (value.is_number()) {
        const auto n = WholeOf(&value);
        text = std::to_string(n.value_or(0));
    } else {
        text = TextOf(value);
    }
    if (text.empty() || text == "0" || text == UniqueId) {
        if (!warnOnReplace) {
            UniqueId = text.empty() ? UniqueId : text;
        }
        return;
    }
    if (warnOnReplace && !UniqueId.empty()) {
        Engine::Debug::LogWarning(Engine::Format(
            "wrestler {0} already has a UniqueID {1}, replacing it with {2}", ID, UniqueId, text));
    }
    UniqueId = text;
    int number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Only an ID that is a whole int from first to last character moves the shared count. Other
    // texts, and numbers too big for an int, are kept as IDs without touching it.
    if (ec == std::errc() && end == text.data() + text.size() && number > maxUniqueId) {
        maxUniqueId = number;
    }
}

void CharacterItem::ReadWeapons(const JValue& list) {
    if (!list.is_array()) {
        Engine::Debug::LogError("\"Weapons\" of " + Who() + " is not a list; parts left as they were");
        return;
    }
    // Collected aside and swapped in at the end. Each entry of the list adds one slot, empty or
    // not, because the position in the list is the weapon type.
    std::vector<std::shared_ptr<WeaponItem>> set;
    for (const JValue& entry : list.as_array()) {
        std::shared_ptr<WeaponItem> part;
        if (entry.is_string() || entry.is_number()) {
            const std::string uid = TextOf(entry);
            part = OwnedWeaponLookup()(uid);
            if (!part) {
                Engine::Debug::LogError("owned weapon not found for uid: " + uid + " (" + Who() + ")");
            }
        } else if (entry.is_object() && !entry.as_object().empty()) {
            // A broken record leaves its slot empty (the stock part races there) rather than
            // holding a part of no kind.
            part = WeaponItem::Read(entry.as_object());
        }
        // null and the empty map (an empty slot as older writers wrote it) stay empty.
        set.push_back(std::move(part));
    }
    WeaponSet = std::move(set);
}

void CharacterItem::ReadGearSlots(const JValue& list) {
    const int count = std::max(0, MiscParams::GantrekGearSlotCount());
    // The states are reset before the list is looked at, so a missing or malformed list means that
    // no slot is equipped. The size follows the configured slot count, not the record: surplus
    // entries are reported and dropped, and missing ones stay off.
    GearSlotState.assign(std::size_t(count), false);
    if (!list.is_array()) {
        return;
    }
    const auto& entries = list.as_array();
    if (entries.size() > GearSlotState.size()) {
        Engine::Debug::LogWarning(Engine::Format("\"GearSlots\" of {0} lists {1} slots, the gear has {2}",
                                                 Who(), entries.size(), GearSlotState.size()));
    }
    for (std::size_t i = 0; i < entries.size() && i < GearSlotState.size(); ++i) {
        GearSlotState[i] =
            entries[i].is_bool() ? entries[i].as_bool() : WholeOf(&entries[i]).value_or(0) != 0;
    }
}

// Overwrites just the positions the list gives, so both callers empty the loadout first. A null
// entry empties its position, while an object or list entry leaves it alone.
void CharacterItem::ReadLoadout(const JValue& list) {
    if (!list.is_array()) {
        return;
    }
    const auto& entries = list.as_array();
    for (std::size_t i = 0; i < entries.size() && i < Loadout.size(); ++i) {
        if (entries[i].is_string() || entries[i].is_number() || entries[i].is_null()) {
            Loadout[i] = TextOf(entries[i]);
        }
    }
}

// Turns the loadout IDs into active moves. It needs InnateCards to be filled already, since an ID
// counts only if an innate move has it. Hits close up to the front: the loadout b, x, a with
// innate moves a and b gives b, a and then nulls. The loadout itself is not changed.
void CharacterItem::RebuildAbilitySet() {
    const int cap = ActiveMoveCap();
    AbilitySet.assign(std::size_t(std::max(ABILITY_SLOTS, cap)), nullptr);
    int next = 0;
    std::vector<std::string> seen;
    for (const std::string& id : Loadout) {
        if (id.empty() || next >= cap) {
            continue;
        }
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
            Engine::Debug::LogWarning("\"Loadout\" of " + Who() + " names the move " + id +
                                      " twice; used once");
            continue;
        }
        seen.push_back(id);
        auto it = std::find_if(InnateCards.begin(), InnateCards.end(),
                               [&](const auto& move) { return move && move->AbilityID == id; });
        if (it != InnateCards.end()) {
            AbilitySet[std::size_t(next++)] = *it;
        }
    }
}

void CharacterItem::ReadTrainers(const JObject& dict) {
    const JValue* ids = dict.if_contains("TrainerIDs");
    // Without "TrainerIDs" nothing is touched, including the trainee, which is what lets a partial
    // update leave the trainers out. A "TrainingID" therefore takes effect only in a record that
    // has "TrainerIDs" as well.
    if (!ids) {
        return;
    }
    const int slots = std::max(0, MiscParams::TrainerSlotsMax());
    // One entry for each configured slot, so positions hold when the record lists fewer trainers,
    // and surplus IDs are dropped. If the member is not a list, the slots all end up empty.
    std::vector<std::string> slotIds(static_cast<std::size_t>(slots));
    if (ids->is_array()) {
        for (std::size_t i = 0; i < ids->as_array().size() && i < slotIds.size(); ++i) {
            slotIds[i] = TextOf(ids->as_array()[i]);
        }
    }
    // The talents come from a second member, an object keyed by trainer ID. A trainer without an
    // entry there gets talent 0.
    const JValue* powers = dict.if_contains("Trainers");
    Trainers.assign(slotIds.size(), nullptr);
    for (std::size_t i = 0; i < slotIds.size(); ++i) {
        if (slotIds[i].empty()) {
            continue;
        }
        int talent = 0;
        if (powers && powers->is_object()) {
            if (const JValue* entry = powers->as_object().if_contains(slotIds[i]);
                entry && entry->is_object()) {
                talent = IntOr(entry->as_object(), "Talent", 0);
            }
        }
        Trainers[i] = std::make_shared<Trainer>(slotIds[i], talent, isPlayerOwned, !isPlayerOwned);
    }
    traineeID_ = TextOr(dict, "TrainingID", "");
}

// Reads the stored record into the fields in order of dependency: the row before the group and the
// level, the level before the XP, the innate moves before their sources and the active set, the
// gear before the boosts. Moving a step above the data it uses makes it work with the values of
// the previous fill.
void CharacterItem::ReadFields() {
    ID = TextOr(table_, "ID", "");
    Form = CharacterDataManager::HasInstance() ? CharacterDataManager::Instance().GetData(ID, true) : nullptr;
    if (!Form && CharacterDataManager::HasInstance() && CharacterDataManager::Instance().GetDataCount() > 0) {
        Engine::Debug::LogError("DATA ERROR wrestler generation from Deserialize not found: " + ID);
    }
    // The row's group is the default; a row without one, or no row at all, makes the character its
    // own group under its ID.
    const std::string rowGroup = Form && !Form->GroupID().empty() ? Form->GroupID() : ID;
    SSGroupID = TextOr(table_, "SSGroupID", rowGroup);
    UniqueId.clear();
    if (const JValue* uid = table_.if_contains("UniqueID")) {
        ReadUniqueId(*uid, false);
    }
    HPUpdatedTime = UintOr(table_, "HPUpdatedTime", 0);
    HPInjuredTime = UintOr(table_, "HPInjuredTime", 0);
    const int level = IntOr(table_, "Level", 1);
    // SetLevel also writes the XP threshold of that level, so it has to run before the record's XP
    // is read. A level above the row's maximum is reported below but kept.
    SetLevel(level);
    if (Form && level > MaxLevel()) {
        Engine::Debug::LogWarning(
            Engine::Format("\"Level\" {0} of {1} is above the row's maximum {2}", level, Who(), MaxLevel()));
    }
    // XP that is present but unreadable matches neither branch and keeps the threshold SetLevel
    // just set.
    if (const auto xp = WholeOf(table_.if_contains("Xp"))) {
        if (*xp < 0) {
            Engine::Debug::LogWarning("\"Xp\" of " + Who() + " is negative; read as 0");
        }
        Xp = static_cast<int>(std::clamp<long long>(*xp, 0, INT_MAX));
    } else if (!table_.contains("Xp")) {
        // A level without XP stands at its threshold: XP 0 would contradict the record's level.
        Xp = table_.contains("Level") ? Xp : 0;
    }
    StoreCurrentHPBase(IntOr(table_, "CurrentHP", 0));
    StartedRarity = IntOr(table_, "StartedRarity", 1);
    GearLevel = std::max(1, IntOr(table_, "GearLevel", 1));
    // An absent member is passed on as null, which resets the slots to off instead of leaving
    // those of an earlier fill.
    ReadGearSlots(table_.contains("GearSlots") ? table_.at("GearSlots") : JValue());
    if (const JValue* weapons = table_.if_contains("Weapons")) {
        ReadWeapons(*weapons);
    }
    Favorite = BoolOr(table_, "Favorite", false);
    InFightCard = BoolOr(table_, "InFightCard", false);
    InnateCards.clear();
    if (const JValue* innate = table_.if_contains("InnateCards"); innate && innate->is_array()) {
        for (const JValue& entry : innate->as_array()) {
            // Entries past the row layout's number of innate moves are not read.
            if (InnateCards.size() >= std::size_t(CharacterData::INNATE_PER_CHARACTER)) {
                break;
            }
            // A broken entry is stored as null, not skipped, so later moves keep their slot
            // number. Code walking this list has to test for null.
            InnateCards.push_back(MoveOf(entry, false));
        }
    }
    MatchInnateSources();
    Loadout = {};
    if (const JValue* loadout = table_.if_contains("Loadout")) {
        ReadLoadout(*loadout);
    }
    PassiveAbilitySet.clear();
    if (const JValue* passives = table_.if_contains("PassiveAbilities"); passives && passives->is_array()) {
        for (const JValue& entry : passives->as_array()) {
            PassiveAbilitySet.push_back(MoveOf(entry, true));
        }
    }
    // Needs both the innate moves and the loadout read above. Moves whose ID is not in the loadout
    // stay out of the active set.
    RebuildAbilitySet();
    ReadTrainers(table_);
    acquiredSkinIDs.clear();
    // The first key holding a list wins and the loop stops there; the two lists are not joined.
    for (const char* key : {"SkinsOwned", "AcquiredSkins"}) {
        if (const auto* skins = table_.if_contains(key); skins && skins->is_array()) {
            acquiredSkinIDs.clear();
            for (const auto& id : skins->as_array()) {
                acquiredSkinIDs.push_back(TextOf(id));
            }
            break;
        }
    }
    SkinID.clear();
    // The default look is put on first, so if the record's skin is refused below, the character
    // does not keep a look from an earlier fill, and SkinID stays empty.
    EquipSkin("");
    if (const std::string skin = TextOr(table_, "SkinID", ""); !skin.empty()) {
        CharacterModelHooks::EnsureInstalled();
        const std::optional<CharacterModelHooks::SkinLook> row =
            CharacterModelHooks::SkinById ? CharacterModelHooks::SkinById(skin) : std::nullopt;
        // A skin tied to a group is accepted only for that group, so the group ID must have been
        // read by now. The look is found by the skin's visual ID, while SkinID keeps the ID from
        // the record.
        if (row && (row->groupId.empty() || row->groupId == SSGroupID)) {
            EquipSkin(row->visualId);
            SkinID = skin;
        } else {
            Engine::Debug::LogWarning("\"SkinID\" " + skin + " of " + Who() +
                                      " names no skin of its group; the default look is worn");
        }
    }
    IsSkinLocked = BoolOr(table_, "SkinLocked", false);
    // Comes after the level, gear level and slot states, from which the boosts are worked out.
    PopulatePersistentBuffs();
    RefreshTalent();
}

void CharacterItem::RefreshTalent() {
    // The rating is the character's own power; the record's "Talent" is only written, never read.
    Talent = GetPower();
}

// ---- level and growth ----------------------------------------------------------------------------

void CharacterItem::SetLevel(int level) {
    // Stores the level without limiting it and moves the XP to that level's threshold, or to 0 at
    // level 1 and when the row or the level table is missing. Callers that have real XP must
    // therefore write it afterwards.
    Level = level;
    Xp = 0;
    if (Form && CharacterLevelDataManager::HasInstance() && level > 1) {
        Xp = std::max(0, CharacterLevelDataManager::Instance().GetXPToReachLevel(level, Form->CostCurve));
    }
}

namespace {
int OwnedAmount(const std::string& currency) {
    return GearPlayerHooks::CurrencyAmount(currency);
}
} // namespace

// The snapshot is made at every read from the level, the XP and the cap of now, so a cap that moves
// with the player's rank is always followed; the XP is kept rather than put back to the level's
// threshold, since the server still holds that XP and a reset would show progress as lost.
XPLevelData CharacterItem::LevelData() const {
    if (!CharacterLevelDataManager::HasInstance()) {
        return XPLevelData::Make(1, Xp, Level, [](int) { return 0; });
    }
    const auto& levels = CharacterLevelDataManager::Instance();
    return levels.GetLevelData(levels.GetLevelCap(this), Xp, Level, Form ? Form->CostCurve : std::string());
}

bool CharacterItem::IsLevelCapped() const {
    return Level >= LevelData().mMaxLevel;
}

// A missing row or table counts as being at the cap, so that no further level is offered when
// there is nothing to work one out from.
bool CharacterItem::IsAtLevelCap() const {
    return !Form || !CharacterLevelDataManager::HasInstance() ||
           Level >= CharacterLevelDataManager::Instance().GetLevelCap(this);
}

bool CharacterItem::CanLevelup() const {
    // Without its row a character has no curve to level on.
    return Form && CharacterLevelDataManager::HasInstance() &&
           Level < CharacterLevelDataManager::Instance().GetMaxLevelWithCurrentInventory(this);
}

// The first test also guarantees the row and the level table used below. What is priced is the XP
// still lacking: with 420 XP and a threshold of 500, the cost is that of 80 XP from 420 on.
bool CharacterItem::CanLevelupNow() const {
    if (!CanLevelup()) {
        return false;
    }
    const auto& levels = CharacterLevelDataManager::Instance();
    const int need = levels.GetXPToReachLevel(Level + 1, Form->CostCurve) - Xp;
    const int cost = levels.CalcCostForXP(Xp, need, Form->CostCurve);
    return OwnedAmount(MiscParams::CharacterLevelUpCurrency()) >= cost;
}

int CharacterItem::GetLevelupStackCount() const {
    if (!Form || !CharacterLevelDataManager::HasInstance()) {
        return 0;
    }
    // The levels that the inventory can pay for now: a reachable level of 14 at level 11 gives 3.
    // Held at 0 for when the reachable level lies below the present one.
    return std::max(0, CharacterLevelDataManager::Instance().GetMaxLevelWithCurrentInventory(this) - Level);
}

int CharacterItem::MaxLevel() const {
    return Form ? Form->MaxLevel() : 1;
}

float CharacterItem::LevelPct() const {
    const int top = MaxLevel();
    // Runs from 0 at level 1 to 1 at the maximum. With a single level both ends would meet and the
    // division would be by 0, hence the separate case.
    return top == 1 ? 0.0f : float(Level - 1) / float(top - 1);
}

float CharacterItem::LevelGrowth() const {
    // The smallest positive float, so these comparisons amount to tests against 0. Written in the
    // negated form below, they also send a NaN factor to the straight line.
    constexpr float eps = std::numeric_limits<float>::denorm_min();
    if (levelGrowthOverride_ > eps) {
        return levelGrowthOverride_;
    }
    const float pct = LevelPct();
    const float g = Form ? Form->GrowthFactor() : 0.0f;
    // A factor of 1 would divide by 0. The curve approaches the plain level share as the factor
    // nears 1, so that share is the right value there, and it also serves for a missing or
    // non-positive factor.
    if (!(g > eps) || !(std::fabs(g - 1.0f) > eps)) {
        return pct;
    }
    // Maps the level share onto a curve that still runs from 0 to 1: with factor 4 and half the
    // levels gained, (4^0.5 - 1) / (4 - 1) is about 0.33. A factor above 1 puts more of the growth
    // in the late levels.
    const double raised = std::pow(double(g), double(pct)) - 1.0;
    return static_cast<float>(raised) / (g - 1.0f);
}

// Sets growth directly and picks the level that fits it. The value stays as an override:
// LevelGrowth prefers it as long as it is above 0, so a later SetLevel changes the level and XP
// but not the base stats. Passing 0 removes the override and sets level 1.
void CharacterItem::SetLevelGrowth(float value) {
    constexpr float eps = std::numeric_limits<float>::denorm_min();
    // The stats follow the value itself, not the whole level it rounds to.
    levelGrowthOverride_ = value;
    if (value >= 1.0f) {
        SetLevel(MaxLevel());
        return;
    }
    if (!(value > eps)) {
        SetLevel(1);
        return;
    }
    const float g = Form ? Form->GrowthFactor() : 0.0f;
    float a = value;
    if (g > eps && std::fabs(g - 1.0f) > eps) {
        // The inverse of the curve in LevelGrowth. With factor 4 and value 1/3, ln(2) / ln(4) is
        // 0.5; with 61 levels that is 0.5 x 60 + 1, level 31.
        a = std::log(value * (g - 1.0f) + 1.0f) / std::log(g);
    }
    SetLevel(static_cast<int>(std::nearbyint(a * float(MaxLevel() - 1) + 1.0f)));
}

// ---- stats and power ------------------------------------------------------------------------------

int CharacterItem::GetBaseStat(int stat) const {
    if (!Form || stat < 0 || stat >= kStatCount) {
        return 0;
    }
    const auto& range = Form->GetStat(static_cast<CharacterStat>(stat));
    const float span = static_cast<float>(range.Max() - range.Min());
    // The minimum plus the grown share of the range, cut to a whole number at the end: a range of
    // 100 to 205 at growth 0.5 gives 152, not 152.5.
    return static_cast<int>(span * LevelGrowth() + float(range.Min()));
}

// GetStat(0) is the character's HP (its maximum) and GetBaseStat(0) the HP without persistent
// boosts; GetLevelPower is the level part of the rating and TalentScoreCards the moves' part.
int CharacterItem::GetStat(int stat) const {
    if (stat < 0 || stat >= kStatCount) {
        return 0;
    }
    return GetBaseStat(stat) + PersistentParameterBoost[std::size_t(stat)];
}

int CharacterItem::GetStatForGemType(GemType gt) const {
    const CharacterStat stat = CharacterData::StatForGemType(gt);
    return stat == CharacterStat::None ? 0 : GetStat(int(stat));
}

// Collects the boosts of the current gear row and of its equipped slots, then has them folded into
// the boost arrays. Those arrays are a snapshot based on the level and gear of this moment;
// SetLevel or a changed slot state does not recompute them. Without a gear row the boosts are
// cleared.
void CharacterItem::PopulatePersistentBuffs() {
    PersistentBuffs.clear();
    if (const CharacterGearData* row = CharacterGearDataManager::GetCurrentRow(this)) {
        const std::span<const BoostItem> lower = row->PersistentBoosts();
        PersistentBuffs.assign(lower.begin(), lower.end());
        for (int j = 0; j < row->SlotCount() && std::size_t(j) < GearSlotState.size(); ++j) {
            const GearSlot* slot = row->GetSlot(j);
            if (slot && GearSlotState[std::size_t(j)]) {
                for (BoostItem& boost : slot->CreateBoostItems()) {
                    PersistentBuffs.push_back(std::move(boost));
                }
            }
        }
    }
    RefreshPersistentParameterBoostValue();
    // The boosts move the power; Talent is what screens show of it.
    RefreshTalent();
}

// Splits the gathered boosts: effects on stats and HP become plain additions in the arrays, and
// the remaining boosts stay in PersistentBuffs. It starts from zeroed arrays, so it belongs right
// after the list was rebuilt; a second run on the shortened list would lose the additions made
// before.
void CharacterItem::RefreshPersistentParameterBoostValue() {
    PersistentParameterBoost.fill(0);
    PersistentParameterDefenseBoost.fill(0);
    // The stat each gem colour's damage uses: ATK, PWR, AGI, TEC, RES, CHT.
    constexpr std::array<GemType, 6> colours = {GemType::Black, GemType::Red,    GemType::Blue,
                                                GemType::Green, GemType::Yellow, GemType::Purple};
    std::array<float, kStatCount> base{};
    for (int s = 1; s < kStatCount; ++s) {
        base[std::size_t(s)] = float(GetBaseStat(s));
    }
    const int baseHP = GetBaseStat(0);
    std::vector<BoostItem> kept;
    for (const BoostItem& boost : PersistentBuffs) {
        // Each boost is measured by itself against the unboosted base, so effects add up and do
        // not compound: two boosts that each raise 200 to 220 give +40, not +42.
        const std::vector<BuffData> buffs{BuffData(boost)};
        bool noEffect = true;
        for (std::size_t c = 0; c < colours.size(); ++c) {
            // Colour index 0 maps to stat 1, because stat 0 is HP and is handled after this loop.
            const std::size_t s = c + 1;
            float defence = 0;
            const float raised = BuffEffects::GetBoostPreviewEffectR15(
                BuffData::BuffEffectType::GemDamage, &buffs, base[s], false, &defence, colours[c]);
            // Both values are cut to whole numbers before subtracting: a base of 200 raised to
            // 220.7 adds 20.
            const int d = static_cast<int>(raised) - static_cast<int>(base[s]);
            const int e = static_cast<int>(defence);
            PersistentParameterBoost[s] += d;
            PersistentParameterDefenseBoost[s] += e;
            noEffect = noEffect && d < 1 && e < 1;
        }
        const int h = static_cast<int>(BuffEffects::GetBoostEffectR15(BuffData::BuffEffectType::Health,
                                                                          &buffs, float(baseHP))) -
                      baseHP;
        PersistentParameterBoost[0] += h;
        // A boost that added at least one point somewhere is dropped here, since it is now part of
        // the arrays and leaving it in the list would let it be counted again by whatever applies
        // that list.
        if (noEffect && h < 1) {
            kept.push_back(boost);
        }
    }
    PersistentBuffs = std::move(kept);
}

int CharacterItem::GetLevelPower() const {
    if (!Form) {
        return 0;
    }
    const float span = static_cast<float>(Form->MaxTalentScoreStats() - Form->MinTalentScoreStats());
    // The same growth curve as for the stats, applied to the row's score range: 100 to 1000 at
    // growth 0.5 gives 550.
    return Form->MinTalentScoreStats() + static_cast<int>(LevelGrowth() * span);
}

// Counts fitted parts only. The stock parts that GetEquippedWeapon offers for empty slots add
// nothing to the rating.
int CharacterItem::GetPartsPower() const {
    int sum = 0;
    for (const auto& part : WeaponSet) {
        sum += part ? part->GetPower() : 0;
    }
    return sum;
}

int CharacterItem::GetAbilityPower() const {
    int sum = 0;
    for (const auto* set : {&AbilitySet, &PassiveAbilitySet}) {
        for (const auto& move : *set) {
            sum += move ? move->GetPower(this, 0) : 0;
        }
    }
    return sum;
}

int CharacterItem::GetGearPower() const {
    return CharacterGearDataManager::GetPower(this, -1);
}

// Worked out anew at each call; Talent holds the result of the last RefreshTalent. A method that
// changes the level, moves, gear or parts has to refresh Talent for the two to agree.
int CharacterItem::GetPower() const {
    return GetLevelPower() + GetAbilityPower() + GetGearPower() + GetPartsPower();
}

// Stores HP in base units and sets the stamps that go with it: an injury stamp when the value is
// below 1, and a recovery stamp while it is under the maximum. A recovery stamp of 0 stands for
// full health. Returns true when the character is at full health.
bool CharacterItem::SetCurrentHPBase(int value) {
    const std::uint32_t now = ServerClock()();
    HPInjuredTime = value < 1 ? now : 0;
    StoreCurrentHPBase(value);
    if (CurrentHPBase() < GetBaseStat(0)) {
        HPUpdatedTime = now;
        return false;
    }
    HPUpdatedTime = 0;
    return true;
}

namespace {
// h in the units of `from` scaled to those of `to`: 0 stays 0, h equal to `from` gives `to`
// exactly, otherwise the nearest integer (ties to even) of the single-precision ratio times h.
int ScaleHP(int hp, int from, int to) {
    if (hp == 0) {
        return 0;
    }
    // Full health must map exactly onto full health. Going through the float ratio could miss the
    // target by a rounding step.
    if (hp == from) {
        return to;
    }
    if (from == 0) {
        return hp;
    }
    // In the general case 40 of 100 HP becomes 48 when the maximum is raised to 120.
    const float ratio = float(to) / float(from);
    return static_cast<int>(std::nearbyint(ratio * float(hp)));
}
} // namespace

// HP is stored without boosts and shown with them. This and its inverse below scale by the ratio
// of the two maxima, so the filled share of the bar stays about the same when boosts come or go.
int CharacterItem::CalculateHPWithPersistentBoost(int hp) const {
    return ScaleHP(hp, GetBaseStat(0), GetStat(0));
}

int CharacterItem::CalculateHPWithoutPersistentBoost(int hp) const {
    return ScaleHP(hp, GetStat(0), GetBaseStat(0));
}

long long CharacterItem::GetRecoveryTimeFromInjury() const {
    // The waiting time depends on the rarity. Without a row a fixed 10000 minutes is used. The
    // result is in seconds, like the stamps.
    const int minutes = Form ? MiscParams::Instance().GetInjuryMinute(Form->Rarity()) : 10000;
    return static_cast<long long>(minutes) * 60;
}

std::uint32_t CharacterItem::GetTimeOfRecovery() const {
    // 0 means "not injured", so it must not be taken as a date to which the waiting time is added.
    if (HPInjuredTime == 0) {
        return 0;
    }
    const long long end = static_cast<long long>(HPInjuredTime) + GetRecoveryTimeFromInjury();
    return static_cast<std::uint32_t>(std::clamp<long long>(end, 0, UINT32_MAX));
}

int CharacterItem::GetTimeUntilRecoveryFromInjury() const {
    if (HPInjuredTime == 0) {
        return 0;
    }
    // For a character in a Fight Card or feud the clock is read as 0, so its injury wait does not
    // run down with time. Outside those, a negative result tells how many seconds ago the recovery
    // ended, which CalculateIsInjured uses.
    const long long now = InFightCard || InFactionFeud ? 0 : static_cast<long long>(ServerClock()());
    const long long left = static_cast<long long>(HPInjuredTime) + GetRecoveryTimeFromInjury() - now;
    return static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
}

namespace {
// HP a second in base units: r x (B / M) when scaled with the HP, else r.
float RegenRate(const CharacterData* row, float hp) {
    const float r = row ? row->HpRecoveryRate() : 0.0f;
    const int top = row ? row->MaxHP() : 0;
    // With scaling on, the rate counts for the row's maximum HP and shrinks with the character's
    // own: rate 2 at a row maximum of 1000 gives 1 HP a second to a character with 500. The test
    // for 0 avoids the division when there is no row or maximum.
    return MiscParams::HPRecoveryScalingWithHP() && top != 0 ? r * (hp / float(top)) : r;
}
// The same in boosted units, (r x S) / M: the product comes first, which can move a whole HP.
float BoostedRegenRate(const CharacterData* row, float hp) {
    const float r = row ? row->HpRecoveryRate() : 0.0f;
    const int top = row ? row->MaxHP() : 0;
    return MiscParams::HPRecoveryScalingWithHP() && top != 0 ? (r * hp) / float(top) : r;
}
} // namespace

// Answers and also settles the state: once the waiting time is over, it clears the injury and
// stores the HP regained since. For Fight Card and feud characters no time is involved; they are
// injured exactly while their HP is 0.
bool CharacterItem::CalculateIsInjured() {
    if (InFightCard || InFactionFeud) {
        return CurrentHPBase() == 0;
    }
    if (HPInjuredTime == 0) {
        return false;
    }
    const int left = GetTimeUntilRecoveryFromInjury();
    if (left > 0) {
        return true;
    }
    HPInjuredTime = 0;
    const float rate = BoostedRegenRate(Form, float(GetStat(0)));
    // Recovery that ended 30 seconds ago at 2 HP a second gives 60 HP. The least is 1, since
    // SetCurrentHPBase would stamp a new injury for 0.
    const int hp = std::max(1, static_cast<int>(std::min(rate * -float(left), float(INT_MAX))));
    // The amount was worked out in boosted units and has to be converted, because the stored HP is
    // in base units.
    SetCurrentHPBase(CalculateHPWithoutPersistentBoost(hp));
    return false;
}

// Empty until the feature sets it. The hook's answer is taken in base units, as CalculateCurrentHP
// applies the boost scaling to it, and no value means that the character's own HP counts.
std::function<std::optional<int>(const CharacterItem&)>& CharacterItem::FightCardHP() {
    static std::function<std::optional<int>(const CharacterItem&)> hook;
    return hook;
}

std::function<std::optional<int>(const CharacterItem&)>& CharacterItem::FactionFeudHP() {
    static std::function<std::optional<int>(const CharacterItem&)> hook;
    return hook;
}

bool CharacterItem::IsLockedByFightCard() const {
    if (!InFightCard) {
        return false;
    }
    CharacterModelHooks::EnsureInstalled();
    // The lock holds while the feature exists and its formations gate is not known to be active.
    // If the gate manager is not ready, the character stays locked.
    return CharacterModelHooks::FightCardFeatureExists && CharacterModelHooks::FightCardFeatureExists() &&
           !(FeatureGateManager::IsReady() &&
             FeatureGateManager::IsFeatureActive(FeatureGate::gate_fightcard_formations));
}

// The HP held by a feature for this character, or -1 when its own HP counts, so callers test for 0
// or more. It applies to player-owned characters while the health gate is not active. The Fight
// Card is asked before the feud, so its value wins when both could answer.
int CharacterItem::GetCurrentHPBaseOverride() const {
    if (!isPlayerOwned ||
        (FeatureGateManager::IsReady() && FeatureGateManager::IsFeatureActive(FeatureGate::gate_health_on))) {
        return -1;
    }
    if (InFightCard && FightCardHP()) {
        if (const std::optional<int> hp = FightCardHP()(*this)) {
            return *hp;
        }
    }
    if (InFactionFeud && FactionFeudHP()) {
        if (const std::optional<int> hp = FactionFeudHP()(*this); hp && *hp >= 0) {
            return *hp;
        }
    }
    return -1;
}

int CharacterItem::CurrentHPBase() const {
    const int held = GetCurrentHPBaseOverride();
    return held >= 0 ? held : currentHPBase_;
}

// The boosted HP at this moment. This is more than a read: it can end an injury, mark the
// character full or correct a stamp. The order is a feature's HP first, then the injury, then full
// health, then recovery by elapsed time.
int CharacterItem::CalculateCurrentHP() {
    if (const int held = GetCurrentHPBaseOverride(); held >= 0) {
        return CalculateHPWithPersistentBoost(held);
    }
    if (CalculateIsInjured()) {
        return 0;
    }
    const int base = GetBaseStat(0);
    if (HPUpdatedTime == 0) {
        // No stamp means full, so the stored HP is moved up to the present maximum. A character
        // that was full before gaining a level is full after it as well.
        StoreCurrentHPBase(base);
        return GetStat(0);
    }
    const std::uint32_t now = ServerClock()();
    const float rate = InFightCard || InFactionFeud ? 0.0f : RegenRate(Form, float(base));
    if (now < HPUpdatedTime) {
        // A stamp d seconds ahead of the server clock (a clock set back) is mirrored to now - d,
        // and those d seconds count as regenerated.
        const std::uint32_t ahead = HPUpdatedTime - now;
        Engine::Debug::LogWarning(Engine::Format(
            "HPUpdatedTime is ahead of server by: {0}, setting it to server time...Wrestler: {1} ID: {2}",
            ahead, Name(), ID));
        // With the clock at 1000 and a stamp of 1010, the stamp becomes 990, so the next read also
        // counts 10 seconds. At least 1 is written, because 0 would mean full health.
        HPUpdatedTime = now > ahead ? now - ahead : 1;
        const double gainedAhead = std::trunc(double(rate) * double(ahead));
        const long long hp =
            static_cast<long long>(CurrentHPBase()) + static_cast<long long>(std::min(gainedAhead, 4.0e9));
        // Never read above full: the stamp is not cleared here, the next read does that.
        return hp < 0 ? 0 : CalculateHPWithPersistentBoost(static_cast<int>(std::min<long long>(hp, base)));
    }
    // Counted from the unchanged stamp each time and cut to whole HP, with neither the stamp nor
    // the stored HP advanced. Frequent reads therefore lose no fractions: at 0.5 HP a second, 5
    // seconds give 2 and 6 seconds give 3.
    const double gained = std::trunc(double(rate) * double(now - HPUpdatedTime));
    const long long hp =
        static_cast<long long>(CurrentHPBase()) + static_cast<long long>(std::min(gained, 4.0e9));
    // Clearing the stamp here makes later reads take the short path above and ends the counting.
    if (hp >= base) {
        HPUpdatedTime = 0;
        StoreCurrentHPBase(base);
        return GetStat(0);
    }
    return hp < 0 ? 0 : CalculateHPWithPersistentBoost(static_cast<int>(hp));
}

int CharacterItem::GetTimeUntilFullHealth() {
    // In boosted units: the HP now (0 while injured), the injury's wait, then the boosted rate.
    const int hp = CalculateCurrentHP();
    const int wait = hp < 1 ? GetTimeUntilRecoveryFromInjury() : 0;
    const int full = GetStat(0);
    if (hp >= full) {
        return wait;
    }
    // A Fight Card or feud character does not regenerate, so it never fills up by waiting.
    const float rate = InFightCard || InFactionFeud ? 0.0f : BoostedRegenRate(Form, float(full));
    if (!(rate > 0.0f)) {
        // INT_MAX stands for "not by waiting", and callers that show the time have to expect it.
        // It also keeps the division below from using a rate of 0.
        return INT_MAX;
    }
    // An injured character waits first and then heals from 0: a wait of 600 seconds and 100 HP at
    // 2 a second give 650.
    const double seconds = double(wait) + std::trunc(double(full - hp) / double(rate));
    return static_cast<int>(std::min(seconds, double(INT_MAX)));
}

// ---- parts, skins, trainers ----------------------------------------------------------------------

std::vector<std::shared_ptr<WeaponItem>> CharacterItem::CreateBlankWeaponSet() {
    return std::vector<std::shared_ptr<WeaponItem>>(kWeaponSlots);
}

// An empty or out-of-range slot gives the stock part when asked for. That part is made anew at
// each call, so changes to it are lost and its pointer must not be compared with an earlier one.
std::shared_ptr<WeaponItem> CharacterItem::GetEquippedWeapon(int weaponType, bool useStockWeapon) const {
    if (weaponType >= 0 && std::size_t(weaponType) < WeaponSet.size() && WeaponSet[std::size_t(weaponType)]) {
        return WeaponSet[std::size_t(weaponType)];
    }
    return useStockWeapon ? GetStockWeapon(weaponType) : nullptr;
}

bool CharacterItem::CanEquipAnyBetterParts() const {
    const GearPlayerHooks::OwnedWeapons* held = GearPlayerHooks::Weapons();
    if (!held) {
        return false;
    }
    const auto equipped = WeaponItem::GetAllEquippedWeapons();
    // Compared by unique ID over the parts of all equipped weapons, so a part worn elsewhere is
    // not suggested.
    auto isEquipped = [&](const std::shared_ptr<WeaponItem>& part) {
        return std::any_of(equipped.begin(), equipped.end(),
                           [&](const auto& other) { return other->UniqueID == part->UniqueID; });
    };
    for (int type = 0; type < int(CreateBlankWeaponSet().size()); ++type) {
        const auto current = GetEquippedWeapon(type, true);
        // The comparison needs a part to measure against. A slot with neither a fitted nor a stock
        // part is passed over, even if the player owns something that would go there.
        if (!current) {
            continue;
        }
        for (const auto& [uid, owned] : *held) {
            if (owned && !isEquipped(owned) && current->IsBetterThanAndInSameFamily(*owned)) {
                return true;
            }
        }
    }
    return false;
}

std::shared_ptr<WeaponItem> CharacterItem::GetStockWeapon(int weaponType) const {
    const SSGroupData* group = Form ? Form->SSGroup() : nullptr;
    if (!group || weaponType < 0 || std::size_t(weaponType) >= group->StockWeapons().size() ||
        group->StockWeapons()[std::size_t(weaponType)].empty()) {
        return nullptr;
    }
    return std::make_shared<WeaponItem>(group->StockWeapons()[std::size_t(weaponType)], 1.0f, 0, true);
}

bool CharacterItem::HasAnyWeaponsEquipped() const {
    return std::any_of(WeaponSet.begin(), WeaponSet.end(), [](const auto& part) { return part != nullptr; });
}

bool CharacterItem::IsGearAtMaxLevel() const {
    // Without a row or a gear table there is no next tier to show, so the gear counts as complete.
    if (!Form || !CharacterGearDataManager::HasTable()) {
        return true;
    }
    // The top tier is recognised by the absence of a row after it: at gear level 3 the row for
    // tier 4 is looked up.
    return CharacterGearDataManager::Instance().GetData(Form->GroupID(), std::max(1, GearLevel) + 1) == nullptr;
}

namespace {
int CountGearSlots(const CharacterItem& character, ::GearSlotState wanted) {
    const CharacterGearData* row = CharacterGearDataManager::GetCurrentRow(&character);
    if (!row) {
        return 0;
    }
    int count = 0;
    // Bounded by both the configured slot count and the slots of the gear row, which may differ.
    for (int i = 0; i < MiscParams::GantrekGearSlotCount() && i < row->SlotCount(); ++i) {
        count += CharacterGearDataManager::GetGearSlotState(&character, i, nullptr) == wanted ? 1 : 0;
    }
    return count;
}
} // namespace

int CharacterItem::GetEquippableGearCount() const {
    // The leading :: picks the global enum. Inside the class the plain name means the member list
    // of equipped slots.
    return CountGearSlots(*this, ::GearSlotState::GEAR_EQUIP);
}

int CharacterItem::GetCraftableGearCount() const {
    return CountGearSlots(*this, ::GearSlotState::GEAR_CRAFT);
}

bool CharacterItem::CanCraftUpgradeOrEquipAnyGear() const {
    return CanUpgradeGear() || GetEquippableGearCount() > 0 || GetCraftableGearCount() > 0;
}

bool CharacterItem::CanUpgradeGear() const {
    // Every read of the gear sizes the states to the configured slot count, so no states means a
    // gear without slots: nothing is left to equip, and the next tier is open.
    return std::all_of(GearSlotState.begin(), GearSlotState.end(), [](bool on) { return on; }) &&
           !IsGearAtMaxLevel();
}

bool CharacterItem::IsMoveUpgradeAvailable(const AbilityItem* _ai) const {
    return _ai && !_ai->IsAtMaxLevel(this) && _ai->isUpgradeAvailable(*this);
}

bool CharacterItem::IsMoveUpgradeAvailable(bool active, bool passive) const {
    const auto any = [&](const std::vector<std::shared_ptr<AbilityItem>>& moves) {
        return std::any_of(moves.begin(), moves.end(),
                           [&](const auto& move) { return IsMoveUpgradeAvailable(move.get()); });
    };
    return (active && any(InnateCards)) || (passive && any(PassiveAbilitySet));
}

bool CharacterItem::IsAllMovesAtMaxLevel() const {
    return std::all_of(InnateCards.begin(), InnateCards.end(), [&](const auto& move) {
        return !move || move->AbilityLevel() >= move->AbilityMaxLevel(this);
    });
}

// Returns the index of the first active move whose upgrade can be paid for, and -1 when there is
// none. 0 is a valid index, so the result must be compared with 0 and not used as a truth value.
int CharacterItem::CanUpgradeAbilityNow() const {
    for (std::size_t i = 0; i < AbilitySet.size(); ++i) {
        const auto& move = AbilitySet[i];
        const AbilityUpgradeCostData* cost = move ? move->GetUpgradeCostData() : nullptr;
        if (cost && cost->hasEnoughCurrencyForUpgrade(*this)) {
            return int(i);
        }
    }
    return -1;
}

int CharacterItem::GetAvailableMoveUpgrades() const {
    // While the moves menu is locked the count stays 0, even if upgrades could be paid for.
    if (!GearPlayerHooks::FeatureUnlocked(MenuType::Moves)) {
        return 0;
    }
    return int(std::count_if(InnateCards.begin(), InnateCards.end(),
                             [&](const auto& move) { return IsMoveUpgradeAvailable(move.get()); }));
}

bool CharacterItem::HasEquippedWeapon(const std::string& uid) const {
    return std::any_of(WeaponSet.begin(), WeaponSet.end(),
                       [&](const auto& part) { return part && part->UniqueID == uid; });
}

// A null weapon empties the slot, and an index outside the set changes nothing. The rating is
// refreshed because it includes the power of the fitted parts.
void CharacterItem::UpdateEquippedWeapon(const std::shared_ptr<WeaponItem>& weapon, int weaponType) {
    if (WeaponSet.empty()) {
        WeaponSet = CreateBlankWeaponSet();
    }
    if (weaponType >= 0 && std::size_t(weaponType) < WeaponSet.size()) {
        WeaponSet[std::size_t(weaponType)] = weapon;
    }
    RefreshTalent();
}

namespace {
// The buffs of a part's effect groups in force for the character, one per group with an effect.
std::vector<BuffData> ActiveEffectBuffs(const WeaponItem* part, const CharacterItem* character) {
    std::vector<BuffData> buffs;
    if (!part || !part->Weapon) {
        return buffs;
    }
    const auto& groups = part->Weapon->WeaponEffects;
    for (const WeaponEffectGroup* group : part->GetActiveEffect(character)) {
        // The position is worked out from the address, so it holds only as long as GetActiveEffect
        // returns pointers into this same effect list and not into copies.
        const int index = int(group - groups.data());
        const WeaponEffectItem item = group->UpdateWeaponEffect(*part, index);
        if (item.buffEffect) {
            buffs.push_back(*item.buffEffect);
        }
    }
    return buffs;
}
} // namespace

// The three output lists run in parallel, one entry for each move that is present, active moves
// before passive ones. Empty slots add no entry, so an index into them is not a slot number.
void CharacterItem::GetWeaponComparison(const WeaponItem* _wBase, const WeaponItem* _wTarget,
                                        std::vector<int>& _outChanges, std::vector<std::string>& _outDescription,
                                        std::vector<std::string>& _outPathes) const {
    _outChanges.clear();
    _outDescription.clear();
    _outPathes.clear();
    // Both parts are reduced to the buffs in force for this character, so an effect group that is
    // not active for it does not show as a gain or a loss. A null part gives no buffs, which lets
    // an empty slot be compared.
    const std::vector<BuffData> now = ActiveEffectBuffs(_wBase, this);
    const std::vector<BuffData> next = ActiveEffectBuffs(_wTarget, this);
    auto compare = [&](const std::vector<std::shared_ptr<AbilityItem>>& moves) {
        for (const auto& move : moves) {
            if (!move) {
                continue;
            }
            AbilityItem::AbilityPreviewState state = AbilityItem::AbilityPreviewState::NO_CHANGE;
            std::optional<std::string> text =
                move->GetWeaponComparisonDescription(&now, &next, "#00FF00FF", "#FF0000FF", state);
            _outChanges.push_back(int(state));
            _outDescription.push_back(text.value_or(std::string()));
            _outPathes.push_back(move->Form() ? move->Form()->MoveCardIconTexture() : std::string());
        }
    };
    compare(AbilitySet);
    compare(PassiveAbilitySet);
}

void CharacterItem::EquipSkin(const std::string& skinVisualID) {
    const SSGroupData* group = Form ? Form->SSGroup() : nullptr;
    if (!group) {
        return;
    }
    // A visual ID the group does not know leaves the present look on. SkinID is not touched here;
    // ReadFields sets it by itself.
    if (SkinVisualData* visual = group->GetSkinVisualData(skinVisualID)) {
        EquipedSkinVisual = visual;
    }
}

bool CharacterItem::IsAcquiredSkin(const std::string& skinId) const {
    return std::find(acquiredSkinIDs.begin(), acquiredSkinIDs.end(), skinId) != acquiredSkinIDs.end();
}

std::vector<std::string> CharacterItem::GetTrainerIDs() const {
    // One text for each configured slot, empty where no trainer stands, so the position in the
    // list is the slot number.
    std::vector<std::string> ids(std::size_t(std::max(0, MiscParams::TrainerSlotsMax())));
    for (std::size_t i = 0; i < Trainers.size() && i < ids.size(); ++i) {
        if (Trainers[i]) {
            ids[i] = Trainers[i]->CharacterID().value_or("");
        }
    }
    return ids;
}

// ---- record writer and partial update -------------------------------------------------------------

void CharacterItem::SaveToDict(Engine::Json::Object& table) const {
    // Built aside and moved into the caller's object at the end, so members that were in it before
    // do not survive.
    JObject out;
    // The row's ID goes first, as the row is what the character is now; the ID that was read
    // serves when there is no row.
    out["ID"] = Form ? Form->ID() : ID;
    out["UniqueID"] = UniqueId;
    // The character's own HP, not a Fight Card's or feud's: that HP is the feature's and is asked
    // of it again; writing it here would replace the character's HP once the card or feud ends.
    out["CurrentHP"] = currentHPBase_;
    out["HPUpdatedTime"] = HPUpdatedTime;
    out["HPInjuredTime"] = HPInjuredTime;
    out["Xp"] = Xp;
    out["Favorite"] = Favorite;
    out["IsEvoed"] = IsEvoed();
    out["Talent"] = GetPower();
    out["StartedRarity"] = StartedRarity;
    out["Level"] = Level;
    // The loadout follows the active set, so a set changed on the client is what is written; an
    // active set with no move at all (its loadout named none of the innate moves) keeps the
    // server's loadout rather than writing it away.
    std::array<std::string, 5> loadout = Loadout;
    const bool anyActive = std::any_of(AbilitySet.begin(), AbilitySet.end(), [](const auto& m) { return m; });
    // Three cases: an active set with moves is written; an empty set with an empty loadout is
    // written as empty; an empty set with IDs in the loadout keeps those IDs.
    if (anyActive || std::all_of(Loadout.begin(), Loadout.end(), [](const auto& id) { return id.empty(); })) {
        for (std::size_t i = 0; i < loadout.size(); ++i) {
            loadout[i] = i < AbilitySet.size() && AbilitySet[i] ? AbilitySet[i]->AbilityID : std::string();
        }
    }
    Engine::Json::Array loadoutList;
    for (const auto& id : loadout) {
        loadoutList.emplace_back(Engine::Json::String(id.data(), id.size()));
    }
    out["Loadout"] = std::move(loadoutList);
    Engine::Json::Array innate;
    for (const auto& move : InnateCards) {
        if (move) {
            // Innate moves are written by ID alone and empty slots are left out, while the passive
            // list below writes null for an empty slot and so keeps its positions.
            innate.emplace_back(JObject{{"ID", move->AbilityID}});
        }
    }
    out["InnateCards"] = std::move(innate);
    Engine::Json::Array passives;
    for (const auto& move : PassiveAbilitySet) {
        if (move) {
            passives.emplace_back(JObject{{"ID", move->AbilityID}});
        } else {
            passives.emplace_back(nullptr);
        }
    }
    out["PassiveAbilities"] = std::move(passives);
    // With no set the key is left out here, and the loop over the stored record below puts back
    // the "Weapons" it was read with, if there were any.
    if (!WeaponSet.empty()) {
        Engine::Json::Array parts;
        for (const auto& part : WeaponSet) {
            if (part) {
                parts.emplace_back(part->ToDict(true));
            } else {
                // null, not an empty map: the reader builds a part from any map it is given.
                parts.emplace_back(nullptr);
            }
        }
        out["Weapons"] = std::move(parts);
    }
    for (const auto& member : table_) {
        const bool written = std::any_of(std::begin(kWrittenKeys), std::end(kWrittenKeys),
                                         [&](const char* key) { return member.key() == key; });
        // A stored member is copied when the writer does not own its key, or owns it but wrote
        // nothing this time. Values written above are thus not overwritten by older ones, while
        // members such as "GearLevel" and "GearSlots" reach the output only through the stored
        // record.
        if (!written || !out.contains(member.key())) {
            out[member.key()] = member.value();
        }
    }
    table = std::move(out);
}

// Applies a partial record: a member that is absent leaves its field as it is. The rating and the
// parts are noted first, and the result tells whether either changed, so a caller can see if
// dependent views need a refresh. The order follows the data: the level before the XP, the single
// slots before the full slot list.
bool CharacterItem::UpdateCharacter(const Engine::Json::Object& dict) {
    const int powerBefore = GetPower();
    const std::vector<std::shared_ptr<WeaponItem>> partsBefore = WeaponSet;
    bool partsChanged = false;
    HPUpdatedTime = UintOr(dict, "HPUpdatedTime", HPUpdatedTime);
    HPInjuredTime = UintOr(dict, "HPInjuredTime", HPInjuredTime);
    if (dict.contains("Level")) {
        // The XP of the level reached, unless the record brings the XP too: a match's reply
        // sends the racer's whole record, and its XP must not fall back to the threshold.
        SetLevel(IntOr(dict, "Level", Level));
    }
    if (const auto xp = WholeOf(dict.if_contains("Xp"))) {
        Xp = static_cast<int>(std::clamp<long long>(*xp, 0, INT_MAX));
    }
    if (dict.contains("CurrentHP")) {
        SetCurrentHPBase(IntOr(dict, "CurrentHP", currentHPBase_));
    }
    InFightCard = BoolOr(dict, "InFightCard", InFightCard);
    if (const JValue* loadout = dict.if_contains("Loadout")) {
        // The loadout is replaced as a whole: positions that the new list does not give become
        // empty instead of keeping old moves.
        Loadout = {};
        ReadLoadout(*loadout);
        // The writer refreshes the loadout from the active set, so the set follows at once.
        RebuildAbilitySet();
    }
    ReadTrainers(dict);
    if (const JValue* uid = dict.if_contains("UniqueID")) {
        ReadUniqueId(*uid, true);
    }
    if (GearSlotState.empty()) {
        GearSlotState.assign(std::size_t(std::max(0, MiscParams::GantrekGearSlotCount())), false);
    }
    // "Slot" and "Slots" can only switch slots on. -1 stands for an absent member, and indexes
    // outside the gear are ignored.
    const int slot = IntOr(dict, "Slot", -1);
    if (slot >= 0 && std::size_t(slot) < GearSlotState.size()) {
        GearSlotState[std::size_t(slot)] = true;
    }
    if (const JValue* slots = dict.if_contains("Slots"); slots && slots->is_array()) {
        for (const JValue& entry : slots->as_array()) {
            const auto index = WholeOf(&entry);
            if (index && *index >= 0 && std::size_t(*index) < GearSlotState.size()) {
                GearSlotState[std::size_t(*index)] = true;
            }
        }
    }
    // A full list replaces the states, including any switched on just above, so it has the last
    // word when a record brings both forms.
    if (const JValue* gear = dict.if_contains("GearSlots")) {
        ReadGearSlots(*gear);
    }
    if (const int tier = IntOr(dict, "GearLevel", -1); tier >= 0) {
        GearLevel = std::max(1, tier);
    }
    if (const JValue* weapons = dict.if_contains("Weapons")) {
        ReadWeapons(*weapons);
        // Parts are compared as objects and regardless of slot: two parts trading places is no
        // change, while an object that is no longer in the set is one, even if its replacement has
        // equal contents.
        partsChanged = (partsBefore.empty() && !WeaponSet.empty()) ||
                       partsBefore.size() != WeaponSet.size() ||
                       std::any_of(partsBefore.begin(), partsBefore.end(), [&](const auto& part) {
                           return std::find(WeaponSet.begin(), WeaponSet.end(), part) == WeaponSet.end();
                       });
    }
    IsSkinLocked = BoolOr(dict, "SkinLocked", IsSkinLocked);
    // The skin members are logged here and left out of the merge below; neither the worn look nor
    // the owned list changes through this method.
    if (const JValue* skin = dict.if_contains("SkinID")) {
        Engine::Debug::LogWarning("TVW: Equipped Skin ID: " + TextOf(*skin));
    }
    if (const JValue* owned = dict.if_contains("SkinsOwned")) {
        Engine::Debug::LogWarning(Engine::Format("TVW: {0} Skins Owned: {1}", ID,
                                                 owned->is_array() ? owned->as_array().size() : 0));
    }
    // The server's members are kept for the write-back, with the ones the partial record brought.
    // "Slot" and "Slots" only mark slots: the write-back carries the slot states they left, not
    // the keys themselves (else the stored "GearSlots" would lose the slots they equipped).
    for (const auto& [key, value] : dict) {
        if (key != "SkinID" && key != "SkinsOwned" && key != "Slot" && key != "Slots") {
            table_[key] = value;
        }
    }
    // Written from the final states, so the stored list has the full slot count whichever of the
    // three members brought the change.
    if (dict.contains("Slot") || dict.contains("Slots") || dict.contains("GearSlots")) {
        Engine::Json::Array states;
        for (const bool equipped : GearSlotState) {
            states.emplace_back(equipped);
        }
        table_["GearSlots"] = std::move(states);
    }
    RefreshTalent();
    return Talent != powerBefore || partsChanged;
}

void CharacterItem::AssignUniqueId() {
    // Counts up before use, so the first ID after a reset is "1". The stored record gets the same
    // ID to keep it in step with the field.
    UniqueId = std::to_string(++maxUniqueId);
    table_["UniqueID"] = UniqueId;
}

std::string CharacterItem::Name() const {
    return Form ? Form->Name() : std::string();
}

namespace {
// The parameter's default stands in while the parameters are not loaded: a maximum of 0 would
// hide every row of every group.
int RarityMax() {
    const int most = MiscParams::HasInstance() ? MiscParams::CharacterRarityMax() : 0;
    return most > 0 ? most : 10;
}
} // namespace

// The lowest row is sought below the rarity maximum only: a group whose sole row sits at the
// maximum has no lowest row, while the highest search includes the maximum.
std::string CharacterItem::GetLowestCharacterIDOnSSGroup(const std::string& groupId) {
    // Walks up from rarity 1 and stops at the first rarity for which the group has a row, so gaps
    // in the rarities do no harm.
    for (int rarity = 1; rarity < RarityMax(); ++rarity) {
        if (std::string id = GetCharacterIDWithSSGroupRarity(groupId, rarity); !id.empty()) {
            return id;
        }
    }
    return {};
}

std::string CharacterItem::GetHighestCharacterIDOnSSGroup(const std::string& groupId) {
    for (int rarity = RarityMax(); rarity >= 1; --rarity) {
        if (std::string id = GetCharacterIDWithSSGroupRarity(groupId, rarity); !id.empty()) {
            return id;
        }
    }
    return {};
}

std::string CharacterItem::GetCharacterIDWithSSGroupRarity(const std::string& groupId, int rarity) {
    if (!CharacterDataManager::HasInstance()) {
        return {};
    }
    // The first match in table order is returned. An empty result covers both a missing table and
    // a group without that rarity, and a non-empty one guarantees that the table exists.
    for (const CharacterData* row : CharacterDataManager::Instance().GetDatabase()) {
        if (row->GroupID() == groupId && row->Rarity() == rarity) {
            return row->ID();
        }
    }
    return {};
}

std::string CharacterItem::GetCharacterIDWithSSGroupRarity(int rarity) const {
    return GetCharacterIDWithSSGroupRarity(SSGroupID, rarity);
}

std::string CharacterItem::GetCharacterIDWithSSGroupTier(const std::string& groupId, int tier) {
    if (!CharacterDataManager::HasInstance()) {
        return {};
    }
    for (const CharacterData* row : CharacterDataManager::Instance().GetDatabase()) {
        if (row->GroupID() == groupId && row->Tier() == tier) {
            return row->ID();
        }
    }
    return {};
}

bool CharacterItem::CanActivateNow(const std::string& groupId) {
    const SSGroupData* group =
        SSGroupDataManager::HasInstance() ? SSGroupDataManager::Instance().GetData(groupId, true) : nullptr;
    if (!group) {
        return false;
    }
    // Activation starts at the group's base rarity, so the prices of that row count.
    const std::string id = GetCharacterIDWithSSGroupRarity(groupId, group->BaseRarity);
    const CharacterData* row = id.empty() ? nullptr : CharacterDataManager::Instance().GetData(id, true);
    if (!row) {
        return false;
    }
    // Each listed currency must be covered on its own. A row that lists none passes, as nothing
    // has to be paid.
    return std::all_of(
        row->UnlockCurrency.begin(), row->UnlockCurrency.end(),
        [](const ItemDataStrings& cost) { return OwnedAmount(cost.CurrencyID()) >= cost.CurrencyAmount(); });
}

std::string CharacterItem::GetOriginalCharacterID() const {
    if (!Form) {
        return {};
    }
    // The row of the rarity the character began with. Unless it has been promoted this is its
    // present row; otherwise the group is searched, and the ID is empty if the table has no such
    // row.
    return Form->Rarity() == StartedRarity ? Form->ID()
                                           : GetCharacterIDWithSSGroupRarity(SSGroupID, StartedRarity);
}

bool CharacterItem::CanPromote() const {
    const std::string original = GetOriginalCharacterID();
    const CharacterData* row =
        original.empty() ? nullptr : CharacterDataManager::Instance().GetData(original, true);
    // The limit is taken from the row the character started as, not from its present one: started
    // at rarity 2 in a row that allows 5, it can be promoted at 4 but not at 5. A row found here
    // implies that Form is set.
    return row && Form->Rarity() < row->EvoMaxRarity();
}

bool CharacterItem::CanPromoteNow() const {
    // CanPromote is tested first because it also ensures the row that the shard checks read.
    return CanPromote() && Form->ShardType && OwnedAmount(Form->ShardType->ID()) >= Form->PromotionShardCost;
}

bool CharacterItem::CanAffordPromote() const {
    if (!Form) {
        return false;
    }
    // Every priced entry counts, a single one too. Reading a row of one currency as affordable
    // whatever the player holds would light the promote badge (and open the promote) for a
    // promotion the server then refuses for want of that currency.
    return std::all_of(
        Form->PromoteCurrency.begin(), Form->PromoteCurrency.end(), [](const ItemDataStrings& cost) {
            // An entry whose currency is unknown does not block the promotion. Entries with a
            // known currency must each be covered.
            return !cost.GetCurrencyData() || OwnedAmount(cost.CurrencyID()) >= cost.CurrencyAmount();
        });
}

// An int and not a bool, since SaveToDict writes it into the record as 0 or 1.
int CharacterItem::IsEvoed() const {
    return Form && StartedRarity < Form->Rarity() ? 1 : 0;
}

namespace {
std::string TrimEnd(std::string text) {
    // The cast is required: isspace takes values in the unsigned char range, and a char beyond
    // ASCII may be negative.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    return text;
}

// The index where the trailing digits begin: 5 for "Move_12". Without trailing digits it is the
// length of the text, which callers use as the sign for "none".
std::size_t DigitsStart(const std::string& text) {
    std::size_t i = text.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(text[i - 1]))) {
        --i;
    }
    return i;
}
} // namespace

// Puts the trailing number of the loadout ID onto the source ID: "Kick_3" with "Punch_15" gives
// "Kick_15". A loadout ID without a number is appended whole, so "Punch" would give "Kick_Punch".
// A source without a trailing number, or an empty loadout, returns the source unchanged apart from
// trimmed trailing space.
std::string CharacterItem::CombineAbilityID(std::string source, std::string loadout) {
    source = TrimEnd(std::move(source));
    loadout = TrimEnd(std::move(loadout));
    const std::size_t loadoutDigits = DigitsStart(loadout);
    const std::string loadoutTail = loadoutDigits < loadout.size() ? loadout.substr(loadoutDigits) : loadout;
    const std::size_t sourceDigits = DigitsStart(source);
    const std::string sourceTail = sourceDigits < source.size() ? source.substr(sourceDigits) : source;
    if (loadoutTail.empty() || sourceTail.empty() || sourceDigits == source.size()) {
        return source;
    }
    return source.substr(0, sourceDigits) + loadoutTail;
}

std::string CharacterItem::UpdatePassiveAbilityID(const std::string& id, int rarity) {
    const std::string text = TrimEnd(id);
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '_') {
            std::size_t j = i + 1;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
                ++j;
            }
            // The part to replace is an underscore, at least one digit and "Star_": with rarity 5,
            // "Aura_3Star_Boost" becomes "Aura_5Star_Boost". An underscore followed by something
            // else is copied as it is.
            if (j > i + 1 && text.compare(j, 5, "Star_") == 0) {
                out += "_" + std::to_string(rarity) + "Star_";
                // The closing underscore is consumed with the match, so it cannot also open the
                // next one: "_3Star_4Star_" with rarity 5 becomes "_5Star_4Star_".
                i = j + 5;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

int CharacterItem::GetRequiredHealthPackCountToMaxHealth() {
    const int full = GetStat(0);
    const int hp = CalculateCurrentHP();
    if (hp >= full) {
        return 0;
    }
    int missing = full - hp;
    int extra = 0;
    // An injured character needs one more point and the separate price for lifting the injury.
    // With 100 HP and packs of 25, a character at 40 HP needs 3 packs, while one at 0 needs 5 (101
    // / 25, rounded up) plus that price.
    if (hp == 0) {
        missing += 1;
        extra = MiscParams::HealthPackRemoveInjuryCost();
    }
    // Held at 1 or more, so a heal amount of 0 does not divide by zero.
    const int perPack = std::max(1, MiscParams::HealthPackHealAmount());
    return extra + static_cast<int>(std::ceil(float(missing) / float(perPack)));
}

// Returns the packs that a full heal takes, whether or not the player has them; isFullHeal tells
// if they are there. A character at full health needs none and reports true.
int CharacterItem::GetMaxHealHealthPackCount(bool& isFullHeal) {
    const int count = GetRequiredHealthPackCountToMaxHealth();
    if (count == 0) {
        isFullHeal = true;
        return 0;
    }
    // Without a player there is nothing to heal with.
    isFullHeal = GearPlayerHooks::Characters() && GearPlayerHooks::CurrencyAmount("HealthPack") >= count;
    return count;
}

void CharacterItem::SetMinTalentOnWrestler() {
    SetLevel(1);
    // The active moves are usually the same objects as the innate ones, so the innate list shows
    // the lowered level too.
    for (const auto& move : AbilitySet) {
        if (move) {
            move->SetAbilityLevel(1);
        }
    }
    // A group without gear rows keeps its gear as it is.
    if (Form && CharacterGearDataManager::HasTable() &&
        CharacterGearDataManager::Instance().GetData(Form->GroupID(), 1)) {
        GearLevel = 1;
        std::fill(GearSlotState.begin(), GearSlotState.end(), false);
    }
}

void CharacterItem::SetMaxTalentOnCharacter(int customMax) {
    for (const auto& move : AbilitySet) {
        if (!move || !AbilityDataManager::HasInstance()) {
            continue;
        }
        if (const AbilityData* row = AbilityDataManager::Instance().GetData(move->AbilityID, true)) {
            move->SetAbilityLevel(row->MaxLevel());
        }
    }
    // -1 asks for the row's maximum level, and another number is used as given.
    SetLevel(customMax == -1 ? MaxLevel() : customMax);
    // A group with gear rows is shown with its top tier fully equipped.
    if (Form && CharacterGearDataManager::HasTable()) {
        if (const int top = CharacterGearDataManager::Instance().GetMaxTier(Form->GroupID()); top >= 1) {
            GearLevel = top;
            std::fill(GearSlotState.begin(), GearSlotState.end(), true);
        }
    }
}

std::shared_ptr<CharacterItem> CharacterItem::CreateNextSS(bool incrementRarity, bool maxTalent) const {
    if (!Form) {
        return nullptr;
    }
    const int rarity = Form->Rarity() + (incrementRarity ? 1 : 0);
    // With incrementRarity off this finds the row of the present rarity, which gives a fresh copy
    // of the character instead of a promoted one.
    const std::string id = GetCharacterIDWithSSGroupRarity(Form->GroupID(), rarity);
    const CharacterData* next = id.empty() ? nullptr : CharacterDataManager::Instance().GetData(id, true);
    if (!next) {
        // The top of the group has no next row; below the highest rarity the row allows, the table
        // lacks one.
        if (incrementRarity && CanPromote()) {
            Engine::Debug::LogError(Engine::Format("DATA ERROR: db_Character.json: group {0} has no row at "
                                                   "rarity {1}, which {2} may be promoted to",
                                                   Form->GroupID(), rarity, Form->ID()));
        }
        return nullptr;
    }
    return CreateNextSS(*this, *next, maxTalent);
}

std::shared_ptr<CharacterItem> CharacterItem::CreateNextSS(const CharacterItem& from,
                                                           const CharacterData& nextRow, bool maxTalent) {
    std::shared_ptr<CharacterItem> next = Create();
    // Fills the new character from its row, including its own moves at their configured levels;
    // what should carry over is laid on top afterwards.
    next->Populate(nextRow.ID(), 0);
    // A fresh character of the next row (its own skin, XP, flags) that keeps the started rarity.
    next->StartedRarity = from.StartedRarity;
    // The preview at full strength gets its level, moves and gear from the maximums, so it returns
    // before the present character's own are copied.
    if (maxTalent) {
        next->SetMaxTalentOnCharacter(-1);
        return next;
    }
    next->SetLevel(from.Level);
    // A move keeps the level it reached here when the next row starts it lower.
    auto configLevel = [](const CharacterData::AbilityConfig* config, const std::string& abilityId) {
        return config && config->data && config->data->ID() == abilityId ? config->abilityLevel : 0;
    };
    for (std::size_t i = 0; i < next->AbilitySet.size(); ++i) {
        const auto& move = next->AbilitySet[i];
        if (!move) {
            continue;
        }
        int level = 0;
        for (const auto& config : nextRow.InnateCards()) {
            if (config && config->data && config->data->ID() == move->AbilityID) {
                level = config->abilityLevel;
                break;
            }
        }
        // Compared by slot and not by ID, and the higher level wins: a slot at level 5 here raises
        // a move that the next row starts at 2 to level 5, while a configured 7 would stay.
        if (i < from.AbilitySet.size() && from.AbilitySet[i]) {
            // The stored level: during a match AbilityLevel() carries the colour bonus.
            level = std::max(level, from.AbilitySet[i]->StoredAbilityLevel());
        }
        move->SetAbilityLevel(level);
    }
    for (std::size_t i = 0; i < next->PassiveAbilitySet.size(); ++i) {
        const auto& move = next->PassiveAbilitySet[i];
        if (!move) {
            continue;
        }
        int level = configLevel(nextRow.PassiveAbility.get(), move->AbilityID);
        if (i < from.PassiveAbilitySet.size() && from.PassiveAbilitySet[i]) {
            level = std::max(level, from.PassiveAbilitySet[i]->StoredAbilityLevel());
        }
        move->SetAbilityLevel(level);
    }
    next->GearLevel = from.GearLevel;
    // The slot states and the set's slots are copied, the parts in them are the same objects: the
    // next character is a preview, and equipping on it must not change the owned character.
    next->GearSlotState = from.GearSlotState;
    next->WeaponSet = from.WeaponSet;
    // Has to follow the copied gear level and slot states, since the boosts are read from both;
    // the call also brings the preview's rating up to date.
    next->PopulatePersistentBuffs();
    return next;
}

// Lists the character's own moves and then, rarity by rarity, the moves that higher rows of its
// group add. For each higher rarity a temporary character is made from that row. Entries of the
// present rarity are marked unlocked, the later ones locked.
std::vector<CharacterItem::AbilityResult> CharacterItem::GetAllAbilities(int rarityToGet) const {
    std::vector<AbilityResult> result;
    if (!Form) {
        return result;
    }
    const int rarity = Form->Rarity();
    if (rarityToGet == -1) {
        // -1 means up to the highest rarity, and at least up to the present one, so the
        // character's own moves are listed even if the parameter is lower.
        rarityToGet = std::max(MiscParams::CharacterRarityMax(), rarity);
    }
    auto listed = [&](const std::shared_ptr<AbilityItem>& move) {
        return std::any_of(result.begin(), result.end(),
                           [&](const AbilityResult& r) { return r.ability == move; });
    };
    // Positions up to which the moves are already listed. Higher rows are taken to repeat the
    // earlier moves in the same order and to append new ones: after three innate moves at the
    // present rarity, the next row is read from index 3, so just its fourth move is added.
    std::size_t start = 0;
    std::size_t pstart = 0;
    for (int q = rarity; q <= rarityToGet; ++q) {
        const CharacterItem* source = this;
        // Stored with each result, because source is a plain pointer and the temporary character
        // must live as long as entries that refer to it.
        std::shared_ptr<const CharacterItem> made;
        if (q > rarity) {
            const std::string id = GetCharacterIDWithSSGroupRarity(Form->GroupID(), q);
            // A rarity for which the group has no row is passed over and the search goes on with
            // the next one.
            if (id.empty()) {
                continue;
            }
            auto fresh = Create();
            fresh->Populate(id, 0);
            made = fresh;
            source = fresh.get();
        }
        const bool unlocked = q == rarity;
        std::size_t next = start + 1;
        for (std::size_t i = start; i < source->InnateCards.size(); ++i) {
            const auto& move = source->InnateCards[i];
            if (move && !listed(move)) {
                result.push_back({move, source, unlocked, q, made});
                next = i + 1;
            }
        }
        start = next;
        for (std::size_t i = pstart; i < source->PassiveAbilitySet.size(); ++i) {
            const auto& move = source->PassiveAbilitySet[i];
            if (move && !listed(move)) {
                result.push_back({move, source, unlocked, q, made});
                pstart = i + 1;
            }
        }
    }
    // The character's own moves show the levels it reached: the stored level, so that a match's
    // colour bonus is never written back into a move of the character's own.
    auto takeLevels = [&](const std::vector<std::shared_ptr<AbilityItem>>& own) {
        for (const auto& move : own) {
            if (!move) {
                continue;
            }
            for (AbilityResult& entry : result) {
                if (entry.ability->AbilityID == move->AbilityID) {
                    entry.ability->SetAbilityLevel(move->StoredAbilityLevel());
                    break;
                }
            }
        }
    };
    takeLevels(InnateCards);
    takeLevels(PassiveAbilitySet);
    return result;
}

// Checks an opponent's cards against the moves its row allows and mends them in place. Allowed a,
// b, c and cards a, a, x: the first a is taken, the second a and x are wrong and become b and c.
// The pointers returned lead into cards, so that vector must not be resized or destroyed while
// they are in use.
std::vector<QFOpponentItemInfo*>
CharacterItem::ValidateOpponentAbilitySet(std::vector<QFOpponentItemInfo>& cards) const {
    std::vector<std::string> allowedActive;
    std::vector<std::string> allowedPassive;
    if (Form) {
        for (const auto& config : Form->InnateCards()) {
            if (config && config->data) {
                allowedActive.push_back(config->data->ID());
            }
        }
        if (Form->PassiveAbility && Form->PassiveAbility->data) {
            allowedPassive.push_back(Form->PassiveAbility->data->ID());
        }
    }
    auto isPassive = [](const std::string& id) {
        return PassiveAbilityDataManager::HasInstance() &&
               PassiveAbilityDataManager::Instance().GetData(id, true);
    };
    auto take = [](std::vector<std::string>& allowed, const std::string& id) {
        const auto it = std::find(allowed.begin(), allowed.end(), id);
        if (it == allowed.end()) {
            return false;
        }
        // An allowed move is used up by the card that takes it, which is how a second copy of the
        // same card is found to be wrong.
        allowed.erase(it);
        return true;
    };
    std::vector<std::size_t> wrongActive;
    std::vector<std::size_t> wrongPassive;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const bool passive = isPassive(cards[i].ID);
        std::vector<std::string>& allowed = passive ? allowedPassive : allowedActive;
        // Wrong cards are only noted in this pass. Replacing them at once could hand out a move
        // that a later, correct card still needs. With no allowance to compare against, as for a
        // character without a row, a card passes as it is.
        if (!allowed.empty() && !take(allowed, cards[i].ID)) {
            (passive ? wrongPassive : wrongActive).push_back(i);
        }
    }
    std::vector<bool> drop(cards.size(), false);
    if (!wrongActive.empty() || !wrongPassive.empty()) {
        Engine::Debug::Log(
            Engine::Format("correcting PVP opponent abilities: {0} active(s) and {1} passive(s)",
                           wrongActive.size(), wrongPassive.size()));
        auto mend = [&](const std::vector<std::size_t>& wrong, std::vector<std::string>& allowed) {
            for (const std::size_t i : wrong) {
                if (allowed.empty()) {
                    // More wrong cards than moves left: with a and b allowed and cards a, x, y, x
                    // becomes b and y is left out of the result.
                    drop[i] = true;
                } else {
                    cards[i].ID = allowed.front();
                    allowed.erase(allowed.begin());
                }
            }
        };
        mend(wrongActive, allowedActive);
        mend(wrongPassive, allowedPassive);
    }
    std::vector<QFOpponentItemInfo*> list;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!drop[i]) {
            list.push_back(&cards[i]);
        }
    }
    return list;
}

void CharacterItem::PopulateOpponentAbilitySet(std::vector<QFOpponentItemInfo>& cards) {
    const int slots = ActiveMoveCap();
    AbilitySet.assign(std::size_t(std::max(ABILITY_SLOTS, slots)), nullptr);
    PassiveAbilitySet.clear();
    int actives = 0;
    const auto list = ValidateOpponentAbilitySet(cards);
    // At most the first five mended cards are used, active and passive together. An ID that the
    // active table does not know is taken as a passive move.
    for (std::size_t i = 0; i < list.size() && i < 5; ++i) {
        const QFOpponentItemInfo& card = *list[i];
        const bool active =
            AbilityDataManager::HasInstance() && AbilityDataManager::Instance().GetData(card.ID, true);
        auto move = std::make_shared<AbilityItem>(card.ID, !active);
        move->SetAbilityLevel(card.level);
        if (!active) {
            // Actives beyond the allowed number fall through both branches and are dropped, while
            // a passive takes no active slot.
            PassiveAbilitySet.push_back(std::move(move));
        } else if (actives < slots) {
            AbilitySet[std::size_t(actives++)] = std::move(move);
        }
    }
    // The loadout is rewritten from the new active set, so the two agree when the character is
    // saved or its set is rebuilt.
    for (std::size_t i = 0; i < Loadout.size(); ++i) {
        Loadout[i] = i < AbilitySet.size() && AbilitySet[i] ? AbilitySet[i]->AbilityID : std::string();
    }
}

void CharacterItem::Populate(const QFOpponentCharacterData& opData, int ailevel, bool player_own,
                             bool useAltAbilities) {
    isPlayerOwned = player_own;
    IsBot = !player_own;
    // A missing row throws here, so no partial character is made.
    Form = CharacterDataManager::Instance().GetData(opData.ID);
    ID = Form->ID();
    SSGroupID = Form->GroupID().empty() ? ID : Form->GroupID();
    HPUpdatedTime = 0;
    HPInjuredTime = 0;
    // The level comes before the moves, HP and boosts below, which are worked out from it.
    SetLevel(opData.level);
    InnateCards.clear();
    PopulateInnateCards();
    // A copy, because the check on the cards rewrites their IDs and the caller's data must stay as
    // it is.
    std::vector<QFOpponentItemInfo> cards = opData.cards;
    PopulateOpponentAbilitySet(cards);
    if (useAltAbilities) {
        UseAlternateAbilities();
    }
    GearLevel = std::max(1, opData.gearLevel);
    if (GearSlotState.empty()) {
        GearSlotState.assign(std::size_t(std::max(0, MiscParams::GantrekGearSlotCount())), false);
    }
    // Slots the opponent's data does not mention keep their state, which is off for a character
    // whose list was just created.
    for (std::size_t i = 0; i < GearSlotState.size() && i < opData.gearSlots.size(); ++i) {
        GearSlotState[i] = opData.gearSlots[i];
    }
    StartedRarity = Form->Rarity();
    // Trainers and skins only dress an opponent someone will see: without the screens they stay.
    if (UIManager::HasInstance()) {
        if (opData.trainers) {
            Trainers.clear();
            for (const auto& trainer : *opData.trainers) {
                Trainers.push_back(
                    trainer ? std::make_shared<Trainer>(trainer->CharacterID().value_or(std::string()),
                                                        trainer->talent(), player_own, true)
                            : nullptr);
            }
        }
        EquipSkin(opData.skinVisualID);
        if (opData.skinBoostCount > 0) {
            // Just the number of skins is known here, so the list is filled with empty IDs: its
            // size is right, but looking for a particular skin in it finds nothing.
            acquiredSkinIDs.assign(std::size_t(opData.skinBoostCount), std::string());
        }
    }
    WeaponSet = opData.weapons ? *opData.weapons : CreateBlankWeaponSet();
    // Runs after the gear level and slots are set. HP then starts at the unboosted maximum, the
    // unit in which it is stored.
    PopulatePersistentBuffs();
    StoreCurrentHPBase(GetBaseStat(0));
    AILevel = ailevel;
    RefreshTalent();
}
