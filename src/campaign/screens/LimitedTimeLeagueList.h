// The limited-time league list shared by the campaign's mode select and the play hub's events
// tab: one league tile per active limited-time event book, reused by index across fills, sorted
// by a fixed rule, and focused by scrolling. The owner gives the behaviour its routines run on.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "campaign/tiles/ModeSelectPVETile.h"
#include "campaign/tiles/PVEEventTileScript.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

namespace Engine {
class Behaviour;
class GameObject;
class Transform;
} // namespace Engine
class FactionFeudData;
class FightCard;
class LeagueData;

class LimitedTimeLeagueList {
public:
    virtual ~LimitedTimeLeagueList();

    // What the list focuses: at most one of a league, a fight card and the feud. Each setter
    // clears the other two.
    LeagueData* FocusLeague = nullptr;
    std::shared_ptr<FightCard> FocusFightCard;
    std::shared_ptr<FactionFeudData> FocusFactionFeud;
    void SetFocusLeague(LeagueData* league);
    void SetFocusFightCard(std::shared_ptr<FightCard> card);
    void SetFocusFactionFeud(std::shared_ptr<FactionFeudData> feud);
    // The list fills it on every population; it keeps its tiles across fills.
    Engine::Ref<Engine::Transform> scrollContent;
    Engine::Ref<PVEEventTileScript> leagueTileTemplate;
    std::vector<Engine::Ref<PVEEventTileScript>> leagueTiles;
    float autoScrollDuration = 0.5f;
    float focusTileNudgeAmt = 120;
    bool doneScrolling = true;
    // Each tile's focus position, measured at each sort (MeasureFocusPositions).
    std::vector<std::pair<const ModeSelectPVETile*, float>> tileFocusPositions;

    // The league tiles of the active limited-time event books (the first active league of each),
    // sorted, then the focus tile scrolled to; the number of tiles shown.
    int PopulateLeagues();
    // The feud's tile, made once, shown with the running feud (else the last one) and filled again
    // after each feud update; hidden without a feud.
    Engine::Ref<ModeSelectPVETile> warGamesTile;
    void PopulateWarGamesTile();
    // One tile per current fight card, reused by index; a card whose time runs out while shown
    // leaves the list and the others are filled again.
    std::vector<Engine::Ref<ModeSelectPVETile>> fcTiles;
    void PopulateFightCards();
    void OnFightCardEnd(ModeSelectPVETile& tile);
    // Taps the tile of the fight card of that league; false (and the error logged) without one.
    bool EnterFightCard(const std::string& leagueID);
    // Shown tiles ordered: the feud first, a tile with a league before one without, lower priority
    // first, a league tile before a fight-card tile, then league id; the focus positions are
    // measured again.
    void SortLTE();
    // The shown tile of the focus: the focus league's book (or holding its chapter), the focus
    // card's tile or the feud's tile; null for none.
    ModeSelectPVETile* FocusTile() const;
    // Focuses what the tile shows.
    void SetFocusTile(ModeSelectPVETile* tile);
    // Expands the tile (collapsing the one focused before) and, with autoScroll, scrolls it into
    // view. An owner may place the tile by a rule of its own.
    virtual Engine::Routine FocusingOnTile(ModeSelectPVETile* tile, bool autoScroll = true);
    virtual void OnClickTile(ModeSelectPVETile* tile);
    // Starts a tracked focus on the tile of that book or chapter id; false without one.
    bool CenteringPanel(const std::string& id);
    // The tile of a book id, else the chapter of a league id; null for none.
    Engine::GameObject* GetEventTileObject(const std::string& id) const;
    // The tile of a book id, or the tile holding a chapter of that league id; null for none.
    PVEEventTileScript* FindLeagueTile(const std::string& id) const;
    // Focuses the league's tile and enters its chapter.
    virtual Engine::Routine OpenPVE(LeagueData* league);
    bool IsPopulating() const { return tracker_.IsRunning(); }
    // Asks the feud manager for the feud's state while the feud feature is on; its answer fills
    // the feud tile.
    void RequestFeudUpdate();
    // Stops listening for the feud's updates; the next fill listens again.
    void DropFeudListener();

    // Pending unlock sequences, played once after the next fill, one per fill (a difficulty
    // unlock chains to the next pending one).
    std::string unlockBookId;
    std::string unlockLeagueId;
    std::string unlockDifficultyLeagueId;
    int unlockDifficulty = -1;
    virtual void SetBookUnlockSequence(const std::string& bookId) { unlockBookId = bookId; }
    virtual void SetLeagueUnlockSequence(const std::string& leagueId) { unlockLeagueId = leagueId; }
    virtual void SetDifficultyUnlockSequence(const std::string& leagueId, int difficulty) {
        unlockDifficultyLeagueId = leagueId;
        unlockDifficulty = difficulty;
    }
    // Starts the pending request of the highest precedence (difficulty, book, league); false for
    // none.
    bool CheckUnlockSequence();

protected:
    // The fight cards' and the feud's tiles are filled by the composition root's hooks.
    friend class CampaignFeatureHooks;

    // Runs one routine at a time; starting another stops the one held.
    class CoroutineTracker {
    public:
        void Start(Engine::Behaviour& owner, Engine::Routine routine);
        void Stop(Engine::Behaviour& owner);
        bool IsRunning() const { return handle_.IsRunning(); }

    private:
        Engine::Routine Wrap(Engine::Routine routine);
        Engine::RoutineHandle handle_;
    };

    // The behaviour the list's routines run on and its tiles' taps are checked against.
    virtual Engine::Behaviour& ListOwner() = 0;
    PVEEventTileScript* TakeLeagueTile(std::size_t i);
    Engine::Routine PopulationRoutine();
    // Until the first league tile is shown (at once without league tiles).
    virtual Engine::Routine WaitForUI();
    // The focus positions of the tiles, after a sort: each shown tile's place in the list's space.
    virtual void MeasureFocusPositions();
    Engine::Routine BookUnlockSequence(std::string bookId);
    Engine::Routine LeagueUnlockSequence(std::string leagueId);
    Engine::Routine LeagueDifficultyUnlockSequence(std::string leagueId, int difficulty);
    // An unlock sequence of the owner before its tile's animation (the mode select's cup).
    virtual void OnUnlockSequence(const char* kind, const std::string& id) { (void)kind; (void)id; }
    // The journey lines of the fight-card fill.
    virtual void LogFightCards(std::size_t count) { (void)count; }
    virtual void LogFightCardTile(const FightCard& card);
    static bool SortsBefore(const ModeSelectPVETile* a, const ModeSelectPVETile* b);

    CoroutineTracker tracker_;
    std::uint64_t feudToken_ = 0;
    Engine::Ref<ModeSelectPVETile> focusedTile_;
};
