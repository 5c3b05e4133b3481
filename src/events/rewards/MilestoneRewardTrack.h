// A row of point milestones with one reward each, a fill for the claimed milestones and one for
// the score, and a claim button. The host builds the node records with their flags set; the
// widget lays them out along the bar, and plays the claim and pan sequences.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Button;
}
namespace RGlyph {
class OrvRichGlyphLabel;
}
class RewardEntry;

struct MilestoneRewardTrackNodeData {
    int milestoneIndex = 0;
    int pointValue = 0;
    std::shared_ptr<RewardEntry> rewardEntry;
    bool isClaimable = false;
    bool isClaimed = false;
    bool isPVP = false;
    bool isRBE = false;
};

class MilestoneRewardTrackTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> claimed_Frame, claimbale_Frame, icon_RBE;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_PointValue, item_name;
    std::shared_ptr<MilestoneRewardTrackNodeData> nodeData;

    void Populate(std::shared_ptr<MilestoneRewardTrackNodeData> node);
    void ShowClaim();
};

class MilestoneRewardTrack : public Engine::Behaviour {
public:
    using NodeList = std::vector<std::shared_ptr<MilestoneRewardTrackNodeData>>;

    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_CurrentScore;
    Engine::Ref<Engine::RectTransform> MainContentViewport, MainContent, MainTrack, ClaimedFill,
        UnClaimedFill;
    Engine::Ref<Engine::GameObject> RewardTile_Grid;
    Engine::Ref<MilestoneRewardTrackTile> RewardTile_Prefab;
    Engine::Ref<Engine::Button> claimButton;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> claimButtonLabel;
    // Eases the sequences: 0..1 onto 0..1.
    std::function<float(float)> easeAnimCurve = [](float t) { return t; };

    NodeList nodeData;
    std::vector<Engine::Ref<MilestoneRewardTrackTile>> tiles;
    float sizeMultiplier = 1.0f;
    float extraLength = 8.0f;
    int currentScore = 0;
    int currentEffectiveScore = 0;
    int highestClaimedValue = 0;
    int highestClaimableValue = 0;
    int highestScorePossible = 0;

    void Start() override;
    // The full track: one tile per node along the bar, the fills and the claim button.
    void Populate(NodeList nodes, int score);
    // Fills to every reached node not yet claimed, revealing each; a running one is replaced.
    void PlayClaimSequence();
    void OnClaimSuccess() { PlayClaimSequence(); }
    // Pans so that the points come into view (the effective score for a negative value); a
    // running pan is replaced.
    void PlayPanSequence(float startDelay, int targetValue);
    void SetPan(float panPct);
    bool IsClaimRunning() const { return claimCo.IsRunning(); }
    bool IsPanRunning() const { return panCo.IsRunning(); }

private:
    Engine::Routine ClaimSequence();
    Engine::Routine PanSequence(float startDelay, int targetValue);
    float PanRange() const;
    static void SetWidth(const Engine::Ref<Engine::RectTransform>& rect, float width);

    Engine::RoutineHandle claimCo, panCo;
};
