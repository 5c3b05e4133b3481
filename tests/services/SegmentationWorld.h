// A fresh engine world with the segmentation layer, its game manager and the marketing kit in
// their starting state, for the segmentation tests.
#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/platform/MarketingKit.h"
#include "engine/testing/World.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "services/segmentation/OrvSegmentationManager.h"

namespace SegmentationTesting {

class SegmentationWorld {
public:
    SegmentationWorld() { Engine::MarketingKit::Reset(); }
    ~SegmentationWorld() {
        GameSegmentationManager::Destroy();
        Engine::MarketingKit::Reset();
    }
    SegmentationWorld(const SegmentationWorld&) = delete;
    SegmentationWorld& operator=(const SegmentationWorld&) = delete;

    static OrvCore::OrvSegmentationManager& layer() { return *OrvCore::OrvSegmentationManager::Instance(); }
    static GameSegmentationManager& game() { return GameSegmentationManager::Instance(); }

    // The analytics manager, whose events show what the segmentation reported (it stays before
    // readiness, so property changes wait in its queue).
    QFAnalyticsManager* AddAnalytics() {
        return Engine::GameObject::Create("AnalyticsManager")->AddComponent<QFAnalyticsManager>();
    }
    // The "type" of every "segmentvars" event so far, in order.
    static std::vector<std::string> SegmentVarsTypes(const QFAnalyticsManager& analytics) {
        std::vector<std::string> types;
        for (const auto& e : analytics.TrackedEvents()) {
            if (e.name == "segmentvars") {
                types.push_back(e.parameters.at(0).second.As<std::string>());
            }
        }
        return types;
    }
    // Steps until the kit's answers waiting now have arrived.
    void Settle() { world.StepSeconds(float(Engine::MarketingKit::Current().answerSeconds) + 0.05f); }

    Engine::Testing::World world;
};

} // namespace SegmentationTesting
