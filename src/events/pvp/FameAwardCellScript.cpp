/*
 * Shows one award of a PVP milestone, an event milestone or a leaderboard rank, and lets the
 * player collect it. Each Populate form stores its own entry and clears the other two, and
 * OnClickCollect reads those pointers to choose between the event claim and the mail claim. Event
 * and leaderboard prizes take turns in a single tile: Update counts the time, hides the old prize,
 * and ShowPrize puts up the next. A claim hides the button at once; a refusal brings it back,
 * while a success goes through AfterCollect, which tells the open screens to update.
 */
#include "events/pvp/FameAwardCellScript.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "content/audio/OrvSoundPlayer.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPHubController.h"
#include "events/pvp/PVPMilestoneRewardDataManager.h"
#include "events/pvp/PVPScreens.h"
#include "events/rbe/RBEEventDetailsController.h"
#include "events/rbe/RBELeaderboardDataManager.h"
#include "events/rbe/RBEManager.h"
#include "events/rbe/RBEMilestoneDataManager.h"
#include "events/rbe/RBERewardsController.h"
#include "events/rbe/RBEUser.h"
#include "gear/economy/RewardEntry.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "session/tiles/ItemTileScript.h"
#include "social/mail/MailManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using OrvCore::OrvLocalization;

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// Names the empty state for the log line that Populate writes when it has no entry.
const char* EmptyName(FameAwardCellScript::EmptyState state) {
    switch (state) {
    case FameAwardCellScript::EmptyState::LBUnranked:
        return "LBUnranked";
    case FameAwardCellScript::EmptyState::LBNo1:
        return "LBNo1";
    case FameAwardCellScript::EmptyState::MSComplete:
        return "MSComplete";
    default:
        return "none";
    }
}

// After a collect: the tween, a short pause, then the host's own claim presentation.
Engine::Routine CollectThen(Engine::Ref<UITweenController> tween, std::function<void()> then) {
    // Without a tween the routine goes on to the short pause, so the claim presentation still
    // comes.
    if (tween) {
        // Shared: the tween may finish after this routine was stopped.
        auto done = std::make_shared<bool>(false);
        tween->PlayWithCallback([done] { *done = true; }, true);
        // Also ends when the tween is destroyed; its callback might then not come, and the
        // presentation would be held back for good.
        while (!*done && tween) {
            co_await Engine::NextFrame{};
        }
    }
    co_await Engine::WaitForSeconds{0.2f};
    if (then) {
        then();
    }
}

// A refused claim leaves the prize claimable; the player is also told the server's reason
// ("!!SERVER_ERROR" is a text of the game), rather than seeing a tap that does nothing.
void ShowRefusal(int code) {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowServerErrorMessage(
            OrvLocalization::Get("!!SERVER_ERROR"), OrvCore::KQMultiplayer::TranslateErrorCode(code), code,
            nullptr, OrvLocalization::Get("!!BUTTON_OK"));
    }
}

// Reads the error from the response the bus holds for the claim message, and gives 0 when there is
// no bus or no response.
int ClaimErrorCode() {
    const OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::Instance();
    const OrvCore::KQMessageResponse* response =
        bus ? bus->GetMessageResponse(OrvCore::KQMPMessageType::CLAIM_RULES_BASED_EVENT_MILESTONE_REWARD)
            : nullptr;
    return response ? response->errorCode : 0;
}

} // namespace

// Filters the prizes of an event entry, keeping their order. Amounts of 5, 0 and 2 give two prizes
// and one logged error; a null entry gives an empty list without an error.
std::vector<std::shared_ptr<RewardEntry>> FameAwardCellScript::ShownPrizes(const RBEBoardEntry* entry) {
    std::vector<std::shared_ptr<RewardEntry>> shown;
    if (!entry) {
        return shown;
    }
    for (const auto& reward : entry->RewardEntries) {
        if (reward && reward->Amount >= 1) {
            shown.push_back(reward);
        } else {
            Engine::Debug::LogError("DATA ERROR: a prize of " +
                                    (reward ? reward->GetItemID() : std::string("nothing")) +
                                    " without an amount is left out");
        }
    }
    return shown;
}

