/*
 * Builds parts from an id or a record, keeps their level, XP and effect items in step, and answers
 * questions about power, order, promotion and effect texts. Construction finds the row first,
 * because the XP curve, the growth and the effect groups all come from it. The level is then set,
 * either directly, with the XP worked out from it, or from the XP through the level table, and the
 * effect items are built last. The text methods read those items by group index, while tables and
 * hooks that are absent lead to defaults or empty results.
 */
#include "gear/parts/WeaponItem.h"

#include "gear/levels/XPLevelData.h"
#include "core/data/OrvLocalization.h"
#include "gear/boosts/BoostDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Uuid.h"
#include "gear/GearPlayerHooks.h"
#include "gear/GearModelHooks.h"
#include "gear/parts/BuffData.h"
#include "gear/parts/ScaledBoostItem.h"
#include "gear/parts/UnlockCondition.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponLevelDataManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// A missing or non-numeric value reads as 0, and a fraction is rounded to the nearest whole
// number, so 2.5 gives 3.
int IntOf(const Engine::Json::Object& dict, const char* key) {
    const auto* v = dict.if_contains(key);
    if (!v || !v->is_number()) {
        return 0;
    }
    // A number past the int range stays out of range rather than wrapping into it.
    const double d = v->to_number<double>();
    return static_cast<int>(std::clamp(std::round(d), double(INT_MIN), double(INT_MAX)));
}

WeaponData* RowOf(const std::string& id) {
    return WeaponDataManager::HasInstance() ? WeaponDataManager::Instance().GetData(id, true) : nullptr;
}

// The default is a static string because the result is a reference, which must stay valid after
// the call for a part without a row.
const std::string& CurveOf(const WeaponData* row) {
    static const std::string kDefault = "default";
    return row ? row->XpCurve : kDefault;
}

constexpr std::string_view kEffectLineStart = "<sprite=\"bullet\" index=0><color=#9DB6CA><indent=16px>";
constexpr std::string_view kEffectLineEnd = "</indent>";

// The search resumes behind the inserted text, so a replacement that itself holds the placeholder
// is not expanded again and the loop ends.
void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& with) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + with.size())) {
        text.replace(at, placeholder.size(), with);
    }
}
} // namespace

// The function object is handed out by reference, so assigning to it changes the ids of parts
// built afterwards; parts that exist keep theirs.
std::function<std::string()>& WeaponItem::GuidSource() {
    static std::function<std::string()> source = [] { return Engine::Uuid::NewText(); };
    return source;
}

// SetLevel runs in the body because it needs the row for the curve, and the row and the stock flag
// to decide on effect items.
WeaponItem::WeaponItem(const std::string& id, float level, int variant, bool stock)
    : UniqueID(GuidSource()()), WeaponID(id), Weapon(RowOf(id)), VariantNo(variant), IsStockWeapon(stock) {
    SetLevel(level);
}

WeaponItem::WeaponItem(const Engine::Json::Object& dict, const std::string* characterID) : Data(dict) {
    if (const auto* v = dict.if_contains("UniqueID"); v && v->is_string()) {
        UniqueID = std::string(v->as_string());
    } else if (v && v->is_number()) {
        // A numeric id is kept as text, since parts are matched by comparing UniqueID strings.
        UniqueID = Engine::Json::ToText(*v);
    }
    if (const auto* v = dict.if_contains("ID"); v && v->is_string()) {
        WeaponID = std::string(v->as_string());
    }
    VariantNo = IntOf(dict, "Variant");
    Weapon = RowOf(WeaponID);
    if (characterID && !Weapon) {
        // An opponent's part the tables no longer know still races as its character's stock part.
        GearModelHooks::EnsureInstalled();
        if (const std::optional<std::string> stock =
                GearModelHooks::StockPartOf ? GearModelHooks::StockPartOf(*characterID) : std::nullopt) {
            Weapon = RowOf(*stock);
            VariantNo = 0;
        }
    }
    // A non-zero "Level" is the part's level and its "Xp" is then recomputed from it; only a
    // record without one is placed by its XP (the server's part records carry XP alone).
    const auto* level = dict.if_contains("Level");
    const float stored = level && level->is_number() ? level->to_number<float>() : 0.0f;
    if (stored != 0.0f) {
        SetLevel(stored);
    } else {
        // The table reads Xp and Weapon from this object, so both must be in place before the
        // lookup. It returns a whole level, and XP beyond that level's start stays in Xp.
        Xp = IntOf(dict, "Xp");
        level_ = WeaponLevelDataManager::HasInstance()
                     ? float(WeaponLevelDataManager::Instance().GetCurrentLevel(this))
                     : 1.0f;
        if (level_ < 1.0f) {
            // No level rows to place the XP on: the part stands at its first level.
            Engine::Debug::LogWarning("part " + UniqueID + " (" + WeaponID +
                                      ") has no level rows for its XP " + std::to_string(Xp) +
                                      "; read at level 1");
            level_ = 1.0f;
        }
        // This branch writes level_ directly, so it must build the items itself. Going through
        // SetLevel would replace the XP just read with the XP at the start of the level.
        RebuildEffectItems();
    }
    if (const auto* boosts = dict.if_contains("RandomBoosts"); boosts && boosts->is_object()) {
        for (const auto& [key, quality] : boosts->as_object()) {
            if (!quality.is_number()) {
                Engine::Debug::LogError("part " + UniqueID + " random boost " + std::string(key) +
                                        " has no quality; left out");
                continue;
            }
            // Each boost is given a pointer to this part, and its quality is rounded to the
            // nearest whole number. An entry without a number is skipped and the rest are still
            // read.
            const int q = static_cast<int>(std::lround(quality.to_number<double>()));
            RandomBoosts.push_back(std::make_shared<ScaledBoostItem>(std::string(key), this, q));
        }
    }
}

