/*
 * Builds and drives one row of a milestone ladder, showing either a fame milestone or an event
 * milestone depending on which Populate ran last. Each Populate clears the other kind's entry,
 * collects the prizes and lets ShowPrizes fill the item tiles, after which the matching refresh
 * method decides between claimed, claimable and next. Update rotates the prizes of an event row
 * that has several. A click sends the claim and hides the button; the answer either brings it back
 * or plays the claim tween and raises onClaimed. Callbacks that finish later hold a reference to
 * the tile and test it first, since the tile may be gone by then.
 */
#include "events/pvp/PVPMilestoneRewardTileScript.h"

#include <string>
#include <utility>

#include "content/OrvPrefabManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "events/pvp/FameAwardCellScript.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPScreens.h"
#include "events/pvp/QFTournamentPlayerData.h"
#include "events/rbe/RBEEventDataManager.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBERewardsController.h"
#include "events/rbe/RBESegmentDataManager.h"
#include "events/rbe/RBEUser.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "session/tiles/ItemTileScript.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailScreens.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

using OrvCore::OrvLocalization;
using namespace ScreenLayout;

namespace {

// Runs during static initialisation, for its side effect only. The registered name has to equal
// the one given to the claim button in BuildTemplate, because the button finds its handler by that
// string.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<PVPMilestoneRewardTileScript>("OnClaimClick",
                                                            &PVPMilestoneRewardTileScript::OnClaimClick);
    return true;
}();

// Makes a coloured box that starts hidden, so a new row shows no state until a refresh method
// switches on the marks that apply.
Engine::GameObject* Mark(const char* name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size,
                         Engine::Color color) {
    Engine::GameObject* mark = Box(name, parent, at, size);
    Paint(mark, color);
    mark->SetActive(false);
    return mark;
}

} // namespace

// Lays out a row to be copied, not shown: it is deactivated at the end, and the texts stay blank
// until Populate. ClaimTween is not set here, which is why its users test it before use.
PVPMilestoneRewardTileScript* PVPMilestoneRewardTileScript::BuildTemplate(Engine::Transform* parent, float height) {
    Engine::GameObject* row = Box("MilestoneRow", parent, {0, 0}, {840, height});
    auto* tile = row->AddComponent<PVPMilestoneRewardTileScript>();
    tile->DefaultColor = Engine::Color(0.16f, 0.18f, 0.26f);
    tile->MainBG.Reset(Paint(row, tile->DefaultColor));
    Engine::Transform* t = row->transform();
    tile->CurrentBG.Reset(Mark("CurrentBG", t, {-410, 0}, {16, 160}, Engine::Color(1.0f, 0.8f, 0.2f)));
    tile->CollectedBG.Reset(Mark("CollectedBG", t, {0, -82}, {840, 10}, Engine::Color(0.3f, 0.7f, 0.4f)));
    tile->collectedCheck.Reset(Mark("CollectedCheck", t, {370, 0}, {50, 50}, Engine::Color(0.3f, 0.8f, 0.4f)));
    tile->RBEIcon.Reset(Mark("RBEIcon", t, {-360, 0}, {50, 50}, Engine::Color(0.4f, 0.6f, 1.0f)));
    tile->FameIcon.Reset(Mark("FameIcon", t, {-360, 0}, {50, 50}, Engine::Color(1.0f, 0.6f, 0.2f)));
    tile->FamePoint.Reset(BlankText("Points", t, {-250, 0}, {160, 70}, 32));
    Engine::GameObject* prizes = Box("Prizes", t, {-20, 0}, {200, 170});
    tile->RewardSpawnRoot.Reset(prizes);
    // Both fades act on the box that holds all the prize tiles, so they hide and reveal the prizes
    // together. Which single tile is seen is decided by ShowToken between the two.
    tile->HidePrizeTween.Reset(Fade(prizes, t, "HidePrizeTween", false, 0.15f, false));
    tile->ShowPrizeTween.Reset(Fade(prizes, t, "ShowPrizeTween", true, 0.15f, false));
    tile->CurrentGroup.Reset(Mark("CurrentGroup", t, {230, 40}, {20, 20}, Engine::Color(1.0f, 0.8f, 0.2f)));
    tile->AwardTitle.Reset(BlankText("AwardTitle", t, {230, 0}, {260, 60}, 26));
    Engine::GameObject* claim = Box("ClaimGroup", t, {230, 0}, {240, 90});
    KeyButton("Claim", claim->transform(), {0, 0}, {220, 80}, "!!BUTTON_CLAIM", tile, "OnClaimClick");
    claim->SetActive(false);
    tile->ClaimGroup.Reset(claim);
    tile->ClaimedGroup.emplace_back(Mark("Claimed", t, {300, 0}, {30, 30}, Engine::Color(0.5f, 0.5f, 0.5f)));
    // The item tiles come from the shared template read straight from the resources, without the
    // resource manager's fix-ups: each tile created from this row fixes it up once more.
    if (Engine::Resources::HasTemplate(ItemTileScript::kTemplatePath)) {
        tile->AwardTilePrefab.Reset(Engine::Resources::Load(ItemTileScript::kTemplatePath));
    }
    row->SetActive(false);
    return tile;
}

