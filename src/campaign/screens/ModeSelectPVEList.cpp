// The mode select screen's limited-time list: its mode, the unlocks the last results recorded,
// then the shared league and fight-card list.
#include <optional>
#include <string>

#include "campaign/CampaignFeatureHooks.h"
#include "campaign/screens/ModeSelectPVEController.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/LeagueDataManager.h"
#include "content/OrvResourceManager.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Text.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPVEProgressionData.h"
#include "ui/tweens/UITweenController.h"

void ModeSelectPVEController::Populate(const UIScreen::ScreenInfo* info) {
    mode = info && info->KeyExists("mode") ? info->TryGet<std::string>("mode") : std::string("PVE");
    TakeRecordedUnlocks();
    RequestFeudUpdate();
    PopulateLeagues();
}

void ModeSelectPVEController::CloseScreen() {
    // A closed screen no longer follows the feud; a later fill listens again.
    DropFeudListener();
    UIScreen::CloseScreen();
}

void ModeSelectPVEController::TakeRecordedUnlocks() {
    QFPVEProgressionData* progress = PlayerProgress();
    if (!progress) {
        return;
    }
    // Each recorded unlock plays once: it is taken off the record as it is queued.
    std::optional<std::string> value;
    if (auto book = progress->GetUnlockFeature(QFPVEProgressionData::UNLOCK_BOOK, value)) {
        progress->RemoveUnlockFeature(QFPVEProgressionData::UNLOCK_BOOK, *book);
        SetBookUnlockSequence(*book);
    }
    if (auto league = progress->GetUnlockFeature(QFPVEProgressionData::UNLOCK_LEAGUE, value)) {
        progress->RemoveUnlockFeature(QFPVEProgressionData::UNLOCK_LEAGUE, *league);
        SetLeagueUnlockSequence(*league);
    }
    value.reset();
    if (auto league = progress->GetUnlockFeature(QFPVEProgressionData::UNLOCK_DIFFICULTY, value)) {
        progress->RemoveUnlockFeature(QFPVEProgressionData::UNLOCK_DIFFICULTY, *league);
        int difficulty = 1;
        if (value) {
            try {
                difficulty = std::stoi(*value);
            } catch (const std::exception&) {
            }
        }
        SetDifficultyUnlockSequence(*league, difficulty);
    }
}

void ModeSelectPVEController::SetDifficultyUnlockSequence(const std::string& leagueId, int difficulty) {
    LimitedTimeLeagueList::SetDifficultyUnlockSequence(leagueId, difficulty);
    CampaignFeatureHooks::EnsureInstalled();
    if (CampaignFeatureHooks::clearHubDifficultyUnlock) {
        CampaignFeatureHooks::clearHubDifficultyUnlock();
    }
}

void ModeSelectPVEController::OnUnlockSequence(const char*, const std::string& id) {
    // The cup of the league (or of the book's first league) that opened.
    LeagueData* league = nullptr;
    if (LeagueDataManager::HasInstance()) {
        league = LeagueDataManager::Instance().GetData(id, true);
        if (!league) {
            if (const auto* book = LeagueDataManager::GetLeagueListByBookID(id); book && !book->empty()) {
                league = book->front();
            }
        }
    }
    if (league && league->LeagueArt && leagueImage && OrvCore::OrvResourceManager::Instance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(*league->LeagueArt,
                                                                                 leagueImage.Get());
    }
    if (unlockCupTween) {
        unlockCupTween->ResetToBeginning();
        unlockCupTween->Play();
    }
}
