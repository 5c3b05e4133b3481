// The tool-tip bodies of part choice: a part's name, class, power, the change of power against
// another part, its effect lines and how a superstar's moves would change; and the question
// whether to equip a part. The tool-tip controller makes a body from a template and the caller
// fills it.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
class Image;
class TextLabel;
class Transform;
} // namespace Engine
class CharacterItem;
class WeaponItem;

namespace WeaponEquipTooltips {
constexpr const char* kTooltipPath = "UI/Tooltips/WeaponEquipTooltip";
constexpr const char* kConfirmPath = "UI/Tooltips/WeaponEquipConfirmTooltip";
// The two bodies' templates, for the tool-tip controller to show.
void RegisterTemplates();
} // namespace WeaponEquipTooltips

class WeaponEquipTooltipDetail : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> img_DetailIcon;
    Engine::Ref<Engine::TextLabel> val_Detail;

    void PopulateWeaponStat(const std::string& text);
    void PopulateSkillHeader(const std::string& text);
    void PopulateSkillStat(const std::string& text, const std::string& iconPath);
};

class WeaponEquipTooltip : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> weaponInfoBlock;
    Engine::Ref<Engine::TextLabel> val_WeaponName;
    Engine::Ref<Engine::TextLabel> val_WeaponPower;
    Engine::Ref<Engine::TextLabel> val_ChangeInPower;
    Engine::Ref<Engine::Image> img_ClassIcon;
    Engine::Ref<Engine::GameObject> changeInPower_Root;
    Engine::Ref<Engine::Transform> detailList;
    // Inactive; each row is a copy of it.
    Engine::Ref<WeaponEquipTooltipDetail> detail_Template;

    // compareItem and wrestler may be none.
    void PopulateForWeapon(const WeaponItem& weaponItem, const WeaponItem* compareItem, const CharacterItem* wrestler);
    void PopulateAbility(const std::string& description, const std::string& iconPath);

private:
    WeaponEquipTooltipDetail* AddRow();
};

class WeaponEquipConfirmTooltip : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> val_Message;
    std::function<void()> actionClickEquip;
    std::function<void()> actionClickCancel;

    void Populate(const std::string& messageString, std::function<void()> actionEquip,
                  std::function<void()> actionCancel);
    // The caller closes the tool tip after an equip.
    void onClickEquip();
    void onClickCancel();
};
