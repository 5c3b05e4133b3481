/*
 * Folds the table's rows into one record per attacker class and answers how one class fares
 * against another. Two measures are kept apart: percents feed GetRPSModifier and, through it, the
 * signs, the strong and weak tests and CompareAdvantage, while boosts feed GetBoosts and the net
 * effects. Overloads taking characters reduce them to class IDs for the percents and to categories
 * for the boosts. Boost IDs are resolved as the rows are read, so the boost table has to be loaded
 * before this one for the boosts to be kept.
 */
#include "characters/tables/RPSDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RPSDataManager, RPSData>;
template class OrvCore::DataManager<RPSDataManager, RPSData>;

#include <climits>
#include <limits>
#include <memory>

#include "characters/CharacterItem.h"
#include "characters/model/QFOpponentData.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/RJUtils.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/boosts/BoostDataManager.h"
#include "ui/widgets/SharedSpritesHolder.h"

using OrvCore::RJUtils;

namespace {
// The smallest positive float, so the tests against it are in effect tests against zero: even a 1
// percent edge, 0.01 as a fraction, counts as an advantage.
const float kEpsilon = std::numeric_limits<float>::denorm_min();

int Sign(float value) {
    return value > kEpsilon ? 1 : (value < -kEpsilon ? -1 : 0);
}

std::string ClassOf(const CharacterData* row) {
    return row ? row->GetClassID() : std::string();
}

// The character row of an opponent's record, by the record's ID; none when either is missing.
const CharacterData* RowOf(const QFOpponentCharacterData* record) {
    // Null is a valid answer here: the overloads for opponent records pass it on to those for
    // character rows, which answer false or 0 for it.
    return record && CharacterDataManager::HasInstance()
               ? CharacterDataManager::Instance().GetData(record->ID, true)
               : nullptr;
}
} // namespace

float RPSData::GetDmgModPct(std::string_view targetClassID) const {
    for (const auto& [target, percent] : DmgModPcts) {
        if (target == targetClassID) {
            // A stored 25 comes out as 0.25. ParseRow lists a target once per record, so the first
            // match is the only one it made.
            return percent * 0.01f;
        }
    }
    return 0;
}

// The pointer leads into Boosts and holds only until that vector changes. Null means that no list
// was stored; a stored list can still be empty, when none of its boost IDs was found.
const std::vector<BoostData*>* RPSData::BoostsAgainst(std::string_view targetClassID) const {
    for (const auto& [target, list] : Boosts) {
        if (target == targetClassID) {
            return &list;
        }
    }
    return nullptr;
}

int RPSData::GetNetBoostOrPenaltyTotal(std::string_view opponent_category_id) const {
    int total = 0;
    if (const std::vector<BoostData*>* list = BoostsAgainst(opponent_category_id)) {
        for (const BoostData* boost : *list) {
            total += boost->GetBoostNetDirection();
        }
    }
    return total;
}

void RPSDataManager::ParseRow(const Engine::Json::Value& element, std::size_t index) {
    if (!element.is_object()) {
        throw OrvCore::InvalidCastException("class advantage row " + std::to_string(index) +
                                            " is not a record");
    }
    const Engine::Json::Object& row = element.get_object();
    const std::string id = RJUtils::LoadString(row, "ID", "");
    // The first row of an ID makes the record and later ones extend it: "Color_Red" against
    // "Color_Green", then "Color_Red" against "Color_Blue", leave one record with two targets.
    RPSData* record = GetData(id, true);
    if (!record) {
        auto made = std::make_unique<RPSData>();
        made->SetID(id);
        made->SetParent(this);
        // The table takes the record over, so from here on it is reached through the returned
        // pointer; "made" is empty after the move.
        record = AddToDatabase(std::move(made), &row);
    }
    // The presence of the short key decides, not its value: an empty "vs" still wins over a filled
    // "StrongAgainst". "pct" and "DamageBonusPercent" work the same way.
    const std::string target = row.contains("vs") ? RJUtils::LoadString(row, "vs", "")
                                                  : RJUtils::LoadString(row, "StrongAgainst", "");
    const float percent = row.contains("pct") ? RJUtils::LoadFloat(row, "pct", 0.0f)
                                              : RJUtils::LoadFloat(row, "DamageBonusPercent", 0.0f);
    bool listed = false;
    // A repeated target takes the newer percent but keeps its old place: 10 and then 25 leave 25
    // in the first slot. The place matters to ExtremeTarget, which settles ties by order.
    for (auto& [listedTarget, listedPercent] : record->DmgModPcts) {
        if (listedTarget == target) {
            listedPercent = percent;
            listed = true;
        }
    }
    if (!listed) {
        record->DmgModPcts.emplace_back(target, percent);
    }
    const std::string boostIds = RJUtils::LoadString(row, "bst", "");
    // The percent is already stored at this point, so a row without boosts, or one read before the
    // boost table is loaded, still counts for the damage modifier.
    if (boostIds.empty() || !BoostDataManager::HasInstance() ||
        !BoostDataManager::Instance().IsLoaded()) {
        return;
    }
    // Unlike a percent, a boost list is not replaced by a later row. Only a row that names boosts
    // itself gets this far, so a repeated target without any merely updates the percent.
    if (record->BoostsAgainst(target)) {
        throw OrvCore::ArgumentException("class advantage row " + std::to_string(index) + " [" + id +
                                         "]: a second boost list against " + target);
    }
    std::vector<BoostData*> boosts;
    for (const std::string& piece : OrvCore::DataTables::SplitList(boostIds)) {
        if (BoostData* boost = BoostDataManager::Instance().GetData(piece, true)) {
            boosts.push_back(boost);
        } else {
            // An unknown boost costs only itself: the row's other boosts are still kept.
            Engine::Debug::LogError(
                Engine::Format("RPSData: for RPS Entry {0}. boost ID {1} not found", id, piece));
        }
    }
    // Stored even when it came out empty, so that a second list against this target is still
    // caught as a repeat.
    record->Boosts.emplace_back(target, std::move(boosts));
}

