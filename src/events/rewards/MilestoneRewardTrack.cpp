/*
 * Shows a row of score milestones and plays their claims. A host fills it either as a whole track
 * with bars (Populate) or as a pair of current and next milestone (PopulateNew); both start from
 * the same reset and note the highest claimed, reachable and possible points as they go. The bars,
 * the panning and the claim sequence all work from those values and one length per point, so a
 * fill has to come first. Claims go out through the host's ClaimMail, and the host is told through
 * OnMilestoneClaimed when one has played.
 */
#include "events/rewards/MilestoneRewardTrack.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "events/pvp/PVPRequests.h"
#include "gear/economy/RewardEntry.h"
#include "server/requests/Multiplayer.h"
#include "session/tiles/ItemTileScript.h"
#include "social/mail/MailManager.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"

namespace {

// One count of the input lock for as long as it lives: a routine holding one releases it however
// it ends, also when a newer routine of its kind replaces it.
class InputHold {
public:
    InputHold() { InputLock::Lock(); }
    ~InputHold() { InputLock::Unlock(); }
    // A copy would release the lock a second time without having taken it.
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;
};

} // namespace

// ---- one node -----------------------------------------------------------------------------------

void MilestoneRewardTrackTile::Populate(std::shared_ptr<MilestoneRewardTrackNodeData> node) {
    // A null node is stored too, but the tile keeps what it showed.
    nodeData = std::move(node);
    if (!nodeData) {
        return;
    }
    // A node filled again shows one item tile, not one per fill.
    if (item) {
        Engine::Object::Destroy(item->gameObject());
        item.Reset(nullptr);
    }
    if (item_AttachPoint && nodeData->rewardEntry) {
        if (ItemTileScript* made = ItemTileScript::CreateItemTile(item_AttachPoint.Get())) {
            made->Populate(nodeData->rewardEntry, ItemNumberOrientation::RewardFrame,
                           nodeData->rewardEntry->Amount);
            made->FitToParent();
            item.Reset(made);
        }
    }
    if (img_Triangle) {
        // Claimed wins over claimable in the colour, while the two frames below follow their own
        // flags.
        img_Triangle->SetColor(nodeData->isClaimed     ? color_Claimed
                               : nodeData->isClaimable ? color_Unclaimed
                                                       : color_Unclaimable);
    }
    UIUtils::SetShown(claimed_Frame, nodeData->isClaimed);
    if (nodeData->isClaimed && item) {
        item->SetClearCheck(false);
    }
    UIUtils::SetShown(claimbale_Frame, nodeData->isClaimable);
    UIUtils::SetShown(icon_RBE, nodeData->isRBE);
    UIUtils::SetText(val_PointValue, std::to_string(nodeData->pointValue));
    UIUtils::SetText(item_name, nodeData->rewardEntry ? nodeData->rewardEntry->GetItemName() : std::string());
}

// Changes only what is shown. The node's flags are left to the caller: ClaimSequence sets them
// itself, and for a mail claim they are the host's.
void MilestoneRewardTrackTile::ShowClaim() {
    // The frames follow the node's new state, as a fill of a claimed node would show them.
    UIUtils::SetShown(claimbale_Frame, false);
    UIUtils::SetShown(claimed_Frame, true);
    if (item) {
        item->SetClearCheck(true);
    }
    if (ClaimTween) {
        ClaimTween->Play();
    }
}

// ---- the track ----------------------------------------------------------------------------------

void MilestoneRewardTrack::Start() {
    // The prefab is an object in the scene that tiles are copied from, so it must not show itself.
    // Both fills set a copy's active state on their own.
    if (RewardTile_Prefab) {
        RewardTile_Prefab->gameObject()->SetActive(false);
    }
}

void MilestoneRewardTrack::SetWidth(const Engine::Ref<Engine::RectTransform>& rect, float width) {
    if (rect) {
        rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, width);
    }
}

// Puts the track back to an empty state before either fill. The score is stored first because
// NoteHighValues compares against it; the length per point is left as it was.
void MilestoneRewardTrack::ResetPopulate(NodeList nodes, int score) {
    currentScore = score;
    UIUtils::SetText(val_CurrentScore, std::to_string(score));
    nodeData = std::move(nodes);
    highestClaimedValue = highestClaimableValue = highestScorePossible = 0;
    tiles.clear();
    UIUtils::DestroyChildren(RewardTile_Grid);
}

