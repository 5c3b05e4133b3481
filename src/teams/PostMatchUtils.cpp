#include "teams/PostMatchUtils.h"

#include <string>
#include <utility>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/model/GameStateData.h"
#include "campaign/progress/PVEProgressMessages.h"
#include "campaign/rewards/QFBattleReward.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/visuals/costume/CostumeODBManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/GotoFrontEnd.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/MiscParams.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "events/missions/GameAchievementDataDataManager.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/DeepLinkHooks.h"
#include "services/segmentation/GameSegmentationManager.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/RewardManager.h"
#include "session/player/QFPVEProgressionData.h"
#include "session/tutorial/TutorialHooks.h"
#include "store/ads/QFAdsManager.h"
#include "teams/BattlePauseController.h"
#include "teams/TeamsFeatureHooks.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIManager.h"

namespace {

std::optional<Engine::Json::Object>& Breakdown() {
    static std::optional<Engine::Json::Object> breakdown;
    return breakdown;
}

MatchMode Mode() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->StateData.matchMode
                                           : MatchMode::PVE;
}

// The back key's exit after a result; one entry however often it is registered.
const int kExitTarget = 0;

// After a won Faction Feud match: three heal packs of the bonus table.
void FactionFeudHealPacks() {
    auto rewards = std::make_shared<RewardManager::QuestRewards>();
    if (MiscParams::HasInstance()) {
        const auto& bonus = MiscParams::LootBoxHealBonus();
        try {
            std::vector<std::shared_ptr<RewardEntry>> packs;
            for (std::size_t i = 0; i < 3 && i < bonus.size(); ++i) {
                packs.push_back(
                    std::make_shared<RewardEntry>("HealthPack", bonus[i], 0, -1, PosterUsageType::None, 0));
            }
            rewards->LootBoxRewards = std::move(packs);
        } catch (const std::exception&) {
            // An unknown heal-pack currency leaves the loot list empty.
        }
    }
    RewardManager::SetCurrentQuestRewards(rewards);
}

// A fight card's match is reported under the card's transaction; other matches have none.
std::string FightCardTransactionID(MatchMode mode, const QuestData* quest) {
    using Orv::GameFeatures::FightCardFeature;
    LeagueData* league = quest ? quest->League() : nullptr;
    if (mode != MatchMode::FC || !league || !FightCardFeature::HasInstance()) {
        return {};
    }
    FightCardFeature* feature = FightCardFeature::Instance();
    const FightCard* card =
        feature->Manager ? feature->Manager->GetFightCardOfLeagueID(league->ID()) : nullptr;
    return card ? card->TransactionID().value_or("") : std::string();
}

// A faction of one's own: the player's record names one (not empty, blank or the no-faction id).
bool PlayerHasFaction() {
    const auto& faction = AllianceManager::Instance().PlayerAlliance;
    return faction && !faction->ID.empty() && faction->ID != " " && faction->ID != AllianceData::EMPTY_ID;
}

} // namespace

const std::optional<Engine::Json::Object>& PostMatchUtils::ScoreBreakdown() {
    return Breakdown();
}

void PostMatchUtils::ResetEndMatchResult() {
    resultReceived = false;
    resultWin = false;
    resultErrorCode.reset();
    resultHandled_ = false;
}

void PostMatchUtils::StartPostMatch(bool win) {
    resultWin = win;
    // A match that ends starts its own result: a start reply that never came must not let the
    // last match's result stand for this one, nor its bookkeeping block this one's.
    resultReceived = false;
    resultErrorCode.reset();
    resultHandled_ = false;
}

void PostMatchUtils::SetMatchResult(bool win, std::shared_ptr<QFBattleReward> reward) {
    resultWin = win;
    pvpReward = std::move(reward);
}

void PostMatchUtils::EndMatchResultReceived(std::shared_ptr<QFBattleReward> reward) {
    resultReceived = true;
    pvpReward = std::move(reward);
}

void PostMatchUtils::SetFFResult(std::optional<int> warScore, std::optional<Engine::Json::Object> breakdown) {
    matchWarScore = warScore;
    Breakdown() = std::move(breakdown);
}

void PostMatchUtils::SetMatchQuest(const QuestData* quest, int difficulty) {
    matchQuest_ = quest;
    matchDifficulty_ = difficulty;
}

void PostMatchUtils::MatchResultFailed(int errorCode) {
    resultErrorCode = errorCode;
    onMatchResultFailed.Invoke(errorCode);
}

