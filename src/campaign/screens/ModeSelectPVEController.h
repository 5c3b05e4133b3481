// The campaign's mode select screen "frontEnd_battle_pve": a carousel of the active main-line
// leagues, one at a time, with its name, a lock while the roster is smaller than the league asks,
// a completed mark and one race tile per quest; a race tile leads to the pre-race screen.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/tiles/ModeSelectPVETile.h"
#include "campaign/tiles/PVEEventTileScript.h"
#include "engine/objects/Object.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class LeagueData;
class QFPVEProgressionData;
class QuestData;
class UITweenController;
enum class MenuType : int;

class ModeSelectPVEController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_battle_pve";
    // The settings key of the furthest league whose unlock animation has played.
    static constexpr const char* kFurthestLeagueKey = "furthestLeagueString";

    // ---- the carousel -------------------------------------------------------------------------
    std::vector<LeagueData*> leagueList;
    int currentLeagueIndex = 0;
    std::string furthestLeagueID;
    LeagueData* FocusLeague = nullptr;

    Engine::Ref<Engine::TextLabel> leagueTitle;
    Engine::Ref<Engine::Image> leagueImage;
    Engine::Ref<Engine::GameObject> lockedOverlay;
    Engine::Ref<Engine::TextLabel> rosterText;
    Engine::Ref<UITweenController> unlockAnimation;
    Engine::Ref<Engine::GameObject> completedMark;
    Engine::Ref<Engine::GameObject> leftArrow;
    Engine::Ref<Engine::GameObject> rightArrow;
    // Quest i of a league takes slot i; the two-quest layout serves leagues of exactly two quests.
    std::vector<Engine::Ref<Engine::Transform>> raceTileParents;
    std::vector<Engine::Ref<Engine::Transform>> raceTileParents2Tile;
    std::vector<Engine::Ref<Engine::GameObject>> generalDecorations;
    std::vector<Engine::Ref<Engine::GameObject>> twoQuestDecorations;

    // Makes the race tile of a quest under its slot; the default is the campaign's race tile.
    using RaceTileMaker =
        std::function<Engine::GameObject*(Engine::Transform* slot, QuestData* quest, bool locked)>;
    static inline RaceTileMaker MakeRaceTile;

    // The league the carousel shows; null when it has none.
    LeagueData* CurrentLeague() const;
    // The race tiles of the last fill, in quest order.
    const std::vector<Engine::Ref<Engine::GameObject>>& RaceTiles() const { return raceTiles_; }

    void CycleLeague(int direction);
    void PopulateLeagueUI();
    void OnClickLeft() { CycleLeague(-1); }
    void OnClickRight() { CycleLeague(1); }
    void OnPressMenu();

    // The player's campaign progress; null before the saved-state holder exists.
    static QFPVEProgressionData* PlayerProgress();
    // The difficulty the player chose for the league's book (0 without one).
    static int BookDifficulty(const LeagueData* league);

    // ---- the limited-time list -----------------------------------------------------------------
    // The screen fills it on every push, after the carousel; it keeps its tiles across fills.
    Engine::Ref<Engine::Transform> scrollContent;
    Engine::Ref<PVEEventTileScript> leagueTileTemplate;
    std::vector<Engine::Ref<PVEEventTileScript>> leagueTiles;
    std::string mode = "PVE";
    float autoScrollDuration = 0.5f;
    float focusTileNudgeAmt = 120;
    bool doneScrolling = true;
    // Each shown tile's position in the list, measured at each sort.
    std::vector<std::pair<const ModeSelectPVETile*, float>> focusPositions;

    // "mode" (PVE when absent) and the league tiles of the active limited-time event books.
    void Populate(const UIScreen::ScreenInfo* info);
    // Shown tiles ordered: a tile with a league before one without, lower priority first, then
    // league id; the focus positions are measured again.
    void SortLTE();
    // The shown tile of the focus league's book (or holding its chapter); null for none.
    ModeSelectPVETile* FocusTile() const;
    Engine::Routine FocusingOnTile(ModeSelectPVETile* tile);
    void OnClickTile(ModeSelectPVETile* tile);
    // Starts a tracked focus on the tile of that book or chapter id; false without one.
    bool CenteringPanel(const std::string& id);
    // The tile of a book id, else the chapter of a league id; null for none.
    Engine::GameObject* GetEventTileObject(const std::string& id) const;
    // Focuses the league's tile and enters its chapter.
    Engine::Routine OpenPVE(LeagueData* league);
    bool IsPopulating() const { return tracker_.IsRunning(); }

    // The quest becomes the active quest and its pre-race screen is queued.
    static void OpenPreRace(QuestData* quest);
    // Only sets the focus league of a set-up screen: there is no campaign map.
    static void ProceedToCylinderMap(LeagueData* league, MenuType menu, int difficulty, bool survivorStory);

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void PostPush() override;
    void OnFocus() override;
    void OnLostFocus() override;
    Engine::Routine PopRoutine() override;

    // The active main leagues in table order; the index of the focus league, else of the first
    // league with a quest not completed (the furthest league); then the fill.
    void ChooseCarouselLeague();

private:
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

    PVEEventTileScript* TakeLeagueTile(std::size_t i);
    PVEEventTileScript* FindLeagueTile(const std::string& id) const;
    Engine::Routine PopulationRoutine();
    Engine::Routine WaitForUI();
    static bool SortsBefore(const ModeSelectPVETile* a, const ModeSelectPVETile* b);

    CoroutineTracker tracker_;
    Engine::Ref<ModeSelectPVETile> focusedTile_;
    void SetTitle();
    static Engine::GameObject* DefaultRaceTile(Engine::Transform* slot, QuestData* quest, bool locked);

    std::vector<Engine::Ref<Engine::GameObject>> raceTiles_;
};
