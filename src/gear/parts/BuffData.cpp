/*
 * Builds buffs from trainers, boosts, parts and link bonuses, decides whether a buff applies to a
 * given gem, move, ability or script, and writes its texts. The constructors and FromLink set the
 * raw value first, then register the buff name, which looks up kind, direction and unit in a table
 * and may flip the value's sign. Descriptions come last, because the numbers are written into the
 * text for good. Character category logos, link values, portraits and the passive test come
 * through GearModelHooks, whose entries may be unset, so each helper installs them first and has a
 * fallback.
 */
#include "gear/parts/BuffData.h"

#include "core/data/DataTables.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "gear/boosts/BoostDataManager.h"
#include "gear/boosts/BoostItem.h"
#include "gear/parts/TrainerBuffDescDataManager.h"
#include "engine/util/Format.h"
#include "engine/util/Random.h"
#include "engine/util/Text.h"
#include "gear/GearModelHooks.h"
#include "gear/parts/ScaledBoostItem.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponEffectDataManager.h"
#include "gear/parts/WeaponItem.h"

#include <algorithm>
#include <cmath>

#include <array>
#include <string_view>
#include <utility>

namespace {
// The parse result decides, not the number: whatever a failed parse left in the variable is
// dropped for 0.
float NumberOr0(const std::string& text) {
    float number = 0;
    return Engine::TryParseFloat(text, number) ? number : 0.0f;
}

// The logo of the character category a boost names, or the boost's own when the category is
// missing or has none.
std::string CategoryLogoOr(const std::string& categoryId, std::string fallback) {
    // An empty category returns before the hooks are touched; an unset hook or an empty logo ends
    // at the same fallback further down.
    if (categoryId.empty()) {
        return fallback;
    }
    GearModelHooks::EnsureInstalled();
    std::string logo = GearModelHooks::CategoryLogo ? GearModelHooks::CategoryLogo(categoryId) : std::string();
    return !logo.empty() ? logo : fallback;
}
// Without the hook the caller gets a default LinkBuff. FromLink and GetBuffDescription both test
// its buff name for emptiness before registering it, so a category without a link bonus passes
// through harmlessly.
GearModelHooks::LinkBuff LinkOf(const CharacterCategoryData& row) {
    GearModelHooks::EnsureInstalled();
    return GearModelHooks::LinkBuffOf ? GearModelHooks::LinkBuffOf(row) : GearModelHooks::LinkBuff{};
}

// With no hook installed an ability counts as active: IsActive then lets the active-ability kinds
// through for it and turns the passive-ability kinds down.
bool IsPassive(const AbilityItem& ability) {
    GearModelHooks::EnsureInstalled();
    return GearModelHooks::AbilityIsPassive && GearModelHooks::AbilityIsPassive(ability);
}
} // namespace

// The row's parameters are taken crosswise: param2 is the main value, param1 the second one. The
// main value is taken over unscaled, so a percent trainer needs a fraction in its row.
BuffData::BuffData(const TrainerData& trainer)
    : BuffID(trainer.ID()), TrainerType(trainer.trainerType), Source(BuffSource::Trainer),
      Value(trainer.param2), MinTalent(trainer.minTalentScore), TrainerRarity(1) {
    LoadValue2(trainer.param1);
    GearModelHooks::EnsureInstalled();
    if (GearModelHooks::GroupPortrait) {
        spIcon = GearModelHooks::GroupPortrait(trainer.SSGroup);
    }
    // Must follow the value and precede the texts. With "Move_Cost_Red_Abs" and a param2 of 2,
    // registering turns Value into -2, and the description then reads -2.
    RegisterBuffData(trainer.BuffID);
    FillDescriptions(trainer.BuffID);
}

BuffData BuffData::CopyOf(const BuffData& original) {
    BuffData copy(original);
    copy.IsLimitedTime = false;
    return copy;
}

// Bakes the current values into both texts, so it has to run after the last change to Value,
// Value2, ParamType or the gem fields. A later MergeBuffEffect changes the numbers but not the
// texts. Without a row, Desc and DescAI keep what they held.
void BuffData::FillDescriptions(const std::string& buffName) {
    if (TrainerBuffDescDataManager::HasInstance()) {
        if (const TrainerBuffDescData* row = TrainerBuffDescDataManager::Instance().GetData(buffName, true)) {
            Desc = row->desc;
            DescAI = row->descAI;
        }
    }
    ReplaceDescription(Desc);
    ReplaceDescription(DescAI);
}