// Takes the target from the label itself, so it has to be called after the texts are set. A
// current PVP cell with a target of 500 and an open mail writes "award cell pvp current 500
// claimable"; an empty label writes "-".
void FameAwardCellScript::Log(const std::string& state) const {
    const std::string target =
        FameTargetText && !FameTargetText->text().empty() ? FameTargetText->text() : std::string("-");
    Engine::Journey::Log("award cell " + form_ + " " + (isCurrent ? "current" : "next") + " " + target + " " +
                         state);
}

// Clears what an earlier entry may have left, as the same cell can be populated more than once.
void FameAwardCellScript::ShowEmptyTexts() {
    SetText(CurrentNextText, "");
    SetText(FameTargetText, "");
    UIUtils::SetShown(FameGroupObject, false);
    UIUtils::SetShown(CollectButtonObject, false);
    UIUtils::SetShown(rbeRewards ? rbeRewards->gameObject() : nullptr, false);
}

// Takes the current flag as an argument but reads isNextToShow from the cell, so each Populate has
// to store its flags before calling this. It also switches the target group on, which is why a
// collectable cell hides that group afterwards.
void FameAwardCellScript::ShowTexts(bool current, const char* currentKey) {
    UIUtils::SetShown(FameGroupObject, true);
    if (current) {
        SetText(CurrentNextText, OrvLocalization::Get(currentKey));
    } else {
        SetText(CurrentNextText,
                OrvLocalization::Get(isNextToShow ? "!!PVP_CURRENT_AWARD" : "!!PVP_NEXT_AWARD"));
    }
}

// The PVP form: what can be collected is decided by the mail that carries the prize, and a single
// prize is shown without rotation.
void FameAwardCellScript::Populate(const PVPMilestoneEntry* entry, bool _isCurrent, bool _isNextToShow,
                                   bool /*showInstant*/, std::shared_ptr<MailData> claimData) {
    if (ResetShiftedPositionTween) {
        ResetShiftedPositionTween->Play();
    }
    form_ = "pvp";
    milestoneEntry = entry;
    isCurrent = _isCurrent;
    isNextToShow = _isNextToShow;
    mailToClaim = std::move(claimData);
    // Has to be cleared, because OnClickCollect and AfterCollect take a non-null event milestone
    // as the sign that the cell belongs to an event.
    milestoneEntryRBE = nullptr;
    leaderboardEntryRBE = nullptr;
    isLeaderboard = false;
    // Stops a rotation left running by an event entry this cell showed before.
    isRBERotation = false;
    prizes_.clear();
    if (!entry) {
        ShowEmptyTexts();
        Log("none");
        return;
    }
    SetText(FameTargetText, std::to_string(entry->FamePointRequired));
    UIUtils::SetShown(FameIconObj, true);
    UIUtils::SetShown(RBEIconObj, false);
    ShowTexts(isCurrent, "!!PVP_CURRENT_AWARD");
    // Needs all three: the current award, a mail, and that mail not yet claimed. An unclaimed mail
    // on a cell that is not current shows no button and is logged as "shown".
    const bool collect = isCurrent && mailToClaim && !mailToClaim->IsClaimed;
    UIUtils::SetShown(CollectButtonObject, collect);
    if (collect) {
        // The button takes the place of the target, so this must come after ShowTexts, which would
        // switch the group on again.
        UIUtils::SetShown(FameGroupObject, false);
    }
    if (!entry->RewardEntries.empty()) {
        // Only the first reward is taken, and it does not pass through ShownPrizes.
        prizes_ = {entry->RewardEntries.front()};
        rbeRewardIndex = 0;
        ShowPrize();
    }
    Log(collect ? "claimable" : mailToClaim && mailToClaim->IsClaimed ? "claimed" : "shown");
}

