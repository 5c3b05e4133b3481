// What a start-up timing report is about.
#pragma once

enum class LoadTimerReportType { Initial = 0, BattleLoad = 1, FPS = 2, SystemInfo = 3 };
