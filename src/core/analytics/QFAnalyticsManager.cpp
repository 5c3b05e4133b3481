#include "core/analytics/QFAnalyticsManager.h"

#include <algorithm>

#include "core/analytics/QFAnalyticsTransaction.h"

#include "core/OrvSceneManager.h"
#include "core/RJUtils.h"
#include "engine/util/Log.h"
#include "engine/objects/Time.h"

void QFAnalyticsManager::TrackFramerate(const std::string& _scene, float _fps_average, float _fps_low,
                                        float _fps_high, int _fps_samples, float _fps_stddev) {
    TrackEvent("framerate", {{"scene", _scene},
                             {"fps_average", double(_fps_average)},
                             {"fps_low", double(_fps_low)},
                             {"fps_high", double(_fps_high)},
                             {"fps_samples", (long long)_fps_samples},
                             {"fps_stddev", double(_fps_stddev)}});
}

void QFAnalyticsManager::TrackAppOpen(const std::string& level, OrvCore::AnalyticsKeySet extras) {
    OrvCore::AnalyticsKeySet keys{{"level", level}};
    for (auto& extra : extras) {
        keys.push_back(std::move(extra));
    }
    TrackEvent("app_open", std::move(keys));
}

void QFAnalyticsManager::TrackSegmentationVarsEvent(const std::string& sType,
                                                    const OrvCore::AnalyticsKeySet& parameters) {
    OrvCore::AnalyticsKeySet keys{{"type", sType},
                                  {"seconds_since_startup", double(Engine::Time::realtimeSinceStartup())},
                                  {"frame_number", static_cast<long long>(Engine::Time::frameCount())}};
    for (const auto& [key, value] : parameters) {
        auto same = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == key; });
        if (same != keys.end()) {
            same->second = value;
        } else {
            keys.emplace_back(key, value);
        }
    }
    TrackEvent("segmentvars", std::move(keys));
}

void QFAnalyticsManager::TrackStartupBPProcessing(const std::string& label, long long bytes) {
    TrackEvent("startup_bp_processing", {{"label", label}, {"memory_used", bytes}});
}

void QFAnalyticsManager::ReportStartupTime(const std::string& label, bool, LoadTimerReportType) {
    float now = Engine::Time::realtimeSinceStartup();
    if (!stopwatch1) {
        stopwatch1 = now;
    }
    if (!stopwatch2) {
        stopwatch2 = now;
        TrackStartupTiming("START", 0, 0);
    }
    TrackStartupTiming(label, now - *stopwatch1, now - *stopwatch2);
    stopwatch1 = now;
}

void QFAnalyticsManager::TrackStartupTiming(const std::string& _phase_completed, float _phase_time, float _total_time) {
    if (_phase_completed == "START") {
        InitialLoad_Start = std::uint32_t(OrvCore::RJUtils::EpochTime(OrvCore::RJUtils::ServerTimeUtc()));
    }
    if (auto* analytics = IfPresent()) {
        analytics->TrackEvent("startup_timing", {{"phase_completed", _phase_completed},
                                                 {"phase_time", double(_phase_time)},
                                                 {"total_time", double(_total_time)}});
    }
}

void QFAnalyticsManager::TrackNavActions(const std::string& result, const std::string& prod_id) {
    OrvCore::AnalyticsKeySet keys{{"result", result}};
    if (!prod_id.empty()) {
        keys.emplace_back("prod_id", prod_id);
    }
    TrackEvent("nav_actions", std::move(keys));
}

void QFAnalyticsManager::TrackTipsPopup(const std::string& popupTipId, long long dismissTime, bool dismissButton,
                                        bool isOpen) {
    TrackEvent("popup_tip", {{"tip_id", popupTipId},
                             {"dismiss_time", dismissTime},
                             {"dismiss_button", dismissButton},
                             {"is_open", isOpen}});
}

void QFAnalyticsManager::TrackErrorNotification(const std::string& _err_type, const std::string& _err_no_str,
                                                const std::string& _err_header, const std::string& _err_message) {
    try {
        TrackEvent("game_crash", {{"type", _err_type},
                                  {"error_header", _err_header},
                                  {"error_message", _err_message},
                                  {"error_number", _err_no_str},
                                  {"scene", OrvSceneManager::CurrentLevelName()}});
    } catch (const std::exception&) {
        Engine::Debug::LogError("Analytics Error");
    }
}

namespace {
void AddTransaction(OrvCore::AnalyticsKeySet& keys, const std::shared_ptr<QFAnalyticsTransaction>& transaction) {
    if (transaction) {
        keys.emplace_back("transaction_type", transaction->type);
        keys.emplace_back("transaction_id", transaction->id);
        keys.emplace_back("sub_type", transaction->subType.value_or(""));
    }
}
} // namespace

void QFAnalyticsManager::TrackCurrencyTransaction(const std::string& currency, int change, int newTotal,
                                                  const std::shared_ptr<QFAnalyticsTransaction>& transaction) {
    if (transaction && transaction->ignore) {
        return;
    }
    OrvCore::AnalyticsKeySet keys{{"currency", currency}, {"change", (long long)change}, {"balance", (long long)newTotal}};
    AddTransaction(keys, transaction);
    TrackEvent("currency_transaction", std::move(keys));
}

void QFAnalyticsManager::TrackGameTransaction(const std::string& itemId, const std::string& itemName, int quantity,
                                              int balance, const std::string& extra,
                                              const std::shared_ptr<QFAnalyticsTransaction>& transaction) {
    if (transaction && transaction->ignore) {
        return;
    }
    OrvCore::AnalyticsKeySet keys{{"item_id", itemId},
                                  {"item_name", itemName},
                                  {"quantity", (long long)quantity},
                                  {"balance", (long long)balance},
                                  {"extra", extra}};
    AddTransaction(keys, transaction);
    TrackEvent("game_transaction", std::move(keys));
}

void QFAnalyticsManager::TrackLoadingEnds(float time, const std::string& loadingType) {
    TrackEvent("loading_ends", {{"load_time_ms", double(time) * 1000.0}, {"loading_type", loadingType}});
}

void QFAnalyticsManager::OnSceneFullyLoaded() {
    const std::string scene = OrvSceneManager::CurrentLevelName();
    if (scene != "FrontEndScene" && scene != "BattleScene") {
        return;
    }
    if (!startupEndReported_) {
        startupEndReported_ = true;
        ReportStartupTime("END");
    }
}