namespace {
// The search resumes behind the inserted text, so a replacement that itself contains the
// placeholder is not expanded again. GetPreviewDescription depends on this: it replaces "<val1>"
// with a marked-up "<val1>", which would otherwise loop forever.
void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& with) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + with.size())) {
        text.replace(at, placeholder.size(), with);
    }
}
} // namespace

// The steps run in order of precedence, since a placeholder that was filled is gone for the later
// ones. "<val2>" takes the gem word first, then the listed names, then the number; "<gem_type>"
// takes the colour first, then the modifier.
void BuffData::ReplaceDescription(std::string& text) const {
    // Every colour reads as "all" whatever the gem table holds; one colour by its gem row's name.
    if (Gem == GemType::Rainbow) {
        const std::string gemWord = OrvCore::OrvLocalization::Get("!!GEM_ALL");
        ReplaceAll(text, "<gem_type>", gemWord);
        ReplaceAll(text, "<move_color>", OrvCore::OrvLocalization::Get("!!ABILITY_ALL"));
        ReplaceAll(text, "<val2>", gemWord);
    } else if (Gem != GemType::None) {
        // A colour without a name leaves its placeholders in the text, so the modifier, the name
        // list or the number below can still fill theirs.
        if (const std::optional<std::string> gemWord = FindBuffGemName(Gem)) {
            ReplaceAll(text, "<gem_type>", *gemWord);
            ReplaceAll(text, "<move_color>", *gemWord);
            ReplaceAll(text, "<val2>", *gemWord);
        }
    }
    if (ModGemType != GemModifier::None) {
        if (const std::optional<std::string> modifierWord = FindBuffGemModifierName(ModGemType)) {
            ReplaceAll(text, "<gem_type>", *modifierWord);
        }
    }
    // The listed names are joined with a comma and a space, so A and B read as "A, B". This must
    // come before the numeric step, where Value2 is 0 for a list and would be printed instead.
    if (Value2Strings) {
        std::string names;
        for (const std::string& name : *Value2Strings) {
            names += (names.empty() ? "" : ", ") + name;
        }
        ReplaceAll(text, "<val2>", names);
    }
    if (ParamType == BuffParamType::Absolute) {
        // Floor rounds downwards, not towards zero: 2.7 reads as 2, but a negated -1.5 reads as
        // -2.
        ReplaceAll(text, "<val1>", std::to_string(static_cast<long long>(std::floor(Value))));
        ReplaceAll(text, "<val2>", std::to_string(static_cast<long long>(std::floor(Value2))));
    } else {
        // Percent values are held as fractions and scaled only for display: 0.125 reads as 12.5
        // and 0.1 as 10. The percent sign is not added here, so it has to come from the text.
        ReplaceAll(text, "<val1>", Engine::ToString(Value * 100.0f, "0.#"));
        ReplaceAll(text, "<val2>", Engine::ToString(Value2 * 100.0f, "0.#"));
    }
}

