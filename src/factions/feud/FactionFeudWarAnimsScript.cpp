/*
 * Plays the feud's full-screen animations for an opponent found, a brawl ended and a feud ended.
 * PushRoutine reads the mode and ids, marks the animation as seen and goes through Restart and
 * ResetRootsAndStart to MainSequence, which waits for the feud manager's data, fills the tiles and
 * plays the tweens in timed steps. For an ended feud it then calls OnClickTap, which starts
 * RewardsSequence; the next tap closes the screen. The sequences run as separate coroutines and
 * share one input lock, tracked by isLocked, which has to be released on every way out.
 */
#include "factions/feud/FactionFeudWarAnimsScript.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/feud/FactionFeudLeaderboardController.h"
#include "factions/feud/FactionFeudLeaderboardDataManager.h"
#include "factions/feud/FactionFeudManager.h"
#include "factions/feud/FactionFeudMemberLineupTileScript.h"
#include "factions/feud/FactionFeudTrophyDataManager.h"
#include "factions/feud/WarGamesTileScript.h"
#include "session/PlayerInfoScript.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"

namespace {

using Mode = FactionFeudWarAnimsScript::WarAnimModes;

FactionFeudManager& Feud() {
    return FactionFeudManager::Instance();
}

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

// Does nothing without an image, a path or a resource manager, so callers may pass on an empty art
// path unchecked.
void LoadArt(const Engine::Ref<Engine::Image>& image, const std::string& path) {
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get());
    }
}

// Cuts at every comma or semicolon without trimming: "a,b;c" gives three parts. Empty parts are
// kept, so the result has at least one entry, even for empty text.
std::vector<std::string> SplitBoosts(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == ',' || c == ';') {
            parts.push_back(std::exchange(part, std::string()));
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

} // namespace

// PushRoutine logs the mode before MainSequence has refused an unknown one, so a value outside the
// enum needs an answer here too.
const char* FactionFeudWarAnimsScript::ModeName(WarAnimModes mode) {
    switch (mode) {
    case Mode::OPPONENT_FOUND:
        return "opponent_found";
    case Mode::END_OF_BRAWL:
        return "end_of_brawl";
    case Mode::END_OF_FEUD:
        return "end_of_feud";
    }
    return "unknown";
}

// Appends the localized boost names to the lead text, the first on a new line and the last after
// an ampersand: three boosts A, B and C read "A, B & C!". With no boosts the lead text is returned
// alone, without the exclamation mark.
std::string FactionFeudWarAnimsScript::BoostText(const std::string& trophyBoost) {
    std::string text = Loc("!!FF_TROPHY_GIVES_BOOST");
    if (trophyBoost.empty()) {
        return text;
    }
    const auto parts = SplitBoosts(trophyBoost);
    for (std::size_t j = 0; j < parts.size(); ++j) {
        text += j == 0 ? "\n" : j + 1 == parts.size() ? " & " : ", ";
        text += Loc(BoostController::GetBoostNameByID(parts[j]));
    }
    return text + "!";
}

// Finds the leaderboard tier that covers the rank and words it for display. A null row returns the
// Place as constructed, and a rank outside the tiers returns one with a negative tier, so callers
// must check the tier before indexing with it.
FactionFeudWarAnimsScript::Place FactionFeudWarAnimsScript::PlaceOf(const FactionFeudLeaderboardData* row, int rank) {
    Place place;
    if (!row) {
        return place;
    }
    place.tier = row->GetTierIndex(rank);
    if (place.tier < 0) {
        return place;
    }
    const auto& tiers = row->tiers;
    const auto& tier = tiers[std::size_t(place.tier)];
    if (place.tier < 3) {
        static const char* const titles[] = {"!!FF_FIRST_PLACE", "!!FF_SECOND_PLACE", "!!FF_THIRD_PLACE"};
        place.title = Loc(titles[place.tier]);
        // An unknown trophy still gives a titled place, only with no boost names and no art.
        const FactionFeudTrophyData* trophy = FactionFeudTrophyDataManager::HasInstance()
                                                  ? FactionFeudTrophyDataManager::Instance().GetData(tier.trophyReward, true)
                                                  : nullptr;
        place.info = BoostText(trophy ? trophy->trophyBoost : std::string());
        place.trophyArt = trophy ? trophy->trophyArt : std::string();
    } else if (std::size_t(place.tier) + 1 < tiers.size()) {
        // The range ends one below the next tier's minimum, so the tiers must be in rising order
        // of rank: minimums of 4 and 11 give "4 - 10". The last tier has no successor and takes
        // the "+" form below.
        place.title = std::to_string(tier.minimumRank) + " - " +
                      std::to_string(tiers[std::size_t(place.tier) + 1].minimumRank - 1) + " " + Loc("!!FF_NTH_PLACE");
    } else {
        place.title = std::to_string(tier.minimumRank) + "+ " + Loc("!!FF_NTH_PLACE");
    }
    return place;
}