// One-way: only the attacker's record is read. The reverse matchup needs its own row, as nothing
// here derives it by flipping the sign.
float RPSDataManager::GetRPSModifier(std::string_view attackerClass, std::string_view targetClass) const {
    const auto* record = static_cast<const RPSData*>(FindKeyedRow(attackerClass));
    return record ? record->GetDmgModPct(targetClass) : 0.0f;
}

float RPSDataManager::GetRPSModifier(const CharacterData* attacker, const CharacterData* target) const {
    return GetRPSModifier(ClassOf(attacker), ClassOf(target));
}

int RPSDataManager::GetRPSModifierSign(std::string_view attackerClass, std::string_view targetClass) const {
    return Sign(GetRPSModifier(attackerClass, targetClass));
}

int RPSDataManager::GetRPSModifierSign(const CharacterData* attacker, const CharacterData* target) const {
    return Sign(GetRPSModifier(attacker, target));
}

bool RPSDataManager::IsStrongAgainst(std::string_view attackerClass, std::string_view targetClass) const {
    return GetRPSModifier(attackerClass, targetClass) > kEpsilon;
}

bool RPSDataManager::IsStrongAgainst(const CharacterData* attacker, const CharacterData* target) const {
    return attacker && target && IsStrongAgainst(ClassOf(attacker), ClassOf(target));
}

bool RPSDataManager::IsWeakAgainst(std::string_view attackerClass, std::string_view targetClass) const {
    return GetRPSModifier(attackerClass, targetClass) < -kEpsilon;
}

bool RPSDataManager::IsWeakAgainst(const CharacterData* attacker, const CharacterData* target) const {
    return attacker && target && IsWeakAgainst(ClassOf(attacker), ClassOf(target));
}

bool RPSDataManager::IsStrongAgainst(const CharacterData* attacker,
                                     const QFOpponentCharacterData* target) const {
    return IsStrongAgainst(attacker, RowOf(target));
}

bool RPSDataManager::IsWeakAgainst(const CharacterData* attacker,
                                   const QFOpponentCharacterData* target) const {
    return IsWeakAgainst(attacker, RowOf(target));
}

int RPSDataManager::CompareAdvantage(const CharacterData* character1,
                                     const QFOpponentCharacterData* character2) const {
    return CompareAdvantage(character1, RowOf(character2));
}

// Only signs are compared, not sizes. With 25 one way and -25 the other the result is 1; with 50
// and 10 both signs are 1 and the result is 0.
int RPSDataManager::CompareAdvantage(std::string_view class1, std::string_view class2) const {
    const int a = GetRPSModifierSign(class1, class2);
    const int b = GetRPSModifierSign(class2, class1);
    return a > b ? 1 : (a < b ? -1 : 0);
}

// Adds up every pairing, so two classes against three give a sum from -6 to 6, and an empty list
// on either side gives 0.
int RPSDataManager::CompareAdvantage(const std::vector<std::string>& classes1,
                                     const std::vector<std::string>& classes2) const {
    int sum = 0;
    for (const std::string& a : classes1) {
        for (const std::string& b : classes2) {
            sum += CompareAdvantage(a, b);
        }
    }
    return sum;
}

int RPSDataManager::CompareAdvantage(const CharacterData* character1, const CharacterData* character2) const {
    if (!character1 || !character2) {
        return 0;
    }
    return CompareAdvantage(ClassOf(character1), ClassOf(character2));
}

