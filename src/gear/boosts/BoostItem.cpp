/*
 * Moves a held boost between its forms: RegisterData copies a table row, Deserialize reads a saved
 * record, and SaveToDict writes one. Only the ID and the window are saved; Deserialize takes the
 * name, values, description, duration and group from the boost table again, so that table should
 * be loaded first.
 */
#include "gear/boosts/BoostItem.h"

#include "core/RJUtils.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"

#include <cmath>

namespace {

// A missing key reads as the minimum without a message; an unreadable text is logged by the
// caller and reads as the minimum too.
std::optional<Engine::DateTime> ReadDate(const Engine::Json::Object& data, const char* key) {
    if (!data.contains(key)) {
        return Engine::DateTime::SpecifyKind(Engine::DateTime::MinValue(), Engine::DateTimeKind::Utc);
    }
    const std::string text = OrvCore::RJUtils::LoadString(data, key, "");
    // Tries the layout DateText writes, then falls back to a looser parse for dates written
    // another way.
    auto date = Engine::DateTime::TryParseExact(text, "MM/dd/yyyy HH:mm:ss tt", Engine::CultureInfo::EnUS());
    if (!date) {
        date = Engine::DateTime::TryParse(text, Engine::CultureInfo::EnUS());
    }
    if (!date) {
        Engine::Debug::LogWarning("the held boost " + OrvCore::RJUtils::LoadString(data, "ID", "") +
                                  " has an unreadable " + key + " date [" + text + "]");
        return std::nullopt;
    }
    // The saved text carries no time zone, so the date has to be marked as UTC here.
    return Engine::DateTime::SpecifyKind(*date, Engine::DateTimeKind::Utc);
}

const Engine::DateTime kMinUtc =
    Engine::DateTime::SpecifyKind(Engine::DateTime::MinValue(), Engine::DateTimeKind::Utc);

} // namespace

AbilityValue BoostItem::ParseValData(std::string_view text) {
    return AbilityValueParser::ParseValData(text);
}

void BoostItem::RegisterData(const BoostData& row) {
    ID = row.ID();
    name = row.Name;
    source_type = static_cast<int>(row.SourceType);
    event_type = static_cast<int>(row.EventAffectType);
    // The values are parsed, not copied as text, so "15" becomes an integer.
    value1 = ParseValData(row.BoostResultValue1);
    value2 = ParseValData(row.BoostResultValue2);
    logo = row.LogoTexture;
    description = row.Description;
    duration = row.Duration;
    Start = row.StartTime;
    End = row.EndTime;
    groupID = row.WrestlerGroupID;
    boostGroup = row.BoostType;
}

Boost_Source_Type BoostItem::SourceType() const {
    return static_cast<Boost_Source_Type>(source_type);
}

Boost_Event_Type BoostItem::EventType() const {
    return static_cast<Boost_Event_Type>(event_type);
}

void BoostItem::Deserialize(const Engine::Json::Object& data) {
    ID = OrvCore::RJUtils::LoadString(data, "ID", "");
    // An unreadable date reads as the minimum: with both unreadable the boost is kept as a
    // permanent one rather than lost from the saved state.
    Start = ReadDate(data, "Start").value_or(kMinUtc);
    End = ReadDate(data, "End").value_or(kMinUtc);
    // A held boost read back is a one-time boost for both match kinds, with no boost type.
    source_type = static_cast<int>(Boost_Source_Type::OneTime);
    event_type = static_cast<int>(Boost_Event_Type::Both);
    boostGroup.clear();
    // A general logo replaces the row's own LogoTexture for boosts read back.
    logo = "UI/ErasAndStables/UI_GroupLogo_Link_Gen";
    // Instance() is called only once a manager is known to exist.
    const BoostData* row =
        BoostDataManager::HasInstance() ? BoostDataManager::Instance().GetData(ID, true) : nullptr;
    // Without a row these fields keep what they held: the defaults in a new item, the old values
    // in a reused one.
    if (row) {
        name = row->Name;
        value1 = ParseValData(row->BoostResultValue1);
        value2 = ParseValData(row->BoostResultValue2);
        description = row->Description;
        duration = row->Duration;
        groupID = row->WrestlerGroupID;
    } else if (BoostDataManager::HasInstance() && BoostDataManager::Instance().IsLoaded()) {
        // Only a loaded table can show that the ID is unknown; before that, the miss passes
        // without a message.
        Engine::Debug::LogWarning("BOOST CONTROLLER - Cannot find ID " + ID);
    }
}

void BoostItem::SaveToDict(Engine::Json::Object& table) const {
    table["ID"] = ID;
    table["Start"] = DateText(Start);
    table["End"] = DateText(End);
}

// Applies the same rule as BoostData::IsPerpetual, so an item and its row agree; change the two
// together.
bool BoostItem::IsPerpetual() const {
    return Start == Engine::DateTime::MinValue() &&
           (End == Engine::DateTime::MinValue() || End == Engine::DateTime::MaxValue());
}

bool BoostItem::IsScheduleActive(Engine::DateTime t) const {
    return IsPerpetual() || (Start <= t && t < End);
}

// HH is the 24-hour clock and tt still adds the half of the day, so half past three in the
// afternoon reads "15:30:00 PM". ReadDate expects this same pattern, so the two must change
// together or saved dates may no longer parse.
std::string BoostItem::DateText(Engine::DateTime date) {
    return date.ToString("MM/dd/yyyy HH:mm:ss tt", Engine::CultureInfo::EnUS());
}
