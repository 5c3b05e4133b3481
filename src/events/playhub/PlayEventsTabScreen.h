// The play hub's events tab "frontEnd_playEventsTabScreen": the limited-time league tiles of the
// mode select's list, sorted and focused, the pending book, league and difficulty unlock
// sequences, and the deep-link entry that opens a league's chapter.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "campaign/screens/LimitedTimeLeagueList.h"
#include "fightcard/FightCardSelectTile.h"
#include "engine/objects/Routine.h"
#include "ui/screens/UITabScreen.h"

class PlayEventsTabScreen : public UITabScreen, public LimitedTimeLeagueList {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_playEventsTabScreen";
    static constexpr const char* INFO_FOCUS_LEAGUE = "focusLeague";
    // How long a deep link keeps trying to open a chapter before it gives up.
    static constexpr float kOpenChapterSeconds = 2.0f;

    // One tile per current fight card, reused by index.
    std::vector<Engine::Ref<FightCardSelectTile>> fcTiles;
    std::string unlockBookId;
    std::string unlockLeagueId;
    std::string unlockDifficultyLeagueId;
    int unlockDifficulty = -1;

    void Populate(UIScreen::InfoPtr info) override;
    void OnFocus() override;

    void SetBookUnlockSequence(const std::string& bookId) { unlockBookId = bookId; }
    void SetLeagueUnlockSequence(const std::string& leagueId) { unlockLeagueId = leagueId; }
    void SetDifficultyUnlockSequence(const std::string& leagueId, int difficulty) {
        unlockDifficultyLeagueId = leagueId;
        unlockDifficulty = difficulty;
    }
    // Starts the pending request of the highest precedence (difficulty, book, league); false for
    // none.
    bool CheckUnlockSequence();

    // A deep link's entry: focuses the league's tile and opens its chapter, holding the input
    // until it opened or kOpenChapterSeconds passed; a chapter that did not open shows the locked
    // notice. opened (when given) tells which.
    Engine::Routine OpenPVEFromLink(LeagueData* league, std::shared_ptr<bool> opened = nullptr);

protected:
    Engine::Behaviour& ListOwner() override { return *this; }

private:
    void PopulateList();
    // The current fight cards, each prepared for showing.
    void PopulateFightCards();
    // A shown card whose time ran out: its tile is hidden and the card tiles are filled again.
    void OnFightCardEnded(FightCardSelectTile& tile);
    Engine::Routine PostPopulation();
    Engine::Routine BookUnlockSequence(std::string bookId);
    Engine::Routine LeagueUnlockSequence(std::string leagueId);
    Engine::Routine LeagueDifficultyUnlockSequence(std::string leagueId, int difficulty);
};