// Has to be called in rising order of points, since each node simply overwrites the one before.
// Nodes at 100 (claimed), 200 and 300 with a score of 250 give claimed 100, claimable 200 and
// possible 300. What is claimable follows from the score here, not from the node's isClaimable
// flag.
void MilestoneRewardTrack::NoteHighValues(const MilestoneRewardTrackNodeData& node) {
    highestScorePossible = node.pointValue;
    if (node.isClaimed) {
        highestClaimedValue = node.pointValue;
    }
    if (node.pointValue > highestClaimedValue && currentScore >= node.pointValue) {
        highestClaimableValue = node.pointValue;
    }
}

// Makes a tile and appends it to the list. Without a grid or a prefab no node gets one, so the
// list is either empty or in step with the nodes, which PopulateNew relies on when it uses a
// node's index for a tile.
MilestoneRewardTrackTile* MilestoneRewardTrack::MakeTile(const std::shared_ptr<MilestoneRewardTrackNodeData>& node) {
    if (!RewardTile_Grid || !RewardTile_Prefab) {
        return nullptr;
    }
    auto* tile = ScenicExtensions::InstantiateAsChild(RewardTile_Grid.Get(), RewardTile_Prefab.Get());
    tile->Populate(node);
    tiles.emplace_back(tile);
    return tile;
}

void MilestoneRewardTrack::Populate(NodeList nodes, int score) {
    ResetPopulate(std::move(nodes), score);
    // Without nodes the bars and the claim button keep what they showed.
    if (nodeData.empty()) {
        return;
    }
    // The length per point only grows, so that the track keeps its scale across refreshes.
    const int lastPoints = nodeData.back()->pointValue;
    // The length that makes the last milestone just fit the view: with a width of 1000, an extra
    // length of 80 and a last milestone at 400 it is (1000 - 120 - 80) / 400 = 2 units per point.
    // The check on the points also keeps the division away from zero.
    if (MainContentViewport && lastPoints > 0) {
        const float candidate =
            (MainContentViewport->rect().width - 120.0f - extraLength) / float(lastPoints);
        sizeMultiplier = std::max(sizeMultiplier, candidate);
    }
    const float trackWidth = MainTrack ? MainTrack->rect().width : 0.0f;
    int claimable = 0;
    for (const auto& node : nodeData) {
        if (auto* tile = MakeTile(node)) {
            tile->gameObject()->SetActive(true);
            Engine::Transform* place = tile->transform();
            const Engine::Vector3 at = place->localPosition();
            // Places the tile by its points, with zero points half a track's width to the left;
            // the height from the prefab is kept.
            place->SetLocalPosition(
                {sizeMultiplier * float(node->pointValue) - 0.5f * trackWidth, at.y, 0.0f});
        }
        claimable += node->isClaimable ? 1 : 0;
        NoteHighValues(*node);
    }
    if (MainTrack) {
        Engine::LayoutRebuilder::MarkLayoutForRebuild(MainTrack.Get());
    }
    if (MainContent) {
        Engine::LayoutRebuilder::MarkLayoutForRebuild(MainContent.Get());
    }
    // The score stops at the last milestone: 450 on a track that ends at 300 fills it to 300 and
    // not beyond.
    currentEffectiveScore = std::clamp(score, 0, highestScorePossible);
    // The three widths share one scale and one extra length, so the bars line up. With 2 units per
    // point, an extra length of 80, a last milestone at 300, 100 claimed and a score of 250 they
    // are 680, 280 and 580.
    SetWidth(MainTrack, sizeMultiplier * float(highestScorePossible) + extraLength);
    SetWidth(ClaimedFill, sizeMultiplier * float(highestClaimedValue) + extraLength);
    SetWidth(UnClaimedFill, sizeMultiplier * float(currentEffectiveScore) + extraLength);
    UIUtils::SetInteractable(claimButton, claimable > 0);
    // Two claimable nodes add " x2" to the label; with none it stays plain and the button is
    // disabled.
    std::string label = OrvCore::OrvLocalization::Get("!!BUTTON_CLAIM");
    if (claimable > 0) {
        label += " x" + std::to_string(claimable);
    }
    UIUtils::SetText(claimButtonLabel, label);
}

