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

// One metric line of the panel: its label and its score.
class WarScoreMetricTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_Label, val_Score;
    bool revealed = false;

    // The label goes through localisation.
    void Populate(const std::string& label, int score);
    void Reveal() { revealed = true; }
};

class PostMatchWarScoreRewardsScript : public Engine::Behaviour {
public:
    static constexpr const char* kTemplatePath = "UI/Battle/PostMatch/WarScoreRewards";
    static constexpr const char* kLineTemplatePath = "UI/Battle/PostMatch/WarScoreMetric";
    static constexpr float kCountUpSeconds = 0.5f;

    Engine::Ref<Engine::GameObject> MetricGrid;
    Engine::Ref<Engine::TextLabel> val_TotalAmt, val_Multiplier;
    std::vector<Engine::Ref<WarScoreMetricTileScript>> metricTiles;
    std::vector<int> scores;
    float scoreMultiplier = 0;
    bool multiplierRevealed = false;

    // The panel from its shared template ("battle_postMatchWarScoreRewards") under parent, active;
    // none without the template.
    static PostMatchWarScoreRewardsScript* CreatePostMatchWarScoreRewards(Engine::Transform* parent);
    static void RegisterTemplates();

    void Populate(std::optional<int> matchWarScore, const std::optional<Engine::Json::Object>& scoreBreakdown);
    Engine::Routine RevealSequence();
    Engine::Routine CountUpSequence(int startCount, int endCount);
};
