/*
 * Loads skin rows and answers lookups on them by look and by superstar group. Group lookups go
 * through an index that is built on first use and rebuilt once the row list differs from the one
 * it was built from; lookups by look scan the rows. Currencies are resolved while a row loads, so
 * their table has to come first, whereas looks are resolved at each call. After loading, the
 * superstar groups are told to link their skins.
 */
#include "crew/skins/SkinDataManager.h"

#include "core/data/TableInstance.h"

// The header declares these instantiations extern, so files that include it rely on the ones here
// to link.
template class OrvCore::DataManagerCore<SkinDataManager, SkinData>;
template class OrvCore::DataManager<SkinDataManager, SkinData>;

#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "core/RJUtils.h"
#include "engine/util/Format.h"
#include "engine/util/Text.h"

namespace {

// "<currency>[:<amount>[:...]]": the currency row (none when the table lacks it) and the amount
// (1 without one). An amount that is no whole number fails the row.
void ReadCost(const std::string& text, const char* column, const std::string& rowId, CurrencyData*& currency,
              int& amount) {
    // Resetting both outputs first means an empty text yields no currency and 0, not what an
    // earlier load left.
    currency = nullptr;
    amount = 0;
    if (text.empty()) {
        return;
    }
    const std::size_t colon = text.find(':');
    const std::string id = text.substr(0, colon);
    currency = CurrencyDataManager::Instance().GetData(id, true);
    amount = 1;
    if (colon == std::string::npos) {
        return;
    }
    // For "Coins:250:7" the first colon is at 5 and the next at 9, so the piece is the 3
    // characters from 6, "250"; the rest is ignored.
    const std::size_t next = text.find(':', colon + 1);
    const std::string piece =
        text.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
    // The amount is parsed even when the currency was not found, so a bad one still throws.
    if (!Engine::TryParseInt(piece, amount)) {
        throw OrvCore::FormatException(std::string("\"") + column + "\" of skin " + rowId +
                                       " has an amount that is not a whole number: " + text);
    }
}

} // namespace

void SkinData::Populate(const Engine::Json::Object* row) {
    using OrvCore::RJUtils;
    const Engine::Json::Object& r = OrvCore::DataTables::RowOrEmpty(row);
    // Set before the costs are read, since ReadCost names the row by ID() in its error.
    SetID(RJUtils::LoadString(r, "SkinID", ""));
    SSGroupID = RJUtils::LoadString(r, "SSGroupID", "");
    DisplayOrder = RJUtils::LoadInt(r, "DisplayOrder", 0);
    ReadCost(RJUtils::LoadString(r, "Cost", ""), "Cost", ID(), Currency, Cost);
    ReadCost(RJUtils::LoadString(r, "DuplicateConversionCurrency", ""), "DuplicateConversionCurrency", ID(),
             DuplicateRewardCurrency, DuplicateRewardValue);
    SkinVisualID = RJUtils::LoadString(r, "SkinVisualsID", "");
}

SkinVisualData* SkinData::SkinVisual() const {
    return SkinVisualDataManager::Instance().GetData(SkinVisualID, false);
}

// Can also be called before the visual table exists, which gives null.
SkinVisualData* SkinData::FindSkinVisual() const {
    return SkinVisualDataManager::HasInstance()
               ? SkinVisualDataManager::Instance().GetData(SkinVisualID, true)
               : nullptr;
}

SkinData* SkinDataManager::Find(const SkinVisualData* skinVisual) const {
    if (!skinVisual) {
        return nullptr;
    }
    for (SkinData* row : DatabaseArray) {
        if (row->SkinVisualID == skinVisual->ID()) {
            return row;
        }
    }
    return nullptr;
}

// A rebuild clears the lists that FindAll returns by reference, so callers must not hold one
// across a change of the table.
const SkinDataManager::GroupIndex& SkinDataManager::Index() const {
    const SkinData* first = DatabaseArray.empty() ? nullptr : DatabaseArray.front();
    const SkinData* last = DatabaseArray.empty() ? nullptr : DatabaseArray.back();
    // The built flag matters for an empty table, whose zero count and null ends equal those of an
    // index never built.
    if (index_.built && index_.count == DatabaseArray.size() && index_.first == first && index_.last == last) {
        return index_;
    }
    index_.rows.clear();
    for (SkinData* row : DatabaseArray) {
        auto it = index_.rows.find(row->SSGroupID);
        if (it == index_.rows.end()) {
            it = index_.rows.emplace(row->SSGroupID, std::vector<SkinData*>()).first;
        }
        it->second.push_back(row);
    }
    index_.count = DatabaseArray.size();
    index_.first = first;
    index_.last = last;
    index_.built = true;
    return index_;
}

const std::vector<SkinData*>& SkinDataManager::FindAll(std::string_view ssGroupID) const {
    // Static, so the reference returned for an unknown group stays valid.
    static const std::vector<SkinData*> none;
    const GroupIndex& index = Index();
    auto it = index.rows.find(ssGroupID);
    return it != index.rows.end() ? it->second : none;
}

std::string SkinDataManager::GetSkinBoostGroupID(std::string_view ssGroupID) const {
    if (FindAll(ssGroupID).empty() || !SSGroupDataManager::HasInstance()) {
        return {};
    }
    const SSGroupData* group = SSGroupDataManager::Instance().GetData(ssGroupID, true);
    return group ? group->SkinBoostGroupID : std::string();
}

// A three-way result, not a less-than predicate: a default look against a skin with order 2
// compares -1 to 2 and returns -1. Null looks and a missing table also give the key -1, and equal
// keys return 0.
int SkinDataManager::SortByDisplayOrder(const SkinVisualData* a, const SkinVisualData* b) {
    auto key = [](const SkinVisualData* look) {
        const SkinData* skin = look && HasInstance() ? Instance().Find(look) : nullptr;
        return skin ? skin->DisplayOrder : -1;
    };
    const int ka = key(a);
    const int kb = key(b);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

void SkinDataManager::PostLoad() {
    DataManager::PostLoad();
    // Skipped while the group table is not loaded; its groups then ask for their rows during their
    // own load.
    if (SSGroupDataManager::HasInstance() && SSGroupDataManager::Instance().IsLoaded()) {
        for (SSGroupData* group : SSGroupDataManager::Instance().GetDatabase()) {
            group->LinkSkins(false);
        }
    }
}
