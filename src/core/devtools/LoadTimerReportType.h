// What a start-up timing report is about.
#pragma once
#include "engine/util/Enum.h"

enum class LoadTimerReportType { Initial = 0, BattleLoad = 1, FPS = 2, SystemInfo = 3 };

// Gives name conversions the exact spelling of each value. The flags setting is false because
// these are consecutive numbers, not bits: BattleLoad | FPS would give 3, SystemInfo.
template <> struct Engine::EnumTraits<LoadTimerReportType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<LoadTimerReportType> members[] = {
        {"Initial", LoadTimerReportType::Initial},
        {"BattleLoad", LoadTimerReportType::BattleLoad},
        {"FPS", LoadTimerReportType::FPS},
        {"SystemInfo", LoadTimerReportType::SystemInfo},
    };
};