void PVPMilestoneRewardTileScript::Awake() {
    if (AwardTilePrefab) {
        OrvCore::OrvPrefabManager::FixPrefab(AwardTilePrefab.Get());
    }
}

// Shows an event milestone. Clearing the fame entry matters beyond display, as OnClaimClick
// chooses the kind of claim by testing that entry first.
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
    ShowPrizes();
    isRBERotation = false;
    rbeRewardIndex = 0;
    prev_rbeRewardIndex = 0;
    if (prizes_.size() > 1) {
        // Shown one at a time: the first switch comes on the next frame.
        for (std::size_t i = 0; i < prizes_.size(); ++i) {
            // ShowPrizes has just activated every tile, so all are hidden again before the
            // rotation reveals one. Doing it through ShowToken writes no log line, as only a tile
            // turning visible is logged.
            ShowToken(int(i), false);
        }
        counter = thresh;
        isRBERotation = true;
    } else if (rbeMilestoneEntry && prizes_.size() == 1) {
        // A single prize is never passed to ShowToken, so its log line is written here.
        Engine::Journey::Log("rbe milestone cell " + std::to_string(rbeMilestoneEntry->MilestoneNumID) +
                             " prize 0 " + OrvLocalization::Get(prizes_[0]->GetItemName()));
    }
    RefreshOverlayRBE(isFocus, seg);
}

