// One formation with a team for it: the name, a small court map with a dot per slot, the team's
// overall rating or a prompt to fill it, the lock with its unlock text, the "new" badge, the
// selection frame, the comparison arrows and the favourite team's colour accents.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"
#include "ui/widgets/ColorizeImageAdjuster.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterData;
class FormationLoadoutItem;
class ColorizeImageAdjuster;
class FormationData;
class FormationLayoutData;
class SportsCharacterTeam;

namespace FormationRectTransformExtensions {
// Anchors the element at its parent's lower-left corner and places it at the given share of the
// parent's width and height.
void SetNormalizedPosition(Engine::RectTransform* rect, Engine::Vector2 normalizedPosition);
} // namespace FormationRectTransformExtensions

class FormationTilePlayerDot : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> img_Background, img_Portrait;
    Engine::Ref<Engine::GameObject> plus;

    void PopulateDot(const CharacterData* characterData);
};

// Edited by scene data only.
class FormationSlotUpdater : public Engine::Behaviour {
public:
    std::vector<int> TurnOrderList;
    bool editable = false;
};

class FormationTile : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> MapSlate, PlayerDotPrefab, SelectFrame, LockedRoot, newBadge, arrow_Buff,
        arrow_Debuff;
    Engine::Ref<Engine::TextLabel> val_FormationName, val_Info, val_LockReq;
    Engine::Ref<ColorizeImageAdjuster> colorizeA, colorizeB;
    std::function<void(const std::string&)> OnActionChangeFormation;
    std::vector<Engine::Ref<FormationTilePlayerDot>> PlayerDot;

    const std::string& FormationID() const { return formationID_; }
    const FormationLoadoutItem* Loadout() const { return loadout_; }

    // The layout is the formation's; slotMax dots are made on the first call and kept. An
    // override team is rated and coloured in place of the loadout's.
    void Populate(const FormationData* formation, const FormationLayoutData* layout, int slotMax,
                  const FormationLoadoutItem* loadout, bool isSelected, bool isLocked,
                  std::shared_ptr<SportsCharacterTeam> overrideTeam = nullptr);
    void UpdateValidity();
    // The override team, else the player's team of the loadout (none without a loadout).
    std::shared_ptr<SportsCharacterTeam> GetTeamInfo() const;
    // The team's boosts against the opponent team, then its rating against the compared one.
    void PopulateTeamBoostsComparison(SportsCharacterTeam* opponentTeam, int comparisonOVR);
    // -1 as the compared rating hides both arrows.
    void SetOVRComparison(int teamOVR, int compareOVR);
    void SetSelected(bool isSelected);
    bool IsSelected() const;
    void SetLocked(bool isLocked, const std::string& requirement);
    void Colorize();
    void OnClickTile();
    // The "new" badge follows the player's seen formations.
    void RefreshNewBadge();

    void Start() override;
    void OnDestroy() override;

    // The object template of a tile with its dot template, under parent (the screens that list
    // formations make their tiles from it).
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

private:
    void OnFormationsCount(int count);
    std::string formationID_;
    const FormationLoadoutItem* loadout_ = nullptr;
    std::shared_ptr<SportsCharacterTeam> overrideTeam_;
    bool subscribed_ = false;
};
