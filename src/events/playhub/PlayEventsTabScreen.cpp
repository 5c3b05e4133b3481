#include "events/playhub/PlayEventsTabScreen.h"

#include "campaign/tables/LeagueData.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/Time.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "events/playhub/PlayHubController.h"
#include "fightcard/FightCard.h"
#include "fightcard/FightCardFeature.h"
#include "fightcard/FightCardManager.h"
#include "fightcard/FightCardSelectTile.h"
#include "navigation/BottomMenuController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "ui/input/InputLock.h"

void PlayEventsTabScreen::Populate(UIScreen::InfoPtr info) {
    SetFocusLeague(info && info->KeyExists(INFO_FOCUS_LEAGUE) ? info->TryGet<LeagueData*>(INFO_FOCUS_LEAGUE) : nullptr);
    // A request the hub took while the world tab was active comes with the tab.
    if (PlayHubController* hub = PlayHubController::OpenHub()) {
        if (unlockBookId.empty()) {
            unlockBookId = hub->unlockBookId;
        }
        if (unlockLeagueId.empty()) {
            unlockLeagueId = hub->unlockLeagueId;
        }
        if (unlockDifficultyLeagueId.empty()) {
            unlockDifficultyLeagueId = hub->unlockDifficultyLeagueId;
            unlockDifficulty = hub->unlockDifficulty;
        }
        hub->unlockBookId.clear();
        hub->unlockLeagueId.clear();
        hub->unlockDifficultyLeagueId.clear();
        hub->unlockDifficulty = -1;
    }
    Engine::Journey::Log("playhub tab events");
    PopulateList();
}

void PlayEventsTabScreen::OnFocus() {
    UITabScreen::OnFocus();
    PopulateList();
}

void PlayEventsTabScreen::PopulateList() {
    const int shown = PopulateLeagues();
    Engine::Journey::Log("events tab tiles " + std::to_string(shown));
}

void PlayEventsTabScreen::LogFightCards(std::size_t count) {
    Engine::Journey::Log("fightcard cards " + std::to_string(count));
}

void PlayEventsTabScreen::LogFightCardTile(const FightCard& card) {
    Engine::Journey::Log("fightcard tile " + (card.League ? card.League->ID() : std::string()) +
                         " joined=" + (card.Joined() ? "1" : "0") + " remaining=" + std::to_string(card.GetTimeRemaining()));
}

Engine::Routine PlayEventsTabScreen::OpenPVEFromLink(LeagueData* league, std::shared_ptr<bool> opened) {
    InputLock::Scope lock;
    bool done = false;
    if (league && !leagueTiles.empty()) {
        const std::string id = league->BookID.empty() ? league->ID() : league->BookID;
        co_await WaitForUI();
        if (PVEEventTileScript* tile = FindLeagueTile(id)) {
            Engine::Ref<PVEEventTileScript> held(tile);
            co_await FocusingOnTile(tile);
            // A chapter that cannot open now is tried again for a bounded time, never for ever.
            const float until = Engine::Time::realtimeSinceStartup() + kOpenChapterSeconds;
            while (held && !(done = held->OpenChapter(league)) && Engine::Time::realtimeSinceStartup() < until) {
                co_await Engine::NextFrame{};
            }
        }
    }
    if (opened) {
        *opened = done;
    }
    if (!done) {
        Engine::Debug::LogWarning("events tab: the chapter of " + (league ? league->ID() : std::string("none")) +
                                  " did not open");
        if (BottomMenuController::HasInstance()) {
            BottomMenuController::Instance()->HandleOnClickLockedMenu(OrvCore::OrvLocalization::Get("!!STILL_LOCKED"));
        }
    }
}