namespace {
using E = BuffData::BuffEffectType;

// Which suffixes a stem takes: "_Abs" and "_Perc", one of them, or none (the bare stem).
enum Suffixes : unsigned { Abs = 1, Perc = 2, Both = 3, Bare = 4 };

// One row of the name table. RegisterBuffData copies rainbow, modifier and move only when they
// differ from these defaults, so a short row leaves the buff's own colour, modifier and move
// limits alone.
struct BuffName {
    std::string_view stem;
    unsigned suffixes;
    E effect;
    bool debuff = false;
    bool rainbow = false;
    GemModifier modifier = GemModifier::None;
    int move = 0;
    bool negate = false;
    bool percent = false; // a bare name that reads as a percent
};

// Every buff name the data uses, by stem.
constexpr BuffName kBuffNames[] = {
    {"Gem_Dmg", Both, E::GemDamage},
    {"ModGem_Dmg", Both, E::GemDamage},
    {"Gem_Def", Both, E::GemDamage, true},
    {"Gem_All_Dmg", Both, E::GemDamage, false, true},
    {"Gem_All_Def", Both, E::GemDamage, true, true},
    {"Move_Change", Both, E::Generate},
    {"Move_Generate", Both, E::Generate},
    {"Move_Change_Random", Both, E::GemColorChange_Random},
    {"Move_Destroy", Both, E::GemDestroy},
    {"Move_Destroy_Rnd", Both, E::GemDestroy},
    {"Health", Both, E::Health},
    {"Health_Opponent_Red", Both, E::Health, true},
    {"Move_Charge", Abs, E::Charge},
    {"Move_StartCharge", Abs, E::StartCharge},
    {"Gem_Drop_Rate", Bare, E::Droprate, false, false, GemModifier::None, 0, false, true},
    {"Gem_Board_Setup", Bare, E::StartDroprate, false, false, GemModifier::None, 0, false, true},
    {"Move_Dmg", Both, E::MoveEffectImprove},
    {"Move_Def", Both, E::MoveEffectImprove, true},
    {"Move_Bonus_Dmg_Fshr", Both, E::MoveEffectImprove, false, false, GemModifier::None,
     BuffData::MoveFinisher},
    {"Move_Bonus_Def_Fshr", Both, E::MoveEffectImprove, true, false, GemModifier::None,
     BuffData::MoveFinisher},
    {"MoveActive_Dmg", Both, E::MoveActiveEffectImprove},
    {"MoveActive_Def", Both, E::MoveActiveEffectImprove, true},
    {"MovePassive_Dmg", Both, E::MovePassiveEffectImprove},
    {"MovePassive_Def", Both, E::MovePassiveEffectImprove, true},
    {"ModGem_Effect_Multi", Both, E::GemEffectImprove, false, false, GemModifier::Multiplier},
    {"ModGem_Effect_Strike", Both, E::GemEffectImprove, false, false, GemModifier::Strike},
    {"ModGem_Effect_Block", Both, E::GemEffectImprove, false, false, GemModifier::Block},
    {"ModGem_Effect_Heal", Both, E::GemEffectImprove, false, false, GemModifier::Heal},
    {"ModGem_Effect_Power", Both, E::GemEffectImprove, false, false, GemModifier::Power},
    {"Move_Heal", Both, E::MoveHealImprove},
    {"Move_Steal", Both, E::MoveStealImprove},
    {"Move_Steal_Def", Both, E::MoveStealImprove, true},
    {"Move_Bleed", Both, E::MoveBleedImprove},
    {"Move_Steal_Gem", Both, E::MoveStealGemImprove},
    {"Move_Submission_Dmg", Both, E::MoveSubmissionDamage},
    {"Move_Submission_Def", Both, E::MoveSubmissionDamage, true},
    {"Move_Submission_Turn", Both, E::MoveSubmissionTurn},
    {"PinBar_Dmg", Abs, E::PinBarModifier},
    {"PinBar_Def", Abs, E::PinBarModifier, true},
    {"Move_Cost_Red", Abs, E::MoveCostReduce, false, false, GemModifier::None, 0, true},
    {"TagCounter", Abs, E::TagCounterReduce, false, false, GemModifier::None, 0, true},
    {"Health_Regen", Both, E::ChanceToRegainHealth},
    {"Move_Generate_Area", Both, E::GenerateArea},
    {"Move_Generate_Line", Both, E::GenerateLine},
    {"Move_Destroy_Area", Both, E::GemDestroyArea},
    {"Move_Destroy_Line", Both, E::GemDestroyLine},
    {"GemAndMove_Dmg", Both, E::GemDamageAndMoveEffectImprove},
    {"GemAndMove_Def", Both, E::GemDamageAndMoveEffectImprove, true},
    {"GemAndMove_All_Dmg", Both, E::GemDamageAndMoveEffectImprove, false, true},
    {"GemAndMove_All_Def", Both, E::GemDamageAndMoveEffectImprove, true, true},
    {"FF_Score", Abs, E::FactionFeudScoreMultiplier},
    {"Offense", Both, E::Offense},
    {"Defense", Both, E::Defense},
    {"Taunt_Turns", Both, E::TauntTurns},
    {"AbilityBlock_NumTurns", Both, E::AbilityBlockTurns},
    {"Stealth_Base_Dmg", Both, E::StealthBaseDmg},
    {"Counter_Dmg", Both, E::CounterDamage},
    {"Taunt_ChncImpv", Both, E::TauntChanceImprove},
    {"Stun_NumTurns", Both, E::StunTurns},
    {"Expose_NumTurns", Both, E::ExposeTurns},
    {"Stun_Base_Dmg", Both, E::StunBaseDmg},
    {"Expose_Base_Dmg", Both, E::ExposeBaseDmg},
    {"Bleed_NumTurns", Both, E::BleedTurns},
    {"Burning_Dmg", Both, E::BurningDmg},
    {"Dodge_Base_Dmg", Both, E::DodgeBaseDmg},
    {"Produce", Perc, E::ProduceJob},
    {"ProduceCap", Perc, E::ProduceCap},
    {"Build", Perc, E::BuildJob},
    {"Craft", Perc, E::CraftJob},
    {"CurrencyOwned", Abs, E::CurrencyOwned},
    {"Power", Both, E::Power},
    {"Acceleration", Both, E::Acceleration},
    {"Drift", Both, E::Drift},
    {"Control", Both, E::Control},
    {"Jump", Both, E::Jump},
    {"BoostPoints", Both | Bare, E::BoostPoints},
    {"TurboTime", Both, E::TurboTime},
};

// What follows the stem must be exactly one permitted suffix, not just any ending.
// "Move_Change_Random_Abs" therefore does not match the stem "Move_Change", as "_Random_Abs" is
// left over, and the order of rows sharing a beginning does not matter.
bool NameMatches(const BuffName& entry, std::string_view name) {
    if (name.size() < entry.stem.size() || name.substr(0, entry.stem.size()) != entry.stem) {
        return false;
    }
    const std::string_view suffix = name.substr(entry.stem.size());
    return (suffix.empty() && (entry.suffixes & Bare)) || (suffix == "_Abs" && (entry.suffixes & Abs)) ||
           (suffix == "_Perc" && (entry.suffixes & Perc));
}

// The trigger-script class a base-damage kind needs.
std::string_view TriggerScriptOf(E effect) {
    // IsActive compares these names exactly, including case, with the script name its caller
    // passes. A new base-damage kind needs a case both here and in IsActive.
    switch (effect) {
    case E::StealthBaseDmg:
        return "Stealth";
    case E::StunBaseDmg:
        return "Stun";
    case E::ExposeBaseDmg:
        return "Expose";
    case E::DodgeBaseDmg:
        return "Dodge";
    default:
        return {};
    }
}

// Treats the colours as bit flags: one common bit is enough, and a value of 0 shares nothing, not
// even with itself.
bool Shares(GemType a, GemType b) {
    return (static_cast<int>(a) & static_cast<int>(b)) != 0;
}
} // namespace