int RPSDataManager::CompareAdvantage(const CharacterData* character,
                                     const std::vector<const CharacterData*>* opponents) const {
    if (!character || !opponents) {
        return 0;
    }
    int sum = 0;
    for (const CharacterData* opponent : *opponents) {
        // A null entry is skipped, so an unfilled slot in the list leaves the sum as it is.
        if (opponent) {
            sum += CompareAdvantage(character, opponent);
        }
    }
    return sum;
}

namespace {
// The target with the strictly highest (better) percent, walking the record's targets in order
// from the starting value; ties keep the first.
template <class Better> std::string ExtremeTarget(const RPSData* record, double start, Better better) {
    std::string found;
    if (record) {
        double best = start;
        for (const auto& [target, percent] : record->DmgModPcts) {
            if (better(percent, best)) {
                best = percent;
                found = target;
            }
        }
    }
    return found;
}
} // namespace

std::string RPSDataManager::GetStrongAgainstColor(std::string_view classID) const {
    // The start lies far below ordinary percents, so a negative one can win too: with only -10 and
    // -25 listed, the answer is the target at -10.
    return ExtremeTarget(static_cast<const RPSData*>(FindKeyedRow(classID)), static_cast<double>(INT_MIN),
                         [](double a, double b) { return a > b; });
}

std::string RPSDataManager::GetWeakAgainstColor(std::string_view attackerClass) const {
    // Starts at 2 to the 31st and looks for the lowest percent, which need not be a penalty: with
    // 25 and 10 listed, the answer is the target at 10.
    return ExtremeTarget(static_cast<const RPSData*>(FindKeyedRow(attackerClass)), 2147483648.0,
                         [](double a, double b) { return a < b; });
}

std::shared_ptr<Engine::Sprite> RPSDataManager::GetIconForClass(std::string_view classID) const {
    // These indexes fix the order of the holder's ClassIcons: red, green, blue.
    int index = -1;
    if (classID == "Color_Red") {
        index = 0;
    } else if (classID == "Color_Green") {
        index = 1;
    } else if (classID == "Color_Blue") {
        index = 2;
    }
    if (index < 0) {
        Engine::Debug::LogWarning("<color=orange>No Icon for Class: [ " + std::string(classID) +
                                  " ]</color>");
        return nullptr;
    }
    const SharedSpritesHolder* sprites =
        SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    // A missing holder or a list too short for the index gives null without a warning; the warning
    // is kept for class names not known here.
    if (!sprites || index >= static_cast<int>(sprites->ClassIcons.size())) {
        return nullptr;
    }
    return sprites->ClassIcons[static_cast<std::size_t>(index)];
}

std::shared_ptr<Engine::Sprite> RPSDataManager::GetIconForClass(const CharacterData* row) const {
    const std::string classID = ClassOf(row);
    // A null row or an empty class ID stops here, before the overload by name would log a warning
    // for it.
    return classID.empty() ? nullptr : GetIconForClass(classID);
}

std::shared_ptr<Engine::Sprite> RPSDataManager::GetIconForClass(const CharacterItem* character) const {
    return GetIconForClass(character ? character->Form : nullptr);
}

std::vector<BoostData*> RPSDataManager::GetBoosts(std::string_view category_id,
                                                  std::string_view opponent_category_id) {
    // Being static, this can be called before the table exists, so the instance is checked before
    // it is used.
    if (!HasInstance()) {
        return {};
    }
    const auto* record = static_cast<const RPSData*>(Instance().FindKeyedRow(category_id));
    const std::vector<BoostData*>* list = record ? record->BoostsAgainst(opponent_category_id) : nullptr;
    // Hands out a copy of the list, so callers may change it without touching the record; the
    // boosts it points to are shared.
    return list ? *list : std::vector<BoostData*>();
}

int RPSDataManager::GetNetBoostEffect(std::string_view category_id, std::string_view opponent_category_id) {
    int total = 0;
    for (const BoostData* boost : GetBoosts(category_id, opponent_category_id)) {
        total += boost->GetBoostNetDirection();
    }
    return total;
}

int RPSDataManager::GetNetBoostEffect(const CharacterData* player, const CharacterData* opponent) {
    if (!player || !opponent) {
        return 0;
    }
    int total = 0;
    // Each pair of categories is looked up by itself, so two against three make six lookups. Only
    // the player's lists against the opponent count, not the opponent's against the player, so
    // swapping the two can change more than the sign.
    for (const CharacterCategoryData* mine : player->Categories()) {
        for (const CharacterCategoryData* theirs : opponent->Categories()) {
            total += GetNetBoostEffect(mine->ID(), theirs->ID());
        }
    }
    return total;
}