// Reuses the tiles of earlier calls and creates only those lacking, keeping tile i matched to
// prize i. With three tiles and two prizes, tiles 0 and 1 are refilled and tile 2 is hidden, not
// destroyed. When a tile cannot be created, the remaining prizes are left out.
void PVPMilestoneRewardTileScript::ShowPrizes() {
    for (std::size_t i = 0; i < prizes_.size(); ++i) {
        if (i >= mAwardTokens.size() || !mAwardTokens[i]) {
            ItemTileScript* tile =
                RewardSpawnRoot ? ItemTileScript::CreateItemTile(RewardSpawnRoot->transform()) : nullptr;
            if (!tile) {
                break;
            }
            // Each new tile goes in front of the older ones, so the order in the hierarchy is the
            // reverse of the index: tiles created as 0, 1, 2 stand as 2, 1, 0.
            tile->transform()->SetAsFirstSibling();
            // A slot whose tile no longer exists is refilled in place; appending instead would
            // shift the match between tiles and prizes.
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
}

// Shows a fame milestone, and clears the event fields so that a reused row cannot claim or rotate
// as an event row. The milestone is held by pointer, not copied, so its owner must outlive the
// row's use of it.
void PVPMilestoneRewardTileScript::Populate(const PVPMilestoneEntry* milestoneEntry,
                                            std::shared_ptr<MailData> mailData, Engine::Color /*leagueColor*/,
                                            int index, bool isFocus, bool isNext, bool allowClaim) {
    MilestoneEntry = milestoneEntry;
    mMailData = std::move(mailData);
    mAllowClaim = allowClaim;
    mIndex = index;
    rbeMilestone = nullptr;
    rbeMilestoneEntry = nullptr;
    thisSeg = nullptr;
    isRBERotation = false;
    UIUtils::SetText(FamePoint, MilestoneEntry ? std::to_string(MilestoneEntry->FamePointRequired) : std::string());
    UIUtils::SetShown(FameIcon, true);
    UIUtils::SetShown(RBEIcon, false);
    prizes_.clear();
    if (MilestoneEntry) {
        // Null rewards are dropped, so tile positions follow prizes_ and may differ from positions
        // in RewardEntries.
        for (const auto& reward : MilestoneEntry->RewardEntries) {
            if (reward) {
                prizes_.push_back(reward);
            }
        }
    }
    ShowPrizes();
    RefreshOverlay(isFocus, isNext);
}

// Derives the row's state from its mail and the player's fame. For a milestone at 500 and a fame
// of 620, an unclaimed mail makes the row waiting, not claimed; once the mail is claimed, or if
// there is none, the row counts as claimed. Without a player record the fame is taken as 0.
void PVPMilestoneRewardTileScript::RefreshOverlay(bool isFocus, bool isNext) {
    mIsFocused = isFocus;
    mIsNext = isNext;
    const bool waiting = mMailData && !mMailData->IsClaimed;
    const auto& record = OrvCore::KQMultiplayer::lastTournamentPlayerData;
    const int fame = record ? record->fame : 0;
    const bool claimed = !waiting && MilestoneEntry && fame >= MilestoneEntry->FamePointRequired;
    mIsClaimed = claimed;
    UIUtils::SetShown(CurrentGroup, isFocus);
    UIUtils::SetShown(CurrentBG, isFocus);
    for (const auto& shown : ClaimedGroup) {
        UIUtils::SetShown(shown, claimed);
    }
    // A waiting row that may not be claimed shows neither the button nor the claimed mark, and so
    // keeps its title.
    const bool claimShown = mAllowClaim && waiting;
    UIUtils::SetShown(ClaimGroup, claimShown);
    if (AwardTitle) {
        AwardTitle->SetColor(isFocus ? HighlightedColor : Engine::Color::white());
        // Title and claim button share the same place in the row, so the title gives way to the
        // button as well as to the claimed state.
        AwardTitle->gameObject()->SetActive(!claimed && !claimShown);
        AwardTitle->SetText(isFocus ? OrvLocalization::Get("!!PVP_CURRENT_AWARD")
                                    : OrvLocalization::Get("!!PVP_AWARD") + " " + std::to_string(mIndex + 1));
    }
    ShowClaimedState(claimed);
}

// Shows or hides one prize tile; an index outside the list or an empty slot is ignored.
void PVPMilestoneRewardTileScript::ShowToken(int at, bool shown) {
    if (at < 0 || at >= int(mAwardTokens.size()) || !mAwardTokens[std::size_t(at)]) {
        return;
    }
    Engine::GameObject* tile = mAwardTokens[std::size_t(at)]->gameObject();
    // Has to be read before SetActive below: a tile that is already visible is not logged again
    // when the rotation shows it once more.
    if (shown && !tile->activeSelf() && rbeMilestoneEntry && at < int(prizes_.size())) {
        Engine::Journey::Log("rbe milestone cell " + std::to_string(rbeMilestoneEntry->MilestoneNumID) +
                             " prize " + std::to_string(at) + " " +
                             OrvLocalization::Get(prizes_[std::size_t(at)]->GetItemName()));
    }
    tile->SetActive(shown);
}

// Places the row against the first claimable milestone, if any, or else against the next one above
// the score. With 200 claimable, the row at 100 is claimed, the row at 200 gets the button and the
// row at 300 is neither. With nothing claimable and 300 next above the score, the rows at 100 and
// 200 are claimed and 300 is next.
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
        // Only the row with exactly the claimable milestone's points gets the button, so
        // milestones are claimed one after another, in the order the user object offers them.
        mAllowClaim = claimable->MilestonePoint == points;
        claimed = !mAllowClaim && points < claimable->MilestonePoint;
        next = rung == claimable->MilestoneIndex;
    } else {
        mAllowClaim = false;
        const RBEMilestoneEntry* above =
            seg && seg->MilestoneReward ? seg->MilestoneReward->GetNextMilestoneEntry(score) : nullptr;
        // Past the last milestone nothing is left to reach, so the row counts as claimed.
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
    ShowClaimedState(claimed);
}

// Shows the collected marks at once, or rewinds the claim tween for an unclaimed row. While the
// claim tween is playing neither branch runs, which lets the row be refreshed in the middle of the
// animation without disturbing it.
void PVPMilestoneRewardTileScript::ShowClaimedState(bool claimed) {
    if (MainBG) {
        MainBG->SetColor(DefaultColor);
    }
    if (claimed && !mClaimAnimating) {
        if (ClaimTween) {
            // The tween is ended before the marks are switched on, so that the marks are set last.
            ClaimTween->ForceEnd();
        }
        UIUtils::SetShown(CollectedBG, true);
        UIUtils::SetShown(collectedCheck, true);
    } else if (!claimed && !mClaimAnimating && ClaimTween) {
        ClaimTween->ResetToBeginning();
    }
}

// Advances the rotation once the counter reaches the threshold. With two prizes the first pass
// shows 0, fades out, then swaps to 1 and fades in; the next pass goes from 1 back to 0. Rows with
// fewer than two prizes never rotate.
void PVPMilestoneRewardTileScript::Update() {
    if (!isRBERotation || prizes_.size() < 2) {
        return;
    }
    counter += Engine::Time::deltaTime();
    if (counter < thresh) {
        return;
    }
    // Stays off until the fade-out callback sets it again. Meanwhile no time is counted, so a
    // second switch cannot start during the fade, and the next interval runs from the swap.
    isRBERotation = false;
    ShowToken(rbeRewardIndex, true);
    // Wraps at the end: three prizes are shown as 0, 1, 2, 0.
    rbeRewardIndex = (rbeRewardIndex + 1) % int(prizes_.size());
    counter = 0;
    Engine::Ref<PVPMilestoneRewardTileScript> self(this);
    UITweenController::PlayThen(HidePrizeTween.Get(), this, [self] {
        if (!self) {
            return;
        }
        // The swap happens while the box is faded out. prev_rbeRewardIndex still names the tile on
        // show and is moved on only after the swap.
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

// Repeats the conditions for a claim instead of relying on the button being hidden, and ignores
// clicks while the claim tween plays. A fame milestone is claimed by the row's index, an event
// milestone by its own number, so mIndex must be the milestone's position in the ladder.
void PVPMilestoneRewardTileScript::OnClaimClick() {
    if (MilestoneEntry) {
        if (!mMailData || mMailData->IsClaimed || !mAllowClaim || mClaimAnimating) {
            return;
        }
        // One claim at a time; the button returns when the claim is refused.
        UIUtils::SetShown(ClaimGroup, false);
        Engine::Ref<PVPMilestoneRewardTileScript> self(this);
        PVPFameAwardCell::ClaimMilestone(mIndex, [self](bool granted) {
            if (self) {
                self->RewardClaimCallback(granted);
            }
        });
        return;
    }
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
            // Restores the button only if the row may still be claimed, as a refresh could have
            // changed that while the request was under way.
            UIUtils::SetShown(self->ClaimGroup, self->mAllowClaim);
            return;
        }
        self->AfterClaimCallbackRBE();
    });
}

Engine::Routine PVPMilestoneRewardTileScript::RewardEarnedOpenSequence() {
    co_await Engine::WaitUntil{[] { return MailManager::HasInstance() && MailManager::Instance()->RewardsDict.has_value(); }};
    MailManager::Instance()->AddRewards();
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(MailRewardEarnedController::PREFAB_NAME, nullptr);
    }
}

