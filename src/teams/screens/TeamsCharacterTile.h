// One character, or an empty slot, on the teams screen: a slot on the court, an entry of the
// character list or an entry of the turn-order view.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"

namespace Engine {
class GameObject;
class Graphic;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class FormationSlotData;

class TeamsCharacterTile : public Engine::Behaviour {
public:
    enum class TeamsCharacterTileMode { Map = 0, Selector = 1, TurnOrder = 2 };
    // The teams screen's display modes.
    enum class DisplayMode { Empty = 0, Score = 1, Efficiency = 2, Skills = 3, TurnOrder = 4 };

    Engine::Ref<Engine::Image> img_Portrait;
    Engine::Ref<Engine::TextLabel> val_OVR, val_Position, val_ZoneEfficiency, val_Points, val_Turn, val_Name;
    Engine::Ref<Engine::GameObject> arrow_Buff, arrow_Debuff, positionRoot, emptyRoot, filledRoot, ovrRoot,
        abilityZoneRoot, phaseRoot, turnOrderRoot, informationRoot, labelsRoot, zoneMapRoot, labelsGrid,
        labelPrefab, offensePhaseArrow, defensePhaseArrow, detailsButton, upgradeBubble, reflection, selectedArt,
        currentSlotArt;
    Engine::Ref<Engine::Image> abilityZoneImage;
    // Takes the colour of the character's class; white for an empty slot.
    Engine::Ref<Engine::Image> colorizer;
    // The ten zone fills of the selector's zone map: post left, post right, mid left, mid centre
    // left, mid centre right, mid right, perimeter left, perimeter centre left, perimeter centre
    // right, perimeter right.
    std::vector<Engine::Ref<Engine::Image>> zoneFillImages;
    // The zone chip's first paint: white, faint behind the points. The display mode keeps its
    // alpha and colours it by the zone efficiency only while efficiencies show.
    Engine::Color abilityZoneTint{1.0f, 1.0f, 1.0f, 0.2f};

    TeamsCharacterTileMode teamsCharacterTileMode = TeamsCharacterTileMode::Map;
    int slotIndex = -1;
    CharacterItemPtr character;
    const FormationSlotData* slot = nullptr;
    DisplayMode displayMode = DisplayMode::Score;
    Engine::Ref<TeamsCharacterTile> echoTile;
    std::vector<std::string> boostLabels;
    std::function<void(const CharacterItemPtr&)> OnActionSelectCharacter;
    std::function<void(int)> OnActionSelectSlot;

    void PopulateInMapMode(int index, const FormationSlotData* slotData, CharacterItemPtr shown,
                           const std::string& posReqText);
    void PopulateInSelectorMode(CharacterItemPtr shown, const FormationSlotData* slotData,
                                std::vector<std::string> labels);
    void PopulateInTurnOrderMode(CharacterItemPtr shown, int turnNumber, TeamsCharacterTile* echo);
    void ChangeDisplayMode(DisplayMode mode);

    bool IsDarkened() const { return isDarkened_; }
    // Blends every colour of the tile halfway to black, or restores them; the same value twice does
    // nothing.
    void SetDarkened(bool value);
    bool IsSelected() const { return isSelected_; }
    void SetSelected(bool value);
    bool IsCurrentSlot() const { return isCurrentSlot_; }
    void SetCurrentSlot(bool value);
    void ShowDetailsButton(bool isShow, bool isUpgradable);
    void ReparentReflection(Engine::Transform* newParent);

    void OnClickTile();
    void OnClickDetails();

    // The names of the row's label categories that the boosts ask for, in the row's order.
    static std::vector<std::string> LabelsOf(const CharacterData& row, const std::vector<std::string>& asked);

private:
    void PopulateCharacter();
    bool isDarkened_ = false, isSelected_ = false, isCurrentSlot_ = false;
    std::vector<std::pair<Engine::Ref<Engine::Graphic>, Engine::Color>> remembered_;
};