// Orders by falling war score. An empty slot or a member without an id counts as 0, so it ties
// with a real member who scored nothing.
bool FactionFeudWarAnimsScript::CompareWarScore(const MemberSlot& a, const MemberSlot& b) {
    const int wa = a && !a->ID.empty() ? a->warScore : 0;
    const int wb = b && !b->ID.empty() ? b->warScore : 0;
    return wa > wb;
}

void FactionFeudWarAnimsScript::Setup() {
    UIUtils::SetShown(FactionMemberTileTemplate, false);
}

// Takes at most one count of the shared InputLock for this screen, however often it is called.
// Unlock gives back only a count taken here, so calling it again on a later exit path does no harm
// to other holders.
void FactionFeudWarAnimsScript::Lock() {
    if (!isLocked) {
        isLocked = true;
        InputLock::Lock();
    }
}

void FactionFeudWarAnimsScript::Unlock() {
    if (isLocked) {
        isLocked = false;
        InputLock::Unlock();
    }
}

Engine::Routine FactionFeudWarAnimsScript::PushRoutine(InfoPtr info) {
    LoadArt(ODLBackground, "UI/Backgrounds/BG_FeudMap");
    if (info) {
        // Kept as read: a mode outside the three is refused by the sequence.
        animMode = WarAnimModes(info->TryGet<int>(infoWarAnimMode));
        thisBrawlID = info->TryGet<std::string>(infoBrawlID);
        thisFeudID = info->TryGet<std::string>(infoFeudID);
    }
    // Seen as soon as it is pushed, so a sequence that closes on missing data is not shown again.
    FactionFeudManager& feud = Feud();
    // A finished feud is marked by its feud id, both brawl animations by the brawl id. Without an
    // id nothing is marked.
    const std::string& id = animMode == Mode::END_OF_FEUD ? thisFeudID : thisBrawlID;
    if (!id.empty()) {
        switch (animMode) {
        case Mode::OPPONENT_FOUND:
            feud.ShowBrawlMatchMakeAnim(id);
            break;
        case Mode::END_OF_BRAWL:
            feud.ShowEndBrawlAnim(id);
            break;
        case Mode::END_OF_FEUD:
            feud.ShowFeudEndAnim(id);
            break;
        }
    }
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
    Engine::Journey::Log(std::string("feud anim ") + ModeName(animMode) + " " + id);
    // Once a brawl has ended its two teams are read from the prev matchups; the cur ones serve the
    // opponent-found case. The versus names need both sides, and the end of a feud shows none.
    const bool ended = animMode == Mode::END_OF_BRAWL;
    const auto& ally = ended ? feud.prevAllianceMatchup : feud.curAllianceMatchup;
    const auto& rival = ended ? feud.prevOpponentMatchup : feud.curOpponentMatchup;
    const bool versus = animMode != Mode::END_OF_FEUD && ally && rival;
    if (versus) {
        UIUtils::SetText(val_AllyName, ally->factionName.empty() ? ally->name : ally->factionName);
        UIUtils::SetText(val_RivalName, rival->factionName.empty() ? rival->name : rival->factionName);
    }
    UIUtils::SetShown(VersusRoot, versus);
    Restart();
    co_await UIScreen::PushRoutine(std::move(info));
}

