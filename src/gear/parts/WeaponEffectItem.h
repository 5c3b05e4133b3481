// The effect of one owned part at its current level: the passive ability of its row's effect
// group at a level taken from the part's growth, or the group's buff at that growth. A part keeps
// one item per effect group of its row and builds them again whenever its level is set; items are
// never updated in place, so a buff or ability handed out stays as it was built.
#pragma once
#include <memory>
#include <string>
#include <string_view>

class AbilityItem;
class BuffData;
class WeaponItem;

class WeaponEffectItem {
public:
    // The part's passive ability at its level; null when the group's effect is a buff.
    std::shared_ptr<AbilityItem> Ability;
    // The part's buff at its level; null when the group's effect is an ability, or names nothing.
    std::shared_ptr<BuffData> buffEffect;
    // The buff name of the buff effect.
    std::string buffEffectID;

    // The ability's description, else the buff's, else empty.
    std::string GetDescription() const;
    // The description at another level of the part, values that change marked with the colour.
    std::string GetPreviewDescription(const WeaponItem& part, float newLevel, std::string_view colIncrease) const;
    // Forgets the ability and the buff.
    void UpdateWeaponEffect(const WeaponItem& part);
};
