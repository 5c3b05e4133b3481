/*
 * Turns the talent table into grouped bands and answers what multiplier a talent earns now and
 * what the next band would bring. ParseRows collects consecutive rows into groups, and the
 * manager's getters hand each question to the first group, with fixed answers when the table is
 * empty. The group's lookups scan its rows in file order, so that order decides overlaps.
 */
#include "factions/feud/FactionFeudMultiplierDataManager.h"

#include <memory>

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"

namespace {

// A present value is read through its text, so "1000" and 1000 agree; an empty text is 0.
bool EmptyText(const Engine::Json::Object& row, const char* key) {
    const auto* v = row.if_contains(key);
    return v->is_string() && v->as_string().empty();
}

// A missing key and an empty text differ: without "MaxTalent" the band is open up to INT_MAX,
// while "" makes it end at 0.
int IntOr(const Engine::Json::Object& row, const char* key, int fallback) {
    if (!row.contains(key)) {
        return fallback;
    }
    return EmptyText(row, key) ? 0 : OrvCore::RJUtils::LoadInt(row, key, 0);
}

float FloatOr(const Engine::Json::Object& row, const char* key, float fallback) {
    if (!row.contains(key)) {
        return fallback;
    }
    return EmptyText(row, key) ? 0.0f : OrvCore::RJUtils::LoadFloat(row, key, 0.0f);
}

} // namespace

float FactionFeudMultiplierData::GetMultiplier(int talent) const {
    for (const auto& row : multipliers) {
        // Both ends are inclusive, so bands 0-999 and 1000-1999 leave no gap; where bands overlap,
        // the earlier row wins.
        if (row.MinTalent <= talent && talent <= row.MaxTalent) {
            return row.Multiplier;
        }
    }
    return 1.0f;
}

const FactionFeudMultiplier* FactionFeudMultiplierData::Next(int talent) const {
    const FactionFeudMultiplier* next = nullptr;
    for (const auto& row : multipliers) {
        // Rows need not be sorted here. The strict comparison keeps the earlier row when two start
        // at the same talent.
        if (row.MinTalent > talent && (!next || row.MinTalent < next->MinTalent)) {
            next = &row;
        }
    }
    return next;
}

float FactionFeudMultiplierData::GetNextMultiplier(int talent, int& minTalent) const {
    const FactionFeudMultiplier* next = Next(talent);
    minTalent = next ? next->MinTalent : 0;
    return next ? next->Multiplier : 1.0f;
}

void FactionFeudMultiplierData::GetMultipliers(int talent, float& currMultiplierValue, float& nextMultiplierValue,
                                               int& minTalent, int& maxTalent) const {
    const FactionFeudMultiplier* current = nullptr;
    for (const auto& row : multipliers) {
        // No break: the last match wins, so rows must ascend by MinTalent. With starts 0, 1000 and
        // 2000, talent 1500 ends on the 1000 row. A talent of exactly 1000 still counts as the 0
        // band here, unlike in GetMultiplier.
        if (row.MinTalent < talent) {
            current = &row;
        }
    }
    currMultiplierValue = current ? current->Multiplier : 1.0f;
    minTalent = current ? current->MinTalent : 0;
    const FactionFeudMultiplier* next = Next(talent);
    nextMultiplierValue = next ? next->Multiplier : -1.0f;
    // This is the next band's start, not the current row's MaxTalent.
    maxTalent = next ? next->MinTalent : -1;
}

void FactionFeudMultiplierDataManager::ParseRows(const Engine::Json::Array& list) {
    std::unique_ptr<FactionFeudMultiplierData> group;
    std::string groupId;
    auto finish = [&] {
        if (group) {
            // A group whose id was registered before stays in the list but is never keyed.
            AddToDatabase(std::move(group), nullptr);
        }
    };
    for (const Engine::Json::Value& element : list) {
        if (!element.is_object()) {
            continue;
        }
        const Engine::Json::Object& row = element.get_object();
        const std::string id = OrvCore::RJUtils::LoadString(row, "TableID", "");
        // The null check lets a first row with an empty id open a group. Ids A, A, B, A give three
        // groups, as only neighbours are joined.
        if (!group || id != groupId) {
            finish();
            group = std::make_unique<FactionFeudMultiplierData>();
            group->SetID(id);
            groupId = id;
        }
        group->Add({IntOr(row, "MinTalent", 0), IntOr(row, "MaxTalent", INT_MAX), FloatOr(row, "Multiplier", 1.0f)});
    }
    // The loop closes a group only when another id follows, so the last one is handed over here.
    finish();
}

const FactionFeudMultiplierData* FactionFeudMultiplierDataManager::First() const {
    return GetDatabase().empty() ? nullptr : GetDatabase().front();
}

float FactionFeudMultiplierDataManager::GetMultiplier(int talent) const {
    const auto* first = First();
    return first ? first->GetMultiplier(talent) : 1.0f;
}

float FactionFeudMultiplierDataManager::GetNextMultiplier(int talent, int& minTalent) const {
    if (const auto* first = First()) {
        return first->GetNextMultiplier(talent, minTalent);
    }
    minTalent = 0;
    return 1.0f;
}

void FactionFeudMultiplierDataManager::GetMultipliers(int talent, float& currMultiplierValue,
                                                      float& nextMultiplierValue, int& minTalent,
                                                      int& maxTalent) const {
    if (const auto* first = First()) {
        first->GetMultipliers(talent, currMultiplierValue, nextMultiplierValue, minTalent, maxTalent);
        return;
    }
    // Here maxTalent is 0, while a filled table without a higher band gives -1.
    currMultiplierValue = 1.0f;
    nextMultiplierValue = -1.0f;
    minTalent = 0;
    maxTalent = 0;
}

// The header declares these instantiations extern, so other sources rely on this one to link.
template class OrvCore::DataManagerCore<FactionFeudMultiplierDataManager, FactionFeudMultiplierData>;
template class OrvCore::DataManager<FactionFeudMultiplierDataManager, FactionFeudMultiplierData>;