void FactionFeudWarAnimsScript::Restart() {
    isTapped = false;
    // The blocks are reset once the reset group has played; the sequence starts from there.
    if (ResetTween) {
        // The reset group finishes later, so the callback holds a reference to the screen and
        // tests it before use instead of relying on a raw this.
        Engine::Ref<FactionFeudWarAnimsScript> self(this);
        ResetTween->PlayWithCallback(
            [self] {
                if (self) {
                    self->ResetRootsAndStart();
                }
            },
            true);
    } else {
        ResetRootsAndStart();
    }
}

// The test flag works once per setting, but inTestMode stays on afterwards: from then on
// MainSequence neither locks input nor checks its data, which is why the later steps guard their
// own reads.
void FactionFeudWarAnimsScript::Update() {
    if (!testWarAnim) {
        return;
    }
    testWarAnim = false;
    inTestMode = true;
    animMode = Mode::END_OF_FEUD;
    Engine::Journey::Log("feud anim test end_of_feud");
    if (IntroTween) {
        IntroTween->Play();
    }
    Restart();
}

void FactionFeudWarAnimsScript::ResetRootsAndStart() {
    for (auto* root : {&TitleBlockRoot, &FactionBlockRoot, &MembersBlockRoot, &ScorePlateBlockRoot, &StatBlockRoot,
                       &CongratsRoot, &WinnerBlockRoot, &RewardsBlockRoot}) {
        UIUtils::SetShown(*root, false);
    }
    UIUtils::SetShown(TapToContinueRoot, true);
    UIUtils::SetShown(FactionIconSmokeFX, false);
    // Both coroutines are stopped before a new one starts, or two sequences would drive the same
    // blocks. If the stopped one held the input lock, isLocked is still set and the new sequence
    // carries on with that same count.
    StopRoutine(animCo_);
    StopRoutine(rewardsCo_);
    rewardsShown_ = false;
    animCo_ = StartRoutine(MainSequence());
}

// A stopped sequence never reaches its own Unlock, so the lock is released here once both are
// stopped.
Engine::Routine FactionFeudWarAnimsScript::PopRoutine() {
    StopRoutine(animCo_);
    StopRoutine(rewardsCo_);
    Unlock();
    co_await UIScreen::PopRoutine();
}

// A stack cleared for a scene change destroys the screen without its pop: the count it holds would
// keep every later input refused.
void FactionFeudWarAnimsScript::OnDestroy() {
    Unlock();
    UIScreen::OnDestroy();
}

// Tells whether the manager holds what the mode shows: a named opponent with at least one member,
// both named teams of the ended brawl, or the final leaderboard.
bool FactionFeudWarAnimsScript::DataReady() const {
    const FactionFeudManager& feud = Feud();
    switch (animMode) {
    case Mode::OPPONENT_FOUND:
        return feud.curOpponentMatchup && !feud.curOpponentMatchup->name.empty() &&
               feud.curOpponentMatchup->GetMemberCount() > 0;
    case Mode::END_OF_BRAWL:
        return feud.prevAllianceMatchup && !feud.prevAllianceMatchup->name.empty() && feud.prevOpponentMatchup &&
               !feud.prevOpponentMatchup->name.empty();
    case Mode::END_OF_FEUD:
        return feud.hasFactionLeaderBoard;
    }
    return false;
}

