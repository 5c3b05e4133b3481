/*
 * Walks the league table, passes each changed limited-time league to the player's progress or the
 * fight-card hook, and then refreshes what depends on them. The frame step only checks that it may
 * run and supplies the time, so Step can be driven with a chosen time.
 */
#include "campaign/tables/LimitedTimeLeagueManager.h"

#include "campaign/CampaignFeatureHooks.h"
#include "campaign/tables/LeagueDataManager.h"
#include "core/RJUtils.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "session/player/QFPVEProgressionData.h"

void LimitedTimeLeagueManager::Update() {
    if (!running_ || !SessionManager::HasInstance() || !SessionManager::Instance()->IsReady()) {
        return;
    }
    Step(Engine::DateTime::SpecifyKind(OrvCore::RJUtils::ServerTimeUtc(), Engine::DateTimeKind::Utc));
}

void LimitedTimeLeagueManager::Step(Engine::DateTime now) {
    if (!LeagueDataManager::HasInstance()) {
        return;
    }
    QFPVEProgressionData* progress = PlayerInfoScript::HasInstance()
                                         ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData
                                         : nullptr;
    bool changed = false;
    bool fightCardsChanged = false;
    for (LeagueData* league : LeagueDataManager::Instance().GetDatabase()) {
        if (!league->LimitedTimeLeague()) {
            continue;
        }
        league->UpdateAvailabilityCheck(now);
        if (!league->didUpdateAvailability) {
            continue;
        }
        if (league->IsFightCard) {
            fightCardsChanged = true;
        } else if (progress) {
            progress->TryUnlockLimitedTimePVELeague(league);
        }
        // The flag is cleared once the change is handled; left set, it could be handled again in
        // the next step.
        league->didUpdateAvailability = false;
        changed = true;
    }
    // The recount runs once after the loop, however many leagues changed.
    if (changed) {
        LeagueDataManager::UpdateLTPVEStackCount();
    }
    // A fight-card league opened or closed: the current cards are built again.
    CampaignFeatureHooks::EnsureInstalled();
    // The hook may be unset, so it is tested before the call.
    if (fightCardsChanged && CampaignFeatureHooks::fightCardLeaguesChanged) {
        CampaignFeatureHooks::fightCardLeaguesChanged();
    }
}