// Only "ID" is required here. An id that no row matches still gives a part, with a null Weapon
// unless the stock fallback finds one, so callers must check Weapon.
std::shared_ptr<WeaponItem> WeaponItem::Read(const Engine::Json::Object& dict,
                                             const std::string* characterID) {
    const auto* id = dict.if_contains("ID");
    if (!id || !id->is_string()) {
        Engine::Debug::LogError("DATA ERROR -- part record without an \"ID\"; left out: " +
                                Engine::Json::ToText(Engine::Json::Value(dict)));
        return nullptr;
    }
    return std::make_shared<WeaponItem>(dict, characterID);
}

void WeaponItem::SetLevel(float level) {
    level_ = level;
    const int whole = static_cast<int>(std::floor(level));
    if (!WeaponLevelDataManager::HasInstance()) {
        Xp = 0;
    } else {
        const auto& table = WeaponLevelDataManager::Instance();
        // Xp first gets the total at the start of the whole level, because GetLevelData works out
        // the current step from this part's Xp and not from level_. With the old XP still in place
        // it would return the step of the old level.
        Xp = table.GetXPToReachLevel(whole, CurveOf(Weapon));
        const XPLevelData snapshot = table.GetLevelData(this);
        // The fraction buys its share of the step, rounded up: level 3.5 with a step of 101 XP
        // adds ceil(50.5) = 51 to the total for level 3. A whole level adds nothing.
        Xp += static_cast<int>(std::ceil((level - float(whole)) * float(snapshot.mTotalXPInCurrentLevel)));
    }
    if (Weapon) {
        RebuildEffectItems();
    }
}

// The copy keeps the same UniqueID, so checks that compare ids treat it as the same part. The
// source must be another object, which operator= ensures, because the boosts are cleared before
// the source's are read.
void WeaponItem::CopyFrom(const WeaponItem& other) {
    UniqueID = other.UniqueID;
    WeaponID = other.WeaponID;
    Weapon = other.Weapon;
    VariantNo = other.VariantNo;
    Xp = other.Xp;
    IsStockWeapon = other.IsStockWeapon;
    RandomBoosts.clear();
    for (const auto& boost : other.RandomBoosts) {
        // Null entries are kept, so the boosts stand at the same positions as in the source.
        RandomBoosts.push_back(boost ? std::make_shared<ScaledBoostItem>(*boost, this) : nullptr);
    }
    // Both parts share the ability and buff objects until one rebuilds its items. That works
    // because a rebuild replaces the items and leaves the shared objects as they are.
    EffectItems = other.EffectItems;
    Data = other.Data;
    level_ = other.level_;
}

// Callers set the level first, since the items are built for the part as it stands. One item is
// pushed per group, so an index into EffectItems is also the index of its group in the row.
void WeaponItem::RebuildEffectItems() {
    EffectItems.clear();
    if (IsStockWeapon || !Weapon) {
        return;
    }
    EffectItems.reserve(Weapon->WeaponEffects.size());
    for (std::size_t i = 0; i < Weapon->WeaponEffects.size(); ++i) {
        EffectItems.push_back(Weapon->WeaponEffects[i].UpdateWeaponEffect(*this, static_cast<int>(i)));
    }
}

