// The play hub's events tab "frontEnd_playEventsTabScreen": the limited-time league tiles of the
// mode select's list, sorted and focused, the pending book, league and difficulty unlock
// sequences, and the deep-link entry that opens a league's chapter. The league tile pool is the
// shared list's leagueTiles, made from its leagueTileTemplate; the fight-card and feud tiles are
// made by the composition root's hooks, which know those features.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "campaign/screens/LimitedTimeLeagueList.h"
#include "engine/components/Tween.h"
#include "engine/objects/Routine.h"
#include "fightcard/FightCardSelectTile.h"
#include "ui/screens/UITabScreen.h"

namespace Engine {
class ScrollRect;
}
class FactionFeudData;
class WarGamesTileScript;

class PlayEventsTabScreen : public UITabScreen, public LimitedTimeLeagueList {
public:
    static constexpr const char* PREFAB_NAME = "frontEnd_playEventsTabScreen";
    static constexpr const char* INFO_FOCUS_LEAGUE = "focusLeague";
    // How long a deep link keeps trying to open a chapter before it gives up.
    static constexpr float kOpenChapterSeconds = 2.0f;

    // The scroll view holding the list; a focused tile is scrolled to through it.
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::EaseType autoScrollType = Engine::EaseType::easeInSine;

    void Populate(UIScreen::InfoPtr info) override;
    void OnFocus() override;
    void OnLostFocus() override {}
    // A closed tab no longer follows the feud.
    bool CloseScreen() override;

    // The league tile of a book id, or the one holding a chapter of that league id; null for none.
    PVEEventTileScript* GetEventTile(const std::string& id) const { return FindLeagueTile(id); }
    // The league tile of the league's book, else the one holding the league's chapter.
    PVEEventTileScript* GetEventTile(const LeagueData* data) const;
    // The fight-card tile showing that very card, and the feud tile while it shows that very
    // feud; null otherwise.
    FightCardSelectTile* GetFightCardTile(const std::shared_ptr<FightCard>& fightCard) const;
    WarGamesTileScript* GetWarGamesTile(const std::shared_ptr<FactionFeudData>& data) const;

    // The tile expands, then (with autoScroll) the list scrolls its top to the view's top, as far
    // as the content allows.
    Engine::Routine FocusingOnTile(ModeSelectPVETile* tile, bool autoScroll = true) override;
    // A tap focuses the tile; only a league tile's tap scrolls.
    void OnClickTile(ModeSelectPVETile* tile) override;
    // The deep links' entry: OpenPVEFromLink.
    Engine::Routine OpenPVE(LeagueData* league) override;

    // Each also drops the same kind of request the events hub holds, so it is not played twice.
    void SetBookUnlockSequence(const std::string& bookId) override;
    void SetLeagueUnlockSequence(const std::string& leagueId) override;
    void SetDifficultyUnlockSequence(const std::string& leagueId, int difficulty) override;

    // A deep link's entry: focuses the league's tile and opens its chapter, holding the input
    // until it opened or kOpenChapterSeconds passed; a chapter that did not open shows the locked
    // notice. opened (when given) tells which.
    Engine::Routine OpenPVEFromLink(LeagueData* league, std::shared_ptr<bool> opened = nullptr);

protected:
    Engine::Behaviour& ListOwner() override { return *this; }
    void LogFightCards(std::size_t count) override;
    void LogFightCardTile(const FightCard& card) override;
    // The list is shown one frame after its first tile is.
    Engine::Routine WaitForUI() override;
    // Every child in list order, hidden ones too, from 0 down by each child's height and the
    // layout's spacing: the content offset that brings the child's top to the view's top.
    void MeasureFocusPositions() override;

private:
    void PopulateList();
};
