// The survivor stories list "frontEnd_survivorStories": one tile per character-story book (its
// first active chapter), the playable stories first, a divider before the locked ones, sorted by
// the drop-down's choice (descending unless reversed), optionally without the completed ones. A
// story cleared since the last visit is scrolled to and plays its completed look once. A playable
// story's tile opens the campaign on that story's league.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class GameObject;
class Image;
class ScrollRect;
class TextLabel;
class Transform;
} // namespace Engine
class CircuitTileCell;
class DropDownControllerScript;
class LeagueData;
class RewardEntry;
class UITweenController;

// What a story gives at its end: the guaranteed drops of its league's last quest.
namespace SurvivorStoryReward {
// None for a league without quests or a last quest without drops.
const std::vector<std::shared_ptr<RewardEntry>>* Drops(const LeagueData* league);
// One item tile per drop under the anchor, the anchor's earlier tiles removed first.
void FillPreview(Engine::GameObject* anchor, const LeagueData* league);
// The part preview tool tip at the anchor for the first drop's part; logged and nothing shown
// when that drop is no part.
void ShowPreviewTooltip(Engine::GameObject* anchor, const LeagueData* league);
} // namespace SurvivorStoryReward

class SurvivorStoriesTileScript : public Engine::Behaviour {
public:
    // The story's book with its star progress; its league is the story's first chapter.
    std::shared_ptr<CircuitTileCell> cell;
    LeagueData* league = nullptr;
    bool unlocked = false;
    bool complete = false;
    // The recommended power of the story's next quest, per racer of its team.
    int difficulty = 0;
    int ownedPower = 0;
    int currentStars = 0;
    int totalStars = 0;
    std::vector<std::string> characterNames;
    // The required characters' portrait art, as many as there are images.
    std::vector<std::string> portraitPaths;
    Engine::Ref<Engine::TextLabel> nameText, progressText;
    Engine::Ref<Engine::GameObject> lockedGroup, unlockedGroup, newLabel, warningButton, rewardPreview, checkMark,
        completeLabel;
    std::vector<Engine::Ref<Engine::Image>> portraits;
    Engine::Ref<UITweenController> completeTween;

    // A null cell keeps the current one.
    void Populate(std::shared_ptr<CircuitTileCell> story);
    void UpdateCompleteState();
    // Consumes the story's cleared mark, then plays the completed look; done runs when it ends.
    void PlayCompleteTween(std::function<void()> done = nullptr);
    void OnClickTile();
    void OnClickRewardPreview();
    void OnClickWarning();
    // The power of the player's first owned character of each required group.
    int GetOwnedRequiredCharactersTotalPower() const;
    // "A", "A& B", "A, B& C": commas between the names, "& " before the last.
    static std::string JoinNames(const std::vector<std::string>& names);
    // The warning shows for a playable, unfinished story the owned power does not reach.
    static bool ShowsWarning(bool unlocked, bool complete, int ownedPower, int recommended);
};

class SurvivorStoriesController : public UIScreen {
public:
    enum class SortType { Name = 0, Stars = 1, Difficulty = 2, DateUnlocked = 3, Newest = 4 };
    static constexpr const char* kShortName = "frontEnd_survivorStories";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/SurvivorStories";
    static constexpr const char* kClearedKey = "clear_character_survivor_stories_tile";

    // The sort lives for the run; the reverse flag and the filter reset with each visit.
    static inline SortType mSortType = SortType::Name;
    static inline bool mReverseSort = false;
    bool mFilterCompleted = false;

    std::vector<Engine::Ref<SurvivorStoriesTileScript>> storyTiles;
    Engine::Ref<Engine::GameObject> goDivider, listRoot, sortArrow, filterSelected;
    Engine::Ref<Engine::ScrollRect> scrollView;
    Engine::Ref<Engine::TextLabel> countText, dividerText;
    Engine::Ref<DropDownControllerScript> sortDropDown;
    // The cleared-story sequence is running (one at a time).
    bool playingCleared = false;

    static void RegisterTemplate();
    static const char* SortName(SortType type);
    // True when a goes before b: playable first, then by the sort, descending unless reversed.
    static bool Before(const SurvivorStoriesTileScript& a, const SurvivorStoriesTileScript& b, SortType type,
                       bool reverse);

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnFocus() override;

    void OnClickSortType(int index);
    void OnClickSortReverseButton();
    void OnClickFilterButton();

private:
    void BuildTiles();
    void Refresh();
    void Arrange();
    void FillDropDown();
    void DrawSortArrow();
    Engine::Routine ClearedStoryRoutine(Engine::Ref<SurvivorStoriesTileScript> tile);
};

// A small screen with one story's star progress and reward; the reward's collected look plays
// once after the story is cleared.
class SurvivorStoryProgressController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_survivor_story_progress";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/SurvivorStoryProgress";
    static constexpr const char* infoLeagueData = "leagueData";
    static constexpr const char* kCollectedKey = "clear_character_reward_collected";

    LeagueData* leagueData = nullptr;
    int currentStars = 0;
    int totalStars = 0;
    Engine::Ref<Engine::GameObject> rewardPreview, checkMark, completeRoot;
    Engine::Ref<Engine::TextLabel> progressText;
    Engine::Ref<UITweenController> introTween, rewardCollectedTween;

    static void RegisterTemplate();

    void Setup() override {}
    // "leagueData": the story's league (a LeagueData pointer).
    Engine::Routine PushRoutine(InfoPtr info) override;
    // Fills an open instance for a league and plays its intro.
    void Init(LeagueData* league);
    void OnClickRewardPreview();
    // Consumes the league's collected mark, then plays the collected look.
    void PlayRewardCollectedTween();

private:
    void Populate();
    void UpdateWeaponPreviewState();
};