float WeaponItem::GrowthFactor() const {
    // A maximum level of 1 would divide by zero below. With a maximum of 11, level 6 gives 5 / 10
    // = 0.5 and level 3.5 gives 0.25.
    if (!Weapon || Weapon->MaxLevel < 2) {
        return 0.0f;
    }
    return (level_ - 1.0f) / float(Weapon->MaxLevel - 1);
}

int WeaponItem::GetPower() const {
    if (!Weapon) {
        return 0;
    }
    // The limit keeps the power between the row's two talent values when the level lies outside
    // the row's range. With talents 100 and 205 and growth 0.5 the result is ceil(152.5) = 153.
    const float g = std::clamp(GrowthFactor(), 0.0f, 1.0f);
    return static_cast<int>(
        std::ceil(float(Weapon->MinTalent) + float(Weapon->MaxTalent - Weapon->MinTalent) * g));
}

// Growth past the maximum level counts on here: with talents 100 and 200, level 16 of 11 has
// growth 1.5 and gives 250, where GetPower stops at 200.
int WeaponItem::Talent() const {
    if (!Weapon) {
        return 0;
    }
    return static_cast<int>(
        std::ceil(GrowthFactor() * float(Weapon->MaxTalent - Weapon->MinTalent) + float(Weapon->MinTalent)));
}

bool WeaponItem::AtMaxLevel() const {
    // The stored level is compared with its fraction, so 9.5 of 10 is not yet at the maximum. A
    // part without a row never is.
    return Weapon && level_ >= float(Weapon->MaxLevel);
}

std::string WeaponItem::GetLevelText() const {
    return AtMaxLevel() ? OrvCore::OrvLocalization::Get("!!MAX") : Engine::Format("{0}", level_);
}

int WeaponItem::CompareTo(const WeaponItem* other) const {
    if (!other) {
        return -1;
    }
    // A part without a row counts as tier 0.
    const int tier = Weapon ? Weapon->Tier : 0;
    const int otherTier = other->Weapon ? other->Weapon->Tier : 0;
    if (tier != otherTier) {
        return tier < otherTier ? -1 : 1;
    }
    // Whole levels are compared, so parts of one tier at 3.2 and 3.9 rank as equal.
    return Level() < other->Level() ? -1 : (Level() > other->Level() ? 1 : 0);
}

WeaponData* WeaponItem::GetPromotedWeaponData() const {
    if (!Weapon || !WeaponDataManager::HasInstance()) {
        return nullptr;
    }
    return WeaponDataManager::Instance().GetWeaponAtTier(Weapon->NameKey(), Weapon->Tier + 1);
}

bool WeaponItem::CanPromote() const {
    // The part's own conditions come first, so the player's parts are searched only when a
    // promotion could follow.
    if (!Weapon || IsStockWeapon || !AtMaxLevel() || !GetPromotedWeaponData()) {
        return false;
    }
    const GearPlayerHooks::OwnedWeapons* held = GearPlayerHooks::Weapons();
    if (!held) {
        return false;
    }
    for (const auto& [uid, part] : *held) {
        // The partner is told apart by its id and not by its address, so a copy of this part does
        // not count as the second one. The first match is enough.
        if (part && part->UniqueID != UniqueID && part->Weapon && part->Weapon->ID() == Weapon->ID() &&
            part->AtMaxLevel()) {
            return true;
        }
    }
    return false;
}

Engine::Json::Object WeaponItem::ToDict(bool includeUniqueId) const {
    Engine::Json::Object dict;
    if (includeUniqueId) {
        dict["UniqueID"] = UniqueID;
    }
    // The row's id comes before the stored one. The two differ after the stock fallback, where
    // WeaponID still holds the unknown id, and the record then names the row in use.
    dict["ID"] = Weapon ? Weapon->ID() : WeaponID;
    dict["Xp"] = Xp;
    dict["Variant"] = VariantNo;
    // The reader goes by this value unless it is 0; a level below 1 is written as 0 and is then
    // placed by "Xp".
    dict["Level"] = Level();
    return dict;
}

std::shared_ptr<ScaledBoostItem> WeaponItem::ScaledBoost() const {
    if (!Weapon) {
        return nullptr;
    }
    // Each call makes a new item tied to this part, so the part must outlive it. The -1 stands
    // where a random boost passes its quality.
    return std::make_shared<ScaledBoostItem>(Weapon->BaseBoostID, this, -1);
}