void PostMatchUtils::MatchResultReceived() {
    // A PVP result comes in both the end reply and the match-result message.
    if (resultHandled_) {
        Engine::Debug::Log("match result delivered again; already handled for this match");
        return;
    }
    resultHandled_ = true;
    const MatchMode mode = Mode();
    // The front end may show an interstitial after the match: have one ready by then.
    if (FeatureGateManager::IsFeatureActive(FeatureGate::gate_interstitial_ads) &&
        GameSegmentationManager::Instance().IsAdvertPlacementActive(QFAdsPlacementType::Interstitial)) {
        if (QFAdsManager* ads = QFAdsManager::GetInstance(false, false)) {
            ads->LoadInterstitial();
        }
    }
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    if (analytics) {
        analytics->SetWinForBattleDataTrack(resultWin);
    }
    QFPVEProgressionData* progress = PVEProgressMessages::Progress();
    if (progress) {
        progress->RatingRequestTrigger = resultWin;
    }
    // Every mode's win counts here, once per result (not the race's finish, which only races see).
    if (resultWin) {
        GameAchievementDataDataManager& achievements = GameAchievementDataDataManager::Instance();
        if (mode == MatchMode::PVP) {
            achievements.SetAchievement(AchievementConditionType::Win_PVP, 1);
        } else {
            achievements.SetAchievement(AchievementConditionType::Win_PVE, 1);
            achievements.SetAchievement(AchievementConditionType::Daily_Win_PVE, 1);
        }
    }
    // Unlocks see the campaign as it was before the match: the reply's tree is applied after this.
    if (mode != MatchMode::PVP && resultWin && matchQuest_) {
        if (mode != MatchMode::FF && progress) {
            progress->ProcessUnlocks(matchDifficulty_, matchQuest_, RewardManager::GetStarCount(true));
            if (mode != MatchMode::FC) {
                progress->WonQuestInLastPVEBattle = matchQuest_->ID();
            }
        }
    }
    if (mode != MatchMode::PVP && resultWin) {
        HandleAnalytics(true);
    }
    if (resultWin) {
        // The developer's reward override hook: it grants nothing in a player's build.
        RewardManager::DebugForceReward();
    }
    if (mode == MatchMode::PVP) {
        RewardManager::GetClientQuestReward(matchQuest_, resultWin);
    } else if (mode == MatchMode::FF && resultWin) {
        FactionFeudHealPacks();
    }
    if (analytics) {
        TeamsFeatureHooks::EnsureInstalled();
        const TeamsFeatureHooks::RaceFigures race =
            TeamsFeatureHooks::lastRaceFigures ? TeamsFeatureHooks::lastRaceFigures() : TeamsFeatureHooks::RaceFigures{};
        OrvCore::AnalyticsKeySet breakdown;
        if (Breakdown()) {
            for (const auto& entry : *Breakdown()) {
                breakdown.Set(entry.key(), OrvCore::AnalyticsValue::FromJson(entry.value()));
            }
        }
        analytics->TrackBattleComplete(
            resultWin, RewardManager::GetStarCount(resultWin), 0, matchWarScore.value_or(0), breakdown,
            FightCardTransactionID(mode, matchQuest_), -1, -1, race.qteMisses, race.qteGoods, race.qteGreats,
            race.turboUses, race.playerFinishSeconds, race.opponentFinishSeconds);
    }
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
    BackButtonManager::AddBackCall({&kExitTarget, "OnClickExit", &PostMatchUtils::OnClickExit});
    onMatchResultReceived.Invoke();
}