// The event milestone form: the caller says whether the prize can be claimed, and the user object
// is kept because the claim is made through it.
void FameAwardCellScript::Populate(const RBEMilestoneEntry* entry, bool _isCurrent, bool _isNextToShow,
                                   bool /*showInstant*/, bool claimable, std::shared_ptr<RBEUser> user,
                                   EmptyState emptyState) {
    if (ResetShiftedPositionTween) {
        ResetShiftedPositionTween->Play();
    }
    form_ = "rbe";
    milestoneEntryRBE = entry;
    milestoneEntry = nullptr;
    leaderboardEntryRBE = nullptr;
    isCurrent = _isCurrent;
    isNextToShow = _isNextToShow;
    claimableRBE = claimable;
    userRBE = std::move(user);
    empty = emptyState;
    // No mail belongs to this form; one left from an earlier use would otherwise be open to
    // collection in OnClickCollect's second half.
    mailToClaim.reset();
    isLeaderboard = false;
    isRBERotation = false;
    prizes_.clear();
    UIUtils::SetShown(NoPrizeNo1Obj, false);
    UIUtils::SetShown(NoPrizeUnrankedObj, false);
    // The empty-state pictures are set before the entry is tested, since a finished track arrives
    // with a state and possibly no entry.
    UIUtils::SetShown(NoPrizeThatsItObj, empty == EmptyState::MSComplete);
    if (empty == EmptyState::MSComplete) {
        SetText(ItemTitle, "");
    }
    if (!entry) {
        ShowEmptyTexts();
        Log(EmptyName(empty));
        return;
    }
    SetText(FameTargetText, std::to_string(entry->MilestonePoint));
    UIUtils::SetShown(FameIconObj, false);
    UIUtils::SetShown(RBEIconObj, true);
    ShowTexts(isCurrent, "!!PVP_CURRENT_AWARD");
    const bool collect = isCurrent && claimable;
    UIUtils::SetShown(CollectButtonObject, collect);
    if (collect) {
        UIUtils::SetShown(FameGroupObject, false);
    }
    StartEventPrizes(entry);
    Log(collect ? "claimable" : "shown");
}

// The leaderboard form: the target is a range of ranks instead of points, and the prize comes by
// mail as in the PVP form.
void FameAwardCellScript::Populate(const RBELeaderboardEntry* entry, bool _isCurrent, bool _isNextToShow,
                                   bool /*showInstant*/, std::shared_ptr<MailData> claimData,
                                   EmptyState emptyState) {
    if (ResetShiftedPositionTween) {
        ResetShiftedPositionTween->Play();
    }
    form_ = "lb";
    leaderboardEntryRBE = entry;
    milestoneEntry = nullptr;
    milestoneEntryRBE = nullptr;
    isCurrent = _isCurrent;
    isNextToShow = _isNextToShow;
    mailToClaim = std::move(claimData);
    empty = emptyState;
    // Sends the collect tap to the mail claim; without it, a mail with an index would be claimed
    // as a PVP milestone.
    isLeaderboard = true;
    isRBERotation = false;
    prizes_.clear();
    UIUtils::SetShown(NoPrizeNo1Obj, empty == EmptyState::LBNo1);
    UIUtils::SetShown(NoPrizeUnrankedObj, empty == EmptyState::LBUnranked);
    UIUtils::SetShown(NoPrizeThatsItObj, false);
    if (!entry) {
        ShowEmptyTexts();
        Log(EmptyName(empty));
        return;
    }
    SetText(FameTargetText, entry->GetLeaderboardRankRangeString());
    UIUtils::SetShown(FameIconObj, false);
    UIUtils::SetShown(RBEIconObj, true);
    ShowTexts(isCurrent, "!!PVP_CURRENT_AWARD_LB");
    const bool collect = isCurrent && mailToClaim && !mailToClaim->IsClaimed;
    UIUtils::SetShown(CollectButtonObject, collect);
    if (collect) {
        UIUtils::SetShown(FameGroupObject, false);
    }
    StartEventPrizes(entry);
    Log(collect ? "claimable" : mailToClaim && mailToClaim->IsClaimed ? "claimed" : "shown");
}

