// The survivor stories list "frontEnd_survivorStories": one tile per character-story book (its
// first active chapter), the playable stories first, a divider before the locked ones, sorted by
// the drop-down's choice (descending unless reversed), optionally without the completed ones. A
// story cleared since the last visit plays its completed look once. A playable story's tile opens
// the campaign on that story's league.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class DropDownControllerScript;
class LeagueData;

class SurvivorStoriesTileScript : public Engine::Behaviour {
public:
    LeagueData* league = nullptr;
    bool unlocked = false;
    bool complete = false;
    // The recommended power of the story's next quest.
    int difficulty = 0;
    int ownedPower = 0;
    int currentStars = 0;
    int totalStars = 0;
    std::vector<std::string> characterNames;
    Engine::Ref<Engine::TextLabel> nameText, progressText;
    Engine::Ref<Engine::GameObject> lockedGroup, warningButton, rewardPreview, checkMark;

    void Populate(LeagueData* story);
    void UpdateCompleteState();
    void OnClickTile();
    void OnClickWarning();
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
    Engine::Ref<Engine::GameObject> goDivider, listRoot;
    Engine::Ref<Engine::TextLabel> countText;
    Engine::Ref<DropDownControllerScript> sortDropDown;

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
};
