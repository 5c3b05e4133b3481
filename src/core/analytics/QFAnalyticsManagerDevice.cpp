// Start-up, performance and device analytics: timed phases of start-up and of a battle load,
// loading ends, the blueprint processing's memory, frame rates, error notices, crash reports and
// the player's consent answers.
#include <algorithm>
#include <cctype>

#include "core/RJUtils.h"
#include "core/analytics/AnalyticsHost.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/devtools/DeveloperMode.h"
#include "core/devtools/InitialLoadTimer.h"
#include "engine/objects/Time.h"
#include "engine/platform/CrashReports.h"
#include "engine/util/Log.h"

using OrvCore::GetAnalyticsHost;

// The callers' send flag is not used: the load table goes up once, when the start-up is over.
void QFAnalyticsManager::ReportStartupTime(const std::string& label, bool, LoadTimerReportType reportType) {
    // stopwatch1 holds the last mark and stopwatch2 the start of the whole run. First calls at
    // 10.0, 12.5 and 14.0 s report phases of 0, 2.5 and 1.5 and totals of 0, 2.5 and 4.0.
    const float now = Engine::Time::realtimeSinceStartup();
    if (!stopwatch1) {
        stopwatch1 = now;
    }
    // The first mark sends "START" ahead of its own label. If ResetLoadTimerFlagForBattle has
    // already set this stopwatch, no "START" is sent.
    if (!stopwatch2) {
        stopwatch2 = now;
        TrackStartupTiming("START", 0, 0);
    }
    const float phase = now - *stopwatch1;
    const float total = now - *stopwatch2;
    TrackStartupTiming(label, phase, total);
    // Moved on only after the phase is worked out; any earlier and each phase would come out as 0.
    stopwatch1 = now;
    // The load timer is a developer's tool: only a developer run records its marks there, so a
    // player's install never sends the device's facts anywhere. A mark made without a timer is
    // just tracked.
    if (!DevTools::IsDeveloperRun()) {
        return;
    }
    if (InitialLoadTimer* timer = InitialLoadTimer::Instance()) {
        timer->StoreLoadtimeLocal(label, phase, total, false, reportType);
    }
}

// Phases of a battle load are reported for new players alone; for others the call leaves the
// stopwatches unchanged.
void QFAnalyticsManager::ReportStartupTimeBattle(const std::string& label, bool sendInternally,
                                                 LoadTimerReportType reportType) {
    if (GetAnalyticsHost().IsNewPlayer()) {
        ReportStartupTime(label, sendInternally, reportType);
    }
}

void QFAnalyticsManager::TrackStartupTiming(const std::string& _phase_completed, float _phase_time,
                                            float _total_time) {
    // The stamp is taken before looking for a manager, so the start of loading is recorded even
    // when there is none to send the event.
    if (_phase_completed == "START") {
        InitialLoad_Start =
            static_cast<std::uint32_t>(OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc()));
    }
    if (QFAnalyticsManager* analytics = IfPresent()) {
        analytics->TrackEvent("startup_timing", {{"phase_completed", _phase_completed},
                                                 {"phase_time", _phase_time},
                                                 {"total_time", _total_time}});
    }
}

// Call this as a battle load begins: totals then count from here and not from the application's
// start, and the next matching scene reports its load end.
void QFAnalyticsManager::ResetLoadTimerFlagForBattle() {
    isForBattle = true;
    stopwatch2 = Engine::Time::realtimeSinceStartup();
}

