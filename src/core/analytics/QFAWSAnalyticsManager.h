// The game's cloud analytics service: which of the game's events reach the cloud and under which
// name, the reshaped events (transactions, battle start and end, faction, level-ups), the common
// properties every cloud event carries, and the background and foreground visits.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/analytics/OrvAWSAnalyticsManager.h"
#include "engine/util/DateTime.h"
#include "engine/util/Log.h"

namespace OrvCore {

class QFAWSAnalyticsManager : public OrvAWSAnalyticsManager {
public:
    static constexpr const char* SCHEMA_VERSION = "1.0";
    // The device's advertising id; empty until the attribution kit reports it.
    static inline std::string gaid;

    static QFAWSAnalyticsManager* Instance() {
        return HasInstance() ? dynamic_cast<QFAWSAnalyticsManager*>(OrvAWSAnalyticsManager::Instance()) : nullptr;
    }

    void Subscribe() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    // Every message of the engine's log comes here; none of them is reported.
    void HandleErrorLog(const std::string& _condition, const std::string& _stackTrace, Engine::LogType _type);
    AnalyticsKeySet GetCommonProps() override { return CommonPropsCallback(); }
    AnalyticsKeySet CommonPropsCallback();

    void TrackPlayerLevelup(const std::string& name, AnalyticsKeySet& parameters);
    void TrackGameTransaction(const std::string& name, AnalyticsKeySet& parameters);
    void TrackBattleComplete(const std::string& name, AnalyticsKeySet& parameters);
    void TrackBattleStart(const std::string& name, AnalyticsKeySet& parameters);
    void TrackGacha(const std::string& name, AnalyticsKeySet& parameters);
    void TrackAlliance(const std::string& name, AnalyticsKeySet& parameters);
    void TrackBuilding(const std::string& name, AnalyticsKeySet& parameters);
    void TrackFunnel(const std::string& name, AnalyticsKeySet& parameters);
    // The generic sender: the event unchanged under the name it was tracked with.
    void TrackPlain(const std::string& name, AnalyticsKeySet& parameters) { TrackEvent(name, parameters); }

    // Moves a present key to a new name, added last.
    static void ReplaceKey(AnalyticsKeySet& dict, const std::string& keyOld, const std::string& keyNew);
    static AnalyticsKeySet CreateLoadoutDictionary(const AnalyticsKeySet& parameters);
    // The records of the list under teamName (written as JSON text), flattened into eventObject as
    // "<teamName>_<key>"; a later record's key replaces an earlier one's.
    static void ExtractTeamLoadout(const std::string& teamName, AnalyticsKeySet& eventObject,
                                   const AnalyticsKeySet& parameters);
    static void OnDeviceIdsRead(const std::string& id) { gaid = id; }

private:
    std::optional<Engine::DateTime> lastSkewRefreshTime;
    std::optional<std::uint64_t> logListener_;
};

} // namespace OrvCore
