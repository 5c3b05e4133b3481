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
#include "menus/navigation/BottomMenuController.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "ui/input/InputLock.h"

void PlayEventsTabScreen::Populate(UIScreen::InfoPtr info) {
    FocusLeague = info && info->KeyExists(INFO_FOCUS_LEAGUE) ? info->TryGet<LeagueData*>(INFO_FOCUS_LEAGUE) : nullptr;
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
    // The feud has no tile in this client.
    const int shown = PopulateLeagues();
    Engine::Journey::Log("events tab tiles " + std::to_string(shown));
    PopulateFightCards();
    StartRoutine(PostPopulation(), "PostPopulation");
}

void PlayEventsTabScreen::PopulateFightCards() {
    auto* feature = Orv::GameFeatures::FightCardFeature::Instance();
    if (!feature || !feature->Manager) {
        return;
    }
    const auto& cards = feature->Manager->GetCurrentFightCards(false);
    Engine::Journey::Log("fightcard cards " + std::to_string(cards.size()));
    std::size_t used = 0;
    for (const auto& card : cards) {
        card->Init();
        card->RefreshJoinState();
        card->RefreshWrestlerList();
        if (used == fcTiles.size() && scrollContent) {
            fcTiles.emplace_back(FightCardSelectTile::Create(scrollContent.Get()));
        }
        if (used < fcTiles.size() && fcTiles[used]) {
            fcTiles[used]->gameObject()->SetActive(true);
            fcTiles[used]->Populate(card);
            fcTiles[used]->endCallback = [this](FightCardSelectTile& ended) { OnFightCardEnded(ended); };
        }
        ++used;
        Engine::Journey::Log("fightcard tile " + (card->League ? card->League->ID() : std::string()) +
                             " joined=" + (card->Joined() ? "1" : "0") +
                             " remaining=" + std::to_string(card->GetTimeRemaining()));
    }
    for (std::size_t i = used; i < fcTiles.size(); ++i) {
        if (fcTiles[i]) {
            fcTiles[i]->gameObject()->SetActive(false);
        }
    }
}

void PlayEventsTabScreen::OnFightCardEnded(FightCardSelectTile& tile) {
    tile.gameObject()->SetActive(false);
    if (auto* feature = Orv::GameFeatures::FightCardFeature::Instance(); feature && feature->Manager) {
        // The ended card leaves the current list before the tiles are filled again.
        feature->Manager->GetCurrentFightCards(true);
    }
    PopulateFightCards();
}

Engine::Routine PlayEventsTabScreen::PostPopulation() {
    co_await WaitForUI();
    if (!CheckUnlockSequence()) {
        if (ModeSelectPVETile* tile = FocusTile()) {
            co_await FocusingOnTile(tile);
        }
    }
}

bool PlayEventsTabScreen::CheckUnlockSequence() {
    if (!unlockDifficultyLeagueId.empty()) {
        std::string league = std::move(unlockDifficultyLeagueId);
        const int difficulty = unlockDifficulty;
        unlockDifficultyLeagueId.clear();
        unlockDifficulty = -1;
        StartRoutine(LeagueDifficultyUnlockSequence(std::move(league), difficulty), "LeagueDifficultyUnlockSequence");
        return true;
    }
    if (!unlockBookId.empty()) {
        std::string book = std::move(unlockBookId);
        unlockBookId.clear();
        StartRoutine(BookUnlockSequence(std::move(book)), "BookUnlockSequence");
        return true;
    }
    if (!unlockLeagueId.empty()) {
        std::string league = std::move(unlockLeagueId);
        unlockLeagueId.clear();
        StartRoutine(LeagueUnlockSequence(std::move(league)), "LeagueUnlockSequence");
        return true;
    }
    return false;
}

Engine::Routine PlayEventsTabScreen::BookUnlockSequence(std::string bookId) {
    PVEEventTileScript* tile = FindLeagueTile(bookId);
    if (!tile) {
        co_return;
    }
    Engine::Ref<PVEEventTileScript> held(tile);
    co_await FocusingOnTile(tile);
    if (held) {
        held->SetExpandCollapse(true);
    }
}

Engine::Routine PlayEventsTabScreen::LeagueUnlockSequence(std::string leagueId) {
    PVEEventTileScript* tile = FindLeagueTile(leagueId);
    if (!tile) {
        co_await Engine::NextFrame{};
        co_return;
    }
    co_await FocusingOnTile(tile);
}

Engine::Routine PlayEventsTabScreen::LeagueDifficultyUnlockSequence(std::string leagueId, int difficulty) {
    PVEEventTileScript* tile = FindLeagueTile(leagueId);
    if (!tile) {
        co_await Engine::NextFrame{};
        CheckUnlockSequence();
        co_await Engine::NextFrame{};
        co_return;
    }
    Engine::Ref<PVEEventTileScript> held(tile);
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->SaveData.PlayerData && tile->TileLeague()) {
        PlayerInfoScript::Instance()->SaveData.PlayerData->SetBookDifficulty(tile->TileLeague()->BookID, difficulty);
    }
    tile->UpdateChapters(leagueId);
    co_await Engine::WaitForSeconds{0.1f};
    if (held) {
        co_await FocusingOnTile(held.Get());
    }
    CheckUnlockSequence();
    co_await Engine::NextFrame{};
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