// Closes the timing once a front-end or battle scene is up. Other scenes return early, leaving
// both flags pending for the next scene that counts.
void QFAnalyticsManager::OnSceneFullyLoaded() {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    const std::string scene = host.CurrentSceneName();
    if (scene != "FrontEndScene" && scene != "BattleScene") {
        return;
    }
    // The scene's enumeration name ("FrontEnd", "Battle") in upper case.
    std::string label = scene.substr(0, scene.size() - std::string("Scene").size());
    // Gives "FRONTEND" or "BATTLE". The lambda takes an unsigned char because toupper is undefined
    // for negative values other than EOF.
    std::transform(label.begin(), label.end(), label.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    // Runs for the first matching scene; nothing here clears the flag again. "END" comes first and
    // moves the last mark, so the LOAD_END_ phase right after it is close to zero.
    if (!isLoadEndSent) {
        ReportStartupTime("END");
        if (host.IsNewPlayer()) {
            ReportStartupTime("LOAD_END_" + label);
        }
        // The developer test comes before Instance, so the load timer is not even asked for in a
        // player's run.
        if (InitialLoadTimer* timer = DevTools::IsDeveloperRun() ? InitialLoadTimer::Instance() : nullptr) {
            timer->FinishStartup();
        }
        isLoadEndSent = true;
    }
    if (isForBattle) {
        if (host.IsNewPlayer()) {
            ReportStartupTime("LOAD_END_" + label);
        }
        // Cleared for existing players too, although they report nothing; otherwise the flag would
        // outlast the load it was set for.
        isForBattle = false;
    }
}

void QFAnalyticsManager::TrackLoadingEnds(float time, const std::string& loadingType) {
    // Seconds become whole milliseconds with the rest cut off: 2.5 is sent as 2500.
    TrackEvent("loading_ends",
               {{"load_time_ms", static_cast<int>(time * 1000.0f)}, {"loading_type", loadingType}});
}

void QFAnalyticsManager::TrackStartupBPProcessing(const std::string& sDetails, long long nMemUsed) {
    TrackEvent("bp_processing", {{"details", sDetails}, {"mem_used", nMemUsed}});
}

void QFAnalyticsManager::TrackFramerate(const std::string& _scene, float _fps_average, float _fps_low,
                                        float _fps_high, int _fps_samples, float _fps_stddev) {
    TrackEvent("framerate", {{"scene", _scene},
                             {"fps_average", _fps_average},
                             {"fps_low", _fps_low},
                             {"fps_high", _fps_high},
                             {"fps_samples", _fps_samples},
                             {"fps_stddev", _fps_stddev}});
    // Besides the event, each report feeds the figures TrackBattleComplete sends, whatever its
    // scene. Reports weigh the same regardless of their sample counts, so averages of 60 and 30
    // give 45. SetBattleStartTimeForBattleDataTrack clears them when play begins.
    mBattleMinFPS = std::min(mBattleMinFPS, _fps_low);
    mBattleAvgFPSTotal += _fps_average;
    ++mBattleAvgFPSCount;
}

void QFAnalyticsManager::TrackErrorNotification(const std::string& _err_type, const std::string& _err_no_str,
                                                const std::string& _err_header,
                                                const std::string& _err_message) {
    // An error notice may come up while the game is in a bad state, so a standard exception raised
    // while gathering or sending the details is logged here and does not reach the caller.
    try {
        OrvCore::AnalyticsHost& host = GetAnalyticsHost();
        KeySet keys{{"type", _err_type},
                    {"error_header", _err_header},
                    {"error_message", _err_message},
                    {"error_number", _err_no_str},
                    {"scene", host.CurrentScene()}};
        // The menu key is present only when the host can name a current menu.
        if (auto menu = host.CurrentMenuName()) {
            keys.Set("menu", *menu);
        }
        TrackEvent("game_crash", std::move(keys));
    } catch (const std::exception&) {
        Engine::Debug::LogError("Analytics Error");
    }
}

void QFAnalyticsManager::SetCrashReportingCustomMetaData() {
    OrvCore::AnalyticsHost& host = GetAnalyticsHost();
    crashMetaData_ = host.CrashReportingMetaData();
    for (const auto& [key, value] : crashMetaData_) {
        // Crash metadata is handed over as text, and a value that has no text form goes out as an
        // empty string.
        Engine::CrashReports::SetUserMetadata(key, crashMetaData_.TextOf(key).value_or(""));
    }
}

void QFAnalyticsManager::TrackClientCrash(const CrashReport& _report) {
    // Only the report's text and time are filled in. The other keys are sent empty, so the event
    // keeps its full set of keys.
    TrackEvent("client_crash", {{"exception", ""},
                                {"is_kill", ""},
                                {"signal", ""},
                                {"incident_id", ""},
                                {"type", ""},
                                {"stacktrace", _report.text},
                                {"time", _report.time}});
}

void QFAnalyticsManager::TrackTOSAction(const std::string& _action, bool, int) {
    TrackEvent("terms_of_service", {{"action", _action}});
}

void QFAnalyticsManager::TrackAdTrackingPermission(const std::string& _action) {
    TrackEvent("ad_tracking_permission", {{"action", _action}});
}

void QFAnalyticsManager::TrackAgeGate(int age, bool isAdult, const KeySet& extras) {
    // The extras are copied first and the two answers written afterwards, so an "age" among the
    // extras does not stand in for the player's answer. The caller's set stays unchanged.
    KeySet keys = extras;
    keys.Set("age", age);
    keys.Set("is_adult", isAdult);
    TrackEvent("age_gate", std::move(keys));
}
