// The parts popup "frontEnd_parts_popup" as its tiles see it: the calls a tile makes when it is
// tapped, and whether a part is in the level-up selection.
#pragma once
#include <memory>

#include "engine/objects/Component.h"

class CharacterItem;
class WeaponItem;

class PartsPopupController : public Engine::Behaviour {
public:
    static constexpr const char* kShortName = "frontEnd_parts_popup";

    // The details pane of the part; the equip button only when showEquip is false.
    virtual void EquipSelectedPart(const std::shared_ptr<CharacterItem>& racer, const std::shared_ptr<WeaponItem>& part,
                                   bool isFeatured) = 0;
    // Adds the part to the level-up selection, or takes it out again.
    virtual void SetSelectedPart(const std::shared_ptr<CharacterItem>& racer, const std::shared_ptr<WeaponItem>& part) = 0;
    virtual bool IsSelectedForConsume(const WeaponItem& part) const = 0;
    // A copy in the promotion pane: the one to consume, or a nested popup that levels or promotes
    // the copy first.
    virtual void SetSelectedEvoPart(const std::shared_ptr<CharacterItem>& racer,
                                    const std::shared_ptr<WeaponItem>& part) = 0;
    virtual void ShowNestedWeaponItem_Level(const std::shared_ptr<WeaponItem>& part) = 0;
    virtual void ShowNestedWeaponItem_Promote(const std::shared_ptr<WeaponItem>& part) = 0;
};