Engine::Routine FactionFeudWarAnimsScript::MainSequence() {
    FactionFeudManager& feud = Feud();
    // A mode from outside the three has no sequence (nor message) to play: the screen closes.
    if (!IsKnownMode(int(animMode))) {
        Engine::Debug::LogError("unknown war animation mode " + std::to_string(int(animMode)));
        Unlock();
        CloseScreen();
        co_return;
    }
    if (!inTestMode) {
        Lock();
        int checks = 0;
        // Polls once a frame, for at most kValidateFrames frames, so that data still on its way
        // can arrive; input stays locked meanwhile.
        while (!DataReady() && checks < kValidateFrames) {
            ++checks;
            co_await Engine::NextFrame{};
        }
        const int rank = feud.GetMyFactionRank();
        // Rank 0 passes, but the faction tile is then left unfilled. With ten factions on the
        // board 0 to 10 are accepted, while -1 or 11 closes the screen.
        const bool rankOk = animMode != Mode::END_OF_FEUD ||
                            (rank >= 0 && rank <= int(feud.curFactionFeudLeaderBoard.size()));
        if (!DataReady() || !rankOk) {
            if (!DataReady()) {
                // Indexed by the mode's integer value, so the order must match the enum's. The
                // IsKnownMode check above keeps the index in range.
                static const char* const messages[] = {"WarAnimModes.OPPONENT_FOUND data not verified!",
                                                       "WarAnimModes.END_OF_BRAWL data not verified!",
                                                       "WarAnimModes.END_OF_FEUD data not verified!"};
                Engine::Debug::LogError(messages[int(animMode)]);
            }
            Unlock();
            CloseScreen();
            co_return;
        }
    }
    co_await Engine::WaitForSeconds(0.15f);
    // The member count comes either from the filled slots or from the team's own factionCount. The
    // ended brawl uses the slots, the found opponent uses factionCount.
    auto showTeam = [this](const FactionFeudMatchup& team, bool memberCountFromSlots) {
        if (FactionTile) {
            FactionTile->PopulateValues(team.factionName, team.factionLogo, team.factionLevel,
                                        memberCountFromSlots ? team.GetMemberCount() : team.factionCount,
                                        team.factionWarScore, 0, team.GetTotalTalent());
        }
    };
    // This switch only prepares titles and tiles; the one after the pause reveals the blocks and
    // runs the timed tweens.
    switch (animMode) {
    case Mode::OPPONENT_FOUND:
        if (feud.curOpponentMatchup) {
            showTeam(*feud.curOpponentMatchup, false);
        }
        UIUtils::SetText(val_Title, Loc("!!FF_OPP_FOUND"));
        UIUtils::SetShown(FactionTileWarScoreRoot, false);
        break;
    case Mode::END_OF_BRAWL:
        if (feud.prevOpponentMatchup) {
            showTeam(*feud.prevOpponentMatchup, true);
        }
        UIUtils::SetText(val_Title, Loc("!!FF_BRAWL_ENDED"));
        UIUtils::SetShown(FactionTileTimerRoot, false);
        UIUtils::SetShown(FactionTileWarScoreRoot, true);
        UIUtils::SetShown(ScorePlateBlockRoot, true);
        break;
    case Mode::END_OF_FEUD: {
        UIUtils::SetText(val_Title, Loc("!!FF_FEUD_OVER"));
        const int rank = feud.GetMyFactionRank();
        // Ranks count from 1 and the board from 0, so rank 1 reads entry 0.
        if (rank >= 1 && rank <= int(feud.curFactionFeudLeaderBoard.size()) && FactionTile) {
            FactionTile->PopulateLeaderboard(feud.curFactionFeudLeaderBoard[std::size_t(rank - 1)], 0);
        }
        UIUtils::SetShown(FactionTileTimerRoot, false);
        UIUtils::SetShown(FactionTileWarScoreRoot, true);
        UIUtils::SetShown(FactionBlockRoot, true);
        break;
    }
    }
    co_await Engine::WaitForSeconds(0.3f);
    const std::string sequence = animMode == Mode::OPPONENT_FOUND ? "OpponentFound" : "EndOfBrawl";
    switch (animMode) {
    case Mode::OPPONENT_FOUND:
        Engine::Journey::Log("feud anim " + sequence + " start");
        co_await Engine::WaitForSeconds(0.3f);
        for (auto* root : {&TitleBlockRoot, &FactionBlockRoot, &MembersBlockRoot}) {
            UIUtils::SetShown(*root, true);
        }
        Play(OpponentFoundTween);
        if (feud.curOpponentMatchup) {
            PopulateMemberTiles(feud.curOpponentMatchup->members, false, false);
        }
        co_await Engine::WaitForSeconds(1.2f);
        UIUtils::SetShown(FactionIconSmokeFX, true);
        co_await Engine::WaitForSeconds(0.2f);
        break;
    case Mode::END_OF_BRAWL:
        Engine::Journey::Log("feud anim " + sequence + " start");
        co_await Engine::WaitForSeconds(0.3f);
        for (auto* root : {&TitleBlockRoot, &FactionBlockRoot, &MembersBlockRoot, &ScorePlateBlockRoot}) {
            UIUtils::SetShown(*root, true);
        }
        Play(ShowTitleBlockTween);
        co_await Engine::WaitForSeconds(0.1f);
        Play(ShowFactionTileTween);
        co_await Engine::WaitForSeconds(0.1f);
        Play(ShowMembersBlockTween);
        if (feud.prevOpponentMatchup) {
            PopulateMemberTiles(feud.prevOpponentMatchup->members, false, true);
        }
        co_await Engine::WaitForSeconds(0.5f);
        co_await Engine::WaitForSeconds(5.0f);
        // The opponent's tile and members are hidden first, and the waits let those tweens run
        // before the same tile and grid are refilled with the player's own faction.
        Play(HideFactionTileTween);
        co_await Engine::WaitForSeconds(0.3f);
        Play(HideMembersBlockTween);
        co_await Engine::WaitForSeconds(0.3f);
        if (feud.prevAllianceMatchup) {
            showTeam(*feud.prevAllianceMatchup, true);
        }
        Play(ShowFactionTileTween);
        co_await Engine::WaitForSeconds(0.3f);
        if (feud.prevAllianceMatchup) {
            PopulateMemberTiles(feud.prevAllianceMatchup->members, true, true);
            // Sums the members' own scores, with an empty slot adding nothing: 120, empty and 80
            // show 200.
            int total = 0;
            for (const auto& m : feud.prevAllianceMatchup->members) {
                total += m ? m->warScore : 0;
            }
            UIUtils::SetText(val_TotalWarScore, std::to_string(total));
        }
        Play(ShowMembersBlockTween);
        co_await Engine::WaitForSeconds(0.3f);
        Play(ShowScorePlateBlockTween);
        co_await Engine::WaitForSeconds(0.5f);
        break;
    case Mode::END_OF_FEUD:
        // The call below stands in for the first tap and starts the rewards, which take the lock
        // again themselves. It relies on isTapped still being false as Restart left it; otherwise
        // it would close the screen. Returning here skips the closing steps, since RewardsSequence
        // plays its own tap prompt.
        Unlock();
        OnClickTap();
        co_return;
    }
    // Taps count from here on, slightly before the prompt appears.
    Unlock();
    co_await Engine::WaitForSeconds(0.3f);
    Play(ShowTapToContinueTween);
    Engine::Journey::Log("feud anim " + sequence + " end");
}

