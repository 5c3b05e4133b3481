// One milestone tile in its event form: a rung of a rules-based event's milestone ladder with its
// points, the event icon, its prizes one after another, and the claim once the player reached it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Image;
class TextLabel;
} // namespace Engine
class ItemTileScript;
class PVPMilestoneEntry;
class RBEEventData;
class RBEMilestoneEntry;
class RBESegmentEntry;
class RBEUser;
class RewardEntry;
class UITweenController;
struct RBERewardTileCell;

class PVPMilestoneRewardTileScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> FamePoint, AwardTitle;
    Engine::Color DefaultColor = Engine::Color::white();
    Engine::Color HighlightedColor{1.0f, 0.85f, 0.2f};
    Engine::Ref<Engine::Image> MainBG;
    Engine::Ref<Engine::GameObject> CurrentBG, CollectedBG, collectedCheck, FameIcon, RBEIcon, CurrentGroup,
        ClaimGroup, RewardSpawnRoot;
    std::vector<Engine::Ref<Engine::GameObject>> ClaimedGroup;
    Engine::Ref<UITweenController> ClaimTween, HidePrizeTween, ShowPrizeTween;

    const PVPMilestoneEntry* MilestoneEntry = nullptr;
    const RBEEventData* rbeMilestone = nullptr;
    const RBEMilestoneEntry* rbeMilestoneEntry = nullptr;
    const RBESegmentEntry* thisSeg = nullptr;
    int mIndex = 0;
    bool mIsFocused = false, mIsNext = false, mIsClaimed = false;
    bool mAllowClaim = true;
    bool mClaimAnimating = false;
    std::vector<Engine::Ref<ItemTileScript>> mAwardTokens;
    // Seconds each prize shows in the rotation.
    float thresh = 3;
    float counter = 0;
    bool isRBERotation = false;
    int rbeRewardIndex = 0, prev_rbeRewardIndex = 0;
    Engine::Event<PVPMilestoneRewardTileScript*> onClaimed;

    int index() const { return mIndex; }
    // The event form; leagueColor has no effect on the tile.
    void Populate(const RBEEventData* eventData, const RBERewardTileCell& cell, const RBESegmentEntry* seg,
                  Engine::Color leagueColor, int index, bool isFocus);
    void RefreshOverlayRBE(bool isFocus, const RBESegmentEntry* seg);
    void SetAllowClaim(bool allowClaim) { mAllowClaim = allowClaim; }
    void OnClaimClick();
    void Update() override;

private:
    void ShowToken(int at, bool shown);
    void AfterClaimCallbackRBE();
    std::vector<std::shared_ptr<RewardEntry>> prizes_;
};
