// One team slot of the pre-match screen (the player's, or the PVP opponent's): the slot
// character's portrait in its class colours, class and tier icons, level, power, the injury
// skull, the health bar, the boost mark and the "improvable" badge; an empty slot shows the empty
// portrait with the slot's requirement. Taps and drops go to the screen with the slot's number.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/EventSystem.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
} // namespace Engine
class CharacterItem;
class HealthInfoGroup;
class UITweenController;
class StackBubbleSpawner;

// A player's tile dragged off its slot and let go elsewhere drops its character, as "Remove" does.
class PreMatchCharacterTileScript : public Engine::Behaviour,
                                    public Engine::IBeginDragHandler,
                                    public Engine::IDragHandler,
                                    public Engine::IEndDragHandler {
public:
    static constexpr const char* kEmptyPortrait = "UI/PortraitAltCombined/Generic_Empty";
    static constexpr float kSelectedWidth = 114.5f;
    static constexpr float kUnselectedWidth = 106.0f;
    using TileAction = std::function<void(const std::shared_ptr<CharacterItem>&, int)>;

    std::shared_ptr<CharacterItem> characterItem;
    int slotIndex = -1;
    bool isCharSet = false;
    bool isInit = false;
    bool isSelected = false;
    bool canModify = true;
    TileAction actionOnClickCharacterTile, actionOnDropCharacterTile;

    Engine::Ref<HealthInfoGroup> healthInfoScript;
    Engine::Ref<StackBubbleSpawner> stackSpawner_Improvable;
    Engine::Ref<Engine::Image> portraitImage, classIcon, tierIcon;
    std::vector<Engine::Ref<Engine::Image>> classColorImages, brightClassColorImages;
    Engine::Ref<Engine::TextLabel> nameLabel, levelLabel, powerLabel;
    Engine::Ref<Engine::GameObject> skullMark, bloodSplatMark, filledInfoGroup, emptyInfoGroup, requiredLabel,
        boostMark, healthBarHolder, selectedGroup, improvableBadge;
    std::vector<Engine::Ref<Engine::Image>> requirementImages;
    // The selected and unselected looks, played on a change of selection; the first look waits
    // until one of them has its tweens and is applied at its end.
    Engine::Ref<UITweenController> selectTweens, deselectTweens;

    bool isOpponent() const { return _IsOpponent; }
    void SetIsOpponent(bool value);

    void Populate(std::shared_ptr<CharacterItem> character, int slot, bool diableModify);
    void UpdateCharacterState(bool redraw);
    void SelectTile(bool selected, bool force);
    void SetBlankPortrait(bool);
    bool IsBoostActive() const;
    void OnClickCharacterTile();
    void OnDropCharacterTile();
    // The character's roster page, opened from the tile.
    void OnClickImprove();
    // The badge count the tile last set: -1 for the "!" of an improvable character, else 0.
    int ImprovableCount() const { return improvableCount_; }
    // The portrait path loaded last (the empty portrait or the character's).
    const std::string& LoadedPortrait() const { return loadedPortrait_; }
    // Times a portrait was loaded, for the reload check.
    int PortraitLoads() const { return portraitLoads_; }

    void Update() override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    // A drag of this tile is under way.
    bool IsDragging() const { return dragging_; }

    // Whether a character can be improved now: level-ups, move upgrades and gear stacks, or a
    // promotion.
    static bool IsImprovable(const CharacterItem& character);

private:
    void LoadPortrait(const std::string& path);
    void ApplySelectionLook();
    void SetImprovable(int count);

    bool _IsOpponent = false;
    bool dragging_ = false;
    int improvableCount_ = 0;
    std::string loadedPortrait_;
    int portraitLoads_ = 0;
};
