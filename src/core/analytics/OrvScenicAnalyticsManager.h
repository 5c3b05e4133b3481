// The engine analytics service: forwards the app-open and account-connection events as custom
// events (with the user's gender and birth year) and payments as purchase transactions. The
// game's variant subscribes nothing and maps only the property "player_id" to the engine's user.
#pragma once
#include "core/analytics/OrvAnalyticsService.h"

namespace OrvCore {

class OrvScenicAnalyticsManager : public OrvAnalyticsService<OrvScenicAnalyticsManager> {
public:
    void Initialize() override;
    void Subscribe() override;
    void TrackEvent(const std::string& name, AnalyticsKeySet& parameters) override;
    void SetProperty(const std::string& name, const AnalyticsValue& value) override;
    void ClearProperty(const std::string& name, const std::string& type) override;
    std::optional<AnalyticsValue> GetProperty(const std::string& name, const std::string& type) override;

    void TrackConnect(const std::string& name, AnalyticsKeySet& parameters);
    void TrackPayement(const std::string& name, AnalyticsKeySet& parameters);
};

class QFScenicAnalyticsManager : public OrvScenicAnalyticsManager {
public:
    // The placed engine analytics service when it is the game's variant, else null.
    static QFScenicAnalyticsManager* Instance() {
        return dynamic_cast<QFScenicAnalyticsManager*>(OrvScenicAnalyticsManager::Instance());
    }
    void Subscribe() override {}
    void SetProperty(const std::string& name, const AnalyticsValue& value) override;
    void ClearProperty(const std::string& name, const std::string& type) override;
    std::optional<AnalyticsValue> GetProperty(const std::string&, const std::string&) override { return std::nullopt; }
};

} // namespace OrvCore