void PostMatchUtils::HandleAnalytics(bool win) {
    QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent();
    const bool pvp = Mode() == MatchMode::PVP;
    auto count = [analytics](const char* name) {
        if (analytics) {
            analytics->UpdateProperty(name, 1);
        }
    };
    count("battles_completed");
    count(pvp ? "num_pvp_played" : "num_pve_played");
    if (!PlayerInfoScript::HasInstance()) {
        return;
    }
    GameStateData& state = PlayerInfoScript::Instance()->StateData;
    const std::string questId = matchQuest_ ? matchQuest_->ID() : std::string();
    if (win) {
        if (!TutorialHooks::IsFTUEComplete()) {
            return;
        }
        state.FailedQuestCount = 0;
        state.PreviouslyFailedQuestID.clear();
        if (analytics) {
            const LeagueData* league = matchQuest_ ? matchQuest_->League() : nullptr;
            QFPVEProgressionData* progress = PVEProgressMessages::Progress();
            const bool leagueOpens = progress && progress->GetUnlockFeature("unlock_league").has_value();
            const bool bookOpens = progress && progress->GetUnlockFeature("unlock_book").has_value();
            analytics->SetUserAttributeForLeanplum("lp.failed_same_quest_count", state.FailedQuestCount, false);
            analytics->SetUserAttributeForLeanplum("lp.completed_quest", questId, false);
            analytics->SetUserAttributeForLeanplum("lp.completed_circuit",
                                                   league && leagueOpens ? league->ID() : std::string(), false);
            analytics->SetUserAttributeForLeanplum("lp.completed_tour",
                                                   league && bookOpens ? league->BookID : std::string(), true);
        }
        count("battles_won");
        count(pvp ? "num_pvp_won" : "num_pve_won");
        return;
    }
    state.FailedQuestCount = state.PreviouslyFailedQuestID == questId ? state.FailedQuestCount + 1 : 1;
    if (analytics) {
        analytics->SetUserAttributeForLeanplum("lp.failed_same_quest_count", state.FailedQuestCount, true);
    }
    state.PreviouslyFailedQuestID = questId;
    count("battles_lost");
}

void PostMatchUtils::Exit(ReturnLocation returnLocation) {
    // The popups outlive the battle scene: a give-up prompt still open would stay over the front
    // end, and a menu left open would keep the clock stopped.
    if (BattlePauseController::HasInstance()) {
        BattlePauseController::Instance()->ClosePauseMenu();
        BattlePauseController::Instance()->DestroyPauseMenu();
    }
    QFPVEProgressionData::RefreshPVEProgress(nullptr);
    // The match's uniforms and its track and props packages are done with; the shared track
    // objects stay for the next race.
    if (auto* uniforms = CostumeODBManager::GetInstance(false, false)) {
        uniforms->UnloadUniformAssetBundle();
    }
    if (auto* tracks = OrvCore::BattleBGODBManager::GetInstance(false, false)) {
        tracks->UnloadBattleBGAssetBundle();
    }
    // So are the moves' result bundles the match loaded.
    AbilityDataManager::Instance().UnloadAllResultPackage();
    auto* flow = OrvCore::SceneFlowManager::Instance();
    // A link that opened the app during the match leads on from the front end instead.
    const bool linkPending = DeepLinkHooks::Links::CachedTargetURI.has_value();
    // The finished match's mode only decides where this exit leads: whatever the player starts
    // next sets its own, so none of this match's carries over.
    const MatchMode mode = Mode();
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->StateData.matchMode = MatchMode::ALL;
    }
    auto goDirectly = [flow](ReturnLocation location) {
        if (flow) {
            flow->ClearReturnLocation();
        }
        GotoFrontEnd::To(location);
    };
    switch (returnLocation) {
    case ReturnLocation::NotSet:
        if (mode == MatchMode::PVP && flow && !linkPending) {
            flow->SetReturnLocation(ReturnLocation::Pvp);
        } else if (mode == MatchMode::FF) {
            if (!linkPending) {
                goDirectly(PlayerHasFaction() ? ReturnLocation::FactionFeud : ReturnLocation::MainMenu);
                return;
            }
        }
        break;
    case ReturnLocation::FightMenu:
    case ReturnLocation::FightCardHub:
        goDirectly(returnLocation);
        return;
    case ReturnLocation::FactionFeudPrep:
        goDirectly(PlayerHasFaction() ? ReturnLocation::FactionFeudPrep : ReturnLocation::MainMenu);
        return;
    default:
        if (flow) {
            flow->SetReturnLocation(returnLocation);
        }
        break;
    }
    if (ScreenFadeController::HasInstance()) {
        ScreenFadeController::Instance()->ShowBlackFade(&PostMatchUtils::LoadFrontEndSceneAfterFade, false);
    } else {
        LoadFrontEndSceneAfterFade();
    }
}

void PostMatchUtils::LoadFrontEndSceneAfterFade() {
    if (!TutorialHooks::IsFTUEComplete()) {
        if (auto* downloader = OrvCore::QFAssetBundleDownloader::GetInstance(false, false)) {
            downloader->RequestAfterFTUEDownload();
        }
    }
    if (UIManager::HasInstance()) {
        UIManager::Instance()->ForceClearQueue();
    }
    if (auto* flow = OrvCore::SceneFlowManager::Instance()) {
        flow->LoadFrontEndScene();
    }
}
