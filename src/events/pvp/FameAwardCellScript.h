// One award cell: the current or the next prize of a PVP fame milestone, of an event milestone or
// of an event leaderboard rung, with the collect button of a prize waiting to be claimed. The
// event forms show their prizes one after another.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"

namespace Engine {
class TextLabel;
}
class ItemTileScript;
class MailData;
class PVPMilestoneEntry;
class RBEBoardEntry;
class RBELeaderboardEntry;
class RBEMilestoneEntry;
class RBEUser;
class RewardEntry;
class UITweenController;

class FameAwardCellScript : public Engine::Behaviour {
public:
    enum class EmptyState { none = 0, LBUnranked = 1, LBNo1 = 2, MSComplete = 3 };

    Engine::Ref<Engine::TextLabel> CurrentNextText, FameTargetText, ItemTitle;
    Engine::Ref<Engine::GameObject> FameGroupObject, CollectButtonObject, FameIconObj, RBEIconObj,
        NoPrizeUnrankedObj, NoPrizeNo1Obj, NoPrizeThatsItObj, AwardTileAnchor;
    Engine::Ref<UITweenController> ShiftRBEPositionTween, ResetShiftedPositionTween, CollectAwardTween,
        SetAsNextTween, HidePrizeTween, ShowPrizeTween;

    const PVPMilestoneEntry* milestoneEntry = nullptr;
    std::shared_ptr<MailData> mailToClaim;
    const RBEMilestoneEntry* milestoneEntryRBE = nullptr;
    const RBELeaderboardEntry* leaderboardEntryRBE = nullptr;
    std::shared_ptr<RBEUser> userRBE;
    bool isCurrent = false;
    bool isNextToShow = false;
    bool isLeaderboard = false;
    bool claimableRBE = false;
    EmptyState empty = EmptyState::none;
    // Seconds each prize shows in the rotation.
    float thresh = 3;
    float counter = 0;
    bool isRBERotation = false;
    int rbeRewardIndex = 0;
    Engine::Ref<ItemTileScript> rbeRewards;
    Engine::Event<> onClickAwards;

    // A PVP fame milestone; showInstant has no effect.
    void Populate(const PVPMilestoneEntry* entry, bool _isCurrent, bool _isNextToShow, bool showInstant,
                  std::shared_ptr<MailData> claimData);
    // An event milestone, collectable when current and claimable.
    void Populate(const RBEMilestoneEntry* entry, bool _isCurrent, bool _isNextToShow, bool showInstant,
                  bool claimable, std::shared_ptr<RBEUser> user, EmptyState emptyState);
    // An event leaderboard rung, collectable when current with its reward mail.
    void Populate(const RBELeaderboardEntry* entry, bool _isCurrent, bool _isNextToShow, bool showInstant,
                  std::shared_ptr<MailData> claimData, EmptyState emptyState);

    void Update() override;
    void OnClickAwards();
    void OnClickCollect();
    void ResetState() {}
    void ResetStateCallback();

    // The prizes an event entry shows: the ones with an amount of at least one (a prize of no
    // amount is a data error and left out).
    static std::vector<std::shared_ptr<RewardEntry>> ShownPrizes(const RBEBoardEntry* entry);
    // The claim of the user's next claimable rung (the shown one), logged; a refusal shows the
    // server's error and leaves the rung claimable; a grant saves the event progress first.
    static void ClaimEventMilestone(RBEUser& user, int milestoneNumId, std::function<void(bool)> done);
    // Replaced by tests: the server claim behind ClaimEventMilestone.
    static inline std::function<void(RBEUser&, std::function<void(bool)>)> ClaimRBE;

private:
    void Log(const std::string& state) const;
    void ShowEmptyTexts();
    void ShowTexts(bool current, const char* currentKey);
    void StartEventPrizes(const RBEBoardEntry* entry);
    void ShowPrize();
    void AfterCollect();
    std::vector<std::shared_ptr<RewardEntry>> prizes_;
    std::string form_ = "pvp";
};