// Starts the prizes over from the first. The index and the counter are reset together with the
// list, since an index from a longer earlier list could lie outside this one.
void FameAwardCellScript::StartEventPrizes(const RBEBoardEntry* entry) {
    prizes_ = ShownPrizes(entry);
    rbeRewardIndex = 0;
    counter = 0;
    if (prizes_.empty()) {
        UIUtils::SetShown(rbeRewards ? rbeRewards->gameObject() : nullptr, false);
        return;
    }
    ShowPrize();
    // Set for a single prize too; Update itself leaves lists shorter than two alone.
    isRBERotation = true;
}

void FameAwardCellScript::ShowPrize() {
    // Also covers a callback from Update that arrives after a new Populate has emptied the list.
    if (rbeRewardIndex < 0 || rbeRewardIndex >= int(prizes_.size())) {
        return;
    }
    // The tile is made on first need and then reused, so switching prizes fills the same object
    // again. Without an anchor there is no tile, but the title below is still set.
    if (!rbeRewards && AwardTileAnchor) {
        rbeRewards.Reset(ItemTileScript::CreateItemTile(AwardTileAnchor->transform()));
    }
    const auto& prize = prizes_[std::size_t(rbeRewardIndex)];
    if (rbeRewards) {
        rbeRewards->gameObject()->SetActive(true);
        rbeRewards->Populate(prize, ItemNumberOrientation::RewardFrame, -1, nullptr, true, false, -1, true);
    }
    SetText(ItemTitle, OrvLocalization::Get(prize->GetItemName()));
}

// Adds up frame time until the threshold, then moves one prize on. The index wraps: with three
// prizes, index 2 becomes (2 + 1) % 3 = 0.
void FameAwardCellScript::Update() {
    if (!isRBERotation || prizes_.size() < 2) {
        return;
    }
    counter += Engine::Time::deltaTime();
    if (counter < thresh) {
        return;
    }
    // Paused for as long as the old prize is being hidden, and switched on again in the callback.
    // Otherwise the time would keep adding up and could start a second change during the first.
    isRBERotation = false;
    rbeRewardIndex = (rbeRewardIndex + 1) % int(prizes_.size());
    counter = 0;
    // The cell can be destroyed while the tween plays, so the callback tests this reference before
    // using it.
    Engine::Ref<FameAwardCellScript> self(this);
    UITweenController::PlayThen(HidePrizeTween.Get(), this, [self] {
        if (!self) {
            return;
        }
        self->ShowPrize();
        if (self->ShowPrizeTween) {
            self->ShowPrizeTween->Play();
        }
        self->isRBERotation = true;
    });
}

void FameAwardCellScript::OnClickAwards() {
    onClickAwards.Invoke();
    PVPHubController::Instance().OnClickFameReward(false);
}

void FameAwardCellScript::ResetStateCallback() {
    if (SetAsNextTween) {
        SetAsNextTween->DisableInput = true;
    }
}

void FameAwardCellScript::AfterCollect() {
    // Copied now, because the cell may be given another entry or destroyed before the tween and
    // the pause are over. The callback holds nothing of the cell for that reason.
    const bool event = milestoneEntryRBE != nullptr;
    StartRoutine(CollectThen(CollectAwardTween, [event] {
        if (!UIManager::HasInstance()) {
            return;
        }
        if (event) {
            // Either screen, both or neither may be open, so each is looked up and told
            // separately.
            if (auto* details = UIManager::Instance()->TryGetScreen<RBEEventDetailsController>()) {
                details->PlayClaimTweens();
            }
            if (auto* list = UIManager::Instance()->TryGetScreen<RBERewardsController>()) {
                list->OnClaimed(nullptr);
            }
        } else if (auto* hub = UIManager::Instance()->TryGetScreen<PVPHubPanel>()) {
            // The hub's claim tweens are an empty hook; its track is drawn again instead, so that
            // it no longer offers the milestone just collected.
            hub->DrawMilestoneTrack();
        }
    }));
}

