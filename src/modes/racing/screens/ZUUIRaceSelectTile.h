// One campaign race shown as a tile: name, difficulty, lock, best time and stars, the racer a
// quest requires with the player's shard progress towards it, and the marker of the player's next
// race. A tap opens the race's pre-race screen; its loot button, the race's loot info.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Graphic.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/tweens/UITweenController.h"

namespace Engine {
struct AudioClip;
class Button;
class GameObject;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class LeagueData;
class QuestData;

class ZUUIRaceSelectTile : public Engine::Behaviour {
public:
    // The device key of the last quest marked as the next race.
    static constexpr const char* kFurthestQuestKey = "furthestQuestString";

    QuestData* questData = nullptr;
    LeagueData* leagueData = nullptr;
    Engine::Ref<Engine::TextLabel> raceName;
    // The track's thumbnail, loaded when the quest names one.
    Engine::Ref<Engine::Image> raceImage;
    std::vector<Engine::Ref<Engine::GameObject>> difficultyStars;
    std::vector<Engine::Ref<Engine::GameObject>> secondaryDifficultyStars;
    Engine::Ref<Engine::Button> questButton;
    Engine::Ref<Engine::GameObject> lockedOverlay;
    Engine::Ref<Engine::GameObject> lockedOverlayLockImage;
    Engine::Ref<Engine::TextLabel> bestTimeText;
    std::vector<Engine::Ref<Engine::GameObject>> progressFlags;
    Engine::Ref<Engine::GameObject> bottomHolder;
    Engine::Ref<Engine::GameObject> difficultyStarsHolder;
    Engine::Ref<Engine::GameObject> secondaryDifficultyStarsHolder;
    std::vector<Engine::Ref<Engine::GameObject>> nextRaceObjs;
    // The race's featured reward: a tile from the template (the shared item tile without one)
    // under the parent; none without a parent.
    Engine::Ref<ItemTileScript> rewardPrefab;
    Engine::Ref<Engine::Transform> rewardTileParent;
    // The unlock animation of a newly reached next race.
    Engine::Ref<Engine::GameObject> unlockParticles;
    Engine::Ref<UITweenController> unlockTween;
    std::shared_ptr<Engine::AudioClip> unlockSound;
    Engine::Ref<Engine::GameObject> requirementOverlayTint;
    Engine::Ref<Engine::GameObject> requirementOverlayLockImage;
    Engine::Ref<Engine::GameObject> requirementOverlay;
    // The required racer's race-meter portrait (its equipped look) and name.
    Engine::Ref<Engine::Image> requiredKartImage;
    Engine::Ref<Engine::TextLabel> requiredKartName;
    Engine::Ref<Engine::GameObject> storeButton;
    Engine::Ref<Engine::TextLabel> shardText;
    // The shard bar's fill, scaled along x from 0 to 1.
    Engine::Ref<Engine::GameObject> shardBarFill;
    Engine::Ref<Engine::GameObject> shardBar;
    bool requiresCharacter = false;
    std::shared_ptr<CharacterItem> requiredCharacter;
    bool playUnlock = false;

    // A full tile of a league screen; leagueLocked shows the race locked whatever its progress.
    void Populate(QuestData* quest, bool leagueLocked);
    // The small tile of the pre-race screen.
    void PopulateAsThumbnail(QuestData* quest);
    void OnClick();
    // The loot button: what the race can give, in the loot info popup.
    void OnClickLoot();
    // The store button of a required racer the player lacks: the store's gold tab.
    void OnClickStore();

    // The best-time text: two decimals above one second, "---" otherwise (nothing stored reads as
    // the largest float, which is no time at all).
    static std::string BestTimeValue(float bestTime);
    // The first quest of the main line's active leagues not completed at the player's difficulty
    // for its league; the first quest of the first league when every one is.
    static QuestData* FindFrontierQuest();

    void OnEnable() override;

private:
    void SetNameAndStars(QuestData* quest, bool withSecondary);
    // Shows the required racer; true when the player owns a racer of that group.
    bool ShowRequirement(const std::string& groupId);
    Engine::Routine UnlockRoutine();
};