// Shows just two milestones, the first unclaimed one and the one after it. Tiles are still made
// for all nodes, but start hidden.
void MilestoneRewardTrack::PopulateNew(NodeList nodes, int score) {
    ResetPopulate(std::move(nodes), score);
    currentCollectReward.Reset(nullptr);
    nextReward.Reset(nullptr);
    // The two tiles on show were moved out of the grid, so clearing the grid does not remove them.
    UIUtils::DestroyChildren(currentRewardParent);
    UIUtils::DestroyChildren(nextRewardParent);
    // The node count stands for "not found yet", so only the first unclaimed node is taken.
    std::size_t current = nodeData.size();
    for (std::size_t i = 0; i < nodeData.size(); ++i) {
        if (auto* tile = MakeTile(nodeData[i])) {
            tile->gameObject()->SetActive(false);
        }
        if (current == nodeData.size() && !nodeData[i]->isClaimed) {
            current = i;
        }
        NoteHighValues(*nodeData[i]);
    }
    currentEffectiveScore = std::clamp(score, 0, highestScorePossible);
    if (tiles.empty()) {
        // The holders stay empty; the claim button keeps what it showed.
        return;
    }
    // Everything claimed: the last milestone stays in view, and it is also the next one.
    const std::size_t last = tiles.size() - 1;
    current = std::min(current, last);
    // With three milestones and the first one claimed, the current tile is index 1 and the next is
    // index 2.
    currentCollectReward = tiles[current];
    nextReward = tiles[std::min(current + 1, last)];

    const auto place = [](MilestoneRewardTrackTile* tile, const Engine::Ref<Engine::GameObject>& parent) {
        tile->gameObject()->SetActive(true);
        if (parent) {
            tile->transform()->SetParent(parent->transform(), false);
            tile->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        }
    };
    place(currentCollectReward.Get(), currentRewardParent);
    const bool claimable = currentCollectReward->nodeData->isClaimable;
    // The button and the points still needed take turns: one is shown where the other is hidden.
    UIUtils::SetShown(claimButton, claimable);
    UIUtils::SetShown(CurrentScoreNeededHolder, !claimable);
    if (!claimable) {
        UIUtils::SetText(val_CurrentScoreNeeded, std::to_string(currentCollectReward->nodeData->pointValue));
    }
    // With one tile as both current and next (the last one open, or all claimed) it ends under the
    // next holder and the current holder stays empty.
    place(nextReward.Get(), nextRewardParent);
    UIUtils::SetText(val_NextScoreNeeded, std::to_string(nextReward->nodeData->pointValue));
    UIUtils::SetInteractable(claimButton, claimable);
    UIUtils::SetText(claimButtonLabel, OrvCore::OrvLocalization::Get("!!BUTTON_CLAIM"));
}

void MilestoneRewardTrack::OnClickClaim() {
    // A mail claimed already (its claim has just played, the host has not redrawn yet) is not
    // sent again.
    if (!currentCollectReward || !currentCollectReward->nodeData ||
        !currentCollectReward->nodeData->mailData || currentCollectReward->nodeData->mailData->IsClaimed ||
        !ClaimMail || collectCo.IsRunning()) {
        return;
    }
    // The answer may come after the track is gone, so the callback tests this reference before it
    // uses the track.
    Engine::Ref<MilestoneRewardTrack> self(this);
    ClaimMail(*currentCollectReward->nodeData, [self](bool success) {
        if (self) {
            self->RewardClaimCallback(success);
        }
    });
}

void MilestoneRewardTrack::RewardClaimCallback(bool success) {
    // A refused claim leaves the milestone waiting; the claim routine has shown the server's reason.
    if (!success) {
        Engine::Debug::LogError("MILESTONE COMPLETE FAIL");
        return;
    }
    // The host's mail claim has taken the mail's rewards in (AddRewards, then RewardsDict
    // cleared), as it does for every milestone claim; the node's own flags are the host's.
    if (currentCollectReward && currentCollectReward->nodeData && currentCollectReward->nodeData->mailData) {
        // Marked at once, so that OnClickClaim turns down a further tap until the host has
        // redrawn.
        currentCollectReward->nodeData->mailData->IsClaimed = true;
    }
    // No tournament refresh here: the host answers OnMilestoneClaimed by redrawing from its mail.
    collectCo = StartRoutine(ClaimCurrentMilestone(), "ClaimCurrentMilestone");
}

Engine::Routine MilestoneRewardTrack::ClaimCurrentMilestone() {
    // Input stays locked through the wait and the host's redraw, and is released when the routine
    // ends.
    InputHold hold;
    if (currentCollectReward) {
        currentCollectReward->ShowClaim();
    }
    // Gives the claim a second to play before the host redraws the track.
    co_await Engine::WaitForSeconds{1.0f};
    if (OnMilestoneClaimed) {
        OnMilestoneClaimed();
    }
}

void MilestoneRewardTrack::OnCollectComplete() {
    // Without a live session no tournaments are asked for.
    if (Session* session = PVPRequests::LiveSession()) {
        PVPRequests::Blocking(Multiplayer::Multiplayer::GetTournaments(*session, nullptr),
                              OrvCore::KQMPMessageType::GET_TOURNAMENTS);
    }
}

