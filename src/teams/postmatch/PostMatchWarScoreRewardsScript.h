// How a feud match's war score was earned: one line per scored metric of the feud's scoring rows,
// a total that counts up line by line, and the feud's multiplier applied at the end. The total is
// the sum of the lines; the server's war score itself is not shown here.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/JsonFwd.h"

namespace Engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class UITweenController;

// One metric line of the panel: its label and its score.
class WarScoreMetricTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> scoringMetric, val_scoringMetricScore;
    // Fades the line in when the reveal reaches it.
    Engine::Ref<UITweenController> RevealTween;

    // The label goes through localisation.
    void Populate(const std::string& label, int score);
};

class PostMatchWarScoreRewardsScript : public Engine::Behaviour {
public:
    // The panel's name in the shared template registry, and where its template is built.
    static constexpr const char* PREFAB_NAME = "battle_postMatchWarScoreRewards";
    static constexpr const char* kTemplatePath = "UI/Battle/PostMatch/WarScoreRewards";
    static constexpr const char* kLineTemplatePath = "UI/Battle/PostMatch/WarScoreMetric";
    static constexpr float kCountUpSeconds = 0.5f;

    Engine::Ref<Engine::GameObject> WarScoreMetricTile_Prefab, MetricGrid;
    Engine::Ref<Engine::TextLabel> val_TotalAmt, val_Multiplier;
    Engine::Ref<UITweenController> RevealMultiplierTween;
    std::vector<Engine::Ref<WarScoreMetricTileScript>> metricTiles;
    std::vector<int> scores;
    float scoreMultiplier = 0;

    // The panel from the shared template PREFAB_NAME under parent, active; none without the
    // template.
    static PostMatchWarScoreRewardsScript* CreatePostMatchWarScoreRewards(Engine::Transform* parent);
    // Builds the panel's and the line's templates and names the panel in the registry.
    static void RegisterTemplates();

    void Populate(std::optional<int> matchWarScore, const std::optional<Engine::Json::Object>& scoreBreakdown);
    Engine::Routine RevealSequence();
    Engine::Routine CountUpSequence(int startCount, int endCount);
};
