// The game's one entry point for analytics events.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/devtools/LoadTimerReportType.h"

#include "core/analytics/OrvAnalyticsManager.h"

class QFAnalyticsTransaction;

class QFAnalyticsManager : public OrvCore::OrvAnalyticsManager {
public:
    // The scene-placed manager, or nullptr (with the singleton's warning) when there is none.
    static QFAnalyticsManager* Instance() {
        return dynamic_cast<QFAnalyticsManager*>(OrvCore::Singleton<OrvCore::OrvAnalyticsManager>::Instance());
    }

    // The scene-placed manager when there is one, without the missing-singleton warning.
    static QFAnalyticsManager* IfPresent() {
        return OrvCore::Singleton<OrvCore::OrvAnalyticsManager>::HasInstance() ? Instance() : nullptr;
    }

    // "app_open" with the player's rank level as text and the extras.
    void TrackAppOpen(const std::string& level, OrvCore::AnalyticsKeySet extras);
    // "startup_bp_processing": the memory in use (bytes) at a point of the blueprint download.
    void TrackStartupBPProcessing(const std::string& label, long long bytes);
    // A segmentation report: "segmentvars" with "type", the seconds since start-up and the frame
    // number, then the parameters (a key of the same name replaces those).
    void TrackSegmentationVarsEvent(const std::string& sType, const OrvCore::AnalyticsKeySet& parameters);
    // The player's analytics properties, kept for the services that file events under them.
    void SetProperty(const std::string& name, OrvCore::AnalyticsValue value) {
        properties_[name] = std::move(value);
    }
    const std::map<std::string, OrvCore::AnalyticsValue>& Properties() const { return properties_; }
    // The blueprint variants the player is in, as the analytics property "ab_group".
    void SetAbGroup(const std::string& blueprintId) { SetProperty("ab_group", blueprintId); }
    // The user id that later events are filed under.
    void SetProfileUserId(const std::string& id) { profileUserId_ = id; }
    const std::string& ProfileUserId() const { return profileUserId_; }
    // The user's device properties, the marketing user attributes and the crash reports' metadata,
    // sent to their services; counted here, as there are none on this machine.
    void SetDevicePropertiesForUser() { ++DevicePropertiesSent; }
    void ForceUpdateUserAttributeForLeanplum() { ++UserAttributeUpdates; }
    void SetCrashReportingCustomMetaData() { ++CrashMetadataUpdates; }
    // Seconds a match spent in its pause menu, added when the menu closes.
    void AddBattlePauseTime(float seconds) { BattlePauseSeconds += seconds; }
    float BattlePauseSeconds = 0;
    int DevicePropertiesSent = 0;
    int UserAttributeUpdates = 0;
    int CrashMetadataUpdates = 0;

    void TrackFramerate(const std::string& _scene, float _fps_average, float _fps_low, float _fps_high,
                        int _fps_samples, float _fps_stddev);

    // An error the player met: "game_crash" with the error's type, number, header and message and
    // the current scene.
    void TrackErrorNotification(const std::string& _err_type, const std::string& _err_no_str,
                                const std::string& _err_header, const std::string& _err_message);

    // A screen push: "nav_actions" with "result" = the pushed screen's short name and, when not
    // empty, "prod_id".
    void TrackNavActions(const std::string& result, const std::string& prod_id);
    // A tip popup opening or closing: "popup_tip" with the tip, how long it was shown (ms) and
    // whether its button dismissed it.
    void TrackTipsPopup(const std::string& popupTipId, long long dismissTime, bool dismissButton, bool isOpen);

    // Start-up timings: each report carries the time since the previous report and since the
    // first one ("START"). The last two arguments are not used.
    static void ReportStartupTime(const std::string& label, bool _sendInternally = true,
                                  LoadTimerReportType _reportType = LoadTimerReportType::Initial);
    static void TrackStartupTiming(const std::string& _phase_completed, float _phase_time, float _total_time);

    // A change of a balance: "currency_transaction" with the currency, the change, the new balance
    // and the transaction's type, id and sub-type. Nothing for the ignore transaction.
    void TrackCurrencyTransaction(const std::string& currency, int change, int newTotal,
                                  const std::shared_ptr<QFAnalyticsTransaction>& transaction);
    // A change of a held item (poster, skin, part, character): "game_transaction" likewise.
    void TrackGameTransaction(const std::string& itemId, const std::string& itemName, int quantity, int balance,
                              const std::string& extra, const std::shared_ptr<QFAnalyticsTransaction>& transaction);

    // "loading_ends" with the load time in milliseconds and what was loaded.
    void TrackLoadingEnds(float time, const std::string& loadingType);
    // A front-end or battle scene is up and running: the first time, the start-up timing "END".
    void OnSceneFullyLoaded();

    // Server Unix seconds of the "START" report.
    static inline std::uint32_t InitialLoad_Start = 0;

private:
    static inline std::optional<float> stopwatch1;
    static inline std::optional<float> stopwatch2;
    bool startupEndReported_ = false;
    std::string profileUserId_;
    std::map<std::string, OrvCore::AnalyticsValue> properties_;
};