// Direction, unit and SecondlyBuff are reset on every call, even for an unknown name. Effect, Gem,
// ModGemType and Move are changed only by a matching row, so they survive from an earlier
// registration on the same buff.
void BuffData::RegisterBuffData(std::string_view name) {
    Type = BuffType::Buff;
    ParamType =
        name.find("_Perc") != std::string_view::npos ? BuffParamType::Percent : BuffParamType::Absolute;
    SecondlyBuff = false;
    for (const BuffName& entry : kBuffNames) {
        if (!NameMatches(entry, name)) {
            continue;
        }
        Effect = entry.effect;
        if (entry.debuff) {
            Type = BuffType::Debuff;
        }
        if (entry.rainbow) {
            Gem = GemType::Rainbow;
        }
        if (entry.modifier != GemModifier::None) {
            ModGemType = entry.modifier;
        }
        if (entry.move != 0) {
            Move = entry.move;
        }
        // Bare names such as "Gem_Drop_Rate" carry no "_Perc" and were read as absolute above, so
        // their row corrects the unit. The boost row constructor relies on it when it decides
        // whether to scale the value.
        if (entry.percent) {
            ParamType = BuffParamType::Percent;
        }
        if (entry.negate) {
            // Flips whatever Value holds right now. A value assigned after registration keeps its
            // written sign, and registering the same buff twice would flip it back.
            Value = -Value;
        }
        return;
    }
}

// One roll function shared by all buffs, returned by reference so that it can be replaced by
// assignment. A replacement must keep to the range 0 to 10000, because IsActive divides by 100 to
// get a percent.
std::function<int()>& BuffData::ChanceRoll() {
    static std::function<int()> roll = [] { return Engine::Random::Range(0, 10001); };
    return roll;
}

