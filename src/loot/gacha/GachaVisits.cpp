#include "loot/gacha/GachaVisits.h"

#include <charconv>
#include <cstdint>

#include "core/RJUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/DateTime.h"
#include "loot/gacha/GachaEventDataManager.h"

namespace GachaVisits {

std::string VisitKey(const std::string& eventId) { return "Gacha_Event_Last_Visit_" + eventId; }

bool IsLimitedTimeEvent(const GachaEventStatus& status) {
    return status.Event && !status.Event->HideTimer() && status.LimitedTimeGacha;
}

bool IsGachaNew(const GachaEventStatus& status) {
    if (!IsLimitedTimeEvent(status)) {
        return false;
    }
    const std::string key = VisitKey(status.Event->ID());
    if (!Engine::SettingsStore::HasKey(key)) {
        return true;
    }
    const std::string text = Engine::SettingsStore::GetString(key);
    std::int64_t visited = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), visited);
    if (error == std::errc() && end == text.data() + text.size()) {
        return visited < OrvCore::RJUtils::EpochTime(status.Event->StartTime());
    }
    // Any other text is read as a date; one that does not read is logged by the parser and
    // counts as the earliest date, so the event shows as new.
    return OrvCore::RJUtils::ParseDateTime(text, Engine::DateTime::MinValue()) < status.Event->StartTime();
}

void SaveGachaVisitNow(const GachaEventStatus& status) {
    if (IsLimitedTimeEvent(status)) {
        Engine::SettingsStore::SetString(VisitKey(status.Event->ID()), std::to_string(OrvCore::RJUtils::EpochTime()));
    }
}

} // namespace GachaVisits
