// The zone the PVP schedule's times are written in: US Pacific time with its daylight saving. A
// zone of the device named "America/Los_Angeles", "America_Pacific" or "Pacific Standard
// Time\Dynamic DST" is taken when there is one; else our own zone, built once from the packed
// "PDTAdjustmentRules.json". It stands alone, so the schedule can read its times before any PVP
// screen or controller exists.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class TimeZoneInfo;
}

namespace PVPScheduleZone {

inline constexpr const char* kCustomZoneId = "Quillfen Pacific Time Zone";

// The zone for schedule rows.
std::shared_ptr<const Engine::TimeZoneInfo> Resolve();
// Our own Pacific zone (built on first call from the packed rules file, then kept for the run).
std::shared_ptr<const Engine::TimeZoneInfo> Custom();
// The custom zone from the text of a rules file: each member that is a record is one adjustment
// rule; other members are skipped. Raises ReaderErrors for a rule it cannot read.
std::shared_ptr<const Engine::TimeZoneInfo> FromRulesText(std::string_view json);

} // namespace PVPScheduleZone