// Claims on the user object and puts logging, the refusal message and the saving of progress
// around the answer. The milestone number goes into the log lines here and is not passed on to the
// claim. The caller's callback runs last, on success and on refusal alike, so a caller can rely on
// it to restore its button.
void FameAwardCellScript::ClaimEventMilestone(RBEUser& user, int milestoneNumId,
                                              std::function<void(bool)> done) {
    const std::string id = std::to_string(milestoneNumId);
    auto answer = [id, done = std::move(done)](bool ok) {
        if (!ok) {
            const int code = ClaimErrorCode();
            Engine::Journey::Log("rbe milestone claim " + id + " refused " + std::to_string(code));
            ShowRefusal(code);
        } else {
            Engine::Journey::Log("rbe milestone claim " + id + " ok");
            RBEManager::Instance().SaveRBEProgressionToPlayerPref("");
        }
        if (done) {
            done(ok);
        }
    };
    // When the ClaimRBE hook is set it stands in for the user's own claim call; both routes end in
    // the same answer, so the steps around it do not differ.
    if (ClaimRBE) {
        ClaimRBE(user, answer);
    } else {
        user.OnClickClaim([answer](bool ok, const Engine::Json::Object*) { answer(ok); });
    }
}

void FameAwardCellScript::OnClickCollect() {
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    // An event cell is dealt with entirely in this block and returns from it, claimable or not, so
    // it does not reach the mail claim below.
    if (milestoneEntryRBE && userRBE) {
        if (!isCurrent || !claimableRBE) {
            return;
        }
        // One claim at a time: the button comes back only when the claim is refused.
        UIUtils::SetShown(CollectButtonObject, false);
        // The answer may come after the cell is gone; the reference is tested first and the button
        // is then left alone.
        Engine::Ref<FameAwardCellScript> self(this);
        ClaimEventMilestone(*userRBE, milestoneEntryRBE->MilestoneNumID, [self](bool ok) {
            if (!self) {
                return;
            }
            if (!ok) {
                UIUtils::SetShown(self->CollectButtonObject, true);
                return;
            }
            // Cleared before the presentation, so a tap that still gets through is turned away by
            // the check above.
            self->claimableRBE = false;
            self->AfterCollect();
        });
        return;
    }
    if (mailToClaim && !mailToClaim->IsClaimed) {
        if (MailManager::HasInstance()) {
            // Drops rewards left from an earlier claim, so that the AddRewards call below does not
            // hand those out along with this mail's.
            MailManager::Instance()->RewardsDict.reset();
        }
        const Engine::Json::Value* at =
            mailToClaim->CustomData ? mailToClaim->CustomData->if_contains("fame_idx") : nullptr;
        // A missing index or one that is not an integer becomes -1, and 0 is a valid milestone. So
        // a mail with fame_idx 0 claims milestone 0, while a mail without the field is claimed as
        // a mail.
        const int index = at && at->is_int64() ? int(at->as_int64()) : -1;
        UIUtils::SetShown(CollectButtonObject, false);
        Engine::Ref<FameAwardCellScript> self(this);
        // Held separately from the member, because a new Populate can replace mailToClaim before
        // the answer arrives, and the mark has to land on the mail that was claimed.
        std::shared_ptr<MailData> mail = mailToClaim;
        auto after = [self, mail](bool ok) {
            if (!self) {
                return;
            }
            if (!ok) {
                UIUtils::SetShown(self->CollectButtonObject, true);
                return;
            }
            // The mail object is shared, so any other holder of it sees the claimed state too, and
            // a second tap fails the check at the top of this branch.
            mail->IsClaimed = true;
            self->AfterCollect();
            PVPHubController::RefreshTournaments();
        };
        if (!isLeaderboard && index >= 0) {
            PVPFameAwardCell::ClaimMilestone(index, after);
        } else if (MailManager::HasInstance()) {
            // A leaderboard prize's mail names no milestone: it is claimed as it stands.
            MailManager::Instance()->ClaimMail(mail, [after](bool granted) {
                if (granted && MailManager::HasInstance()) {
                    // The rewards must be added before the dictionary is reset; the reverse order
                    // would throw them away.
                    MailManager::Instance()->AddRewards();
                    MailManager::Instance()->RewardsDict.reset();
                }
                after(granted);
            });
            // Stands outside the claim's callback, so the mail is marked as read whatever the
            // answer turns out to be.
            MailManager::Instance()->ReadMailAndTell(mail);
        }
    }
}
