// The list tiles of move lists: the information tile (a Manage move tile with the move's name,
// level, description, cost and upgrade progress, filled from a MoveTileCell once per change), the
// section header, and the small framed move tile with its select, equip and lock marks.
#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "roster/moves/MoveTileScript.h"
#include "ui/tweens/UITweenController.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/util/Math.h"
#include "roster/moves/MoveList.h"

namespace Engine {
struct AudioClip;
class GameObject;
class Graphic;
class Image;
class TextLabel;
} // namespace Engine
class AbilityItem;
class MoveTileScript;
class UITweenController;

class MoveMiniTileScript;

class MoveInfoTileScript : public Engine::Behaviour {
public:
    static constexpr int kMaxLevel = 10;

    Engine::Ref<Engine::TextLabel> MoveName, MoveDesc, MoveCost;
    Engine::Ref<Engine::Image> GemIcon, UpgradeProgress;
    std::vector<Engine::Ref<Engine::GameObject>> MoveCostObjs;
    std::vector<Engine::Ref<Engine::Graphic>> GreyedOutOnLocked, MoveActiveColorGroup, GreyedOutOnUnlock,
        HideOnLocked;
    Engine::Color GreyedOutColor{0.5f, 0.5f, 0.5f, 1.0f};
    bool EquipOverride = false;
    Engine::Ref<Engine::GameObject> MoveTileRoot;
    // The inner tile's template and the names of its parts that grey out with the tile.
    Engine::Ref<Engine::GameObject> moveTilePrefab;
    std::vector<std::string> MoveTileGreyedOutOnLocked;
    std::shared_ptr<Engine::AudioClip> clickSound;
    // What a tap on a locked row's small tile does (the list's screen explains the lock).
    std::function<void(MoveMiniTileScript*)> onLockedTileClick;

    const MoveTileCell& Cell() const { return cell_; }
    void SetCell(MoveTileCell cell);
    MoveTileScript* MoveTile() const { return moveTile_.Get(); }
    Engine::TextLabel* MoveDescription() const { return MoveDesc.Get(); }

    // Stores the cell and marks the tile; the fill runs in the next update, once per change.
    void Populate(MoveTileCell cell, bool showUpgradeReady, bool iconOnly);
    std::shared_ptr<AbilityItem> GetAbility() const { return cell_.ability; }
    void OnButtonClick();
    void UpdateCost(bool show);
    void SetGreyOutColor(Engine::Color color);
    // Fills the tile from its cell now, when it changed since the last fill.
    void ApplyIfChanged();

    void Start() override;
    void Update() override { ApplyIfChanged(); }

    // The description of a locked move: "!!MOVE_LOCKED_TITLE", ". ", then "!!MOVE_LOCKED_OLD" up to
    // rarity 3, else "!!MOVE_LOCKED", with the rarity filled in.
    static std::string LockedDescription(int unlockRarity);
    // The upgrade progress of a level on a row of that maximum: full below a maximum of 2.
    static float ProgressFill(int level, int rowMaxLevel);
    bool cellChanged = false;
    bool showUpgradeReady = true;
    bool iconOnly = true;

private:
    void Apply();
    void CreateInnerTile();
    Engine::Routine AppendMaxLevel();

    MoveTileCell cell_;
    Engine::Ref<MoveTileScript> moveTile_;
    Engine::RoutineHandle appendRoutine_;
};

class MoveInfoSectionScript : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> sectionText;
    void Populate(const MoveTileSection& data);
};

class MoveMiniTileScript : public Engine::Behaviour {
public:
    using TileCallback = std::function<void(MoveMiniTileScript*)>;

    std::shared_ptr<AbilityItem> mAbility;
    TileCallback OnClickRefresh;
    std::string LockedDescription;
    Engine::Ref<Engine::GameObject> Highlight, Equip, LockedGroup;
    Engine::Ref<Engine::Image> mImage, mAbilityIcon;
    // The frames by cost colour: Black, Red, Blue, Green, Yellow, Purple.
    std::vector<std::shared_ptr<Engine::Sprite>> cardFrames;
    Engine::Ref<UITweenController> UpgradeTween, UnlockTween;

    void Populate(std::shared_ptr<AbilityItem> ability);
    void OnClick();
    bool IsSelected() const { return mSelected; }
    bool EquipStatus() const { return mEquip; }
    void SetSelectStatus(bool selected);
    void SetEquipStatus(bool equipped);
    void SetLockedStatus(bool locked);
    void SetOnClickCallback(TileCallback callback) { OnClickRefresh = std::move(callback); }
    void PlayUpgradeTween();
    void PlayUnlockTween();
    void RefreshOverlay();
    void Start() override { RefreshOverlay(); }

private:
    bool mSelected = false;
    bool mEquip = false;
};
