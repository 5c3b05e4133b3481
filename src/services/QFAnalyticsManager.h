// The game's one entry point for analytics events.
#pragma once
#include <string>

#include "services/OrvAnalyticsManager.h"

class QFAnalyticsManager : public OrvCore::OrvAnalyticsManager {
public:
    // The scene-placed manager, or nullptr (with the singleton's warning) when there is none.
    static QFAnalyticsManager* Instance() {
        return dynamic_cast<QFAnalyticsManager*>(OrvCore::Singleton<OrvCore::OrvAnalyticsManager>::Instance());
    }

    void TrackFramerate(const std::string& _scene, float _fps_average, float _fps_low, float _fps_high,
                        int _fps_samples, float _fps_stddev);
};
