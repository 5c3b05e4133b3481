// A chapter of a league tile: one league of the tile's book (a league chapter) or one quest of the
// tile's league (a quest chapter), with its name and lock state, and for the race it opens the
// player's best time and stars, the featured reward (a tap opens the loot information) and the
// rival's picture. Tapping an unlocked chapter opens the pre-race screen.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
// Complete types: a chapter is copied from its template, which patches every handle it holds.
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleController.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class ItemTileScript;
class LeagueData;
class QuestData;
class StackBubbleController;
class StarProgress;
class UITweenController;

class PVEChapterTileScript : public Engine::Behaviour {
public:
    // The device settings key set once the player has opened a chapter's loot information.
    static constexpr const char* kCheckedRewardsKey = "CHECKED_REWARDS_KEY";

    Engine::Ref<Engine::TextLabel> chapterNameText;
    Engine::Ref<Engine::TextLabel> chapterNameText2;
    Engine::Ref<Engine::TextLabel> bestTimeText;
    Engine::Ref<Engine::GameObject> ratingStarsParent;
    std::vector<Engine::Ref<Engine::GameObject>> ratingStars;
    Engine::Ref<Engine::GameObject> unlockedGroupObj;
    // The first one's state decides whether a tap enters.
    std::vector<Engine::Ref<Engine::GameObject>> lockedGroupObj;
    Engine::Ref<Engine::GameObject> activeGroup;
    Engine::Ref<Engine::GameObject> unlockVFXTemplate;
    Engine::Ref<Engine::Transform> unlockVFXTarget;
    Engine::Ref<Engine::Transform> rewardTileParent;
    // Copied for the featured reward; the shared item tile when none is set.
    Engine::Ref<ItemTileScript> rewardTileTemplate;
    Engine::Ref<Engine::Image> oppPortrait;
    Engine::Ref<Engine::Image> classIcon;
    Engine::Ref<UITweenController> introTween;
    Engine::Ref<UITweenController> outroTween;
    Engine::Ref<UITweenController> unlockTween;
    Engine::Ref<UITweenController> unlockHardTween;
    Engine::Ref<UITweenController> resetLockGroupTween;
    Engine::Ref<StackBubbleController> rewardsStackBubble;

    LeagueData* league = nullptr;
    QuestData* quest = nullptr;

    void Populate(LeagueData* chapterLeague, const StarProgress* progress, const std::string& unlockingID);
    void PopulateQuest(QuestData* chapterQuest, const StarProgress* progress, const std::string& unlockingID);
    // Opens the pre-race screen unless the chapter is locked. A league chapter passes no quest, so
    // the pre-race screen takes the player's current campaign quest.
    bool EnterMapIfUnlocked();
    // The quest a tap opens: the quest chapter's quest; none for a league chapter.
    QuestData* QuestToEnter() const;
    void OnClickTile();
    void OnClickLoot(Engine::GameObject* rewardTile);
    void PlayUnlockTween(std::function<void()> callback);
    void PlayUnlockHardTween(std::function<void()> callback);
    void FireUnlockVFX();
    // The player's current campaign quest: the furthest open quest of the simple campaign line.
    static QuestData* CurrentCampaignQuest();
    // The layout element's minimum height (0 without one).
    float Height() const;

    // What the race details show: the best time ("" when hidden, "---" when none), the stars
    // shown, the featured reward's item id and the rival's picture ("" for none).
    const std::string& ShownBestTime() const { return shownBestTime_; }
    int ShownStars() const { return shownStars_; }
    const std::string& ShownReward() const { return shownReward_; }
    const std::string& ShownRival() const { return shownRival_; }

private:
    void ShowLocked(bool unlocked);
    bool LockedShown() const;
    // Best time, stars, reward badge, featured reward and rival of the race the chapter opens.
    void ShowRace(QuestData* race, bool unlocked);
    static void PlayOrCall(const Engine::Ref<UITweenController>& tween, std::function<void()> callback);

    std::string shownBestTime_;
    int shownStars_ = 0;
    std::string shownReward_;
    std::string shownRival_;
    Engine::Ref<ItemTileScript> rewardTile_;
};
