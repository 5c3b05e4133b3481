/*
 * Turns a sort criterion into and out of its saved JSON form and gives the texts shown for it.
 * Reading keeps a copy of the whole saved object, and writing starts from that copy and replaces
 * the two members this class owns. The static lookups depend on the sort type alone and pass
 * localisation keys to OrvLocalization. A type missing from a lookup's switch gives an empty text
 * and a log line.
 */
#include "characters/model/SortEntry.h"

#include "core/data/OrvLocalization.h"
#include "engine/util/Log.h"

namespace {
using S = SortTypeEnum;

// The upper bound for saved numbers. It must name the enumerator with the highest value: one added
// after it would be refused on reading until this is moved.
constexpr int kLastType = static_cast<int>(SortTypeEnum::Racer_Talent);

// Falls back to the number, so a log line still tells which value came in when the enum has no
// name for it.
std::string TypeName(SortTypeEnum type) {
    const auto name = Engine::EnumToString(type);
    return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}
} // namespace

SortEntry::SortEntry(const Engine::Json::Object& saved) {
    Deserialize(saved);
}

std::optional<SortEntry> SortEntry::FromSaved(const Engine::Json::Object& saved, std::string* error) {
    // Only a placeholder, as Deserialize sets the type and direction itself before it reads
    // anything.
    SortEntry entry(SortTypeEnum::Count, false);
    if (!entry.Deserialize(saved, error)) {
        return std::nullopt;
    }
    return entry;
}

bool SortEntry::Deserialize(const Engine::Json::Object& saved, std::string* error) {
    // Copied before any check, so members this class does not know are there for SaveToDict even
    // when reading fails.
    saved_ = saved;
    // Back to the defaults first, so a missing member never leaves a value from an earlier read.
    // The override goes too, as a saved entry can only hold a type.
    SortType = SortTypeEnum::Talent;
    Reversed = false;
    compareFunctionOverride = nullptr;
    // A failure anywhere ends with the type at Count, even when "Sort" itself was good and "Rv"
    // was not. The reason is dropped when the caller passes no error.
    auto fail = [&](std::string why) {
        SortType = SortTypeEnum::Count;
        if (error) {
            *error = std::move(why);
        }
        return false;
    };
    if (const auto* v = saved.if_contains("Sort")) {
        const bool whole = v->is_int64() || v->is_uint64();
        // An unsigned value becomes -1 and is refused below, which also avoids narrowing one too
        // big for long long. The 0 for other kinds is never used, because whole is false then. So
        // 7 gives MaxLevel, while 36, -2, 7.0 and "7" all fail.
        const long long n = v->is_int64() ? v->as_int64() : v->is_uint64() ? -1 : 0;
        if (!whole || n < 0 || n > kLastType) {
            return fail("\"Sort\" " + Engine::Json::ToText(*v) + " is no sort type");
        }
        SortType = static_cast<SortTypeEnum>(n);
    }
    if (const auto* v = saved.if_contains("Rv")) {
        if (!v->is_bool()) {
            return fail("\"Rv\" " + Engine::Json::ToText(*v) + " is not true or false");
        }
        Reversed = v->as_bool();
    }
    return true;
}

// Touches just these two members of the given dictionary. A compare function cannot be saved: an
// entry made with one writes its type, Count, as 29.
void SortEntry::SaveToDict(Engine::Json::Object& dictionary) const {
    dictionary["Sort"] = static_cast<int>(SortType);
    dictionary["Rv"] = Reversed;
}

Engine::Json::Object SortEntry::SaveToDict() const {
    // Works on a copy, so the members kept from reading stay as they were and the entry can be
    // written again.
    Engine::Json::Object out = saved_;
    SaveToDict(out);
    return out;
}

