// The campaign's mode select screen "frontEnd_battle_pve": a carousel of the active main-line
// leagues, one at a time, with its name, a lock while the roster is smaller than the league asks,
// a completed mark and one race tile per quest; a race tile leads to the pre-race screen.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/screens/LimitedTimeLeagueList.h"
#include "campaign/tiles/AwardTokenTile.h"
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

class ModeSelectPVEController : public UIScreen, public LimitedTimeLeagueList {
public:
    static constexpr const char* kShortName = "frontEnd_battle_pve";
    // The settings key of the furthest league whose unlock animation has played.
    static constexpr const char* kFurthestLeagueKey = "furthestLeagueString";

    // ---- the carousel -------------------------------------------------------------------------
    std::vector<LeagueData*> leagueList;
    int currentLeagueIndex = 0;
    std::string furthestLeagueID;

    Engine::Ref<Engine::TextLabel> leagueTitle;
    Engine::Ref<Engine::Image> leagueImage;
    Engine::Ref<Engine::GameObject> lockedOverlay;
    Engine::Ref<Engine::TextLabel> rosterText;
    Engine::Ref<UITweenController> unlockCupTween;
    Engine::Ref<Engine::GameObject> completedMark;
    Engine::Ref<Engine::GameObject> leftArrow;
    Engine::Ref<Engine::GameObject> rightArrow;
    // Quest i of a league takes slot i; the two-quest layout serves leagues of exactly two quests.
    std::vector<Engine::Ref<Engine::Transform>> raceTileParents;
    std::vector<Engine::Ref<Engine::Transform>> raceTileParents2Tile;
    std::vector<Engine::Ref<Engine::GameObject>> generalDecorations;
    std::vector<Engine::Ref<Engine::GameObject>> twoQuestDecorations;

    // The league's award tokens, one per reward tier of its chosen difficulty; a tier the stars
    // reached since the last look plays its collect animation.
    Engine::Ref<Engine::Transform> awardTokenParent;
    Engine::Ref<AwardTokenTile> awardTokenTemplate;
    std::vector<Engine::Ref<AwardTokenTile>> awardTokens;
    void PopulateAwardTokens(LeagueData* league, int difficulty);
    // After a won race: its faction XP flies into the bottom bar.
    void PlayRaceRewards();

    // Makes the race tile of a quest under its slot; the default is the campaign's race tile.
    using RaceTileMaker =
        std::function<Engine::GameObject*(Engine::Transform* slot, QuestData* quest, bool locked)>;
    static inline RaceTileMaker MakeRaceTile;

    // For the tutorial: the event tile of a book or chapter id; none without it.
    Engine::GameObject* GetEventTileGameObject(const std::string& id) const { return GetEventTileObject(id); }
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

    // ---- the limited-time list (LimitedTimeLeagueList) -----------------------------------------
    std::string mode = "PVE";

    // "mode" (PVE when absent), the pending unlocks the last results recorded, and the league
    // and fight-card tiles of the list.
    void Populate(const UIScreen::ScreenInfo* info);
    // Also clears the events hub's own pending difficulty unlock.
    void SetDifficultyUnlockSequence(const std::string& leagueId, int difficulty) override;
    // Takes the book, league and difficulty unlocks the progress records hold, once each.
    void TakeRecordedUnlocks();

    // Queues the screen with the one parameter "focusLeague" (absent allowed).
    static void PushPVEModes(LeagueData* focusLeague);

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
    void CloseScreen() override;

    // The active main leagues in table order; the index of the focus league, else of the first
    // league with a quest not completed (the furthest league); then the fill.
    void ChooseCarouselLeague();

protected:
    Engine::Behaviour& ListOwner() override { return *this; }
    // The unlocked league's cup art and the cup animation.
    void OnUnlockSequence(const char* kind, const std::string& id) override;

private:
    void SetTitle();
    static Engine::GameObject* DefaultRaceTile(Engine::Transform* slot, QuestData* quest, bool locked);

    std::vector<Engine::Ref<Engine::GameObject>> raceTiles_;
};
