#include "events/pvp/PVPMilestoneRewardTileScript.h"

#include <string>
#include <utility>

#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "events/pvp/FameAwardCellScript.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBERewardsController.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "events/rbe/RBEUser.h"
#include "session/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"

using OrvCore::OrvLocalization;

void PVPMilestoneRewardTileScript::Populate(const RBEEventData* eventData, const RBERewardTileCell& cell,
                                            const RBESegmentEntry* seg, Engine::Color /*leagueColor*/,
                                            int index, bool isFocus) {
    MilestoneEntry = nullptr;
    thisSeg = seg;
    rbeMilestone = eventData;
    mIndex = index;
    rbeMilestoneEntry = cell.MilestoneEntry;
    UIUtils::SetText(FamePoint,
                     rbeMilestoneEntry ? std::to_string(rbeMilestoneEntry->MilestonePoint) : std::string());
    UIUtils::SetShown(FameIcon, false);
    UIUtils::SetShown(RBEIcon, true);
    prizes_ = FameAwardCellScript::ShownPrizes(rbeMilestoneEntry);
    // One item tile per prize: a recycled view keeps its tiles, surplus ones are hidden.
    for (std::size_t i = 0; i < prizes_.size(); ++i) {
        if (i >= mAwardTokens.size() || !mAwardTokens[i]) {
            ItemTileScript* tile =
                RewardSpawnRoot ? ItemTileScript::CreateItemTile(RewardSpawnRoot->transform()) : nullptr;
            if (!tile) {
                break;
            }
            tile->transform()->SetAsFirstSibling();
            if (i < mAwardTokens.size()) {
                mAwardTokens[i].Reset(tile);
            } else {
                mAwardTokens.emplace_back(tile);
            }
        }
        mAwardTokens[i]->gameObject()->SetActive(true);
        mAwardTokens[i]->Populate(prizes_[i], ItemNumberOrientation::RewardFrame, -1, nullptr, true);
    }
    for (std::size_t i = prizes_.size(); i < mAwardTokens.size(); ++i) {
        UIUtils::SetShown(mAwardTokens[i] ? mAwardTokens[i]->gameObject() : nullptr, false);
    }
    isRBERotation = false;
    rbeRewardIndex = 0;
    prev_rbeRewardIndex = 0;
    if (prizes_.size() > 1) {
        // Shown one at a time: the first switch comes on the next frame.
        for (std::size_t i = 0; i < prizes_.size(); ++i) {
            ShowToken(int(i), false);
        }
        counter = thresh;
        isRBERotation = true;
    } else if (rbeMilestoneEntry && prizes_.size() == 1) {
        Engine::Journey::Log("rbe milestone cell " + std::to_string(rbeMilestoneEntry->MilestoneNumID) +
                             " prize 0 " + OrvLocalization::Get(prizes_[0]->GetItemName()));
    }
    RefreshOverlayRBE(isFocus, seg);
}

void PVPMilestoneRewardTileScript::ShowToken(int at, bool shown) {
    if (at < 0 || at >= int(mAwardTokens.size()) || !mAwardTokens[std::size_t(at)]) {
        return;
    }
    Engine::GameObject* tile = mAwardTokens[std::size_t(at)]->gameObject();
    if (shown && !tile->activeSelf() && rbeMilestoneEntry && at < int(prizes_.size())) {
        Engine::Journey::Log("rbe milestone cell " + std::to_string(rbeMilestoneEntry->MilestoneNumID) +
                             " prize " + std::to_string(at) + " " +
                             OrvLocalization::Get(prizes_[std::size_t(at)]->GetItemName()));
    }
    tile->SetActive(shown);
}

