// One milestone tile. The PVP form is a fame milestone of the tournament with its reward mail: its
// fame, its prizes, and the claim of the mail where the screen allows it. The event form is a rung
// of a rules-based event's milestone ladder with its points, the event icon, its prizes one after
// another, and the claim once the player reached it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class ItemTileScript;
class MailData;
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
    // The prizes' item tile template: it gets its post-load fix-ups when the tile is created.
    Engine::Ref<Engine::GameObject> AwardTilePrefab;
    Engine::Ref<UITweenController> ClaimTween, HidePrizeTween, ShowPrizeTween;

    const PVPMilestoneEntry* MilestoneEntry = nullptr;
    std::shared_ptr<MailData> mMailData;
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

    // The tile's object template (hidden) under the parent, a row of that height.
    static PVPMilestoneRewardTileScript* BuildTemplate(Engine::Transform* parent, float height);

    int index() const { return mIndex; }
    const std::shared_ptr<MailData>& mailData() const { return mMailData; }
    // The PVP form; leagueColor has no effect on the tile.
    void Populate(const PVPMilestoneEntry* milestoneEntry, std::shared_ptr<MailData> mailData,
                  Engine::Color leagueColor, int index, bool isFocus, bool isNext, bool allowClaim);
    // The PVP form's state: claimed once the mail is claimed (or, without a mail, once the fame
    // reaches the milestone), the claim shown only where allowed on a mail waiting.
    void RefreshOverlay(bool isFocus, bool isNext);
    // The event form; leagueColor has no effect on the tile.
    void Populate(const RBEEventData* eventData, const RBERewardTileCell& cell, const RBESegmentEntry* seg,
                  Engine::Color leagueColor, int index, bool isFocus);
    void RefreshOverlayRBE(bool isFocus, const RBESegmentEntry* seg);
    void SetAllowClaim(bool allowClaim) { mAllowClaim = allowClaim; }
    void OnClaimClick();
    // Once the mail service holds a claim's rewards: they are added and the rewards-earned popup
    // is queued.
    Engine::Routine RewardEarnedOpenSequence();
    void Awake() override;
    void Update() override;

private:
    void ShowToken(int at, bool shown);
    // One item tile per prize: a recycled view keeps its tiles, surplus ones are hidden.
    void ShowPrizes();
    void PlayClaimTween();
    // The background, and the collected marks or the claim tween's start.
    void ShowClaimedState(bool claimed);
    void RewardClaimCallback(bool granted);
    void AfterClaimCallbackRBE();
    std::vector<std::shared_ptr<RewardEntry>> prizes_;
};