void MilestoneRewardTrack::PlayClaimSequence() {
    // A sequence still running is stopped first, so that two of them do not move the same bar.
    StopRoutine(claimCo);
    claimCo = StartRoutine(ClaimSequence(), "ClaimSequence");
}

void MilestoneRewardTrack::PlayPanSequence(float startDelay, int targetValue) {
    StopRoutine(panCo);
    panCo = StartRoutine(PanSequence(startDelay, targetValue), "PanSequence");
}

float MilestoneRewardTrack::PanRange() const {
    if (!MainContent || !MainContentViewport) {
        return 0.0f;
    }
    // The distance the content can travel: 1500 wide in a view of 1000 gives 500. Zero or less
    // means that it all fits, and the callers then do not pan.
    return MainContent->rect().width - MainContentViewport->rect().width;
}

void MilestoneRewardTrack::SetPan(float panPct) {
    const float range = PanRange();
    if (range <= 0.0f) {
        return;
    }
    Engine::Transform* content = MainContent.Get();
    const Engine::Vector3 at = content->localPosition();
    // Panning right moves the content to the left, hence the minus: half of a range of 500 puts it
    // at -250. The fraction is held between 0 and 1, so the content stays within its ends.
    content->SetLocalPosition({-range * std::clamp(panPct, 0.0f, 1.0f), at.y, at.z});
}

// Plays all reachable claims in one go: pans to the last claimed milestone, then grows the claimed
// bar and shows each tile's claim as the bar reaches it.
Engine::Routine MilestoneRewardTrack::ClaimSequence() {
    InputHold hold;
    PlayPanSequence(0.0f, highestClaimedValue);
    // The pan may have ended at once, when there is nothing to scroll, so it is only awaited while
    // it runs.
    if (panCo.IsRunning()) {
        co_await panCo;
    }
    std::vector<MilestoneRewardTrackTile*> claims;
    for (const auto& tile : tiles) {
        if (tile && tile->nodeData && !tile->nodeData->isClaimed &&
            tile->nodeData->pointValue <= highestClaimableValue) {
            // The nodes are marked before anything plays. The list keeps the tiles' order, and the
            // loop below needs it in rising points because it only looks at the next one.
            tile->nodeData->isClaimed = true;
            claims.push_back(tile.Get());
        }
    }
    // A quarter second of movement per claim, and nothing at all without claims. The pauses after
    // each tile come on top: two claims take about 0.5 + 2 x 0.25 = 1 second.
    const float duration = 0.25f * float(claims.size());
    float elapsed = 0.0f;
    std::size_t next = 0;
    while (elapsed < duration) {
        elapsed += Engine::Time::deltaTime();
        const float eased = easeAnimCurve(std::clamp(elapsed / duration, 0.0f, 1.0f));
        // Between 100 claimed and 200 claimable an eased 0.5 gives 150 points, which sets the
        // bar's width, the pan and the tile that is due.
        const float value =
            float(highestClaimedValue) + float(highestClaimableValue - highestClaimedValue) * eased;
        SetWidth(ClaimedFill, value * sizeMultiplier + extraLength);
        if (next < claims.size() && value >= float(claims[next]->nodeData->pointValue)) {
            claims[next]->ShowClaim();
            ++next;
            co_await Engine::WaitForSeconds{0.25f};
        }
        if (highestScorePossible > 0) {
            SetPan(value / float(highestScorePossible));
        }
        co_await Engine::NextFrame{};
    }
    // With nothing to claim the claimable value is 0: the claimed value never falls back.
    highestClaimedValue = std::max(highestClaimedValue, highestClaimableValue);
}

// Pans from the present position to a score; a negative target means the player's own score.
Engine::Routine MilestoneRewardTrack::PanSequence(float startDelay, int targetValue) {
    InputHold hold;
    const float range = PanRange();
    // A positive range also shows that content and viewport exist, so the lines below use the
    // content without a check of their own.
    if (range <= 0.0f || highestScorePossible <= 0) {
        co_return;
    }
    const float start = std::fabs(MainContent->localPosition().x) / range;
    const float target =
        float(targetValue < 0 ? currentEffectiveScore : targetValue) / float(highestScorePossible);
    // Time follows distance: the whole range takes one second, and from 0.2 to 0.7 takes half a
    // second. Already at the target, the loop does not run.
    const float duration = std::fabs(target - start);
    if (startDelay > 0.0f) {
        co_await Engine::WaitForSeconds{startDelay};
    }
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += Engine::Time::deltaTime();
        SetPan(start + (target - start) * easeAnimCurve(std::clamp(elapsed / duration, 0.0f, 1.0f)));
        co_await Engine::NextFrame{};
    }
}
