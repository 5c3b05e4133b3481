/*
 * Plays queued brawl results on a tile, and builds the records of a past feud. AddToLiveFeed
 * appends a result and starts the LiveFeedCo routine when none is running; the routine then walks
 * the same list in a circle, filling the labels and portraits and timing the tweens with waits.
 * The history half creates each side on demand, and its test path must build both sides before
 * their members, because members for a missing side are dropped.
 */
#include "factions/feud/FactionFeudLiveFeedTileScript.h"

#include <string>
#include <utility>
#include <vector>

#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Random.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "ui/lists/UIUtils.h"
#include "ui/tweens/UITweenController.h"

namespace {

void Portrait(const std::string& path, const Engine::Ref<Engine::Image>& image) {
    // An empty path or a missing resource manager leaves the picture the image already shows; only
    // the tint is reset.
    if (!image) {
        return;
    }
    image->SetColor(Engine::Color::white());
    if (!path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image.Get());
    }
}

} // namespace

void FactionFeudLiveFeedTileScript::AddToLiveFeed(const std::string& allyName, const std::string& oppName,
                                                  const std::string& allyPortraitPath, const std::string& oppPortraitPath,
                                                  bool isAllyWinner, int warScorePlus) {
    LiveFeedDataList.push_back({allyName, oppName, allyPortraitPath, oppPortraitPath, isAllyWinner, warScorePlus});
    // Hiding the tile stops its routine, so the handle, not a flag, says whether the feed runs.
    if (!liveFeedCo_.IsRunning()) {
        // The entry is in the list before the routine starts, since LiveFeedCo ends at once on an
        // empty list.
        liveFeedCo_ = StartRoutine(LiveFeedCo());
    }
}

namespace {
void Play(const Engine::Ref<UITweenController>& tween) {
    if (tween) {
        tween->Play();
    }
}
} // namespace

void FactionFeudLiveFeedTileScript::Start() {
    Play(ResetTween);
}

// One entry a pass, 10.5 s each: in, who won, the score for a win, out.
Engine::Routine FactionFeudLiveFeedTileScript::LiveFeedCo() {
    while (!LiveFeedDataList.empty()) {
        // The index starts at -1, so the first pass shows entry 0; with three entries it runs 0,
        // 1, 2, 0. The loop condition keeps the list size above zero here.
        curLiveFeedIndex = (curLiveFeedIndex + 1) % int(LiveFeedDataList.size());
        Play(ResetTween);
        co_await Engine::WaitForSeconds(0.1f);
        // A copy, because AddToLiveFeed may grow the list during the waits below and move its
        // elements.
        const LiveFeedData entry = LiveFeedDataList[std::size_t(curLiveFeedIndex)];
        Portrait(entry.allyPortraitPath, AllyPortraitImg);
        Portrait(entry.oppPortraitPath, OppPortraitImg);
        UIUtils::SetText(val_AllyName, entry.allyName);
        UIUtils::SetText(val_OppName, entry.oppName);
        UIUtils::SetText(val_WarScorePlus, std::to_string(entry.warScorePlus));
        Play(ShowTween);
        co_await Engine::WaitForSeconds(2.0f);
        UIUtils::SetShown(TickerVictoryRoot, false);
        UIUtils::SetShown(TickerDefeatRoot, false);
        UIUtils::SetShown(TickerScoreRoot, false);
        if (entry.isAllyWinner) {
            Play(OppDefeatedTween);
            UIUtils::SetShown(TickerVictoryRoot, true);
            co_await Engine::WaitForSeconds(1.0f);
            Play(TickerShowTween);
            co_await Engine::WaitForSeconds(2.0f);
            Play(TickerHideTween);
            co_await Engine::WaitForSeconds(2.0f);
            UIUtils::SetShown(TickerVictoryRoot, false);
            UIUtils::SetShown(TickerScoreRoot, true);
            Play(TickerShowTween);
            co_await Engine::WaitForSeconds(2.0f);
        } else {
            Play(AllyDefeatedTween);
            UIUtils::SetShown(TickerDefeatRoot, true);
            co_await Engine::WaitForSeconds(1.0f);
            Play(TickerShowTween);
            // The 6 s stand in for the win branch's 2 + 2 + 2 s, so both results take equally
            // long.
            co_await Engine::WaitForSeconds(6.0f);
        }
        Play(TickerHideTween);
        co_await Engine::WaitForSeconds(1.0f);
        Play(HideTween);
        co_await Engine::WaitForSeconds(0.4f);
    }
}

void FactionFeudHistory::PopulateSide(std::shared_ptr<AllianceData> aData, int wCount, int iCount, int tCleared,
                                      bool isOpponent) {
    // A reference to the owning pointer, so the side created below lands in the record itself. A
    // second call overwrites these four fields and keeps the side's members and scoreWon.
    auto& side = isOpponent ? OpponentSide : AllianceSide;
    if (!side) {
        side = std::make_unique<Side>();
    }
    side->allianceData = std::move(aData);
    side->winCount = wCount;
    side->injureCount = iCount;
    side->teamsCleared = tCleared;
}

namespace {

// A whole number from lo to hi, both included.
int Between(int lo, int hi) {
    return Engine::Random::Range(lo, hi + 1);
}

} // namespace

void FactionFeudHistory::PopulateTest() {
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    for (const bool isOpponent : {false, true}) {
        // Drawn into named values first: C++ leaves the order of argument evaluation open, so
        // draws made inside the call could swap places.
        const int wins = Between(5, 19);
        const int injured = Between(5, 19);
        const int cleared = Between(5, 19);
        PopulateSide(faction, wins, injured, cleared, isOpponent);
    }
    PopulateMembersTest(false);
    PopulateMembersTest(true);
}

void FactionFeudHistory::PopulateMembersTest(bool isOpponent) {
    std::vector<Member> members;
    AllianceManager& factions = AllianceManager::Instance();
    if (const auto& faction = factions.PlayerAlliance) {
        for (const std::string& id : faction->MemberIds) {
            const auto user = factions.GetAllianceUserData(id);
            Member m;
            m.playerName = (isOpponent ? "Evil " : "") + (user ? user->Name : std::string());
            m.teamTalent = Between(100, 2999);
            m.wrestlerCount = Between(1, 11);
            // At least one is injured and, above one wrestler, at least one stays fit: a count of
            // 11 gives 1 to 10. A count of 1 gives Between(1, 1), so that member's sole wrestler
            // is injured.
            m.wrestlerInjuredCount = Between(1, m.wrestlerCount > 1 ? m.wrestlerCount - 1 : 1);
            m.scoreWon = Between(10, 199);
            members.push_back(std::move(m));
        }
    }
    if (auto& side = isOpponent ? OpponentSide : AllianceSide) {
        side->members = std::move(members);
    }
}
