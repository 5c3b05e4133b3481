/*
 * Reads the level rows of parts and answers which cap, level and step a part has. The curve names
 * must be registered before rows are read, because each row stores one value per name known at
 * that moment. The part queries take the curve and maximum level from the part's row and work from
 * its XP, not its stored level.
 */
#include "gear/parts/WeaponLevelDataManager.h"

#include "core/data/TableInstance.h"

// These match the extern declarations in the header, which keep other sources from instantiating
// the templates themselves.
template class OrvCore::DataManagerCore<WeaponLevelDataManager, WeaponLevelData>;
template class OrvCore::DataManager<WeaponLevelDataManager, WeaponLevelData>;

#include "core/RJUtils.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "gear/parts/UnlockCondition.h"
#include "gear/parts/WeaponItem.h"

using OrvCore::RJUtils;

void WeaponLevelData::Populate(const Engine::Json::Object* object) {
    const Engine::Json::Object& row = OrvCore::DataTables::RowOrEmpty(object);
    SetID(RJUtils::LoadString(row, "lvl", "2147483647"));
    if (!Engine::TryParseInt(ID(), level_)) {
        throw OrvCore::FormatException("part level \"" + ID() + "\" is not a whole number");
    }
    // A missing "xp" stops the row here, so the default in the load below never stands in for an
    // absent key.
    if (!row.contains("xp")) {
        LogMissingRequiredField("xp");
        throw OrvCore::KeyNotFoundException("part level " + ID() + " has no \"xp\"");
    }
    XPToNextLevel = RJUtils::LoadInt(row, "xp", 2147483647);
    SCPerXPRatio = RJUtils::LoadFloat(row, "r", 3.4028235E+38f);
    l = RJUtils::LoadString(row, "l", "");
    // The cached condition was made from the previous "l", so it must go when the row is read
    // again.
    unlock_.reset();
    ContextualUpsellBag = RJUtils::LoadString(row, "b", "");
    Params.clear();
    if (WeaponLevelDataManager::HasInstance()) {
        const WeaponLevelDataManager& table = WeaponLevelDataManager::Instance();
        // A name the row lacks takes the general value, which is why that is read first: with "xp"
        // 500, its entry is 500. A name in both sets ends with the modifier value, as that loop
        // runs second.
        for (const std::string& name : table.XpCurveKeys()) {
            Params[name] = RJUtils::LoadFloat(row, name, static_cast<float>(XPToNextLevel));
        }
        for (const std::string& name : table.XpModifierCurveKeys()) {
            Params[name] = RJUtils::LoadFloat(row, name, SCPerXPRatio);
        }
    }
}

// The row owns the condition, and the pointer holds until the next Populate. Unreadable terms are
// logged once, when it is made.
const UnlockCondition* WeaponLevelData::Unlock() const {
    if (!unlock_ && !l.empty()) {
        const std::string where = "db_WeaponLevels.json row " + ID();
        unlock_ = std::make_shared<UnlockCondition>(l, where);
        for (const std::string& term : unlock_->Malformed()) {
            Engine::Debug::LogError("DATA ERROR: " + where + " has an unreadable unlock term: " + term);
        }
    }
    return unlock_.get();
}

bool WeaponLevelData::IsLevelUnlocked(const CharacterItem* character) const {
    return !Unlock() || Unlock()->IsUnlocked(character, nullptr);
}

void WeaponLevelDataManager::AddCurveKeys(std::string_view xpKey, std::string_view modKey) {
    // Sets absorb repeats, so several part rows can register the same curve.
    xpCurveKeys.emplace(xpKey);
    xpModifierCurveKeys.emplace(modKey);
}

int WeaponLevelDataManager::GetLevelCap(const WeaponItem* part) const {
    if (!part || !part->Weapon) {
        return 1;
    }
    return GetLevelCap(false, part->Weapon->MaxLevel);
}

int WeaponLevelDataManager::GetCurrentLevel(const WeaponItem* part) const {
    if (!part) {
        return 1;
    }
    const std::string curve = part->Weapon ? part->Weapon->XpCurve : std::string(LevelCurves::kDefault);
    // Only XP counts here, which is why WeaponItem must set its Xp before asking.
    return GetLevel(GetLevelCap(part), part->Xp, curve);
}

XPLevelData WeaponLevelDataManager::GetLevelData(const WeaponItem* part) const {
    const std::string curve =
        part && part->Weapon ? part->Weapon->XpCurve : std::string(LevelCurves::kDefault);
    // No part reads as 0 XP at level 1 on the default curve.
    return GetLevelData(GetLevelCap(part), part ? part->Xp : 0, GetCurrentLevel(part), curve);
}
