/*
 * Resolves each token row to pointers to its currency and its boost, and answers a token id with
 * that boost or null.
 */
#include "factions/feud/FactionFeudTokenBoostsDataManager.h"

#include "core/RJUtils.h"
#include "core/data/TableInstance.h"

void FactionFeudTokenBoostsData::Populate(const Engine::Json::Object* row) {
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    SetID(OrvCore::RJUtils::LoadString(r, "FactionFeudTokenID").value_or(""));
    // Both lookups go to other managers, so those tables must hold their rows before this one is
    // parsed; an id they don't know leaves null.
    factionFeudToken = CurrencyDataManager::Instance().GetData(ID(), true);
    const std::string boostId = OrvCore::RJUtils::LoadString(r, "BoostID", "");
    boost = boostId.empty() ? nullptr : BoostDataManager::Instance().GetData(boostId, true);
}

BoostData* FactionFeudTokenBoostsDataManager::GetBoost(std::string_view id) {
    const FactionFeudTokenBoostsData* row = GetData(id, true);
    return row ? row->boost : nullptr;
}

template class OrvCore::DataManagerCore<FactionFeudTokenBoostsDataManager, FactionFeudTokenBoostsData>;
template class OrvCore::DataManager<FactionFeudTokenBoostsDataManager, FactionFeudTokenBoostsData>;
