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

    void Populate(UIScreen::InfoPtr info) override;
    void OnFocus() override;

    // A deep link's entry: focuses the league's tile and opens its chapter, holding the input
    // until it opened or kOpenChapterSeconds passed; a chapter that did not open shows the locked
    // notice. opened (when given) tells which.
    Engine::Routine OpenPVEFromLink(LeagueData* league, std::shared_ptr<bool> opened = nullptr);

protected:
    Engine::Behaviour& ListOwner() override { return *this; }
    void LogFightCards(std::size_t count) override;
    void LogFightCardTile(const FightCard& card) override;

private:
    void PopulateList();
};
