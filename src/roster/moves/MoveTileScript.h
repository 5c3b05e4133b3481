// The move tile: a card with the move's icon in its cost colour and overlays that depend on what
// the tile is for. Every template part is optional. A front-end tile never changes a superstar's
// equip slots itself: the slots are the server's, and the stored loadout rebuilds them, so an
// Equip tap is handed to the tile's owner, which asks the server.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

#include "core/data/GemType.h"
#include "engine/util/Math.h"

namespace Engine {
struct AudioClip;
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class AbilityData;
class AbilityItem;
class AbilityState;
class CharacterItem;
class PosterData;

enum class MoveCardType {
    Equip = 0,
    Innate = 1,
    DisplayOnly = 2,
    BattleCard = 3,
    Manage = 4,
    PrepDisplay = 5
};

class MoveTileScript : public Engine::Behaviour {
public:
    using TileCallback = std::function<void(MoveTileScript*)>;

    std::shared_ptr<CharacterItem> Wrestler;
    MoveCardType CardType = MoveCardType::DisplayOnly;
    std::shared_ptr<AbilityItem> AItem;
    AbilityData* AData = nullptr;
    AbilityState* Ability = nullptr;
    int Slot = -1;
    TileCallback OnClickRefresh, OnPointerEnterCallback, OnPointerExitCallback;

    Engine::Ref<Engine::GameObject> UnlockedBGObj, LockedGroup, LockAchievedGroup, LockLearnedGroup,
        EquippedGroup, UnEquippedGroup, UpgradeAvailableGroup, MoveLevelObj, MaxLevelBannerObj, GemCostGroup;
    Engine::Ref<Engine::TextLabel> EquippedSlot, MoveLevelText, GemCostText;
    std::vector<Engine::Ref<Engine::GameObject>> HighlightObjs;
    // The icon, the images tinted with the cost colour, and the background that takes the colour
    // dimmed by BGDimAmount.
    Engine::Ref<Engine::Image> MoveImage, BGImage, mAbilityIcon, mAbilityIconDropShadow, GemIconDropshadow;
    // The cost gem shown with the cost in Manage mode, over its background.
    Engine::Ref<Engine::Image> GemIconImage, GemIconImageBG;
    // The level-up effect's template and the object it is made under.
    Engine::Ref<Engine::GameObject> levelupVfxPrefab;
    Engine::Ref<Engine::Transform> LevelupVfxRoot;
    // Played on every tap.
    std::shared_ptr<Engine::AudioClip> clickSound;
    std::vector<Engine::Ref<Engine::Image>> MoveColorList;
    float BGDimAmount = 0.5f;
    // Whether the tile's own button takes taps.
    bool interactable = true;

    // Fills the tile from a move, its row or its match state; none clears all three.
    void Populate(std::shared_ptr<AbilityItem> item, int slot);
    void Populate(AbilityData* row, int slot);
    void Populate(AbilityState* state, int slot);
    void Clear();
    void RefreshOverlay();
    void OnClickTile();
    void SetOnClickCallback(TileCallback callback) { OnClickRefresh = std::move(callback); }
    void OnPointerEnter();
    void OnPointerExit();

    void ShowUpgradeReady(bool show);
    void ShowLevelMax(bool show);
    void SetLockedGroup(bool locked);
    void ShowLevel(bool show, int level);
    void SetIconOnly();
    void SetMoveColor(GemType gem);
    // Shows both drop shadows with the alphas of the move's cost colour.
    void SetDropShadows();
    struct ShadowAlphas {
        float gemIcon = 0;
        float moveIcon = 0;
    };
    static ShadowAlphas DropShadowAlphas(GemType gem);
    // Makes the level-up effect under LevelupVfxRoot and moves it onto the particle canvas at
    // (-180, 142, 0); null without a template or root. The effect's look belongs to its template.
    Engine::GameObject* StartLevelupVfx(int level, bool maxLevel);
    static constexpr Engine::Vector3 kLevelupVfxPosition{-180.0f, 142.0f, 0.0f};
    Engine::Image* AbilityIcon() const { return mAbilityIcon.Get(); }
    void SetSelectedStatus(bool) {}
    void LevelMaxMessageEnd() {}

    // The first owned poster that recruits the current superstar in the move's colour.
    static PosterData* FindPosterToSkillUpThisCard(const AbilityItem& move);
    // Owned posters one rarity below the target, held more than 3 times.
    static std::vector<PosterData*> FindLowPostersToSwap(const PosterData& target);

    // The sound of a refused tap; tests count them.
    static std::function<void()>& ErrorSound();

private:
    void AfterPopulate(int slot);
    void SetActiveBG(bool active);
    void LoadSprites(const AbilityData& row);
    void Tint(Engine::Color color);
    bool activeBG_ = false;
};