// Finishes a fame claim. A refusal brings the button back under the same conditions RefreshOverlay
// uses; a grant updates the row first and then tells the listeners, the hub and the server side.
void PVPMilestoneRewardTileScript::RewardClaimCallback(bool granted) {
    if (!granted) {
        UIUtils::SetShown(ClaimGroup, mAllowClaim && mMailData && !mMailData->IsClaimed);
        return;
    }
    // The shared claim has added the rewards.
    if (mMailData) {
        // Must precede RefreshOverlay, which reads this flag: with it unset the row would still
        // count as waiting and show the claim button again.
        mMailData->IsClaimed = true;
    }
    // Started before the refresh so that mClaimAnimating is already set, and ShowClaimedState does
    // not force the tween to its end.
    PlayClaimTween();
    RefreshOverlay(mIsFocused, mIsNext);
    onClaimed.Invoke(this);
    if (UIManager::HasInstance()) {
        // The track is redrawn only when the hub screen is found; otherwise that step is skipped.
        if (auto* hub = UIManager::Instance()->TryGetScreen<PVPHubPanel>()) {
            hub->DrawMilestoneTrack();
        }
    }
    // The tile's collect-complete step: the tournaments again, blocked until they arrive.
    PVPHubController::RefreshTournaments();
}

void PVPMilestoneRewardTileScript::AfterClaimCallbackRBE() {
    // The tween first: the redraws that answer onClaimed must not cut it short.
    PlayClaimTween();
    // This path does not refresh the row itself, so its claimed look depends on the listeners
    // redrawing it.
    onClaimed.Invoke(this);
}

// Keeps mClaimAnimating set from the start of the tween until its callback, which blocks further
// clicks and holds back ShowClaimedState. Without a tween the flag stays false, and the next
// refresh shows the collected marks directly.
void PVPMilestoneRewardTileScript::PlayClaimTween() {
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
}