void FactionFeudWarAnimsScript::Play(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play();
    }
}

// Rebuilds the grid from scratch with one tile per slot, highest war score first; an empty slot
// gets a tile too, filled from null.
void FactionFeudWarAnimsScript::PopulateMemberTiles(const std::vector<MemberSlot>& members, bool isAlly,
                                                    bool showWarScoreTotal) {
    if (!memberGrid) {
        return;
    }
    // Walks a copy of the child list, because destroying children may change the original during
    // the loop.
    for (Engine::Transform* child : std::vector<Engine::Transform*>(memberGrid->transform()->children())) {
        Engine::Object::Destroy(child->gameObject());
    }
    if (!FactionMemberTileTemplate) {
        return;
    }
    // Sorting a copy leaves the matchup's slot order alone, and the stable sort keeps that order
    // among equal scores.
    std::vector<MemberSlot> sorted = members;
    std::stable_sort(sorted.begin(), sorted.end(), CompareWarScore);
    for (const auto& member : sorted) {
        auto* go = Engine::Instantiate(FactionMemberTileTemplate->gameObject(), memberGrid->transform());
        // The copy has to be switched on, as Setup hides the template it is made from.
        go->SetActive(true);
        if (auto* tile = go->GetComponent<FactionFeudMemberLineupTileScript>()) {
            tile->Populate(member ? &*member : nullptr, -1, isAlly, false, false, showWarScoreTotal, true, true, false,
                           nullptr, 0, nullptr);
        }
    }
}