bool WeaponItem::IsBetterThanAndInSameFamily(const WeaponItem& candidate) const {
    if (!Weapon || !candidate.Weapon || Weapon->Family != candidate.Weapon->Family ||
        candidate.IsStockWeapon || candidate.UniqueID == UniqueID) {
        return false;
    }
    // Any part that passed the checks above beats a stock part, even one of a lower tier. Within a
    // tier whole levels decide, so 5.9 is no upgrade over 5.2.
    return IsStockWeapon || candidate.Weapon->Tier > Weapon->Tier ||
           (candidate.Weapon->Tier == Weapon->Tier && candidate.Level() > Level());
}

std::vector<std::shared_ptr<WeaponItem>> WeaponItem::GetAllEquippedWeapons() {
    std::vector<std::shared_ptr<WeaponItem>> equipped;
    GearModelHooks::EnsureInstalled();
    // An unset hook counts as nothing equipped. Null and stock entries are dropped, so callers can
    // use each returned part without a check.
    for (const auto& part : GearModelHooks::EquippedParts ? GearModelHooks::EquippedParts()
                                                          : std::vector<std::shared_ptr<WeaponItem>>{}) {
        if (part && !part->IsStockWeapon) {
            equipped.push_back(part);
        }
    }
    return equipped;
}

std::vector<std::shared_ptr<WeaponItem>> WeaponItem::GetAllUnEquippedWeapons(int weaponType) {
    std::vector<std::shared_ptr<WeaponItem>> free;
    const GearPlayerHooks::OwnedWeapons* held = GearPlayerHooks::Weapons();
    if (!held) {
        return free;
    }
    const auto equipped = GetAllEquippedWeapons();
    for (const auto& [uid, part] : *held) {
        // A part without a row has no family to compare, so it is listed only when every type is
        // asked for.
        if (!part || (weaponType != -1 && (!part->Weapon || int(part->Weapon->Family) != weaponType))) {
            continue;
        }
        // Parts are matched by id, so an equipped copy also marks the owned part as taken.
        const bool held = std::any_of(equipped.begin(), equipped.end(),
                                      [&](const auto& other) { return other->UniqueID == part->UniqueID; });
        if (!held) {
            free.push_back(part);
        }
    }
    return free;
}

bool WeaponItem::IsEffectActive(int index, const CharacterItem* character) const {
    // The index is checked against the row's groups and not against EffectItems, so a stock part,
    // which has no items, can still have an effect in force.
    if (!Weapon || index < 0 || static_cast<std::size_t>(index) >= Weapon->WeaponEffects.size()) {
        return false;
    }
    const WeaponEffectGroup& group = Weapon->WeaponEffects[static_cast<std::size_t>(index)];
    return group.Unlock.empty() || UnlockCondition(group.Unlock).IsUnlocked(character, this);
}

std::vector<const WeaponEffectGroup*> WeaponItem::GetActiveEffect(const CharacterItem* character) const {
    std::vector<const WeaponEffectGroup*> active;
    if (!Weapon) {
        return active;
    }
    for (const WeaponEffectGroup& group : Weapon->WeaponEffects) {
        if (group.Unlock.empty() || UnlockCondition(group.Unlock).IsUnlocked(character, nullptr)) {
            // The pointers lead into the row's own list and stay valid only while that list is
            // unchanged.
            active.push_back(&group);
        }
    }
    return active;
}

std::string WeaponItem::GetEffectDescription(int index, int cooldownOverride) const {
    if (index < 0 || static_cast<std::size_t>(index) >= EffectItems.size()) {
        return {};
    }
    const WeaponEffectItem& item = EffectItems[static_cast<std::size_t>(index)];
    const std::string description = item.GetDescription();
    // Without a description of its own, the item shows the base boost, as indented text without
    // the bullet or a cooldown. If that row cannot be found either, the line is empty.
    if (description.empty()) {
        const BoostData* row = Weapon && BoostDataManager::HasInstance()
                                   ? BoostDataManager::Instance().GetData(Weapon->BaseBoostID, true)
                                   : nullptr;
        if (!row) {
            return {};
        }
        std::string text = OrvCore::OrvLocalization::Get(row->GetBoostDescription(true));
        if (text.find("{0}") != std::string::npos) {
            // A percent buff holds a fraction: it shows as the percent it stands for, all its
            // digits. The fraction made from the row's percent text carries float noise (10 comes
            // back as 9.999999), so the percent is first rounded to four places.
            const BuffData buff(*row);
            // A value that comes back as 9.999999 percent is scaled to about 99999.99, rounded to
            // 100000 and divided back to 10. Values that are not percents are shown as they are.
            const float shown = buff.ParamType == BuffData::BuffParamType::Percent
                                    ? std::round(buff.Value * 100.0f * 10000.0f) / 10000.0f
                                    : buff.Value;
            ReplaceAll(text, "{0}", Engine::Format("{0}", shown));
        }
        return "<indent=16px>" + text + "</indent>";
    }
    std::string line = std::string(kEffectLineStart) + description;
    if (item.Ability) {
        std::string turn = OrvCore::OrvLocalization::Get("!!CHARACTER_UI_PASSIVE_TURN");
        GearModelHooks::EnsureInstalled();
        // An override of 0 is a real cooldown and is shown; only a negative one asks for the
        // ability's own, which is 0 when the hook is unset.
        const int cooldown = cooldownOverride >= 0           ? cooldownOverride
                             : GearModelHooks::AbilityCooldown ? GearModelHooks::AbilityCooldown(*item.Ability)
                                                               : 0;
        ReplaceAll(turn, "<value>", std::to_string(cooldown));
        line += " " + turn;
    }
    return line + std::string(kEffectLineEnd);
}

