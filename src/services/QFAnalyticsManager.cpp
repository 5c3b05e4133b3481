/*
 * Packs one scene's frame-rate figures into a single event for the inherited TrackEvent.
 */
#include "services/QFAnalyticsManager.h"

void QFAnalyticsManager::TrackFramerate(const std::string& _scene, float _fps_average, float _fps_low,
                                        float _fps_high, int _fps_samples, float _fps_stddev) {
    // AnalyticsValue has no float or int alternative: the rates are stored as double, the sample
    // count as long long.
    TrackEvent("framerate", {{"scene", _scene},
                             {"fps_average", double(_fps_average)},
                             {"fps_low", double(_fps_low)},
                             {"fps_high", double(_fps_high)},
                             {"fps_samples", (long long)_fps_samples},
                             {"fps_stddev", double(_fps_stddev)}});
}