std::string SortEntry::GetName(SortTypeEnum sortType) {
    const char* key = nullptr;
    switch (sortType) {
    case S::Talent:
        key = "!!SORT_TALENT";
        break;
    case S::Level:
        key = "!!SORT_LEVEL";
        break;
    case S::GemFocus:
        key = "!!SORT_GEM_FOCUS";
        break;
    case S::Rarity:
        key = "!!SORT_RARITY";
        break;
    case S::Alphabetical:
        key = "!!SORT_ALPHABETICAL";
        break;
    case S::Era:
        key = "!!SORT_ERA";
        break;
    case S::Newest:
        key = "!!SORT_NEWEST";
        break;
    case S::MaxLevel:
        key = "!!SORT_UPGRADE";
        break;
    case S::CollectionID:
        key = "!!SORT_COLLECTIONID";
        break;
    case S::Trainer:
        key = "!!SORT_TRAINER";
        break;
    case S::Skin:
        key = "!!SORT_SKIN";
        break;
    case S::WrestlerGroup:
        key = "!!SORT_SS_GROUP";
        break;
    case S::Favorites:
        key = "!!FAVORITES";
        break;
    case S::InUse:
        key = "!!IN_USE";
        break;
    case S::HP:
        key = "!!HP";
        break;
    case S::ATK:
        key = "!!ATK";
        break;
    case S::PWR:
        key = "!!PWR";
        break;
    case S::AGI:
        key = "!!AGI";
        break;
    case S::TEC:
        key = "!!TEC";
        break;
    case S::RES:
        key = "!!RES";
        break;
    case S::CHT:
        key = "!!CHT";
        break;
    case S::WrestlerToRecruit:
        key = "!!SORT_RECRUITABLE";
        break;
    case S::AbilityColor:
        key = "!!SORT_ABILITY_COLOR";
        break;
    case S::TrainingPoint:
        key = "!!SORT_TP";
        break;
    case S::SellValue:
        key = "!!SORT_PRICE";
        break;
    case S::Stars:
        key = "!!SORT_STARS";
        break;
    case S::Difficulty:
        key = "!!SORT_DIFFICULTY";
        break;
    case S::DateUnlocked:
        key = "!!SORT_DATE_UNLOCKED";
        break;
    case S::Tier:
        key = "!!SORT_TIER";
        break;
    case S::Country:
        key = "!!SORT_COUNTRY";
        break;
    // Reached by RCV, LCK, SlotShape, TrainingPointForMoveUpgrade, Count and Racer_Talent. A new
    // type shown to the player needs a case here and one in GetDirectionLabel.
    default:
        break;
    }
    if (!key) {
        Engine::Debug::Log("No name for " + TypeName(sortType));
        return {};
    }
    return OrvCore::OrvLocalization::Get(key);
}

// Each group of types shares a pair of labels: the first for the plain direction, the second for
// the reversed one. The groups differ in which word comes first, so Era unreversed reads the
// ascending key and Level unreversed the descending one.
std::string SortEntry::GetDirectionLabel(SortTypeEnum sortType, bool reversed) {
    const char* first = nullptr;
    const char* second = nullptr;
    switch (sortType) {
    case S::Talent:
    case S::Newest:
    case S::Favorites:
    case S::InUse:
    case S::AbilityColor:
        first = "!!SORT_FIRST";
        second = "!!SORT_LAST";
        break;
    case S::GemFocus:
    case S::Alphabetical:
    case S::Era:
    case S::WrestlerGroup:
        first = "!!SORT_ASCENNDING";
        second = "!!SORT_DESCENDING";
        break;
    case S::WrestlerToRecruit:
        first = "!!SORT_RECRUITABLE";
        second = "!!SORT_RECRUITED";
        break;
    case S::Level:
    case S::Rarity:
    case S::MaxLevel:
    case S::CollectionID:
    case S::Trainer:
    case S::Skin:
    case S::HP:
    case S::ATK:
    case S::PWR:
    case S::AGI:
    case S::TEC:
    case S::RES:
    case S::CHT:
    case S::TrainingPoint:
    case S::SellValue:
    case S::Tier:
    case S::Country:
        first = "!!SORT_DESCENDING";
        second = "!!SORT_ASCENNDING";
        break;
    // Stars, Difficulty and DateUnlocked have a name in GetName but no direction label, so they
    // end here as well.
    default:
        Engine::Debug::Log("No DirectionLabel for " + TypeName(sortType));
        return {};
    }
    return OrvCore::OrvLocalization::Get(reversed ? second : first);
}

// Level with reverse false gives true, and Era with reverse false gives false. A type not listed,
// including one without a name, passes reverse through without a log line.
bool SortEntry::GetDirection(SortTypeEnum sortType, bool reverse) {
    switch (sortType) {
    case S::Level:
    case S::Rarity:
    case S::Alphabetical:
    case S::MaxLevel:
    case S::CollectionID:
    case S::HP:
    case S::ATK:
    case S::PWR:
    case S::AGI:
    case S::TEC:
    case S::RES:
    case S::CHT:
    case S::TrainingPoint:
    case S::SellValue:
        return !reverse;
    default:
        return reverse;
    }
}