// At the end of a feud the first call starts the rewards and the second closes the screen. In the
// other modes the first tap already closes it.
void FactionFeudWarAnimsScript::OnClickTap() {
    if (isTapped || animMode != Mode::END_OF_FEUD) {
        isTapped = true;
        CloseScreen();
        return;
    }
    isTapped = true;
    StopRoutine(rewardsCo_);
    rewardsCo_ = StartRoutine(RewardsSequence());
}

// Shows the player's faction its place and season-end rewards, holding the input lock until the
// reward list is filled. Without a leaderboard row or a matching tier the list is shown empty.
Engine::Routine FactionFeudWarAnimsScript::RewardsSequence() {
    Lock();
    FactionFeudManager& feud = Feud();
    const FactionFeudLeaderboardData* row =
        FactionFeudLeaderboardDataManager::HasInstance()
            ? FactionFeudLeaderboardDataManager::Instance().GetRunningFeudRow(feud.curFactionFeud.get(),
                                                                              feud.prevFactionFeud.get())
            : nullptr;
    const int rank = feud.GetMyFactionRank();
    // The row may be null here. It is dereferenced further down only when place.tier is 0 or more,
    // so a Place must start out with a negative tier.
    const Place place = PlaceOf(row, rank);
    // The place's art is the podium art of its tier (first, second or third place); the image
    // shows the podium art of the rank, so a tier covering ranks 1 and 2 pictures rank 1 only.
    std::string podiumArt[3];
    if (place.tier >= 0 && place.tier < 3) {
        podiumArt[place.tier] = place.trophyArt;
    }
    if (rank >= 1 && rank <= 3 && !podiumArt[rank - 1].empty()) {
        LoadArt(TophyArt, podiumArt[rank - 1]);
        if (TophyArt) {
            // Pictures name the trophy where no label beside it does.
            TophyArt->standInName = place.title;
        }
    }
    for (auto* root : {&TitleBlockRoot, &RewardsBlockRoot, &CongratsRoot}) {
        UIUtils::SetShown(*root, true);
    }
    // The rank decides whether the winner block appears, while its texts come from the tier, so a
    // rank 2 inside the first tier carries that tier's title.
    const bool topRanked = rank >= 1 && rank <= 3;
    if (topRanked) {
        UIUtils::SetText(val_TrophyPlace, place.title);
        UIUtils::SetText(val_TrophyDesc, place.info);
        UIUtils::SetShown(WinnerBlockRoot, true);
    }
    Engine::Journey::Log("feud anim EndOfFeudRewards start");
    Play(ShowTitleBlockTween);
    co_await Engine::WaitForSeconds(0.1f);
    if (topRanked) {
        Play(ShowWinnerBlockTween);
        co_await Engine::WaitForSeconds(0.2f);
        Play(ShowCongratsTween);
        co_await Engine::WaitForSeconds(0.1f);
    }
    Play(ShowRewardsBlockTween);
    if (RewardScrollTile) {
        RewardScrollTile->gameObject()->SetActive(true);
        RewardScrollTile->Populate(std::string(), place.tier >= 0 ? row->tiers[std::size_t(place.tier)].seasonEndRewards
                                                                   : std::vector<FactionFeudLeaderboardTrophyTileScript::RewardPtr>{},
                                   true);
    }
    rewardsShown_ = true;
    Unlock();
    co_await Engine::WaitForSeconds(0.3f);
    Play(ShowTapToContinueTween);
    Engine::Journey::Log("feud anim EndOfFeudRewards end");
}
