#include "gear/parts/WeaponItem.h"

#include "characters/CharacterItem.h"
#include "characters/tables/XPLevelData.h"
#include "engine/util/Log.h"
#include "engine/util/Uuid.h"
#include "gear/parts/ScaledBoostItem.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponLevelDataManager.h"
#include "session/PlayerInfoScript.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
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

const std::string& CurveOf(const WeaponData* row) {
    static const std::string kDefault = "default";
    return row ? row->XpCurve : kDefault;
}
} // namespace

std::function<std::string()>& WeaponItem::GuidSource() {
    static std::function<std::string()> source = [] { return Engine::Uuid::NewText(); };
    return source;
}

WeaponItem::WeaponItem(const std::string& id, float level, int variant, bool stock)
    : UniqueID(GuidSource()()), WeaponID(id), Weapon(RowOf(id)), VariantNo(variant), IsStockWeapon(stock) {
    SetLevel(level);
}

WeaponItem::WeaponItem(const Engine::Json::Object& dict) : Data(dict) {
    if (const auto* v = dict.if_contains("UniqueID"); v && v->is_string()) {
        UniqueID = std::string(v->as_string());
    } else if (v && v->is_number()) {
        UniqueID = Engine::Json::ToText(*v);
    }
    if (const auto* v = dict.if_contains("ID"); v && v->is_string()) {
        WeaponID = std::string(v->as_string());
    }
    VariantNo = IntOf(dict, "Variant");
    Weapon = RowOf(WeaponID);
    // The total XP holds the progress within the level, which a whole "Level" loses: a record
    // that has it is read by it.
    const auto* xp = dict.if_contains("Xp");
    const auto* level = dict.if_contains("Level");
    const float stored = level && level->is_number() ? level->to_number<float>() : 0.0f;
    if (stored != 0.0f && !(xp && xp->is_number())) {
        SetLevel(stored);
    } else {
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
    }
    if (const auto* boosts = dict.if_contains("RandomBoosts"); boosts && boosts->is_object()) {
        for (const auto& [key, quality] : boosts->as_object()) {
            if (!quality.is_number()) {
                Engine::Debug::LogError("part " + UniqueID + " random boost " + std::string(key) +
                                        " has no quality; left out");
                continue;
            }
            const int q = static_cast<int>(std::lround(quality.to_number<double>()));
            RandomBoosts.push_back(std::make_shared<ScaledBoostItem>(std::string(key), this, q));
            randomBoostQualities_[key] = q;
        }
    }
}

void WeaponItem::SetLevel(float level) {
    level_ = level;
    const int whole = static_cast<int>(std::floor(level));
    if (!WeaponLevelDataManager::HasInstance()) {
        Xp = 0;
        return;
    }
    const auto& table = WeaponLevelDataManager::Instance();
    Xp = table.GetXPToReachLevel(whole, CurveOf(Weapon));
    const XPLevelData snapshot = table.GetLevelData(this);
    Xp += static_cast<int>(std::ceil((level - float(whole)) * float(snapshot.mTotalXPInCurrentLevel)));
}

float WeaponItem::GrowthFactor() const {
    if (!Weapon || Weapon->MaxLevel < 2) {
        return 0.0f;
    }
    return (level_ - 1.0f) / float(Weapon->MaxLevel - 1);
}

int WeaponItem::GetPower() const {
    if (!Weapon) {
        return 0;
    }
    const float g = std::clamp(GrowthFactor(), 0.0f, 1.0f);
    return static_cast<int>(
        std::ceil(float(Weapon->MinTalent) + float(Weapon->MaxTalent - Weapon->MinTalent) * g));
}

int WeaponItem::Talent() const {
    if (!Weapon) {
        return 0;
    }
    return static_cast<int>(
        std::ceil(GrowthFactor() * float(Weapon->MaxTalent - Weapon->MinTalent) + float(Weapon->MinTalent)));
}

bool WeaponItem::AtMaxLevel() const {
    return Weapon && level_ >= float(Weapon->MaxLevel);
}

Engine::Json::Object WeaponItem::ToDict(bool includeUniqueId) const {
    Engine::Json::Object dict;
    if (includeUniqueId) {
        dict["UniqueID"] = UniqueID;
    }
    dict["ID"] = Weapon ? Weapon->ID() : WeaponID;
    dict["Xp"] = Xp;
    dict["Variant"] = VariantNo;
    dict["Level"] = Level();
    if (!randomBoostQualities_.empty()) {
        dict["RandomBoosts"] = randomBoostQualities_;
    }
    return dict;
}

std::shared_ptr<ScaledBoostItem> WeaponItem::ScaledBoost() const {
    if (!Weapon) {
        return nullptr;
    }
    return std::make_shared<ScaledBoostItem>(Weapon->BaseBoostID, this, -1);
}

bool WeaponItem::IsBetterThanAndInSameFamily(const WeaponItem& candidate) const {
    if (!Weapon || !candidate.Weapon || Weapon->Family != candidate.Weapon->Family ||
        candidate.IsStockWeapon || candidate.UniqueID == UniqueID) {
        return false;
    }
    return IsStockWeapon || candidate.Weapon->Tier > Weapon->Tier ||
           (candidate.Weapon->Tier == Weapon->Tier && candidate.Level() > Level());
}

std::vector<std::shared_ptr<WeaponItem>> WeaponItem::GetAllEquippedWeapons() {
    std::vector<std::shared_ptr<WeaponItem>> equipped;
    PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!info) {
        return equipped;
    }
    for (const auto& character : info->SaveData.ResourceData.Characters) {
        for (const auto& part :
             character ? character->WeaponSet : std::vector<std::shared_ptr<WeaponItem>>{}) {
            if (part) {
                equipped.push_back(part);
            }
        }
    }
    return equipped;
}