std::string WeaponItem::GetAllEffectDescriptions(
    const std::vector<std::unique_ptr<AbilityState>>* weaponAbilities) const {
    std::string all;
    for (std::size_t i = 0; i < EffectItems.size(); ++i) {
        // This stays -1 when no state answers for the ability, which makes GetEffectDescription
        // use the ability's own cooldown.
        int cooldown = -1;
        if (const auto& ability = EffectItems[i].Ability; ability && weaponAbilities) {
            GearModelHooks::EnsureInstalled();
            for (const auto& state : *weaponAbilities) {
                const std::optional<float> left =
                    state && GearModelHooks::StateCooldown ? GearModelHooks::StateCooldown(*state, *ability)
                                                           : std::nullopt;
                if (left) {
                    // The first state that answers wins. Its remaining time is rounded to the
                    // nearest whole number, so 2.4 shows as 2.
                    cooldown = static_cast<int>(std::lround(*left));
                    break;
                }
            }
        }
        // An empty line still gets its separator, so the position of a line matches its effect
        // index.
        all += (i > 0 ? "\n" : "") + GetEffectDescription(static_cast<int>(i), cooldown);
    }
    return all;
}

// The preview shows the item's text alone, without the cooldown or the base boost that
// GetEffectDescription can add.
std::string WeaponItem::GetEffectPreviewDescription(int index, float newLevel, std::string_view colImprove) const {
    if (index < 0 || static_cast<std::size_t>(index) >= EffectItems.size()) {
        return {};
    }
    return std::string(kEffectLineStart) +
           EffectItems[static_cast<std::size_t>(index)].GetPreviewDescription(*this, newLevel, colImprove) +
           std::string(kEffectLineEnd);
}

void WeaponItem::UpdateEffectDescription(const std::vector<Engine::Ref<Engine::TextLabel>>* texts) const {
    if (!texts) {
        return;
    }
    const auto parentOf = [](Engine::TextLabel* label) -> Engine::GameObject* {
        Engine::Transform* parent = label ? label->transform()->parent() : nullptr;
        return parent ? parent->gameObject() : nullptr;
    };
    // All parents are hidden before any is shown, so a parent shared by a used and an unused label
    // ends up visible. Hiding and showing in one pass could switch it off again.
    for (const auto& text : *texts) {
        if (Engine::GameObject* parent = parentOf(text.Get())) {
            parent->SetActive(false);
        }
    }
    const std::size_t groups = Weapon ? Weapon->WeaponEffects.size() : 0;
    // The shorter of the two lists sets the limit: groups beyond the last label are not shown, and
    // a null label uses up its place without shifting the later lines.
    for (std::size_t i = 0; i < groups && i < texts->size(); ++i) {
        Engine::TextLabel* label = (*texts)[i].Get();
        if (!label) {
            continue;
        }
        if (Engine::GameObject* parent = parentOf(label)) {
            parent->SetActive(true);
        }
        label->SetText(GetEffectDescription(static_cast<int>(i), -1));
    }
}

std::string WeaponItem::GetAllEffectPreviewDescriptions(float newLevel, std::string_view colImprove) const {
    std::string all;
    for (std::size_t i = 0; i < EffectItems.size(); ++i) {
        all += (i > 0 ? "\n" : "") + GetEffectPreviewDescription(static_cast<int>(i), newLevel, colImprove);
    }
    return all;
}
