/*
 * Loads how status effects are shown and decides on whose turn they count down. Populate derives a
 * row's type from its ID, and IsExperiencedOnOwnTurn answers from that type when an owner counts
 * its effects down. PostLoad then checks the table from the other side, reporting IDs that the
 * effects look up but no row supplies. These checks log bad data and let loading go on.
 */
#include "battle/effects/StatusEffectDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<StatusEffectDataManager, StatusEffectData>;
template class OrvCore::DataManager<StatusEffectDataManager, StatusEffectData>;

#include <array>

#include "engine/util/Log.h"

namespace {

using Type = StatusEffectData::EffectType;

// These must stay equal to the row IDs that StatChangeRow and STAT_CHANGE_MULTIPLIER_TYPE supply
// for StatusEffectInfo; a name missing here makes its row be reported as an unknown effect.
constexpr std::array<std::string_view, 5> kStatChangeIDs = {
    "OffenseStatBoost", "OffenseStatReduce", "DefenseStatBoost", "DefenseStatReduce", "StatChangeMultiplier"};

// The exact name of a type; Unknown for any other text (numbers included).
Type TypeNamed(std::string_view id) {
    for (const auto& member : Engine::EnumTraits<Type>::members) {
        if (member.name == id) {
            return member.value;
        }
    }
    return Type::Unknown;
}

} // namespace

void StatusEffectData::Populate(const Engine::Json::Object* row) {
    SetID(OrvCore::DataTables::RowText(row, "ID"));
    _Name = OrvCore::DataTables::RowText(row, "n");
    _Description = OrvCore::DataTables::RowText(row, "d");
    _IconPath = "UI/" + OrvCore::DataTables::RowText(row, "i");
    // Needs the ID set above. "Bleed" gives Type::Bleed, while "OffenseStatBoost" gives Unknown
    // and goes unreported below because it is a stat change.
    _Type = TypeNamed(ID());
    if ((_Type == EffectType::Unknown && !IsStatChangeID(ID())) || ID() == "Unknown") {
        Engine::Debug::LogError("DATA ERROR: db_StatusEffects.json row '" + ID() +
                                "' names no status effect; it is shown but never counted down");
    }
}

bool StatusEffectData::IsStatChangeID(std::string_view id) {
    for (std::string_view known : kStatChangeIDs) {
        if (known == id) {
            return true;
        }
    }
    return false;
}

bool StatusEffectData::IsExperiencedOnOwnTurn(EffectType type) {
    switch (type) {
    // Before :: the compiler looks for types and namespaces, so Type here is the alias above and
    // not the member function Type().
    case Type::Bleed:
    case Type::Heal:
    case Type::SkipNumberOfTurns:
    case Type::GemDamageBoost:
    case Type::GemDamageReduce:
    case Type::Confusion:
    case Type::Berserk:
    case Type::AbilityBlock:
    case Type::HealBlock:
    case Type::Burning:
    case Type::AbilityDamageBoost:
    case Type::AbilityDamageReduce:
    case Type::AllDamageBoost:
    case Type::AllDamageReduce:
        return true;
    case Type::Taunt:
    case Type::Stealth:
    case Type::Counter:
    case Type::Dodge:
    case Type::Immunity:
    case Type::Expose:
        return false;
    // Unknown lands here, as would a new type not sorted into either list, so a new EffectType
    // needs a case above.
    default:
        Engine::Debug::LogError("status effect 'when experienced' is not defined: " +
                                Engine::EnumToString(type));
        return false;
    }
}

std::optional<std::string> StatusEffectData::GetRGSpriteTag(EffectType type) {
    const char* name = type == Type::Bleed     ? "StatusEffect_Bleed"
                       : type == Type::Heal    ? "StatusEffect_Heal"
                       : type == Type::Burning ? "StatusEffect_Burn"
                                               : nullptr;
    if (!name) {
        return std::nullopt;
    }
    return std::string("<sprite=\"") + name + "\" index=0>";
}

bool StatusEffectDataManager::CheckEffectNumbers(std::string_view table, std::string_view rowId,
                                                 std::string_view effect, int duration, int percentChance) {
    bool ok = true;
    // Zero passes here, and a chance of 0 or less passes below, where targeting effects read it as
    // certain. The tests are independent: duration -2 with chance 150 logs two errors and returns
    // false.
    if (duration < 0) {
        Engine::Debug::LogError("DATA ERROR: " + std::string(table) + " row '" + std::string(rowId) +
                                "' gives " + std::string(effect) + " the negative duration " +
                                std::to_string(duration) + "; the effect is not applied");
        ok = false;
    }
    if (percentChance > 100) {
        Engine::Debug::LogError("DATA ERROR: " + std::string(table) + " row '" + std::string(rowId) +
                                "' gives " + std::string(effect) + " the chance " +
                                std::to_string(percentChance) + "%, above 100; the effect is not applied");
        ok = false;
    }
    return ok;
}

void StatusEffectDataManager::PostLoad() {
    DataManager::PostLoad();
    for (const auto& member : Engine::EnumTraits<Type>::members) {
        // Unknown is the fallback value, not an effect, so no row is expected for it.
        if (member.value != Type::Unknown && !ContainsKey(member.name)) {
            Engine::Debug::LogError("DATA ERROR: db_StatusEffects.json has no row '" +
                                    std::string(member.name) +
                                    "'; that effect shows no name, description or icon");
        }
    }
    // Stat changes have no EffectType member, so the loop above can't notice their missing rows.
    for (std::string_view id : kStatChangeIDs) {
        if (!ContainsKey(id)) {
            Engine::Debug::LogError("DATA ERROR: db_StatusEffects.json has no row '" + std::string(id) +
                                    "'; that effect shows no name, description or icon");
        }
    }
}