bool BuffData::IsActive(GemType gem, GemModifier gemMod, GemType moveColor, int moveType, bool secondly,
                        const AbilityItem* ability, std::string_view triggerScript) const {
    // Registering clears SecondlyBuff, so a buff answers for secondary effects only if the flag is
    // set afterwards. As this test comes first, a mismatch uses up no chance roll.
    if (SecondlyBuff != secondly) {
        return false;
    }
    // Either the colour or the modifier is enough for a gem match. The test against None keeps a
    // buff without a modifier from matching every plain gem.
    const bool gemMatch = Shares(Gem, gem) || (ModGemType != GemModifier::None && ModGemType == gemMod);
    const bool colourMatch = Gem == GemType::None || Gem == GemType::Rainbow || Shares(Gem, moveColor);
    // No move flags means no limit; otherwise one common flag is enough. A finisher buff (1)
    // matches a move of kinds 3, since 1 & 3 is 1, but not one of kind 2.
    const bool typeMatch = Move == 0 || (Move & moveType) != 0;
    switch (Effect) {
    case E::GemDamage:
    case E::Generate:
    case E::GemDestroy:
    case E::GenerateArea:
    case E::GenerateLine:
    case E::GemDestroyArea:
    case E::GemDestroyLine:
        return gemMatch;
    case E::Charge:
    case E::StartCharge:
    case E::Droprate:
    case E::StartDroprate:
    case E::MoveCostReduce:
        return Shares(Gem, gem);
    case E::MoveEffectImprove:
    case E::MoveSubmissionDamage:
    case E::MoveSubmissionTurn:
        return colourMatch && typeMatch;
    case E::MoveActiveEffectImprove:
        // A null ability skips the passive test, so a query without one matches both the active
        // and the passive kinds.
        return colourMatch && typeMatch && (!ability || !IsPassive(*ability));
    case E::MovePassiveEffectImprove:
        return colourMatch && typeMatch && (!ability || IsPassive(*ability));
    case E::GemEffectImprove:
    case E::MoveStealGemImprove:
        return ModGemType != GemModifier::None && ModGemType == gemMod;
    case E::ChanceToRegainHealth:
        // Each query draws a new roll, so asking twice can give two answers and moves the random
        // stream on; ask once per decision. With a Value2 of 25, rolls 0 to 2499 succeed and 2500
        // gives exactly 25, which fails.
        return float(ChanceRoll()()) / 100.0f < Value2;
    case E::GemDamageAndMoveEffectImprove:
        // Every colour passes at once, whatever the move kind. Otherwise a gem match is enough, or
        // a move that fits both colour and kind.
        return Gem == GemType::Rainbow || gemMatch ||
               ((Gem == GemType::None || Shares(Gem, moveColor)) && typeMatch);
    case E::StealthBaseDmg:
    case E::StunBaseDmg:
    case E::ExposeBaseDmg:
    case E::DodgeBaseDmg:
        return !triggerScript.empty() && triggerScript == TriggerScriptOf(Effect);
    case E::None:
    case E::DangerPinBarModifier:
    case E::SkipTurn:
    case E::StopPinBar:
    case E::MoveModGemEffectImprove:
    case E::OffenseAndDefense:
    case E::ProduceJob:
    case E::ProduceCap:
    case E::BuildJob:
    case E::CraftJob:
    case E::CurrencyOwned:
        return false;
    default: {
        // The remaining kinds have no gem or move limits, so being a known kind is enough. The
        // upper bound is the last enum number: a kind added as 61 stays inactive until it gets its
        // own case or the bound is raised.
        const int kind = static_cast<int>(Effect);
        return kind >= 1 && kind <= 60;
    }
    }
}