void PVPMilestoneRewardTileScript::RefreshOverlayRBE(bool isFocus, const RBESegmentEntry* seg) {
    mIsFocused = isFocus;
    const std::shared_ptr<RBEUser> user =
        rbeMilestone ? RBEManager::Instance().GetRBEUser(rbeMilestone->ID()) : nullptr;
    // Without the player's progress in the event the ladder reads as not started.
    const int score = user ? user->Score : 0;
    const int points = rbeMilestoneEntry ? rbeMilestoneEntry->MilestonePoint : 0;
    const int rung = rbeMilestoneEntry ? rbeMilestoneEntry->MilestoneIndex : 0;
    bool claimed = false;
    bool next = false;
    if (const RBEMilestoneEntry* claimable = user ? user->GetNextClaimable() : nullptr) {
        mAllowClaim = claimable->MilestonePoint == points;
        claimed = !mAllowClaim && points < claimable->MilestonePoint;
        next = rung == claimable->MilestoneIndex;
    } else {
        mAllowClaim = false;
        const RBEMilestoneEntry* above =
            seg && seg->MilestoneReward ? seg->MilestoneReward->GetNextMilestoneEntry(score) : nullptr;
        if (!above) {
            claimed = true;
        } else {
            claimed = points < above->MilestonePoint;
            next = rung == above->MilestoneIndex;
        }
    }
    mIsNext = next;
    mIsClaimed = claimed;
    UIUtils::SetShown(CurrentGroup, isFocus);
    UIUtils::SetShown(CurrentBG, isFocus);
    for (const auto& shown : ClaimedGroup) {
        UIUtils::SetShown(shown, claimed);
    }
    UIUtils::SetShown(ClaimGroup, mAllowClaim);
    if (AwardTitle) {
        AwardTitle->gameObject()->SetActive(!claimed && !mAllowClaim);
        AwardTitle->SetText(isFocus ? OrvLocalization::Get("!!PVP_CURRENT_AWARD")
                                    : OrvLocalization::Get("!!PVP_AWARD") + " " + std::to_string(mIndex + 1));
    }
    if (MainBG) {
        MainBG->SetColor(DefaultColor);
    }
    if (claimed && !mClaimAnimating) {
        if (ClaimTween) {
            ClaimTween->ForceEnd();
        }
        UIUtils::SetShown(CollectedBG, true);
        UIUtils::SetShown(collectedCheck, true);
    } else if (!claimed && !mClaimAnimating && ClaimTween) {
        ClaimTween->ResetToBeginning();
    }
}

void PVPMilestoneRewardTileScript::Update() {
    if (!isRBERotation || prizes_.size() < 2) {
        return;
    }
    counter += Engine::Time::deltaTime();
    if (counter < thresh) {
        return;
    }
    isRBERotation = false;
    ShowToken(rbeRewardIndex, true);
    rbeRewardIndex = (rbeRewardIndex + 1) % int(prizes_.size());
    counter = 0;
    Engine::Ref<PVPMilestoneRewardTileScript> self(this);
    UITweenController::PlayThen(HidePrizeTween.Get(), this, [self] {
        if (!self) {
            return;
        }
        if (self->prev_rbeRewardIndex != self->rbeRewardIndex) {
            self->ShowToken(self->prev_rbeRewardIndex, false);
        }
        self->ShowToken(self->rbeRewardIndex, true);
        if (self->ShowPrizeTween) {
            self->ShowPrizeTween->Play();
        }
        self->prev_rbeRewardIndex = self->rbeRewardIndex;
        self->isRBERotation = true;
    });
}

void PVPMilestoneRewardTileScript::OnClaimClick() {
    if (!rbeMilestone || !rbeMilestoneEntry || !mAllowClaim || mClaimAnimating) {
        return;
    }
    const std::shared_ptr<RBEUser> user = RBEManager::Instance().GetRBEUser(rbeMilestone->ID());
    if (!user) {
        return;
    }
    // One claim at a time; the button returns when the claim is refused.
    UIUtils::SetShown(ClaimGroup, false);
    Engine::Ref<PVPMilestoneRewardTileScript> self(this);
    FameAwardCellScript::ClaimEventMilestone(*user, rbeMilestoneEntry->MilestoneNumID, [self](bool ok) {
        if (!self) {
            return;
        }
        if (!ok) {
            UIUtils::SetShown(self->ClaimGroup, self->mAllowClaim);
            return;
        }
        self->AfterClaimCallbackRBE();
    });
}

void PVPMilestoneRewardTileScript::AfterClaimCallbackRBE() {
    // The tween first: the redraws that answer onClaimed must not cut it short.
    if (ClaimTween) {
        mClaimAnimating = true;
        Engine::Ref<PVPMilestoneRewardTileScript> self(this);
        ClaimTween->PlayWithCallback(
            [self] {
                if (self) {
                    self->mClaimAnimating = false;
                }
            },
            true);
    }
    onClaimed.Invoke(this);
}
