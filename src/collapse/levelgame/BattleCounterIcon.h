// The spots on the level HUD that the board flies collected pieces to. An icon keeps every effect
// still on its way and leaves those out of what it shows, so its number changes when an effect
// lands. A goal icon shows what is left of one goal, steps through every number with a springy
// bounce and pops a check mark when the goal is met.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "collapse/board/grid/GXGameGoal.h"
#include "core/OrvSpring.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {
class Canvas;
class Image;
class Sprite;
class Text;
struct AudioClip;
} // namespace Engine

namespace GXProto {

class GXGameBoard;

class BattleCounterIcon : public Engine::Behaviour {
public:
    void Awake() override;
    Engine::Canvas* canvas() const { return canvas_.Get(); }
    // False where collected effects keep counting after the level is won.
    virtual bool DisableDelayAfterWinning() const { return true; }
    virtual Engine::Transform* GetIconTransform() const { return transform(); }
    // The effects still flying here; those whose object is gone count as landed and are dropped.
    virtual int GetDelayCount(int count, int maxCount, bool inBattle);
    // Where a flight to this icon ends (the argument is not read).
    Engine::Vector3 GetIconPosition(Engine::Transform* rt = nullptr) const;
    void AddDelayedDestroyingObj(Engine::GameObject* obj, bool forceAdd);
    void RemoveDelayedDestroyingObj(Engine::GameObject* obj);
    // Whether an effect is still on its way (one whose object is gone has landed).
    bool IsBusy() const;

    std::vector<Engine::Ref<Engine::GameObject>> delayedDestroyingObjs;

protected:
    // The top panel's canvas in a level, else the nearest one above the icon.
    void TakeCanvas();
    Engine::Ref<Engine::Canvas> canvas_;
};

class BattleItemCounter : public BattleCounterIcon {
public:
    bool DisableDelayAfterWinning() const override { return false; }
};

// The power's charge as a counter: charge effects fly to its icon; a charge shown ahead of its
// effects (displayOnlyCharge) is left out of the count of those still flying.
class BattlePowerChargeMeter : public BattleCounterIcon {
public:
    Engine::Transform* GetIconTransform() const override;
    int GetDelayCount(int count, int maxCount, bool inBattle) override {
        return BattleCounterIcon::GetDelayCount(count, maxCount, inBattle) - displayOnlyCharge;
    }
    void AddDisplayOnlyCharge(int amount) { displayOnlyCharge += amount; }

    Engine::Ref<Engine::Image> icon;
    int displayOnlyCharge = 0;
};

class BattleGoalIcon : public BattleCounterIcon {
public:
    static constexpr float BOUNCE_SPRING_FORCE_X = 100;
    static constexpr float BOUNCE_SPRING_FORCE_Y = 300;
    static constexpr float BOUNCE_SIZE_X = 0.1f;
    static constexpr float BOUNCE_SIZE_Y = 0.05f;
    static constexpr float BOUNCE_DELAY = 0.075f;

    void Awake() override;
    void Update() override;
    Engine::Transform* GetIconTransform() const override;

    void Init();
    void UpdateIcon(const GXGameGoal::GoalInfo& goal, bool inBattle);
    void SetQuantityText(bool inBattle, int count, int maxCount, const std::string& format, bool immediate);
    bool Bounce();
    void StartCompleteTween();
    void Reset();

    float iconYOffset = 50;
    float iconYAdditionalOffsetPerIcon = 5;
    Engine::Ref<Engine::Image> clearPiecesImage;
    Engine::Ref<Engine::Text> quantity;
    Engine::Ref<OrvCore::OrvSpring> xSpring;
    Engine::Ref<OrvCore::OrvSpring> ySpring;
    Engine::Ref<Engine::Transform> scaleRoot;
    Engine::Ref<Engine::Image> assembledPiecesPlate;
    // Pictures of other goal kinds, hidden: the goal's own picture is clearPiecesImage.
    Engine::Ref<Engine::Image> lineClearImage, duckImage, colorClearImage, crateImage;
    // One per piece of a sequence goal: its picture, the arrow at the piece it waits for, the
    // checks of those done.
    std::vector<Engine::Ref<Engine::Image>> assembledPiecesIcons, assembledPiecesArrows, assembledPiecesChecks;
    std::vector<Engine::Vector3> origAssembledPiecesIconsPos;
    Engine::Rect origImageRect;
    // The object of the board cell last found with the goal's tile.
    Engine::Ref<Engine::GameObject> lastFoundTile;
    int savedTileCount = 0;
    Engine::Ref<Engine::GameObject> completeCheckmark;
    std::shared_ptr<Engine::AudioClip> goalCompleteSound;

    Engine::Vector3 origScale{1, 1, 1};
    Engine::Vector3 currScale{0, 0, 0};
    float lastBounceTime = -1;
    std::vector<std::string> bounceQueue;
    int prevCount = -1;
    int prevMaxCount = -1;
    int savedBlockCount = 0;
    GXGameGoal::GoalInfo goal;
    bool hasGoal = false;
    bool initialized = false;
    Engine::Vector3 origcompleteCheckmarkScale{1, 1, 1};
    Engine::Vector3 origQuantityScale{1, 1, 1};
    // The goal's place on the goal panel; the journey names the icon by it (none: -1).
    int goalIndex = -1;
    // How often the complete tween ran (its sound is played once per run).
    int completeTweenCount = 0;

private:
    void SetLabel(const std::string& text);
    // The sprite on the goal's picture, fitted into its first rectangle; shown only with a sprite.
    void FitPicture(const std::shared_ptr<Engine::Sprite>& sprite);
    void UpdateAssembledPieces(GXGameBoard* board, bool inBattle);
};

} // namespace GXProto