// The numeric reading is tried first, so a name list consisting of a single number is taken as a
// value.
void BuffData::LoadValue2(const std::string& text) {
    if (text.empty()) {
        return;
    }
    float number = 0;
    if (Engine::TryParseFloat(text, number)) {
        Value2 = number;
        return;
    }
    // A list has no numeric value, so a number loaded earlier is cleared. "A, B, A" becomes A and
    // B in the order they first appear.
    Value2 = 0;
    std::vector<std::string> names;
    for (std::string& piece : OrvCore::DataTables::SplitList(text)) {
        const std::string name(Engine::Trim(piece));
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    Value2Strings = std::move(names);
}

std::vector<std::string> BuffData::GetValue2List() const {
    return Value2Strings ? *Value2Strings : std::vector<std::string>{std::string()};
}

// Sets kind, direction and unit directly instead of registering a name. The sign goes into Type
// and the size into Value: -0.15 becomes a debuff of 0.15, shown as 15. A modifier of 0 counts as
// a buff.
void BuffData::SetRPSBuffData(float percent, const std::string& iconName) {
    BuffID = "RPS";
    ModGemType = GemModifier::None;
    Gem = GemType::Rainbow;
    Value = std::fabs(percent);
    TrainerType = TrainerData::TrainerType::Both;
    Source = BuffSource::RPS;
    Type = percent < 0 ? BuffType::Debuff : BuffType::Buff;
    ParamType = BuffParamType::Percent;
    // The setting decides whether the advantage covers gems only or gems and abilities. With the
    // combined kind, the all-colour setting makes IsActive accept every primary query.
    Effect = MiscParams::IsAbilityBoostedByRPS() ? E::GemDamageAndMoveEffectImprove : E::GemDamage;
    // These words remain as the shown text when the description table or its row is missing.
    Desc = DescAI = "null";
    if (TrainerBuffDescDataManager::HasInstance()) {
        if (const TrainerBuffDescData* row = TrainerBuffDescDataManager::Instance().GetData(
                percent >= 0 ? "RPS_Dmg_Perc" : "RPS_Dmg_Down_Perc", true)) {
            Desc = row->desc;
            DescAI = row->descAI;
        }
    }
    IconName = iconName;
    spIcon.reset();
    ReplaceDescription(Desc);
    ReplaceDescription(DescAI);
}

// The order matters: registering settles ParamType, which decides the scaling, and the texts need
// the scaled value. A percent row with "10" is stored as 0.1 and shown as 10, while an absolute
// row keeps 10.
BuffData::BuffData(const BoostData& boost) : BuffID(boost.ID()), Source(BuffSource::Boost) {
    IsLimitedTime = !boost.IsPerpetual();
    Value = NumberOr0(boost.BoostResultValue1);
    LoadValue2(boost.BoostResultValue2);
    IconName = boost.LogoTexture;
    RegisterBuffData(boost.Buff);
    // Only the first value becomes a fraction: the second stays as written, which is what the
    // regain-health chance compares its 0..100 roll with.
    if (ParamType == BuffParamType::Percent) {
        Value *= 0.01f;
    }
    FillDescriptions(boost.Buff);
}

// Link values are not divided by 100 as boost row values are, so a percent link has to supply a
// fraction. A null row still gives a buff marked with the link source.
BuffData BuffData::FromLink(const CharacterCategoryData* row) {
    BuffData buff;
    buff.Source = BuffSource::Link;
    if (row) {
        const GearModelHooks::LinkBuff link = LinkOf(*row);
        buff.Value = NumberOr0(link.value1);
        buff.LoadValue2(link.value2);
        buff.IconName = link.logo;
        if (!link.buff.empty()) {
            buff.RegisterBuffData(link.buff);
            buff.FillDescriptions(link.buff);
        }
    }
    return buff;
}

// Without a row only the id and source are set, and the kind stays None, which IsActive never
// accepts.
BuffData::BuffData(const ScaledBoostItem& scaledBoost) : BuffID(scaledBoost.ID()), Source(BuffSource::Boost) {
    if (const BoostData* row = scaledBoost.Data()) {
        Value = scaledBoost.ScaledBoostValue();
        // A part's boost shows the logo of the category its boost type names, when there is one.
        IconName = CategoryLogoOr(row->BoostType, row->LogoTexture);
        RegisterBuffData(row->Buff);
        FillDescriptions(row->Buff);
    }
}

BuffData::BuffData(const BoostItem& boost) : BuffID(boost.ID), Source(BuffSource::Boost) {
    IsLimitedTime = !boost.IsPerpetual();
    const BoostData* row =
        BoostDataManager::HasInstance() ? BoostDataManager::Instance().GetData(boost.ID, true) : nullptr;
    if (!row) {
        return;
    }
    *this = BuffData(*row);
    // The assignment from the row replaced every field, including the limit set at the top. It is
    // set again from the held boost, whose own state counts here rather than the row's.
    IsLimitedTime = !boost.IsPerpetual();
    IconName = CategoryLogoOr(boost.boostGroup, IconName);
}

// The part's growth and variant give the main value and only the variant gives the second one;
// without a variance row Value2 stays 0. A part without its weapon row gets a minimum talent of 0.
BuffData::BuffData(const WeaponItem& part, const WeaponEffectData& weaponEffect, int variantNo)
    : BuffID(weaponEffect.ID()), TrainerType(TrainerData::TrainerType::Both), Source(BuffSource::Weapon),
      IsTeamBuff(weaponEffect.IsTeamBuff), MinTalent(part.Weapon ? part.Weapon->MinTalent : 0),
      TrainerRarity(1) {
    Value = weaponEffect.GetCurrentParamValue(part.GrowthFactor(), variantNo);
    if (const WeaponEffectVarianceData* variance = weaponEffect.GetVariantData(variantNo)) {
        LoadValue2(variance->param1);
    }
    RegisterBuffData(weaponEffect.BuffID);
    FillDescriptions(weaponEffect.BuffID);
}

std::string BuffData::GetPreviewDescription(const WeaponItem& base, float newLevel, std::string_view colIncrease,
                                            const std::string& sourceBuffID) const {
    // Builds a temporary part at the new level to obtain its buffs. The pointer found below refers
    // into this part, so the part must live until the text is filled.
    const WeaponItem preview(base.Weapon ? base.Weapon->ID() : base.WeaponID, newLevel, base.VariantNo, false);
    const BuffData* next = nullptr;
    for (const WeaponEffectItem& item : preview.EffectItems) {
        if (item.buffEffect && item.buffEffect->BuffID == BuffID) {
            next = item.buffEffect.get();
        }
    }
    if (!next || !TrainerBuffDescDataManager::HasInstance()) {
        return {};
    }
    const TrainerBuffDescData* row = TrainerBuffDescDataManager::Instance().GetData(sourceBuffID, true);
    if (!row) {
        return {};
    }
    std::string text = row->desc;
    const std::string mark = "<color=" + std::string(colIncrease) + "><sprite=\"arrowDeltaUp\" index=0 tint=1>";
    const bool absolute = ParamType == BuffParamType::Absolute;
    // Absolute values are compared as they are shown: going from 10.2 to 10.8 reads 10 both times
    // and gets no mark. Percent values are compared unrounded.
    const auto shown = [absolute](float value) { return absolute ? std::floor(value) : value; };
    if (shown(next->Value) != shown(Value)) {
        // The mark is wrapped around the placeholder, not the number, so the new level's buff can
        // fill both values in one pass at the end.
        ReplaceAll(text, "<val1>", mark + "<val1></color>");
    }
    if (shown(next->Value2) != shown(Value2)) {
        ReplaceAll(text, "<val2>", mark + "<val2></color>");
    }
    next->ReplaceDescription(text);
    return text;
}

// Works on a temporary buff and clears both outputs first, so an early return never leaves the
// texts of a previously shown category.
void BuffData::GetBuffDescription(const CharacterCategoryData* era, std::string& player_desc,
                                  std::string& enemy_desc) {
    player_desc.clear();
    enemy_desc.clear();
    const GearModelHooks::LinkBuff link = era ? LinkOf(*era) : GearModelHooks::LinkBuff{};
    if (!era || link.buff.empty()) {
        return;
    }
    BuffData buff;
    buff.RegisterBuffData(link.buff);
    buff.Value = NumberOr0(link.value1);
    buff.LoadValue2(link.value2);
    const TrainerBuffDescData* row = TrainerBuffDescDataManager::HasInstance()
                                         ? TrainerBuffDescDataManager::Instance().GetData(link.buff, true)
                                         : nullptr;
    if (!row) {
        return;
    }
    player_desc = row->desc;
    enemy_desc = row->descAI;
    buff.ReplaceDescription(player_desc);
    buff.ReplaceDescription(enemy_desc);
}

std::string BuffData::SourceName(BuffSource source) {
    // Indexed by the enum's number, so the order must follow BuffSource: Gear is 5 and names[5] is
    // "Gear". A number outside the table, including a negative one that wraps to a huge index,
    // gives an empty name.
    static constexpr std::array<std::string_view, 8> names = {"None",   "Boost", "Link",    "RPS",
                                                              "Weapon", "Gear",  "Trainer", "JobHouse"};
    const auto index = static_cast<std::size_t>(source);
    return index < names.size() ? std::string(names[index]) : std::string();
}
