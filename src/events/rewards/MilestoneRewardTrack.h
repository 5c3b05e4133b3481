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
#include "session/tiles/ItemTileScript.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
class Button;
class Image;
} // namespace Engine
namespace RGlyph {
class OrvRichGlyphLabel;
}
class MailData;
class RewardEntry;

struct MilestoneRewardTrackNodeData {
    int milestoneIndex = 0;
    int pointValue = 0;
    std::shared_ptr<RewardEntry> rewardEntry;
    bool isClaimable = false;
    bool isClaimed = false;
    bool isPVP = false;
    bool isRBE = false;
    // The reward mail that pays the node (compact form only).
    std::shared_ptr<MailData> mailData;
};

class MilestoneRewardTrackTile : public Engine::Behaviour {
public:
    // Where the node's item tile is made.
    Engine::Ref<Engine::Transform> item_AttachPoint;
    Engine::Ref<Engine::GameObject> claimed_Frame, claimbale_Frame, icon_RBE;
    // The node's marker, coloured by its state.
    Engine::Ref<Engine::Image> img_Triangle;
    Engine::Color color_Unclaimable{0.45f, 0.45f, 0.5f}, color_Unclaimed{0.95f, 0.8f, 0.2f},
        color_Claimed{0.3f, 0.75f, 0.35f};
    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_PointValue, item_name;
    Engine::Ref<UITweenController> ClaimTween;
    // The item tile showing the node's reward (made by Populate).
    Engine::Ref<ItemTileScript> item;
    std::shared_ptr<MilestoneRewardTrackNodeData> nodeData;

    void Populate(std::shared_ptr<MilestoneRewardTrackNodeData> node);
    void ShowClaim();
};

class MilestoneRewardTrack : public Engine::Behaviour {
public:
    using NodeList = std::vector<std::shared_ptr<MilestoneRewardTrackNodeData>>;

    Engine::Ref<RGlyph::OrvRichGlyphLabel> val_CurrentScore, val_NextScoreNeeded, val_CurrentScoreNeeded;
    Engine::Ref<Engine::RectTransform> MainContentViewport, MainContent, MainTrack, ClaimedFill,
        UnClaimedFill;
    Engine::Ref<Engine::GameObject> RewardTile_Grid, CurrentScoreNeededHolder, currentRewardParent,
        nextRewardParent;
    Engine::Ref<MilestoneRewardTrackTile> RewardTile_Prefab;
    Engine::Ref<Engine::Button> claimButton;
    Engine::Ref<RGlyph::OrvRichGlyphLabel> claimButtonLabel;
    // Eases the sequences: 0..1 onto 0..1.
    std::function<float(float)> easeAnimCurve = [](float t) { return t; };

    NodeList nodeData;
    std::vector<Engine::Ref<MilestoneRewardTrackTile>> tiles;
    // Compact form: the first unclaimed node's tile and the one after it.
    Engine::Ref<MilestoneRewardTrackTile> currentCollectReward, nextReward;
    float sizeMultiplier = 1.0f;
    float extraLength = 8.0f;
    int currentScore = 0;
    int currentEffectiveScore = 0;
    int highestClaimedValue = 0;
    int highestClaimableValue = 0;
    int highestScorePossible = 0;
    // Claims a node's reward mail and answers whether the server granted it; set by the host.
    std::function<void(const MilestoneRewardTrackNodeData&, std::function<void(bool)>)> ClaimMail;
    // Raised after a claim from the compact form has played.
    std::function<void()> OnMilestoneClaimed;

    void Start() override;
    // The full track: one tile per node along the bar, the fills and the claim button.
    void Populate(NodeList nodes, int score);
    // Fills to every reached node not yet claimed, revealing each; a running one is replaced.
    // The compact form: the current milestone with its claim, and the next one.
    void PopulateNew(NodeList nodes, int score);
    void OnClickClaim();
    void RewardClaimCallback(bool success);
    Engine::Routine ClaimCurrentMilestone();
    void PlayClaimSequence();
    void OnClaimSuccess() { PlayClaimSequence(); }
    // Pans so that the points come into view (the effective score for a negative value); a
    // running pan is replaced.
    void PlayPanSequence(float startDelay, int targetValue);
    void SetPan(float panPct);
    // Fetches the tournaments again with the UI blocked until they arrive; their handler updates
    // the model, so the reply needs nothing here.
    void OnCollectComplete();
    bool IsClaimRunning() const { return claimCo.IsRunning(); }
    bool IsPanRunning() const { return panCo.IsRunning(); }

private:
    Engine::Routine ClaimSequence();
    Engine::Routine PanSequence(float startDelay, int targetValue);
    float PanRange() const;
    void ResetPopulate(NodeList nodes, int score);
    void NoteHighValues(const MilestoneRewardTrackNodeData& node);
    MilestoneRewardTrackTile* MakeTile(const std::shared_ptr<MilestoneRewardTrackNodeData>& node);
    static void SetWidth(const Engine::Ref<Engine::RectTransform>& rect, float width);

    Engine::RoutineHandle claimCo, panCo, collectCo;
};
