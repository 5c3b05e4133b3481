// The table "db_Skins.json": one row per ownable skin of a superstar group, with its look, its
// place in skin lists and what unlocking it costs. The default look of a group is not a row: a
// superstar owns its acquired skins plus one, and a group has its rows plus one.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/data/DataManager.h"
#include "core/data/DataManagerBase.h"
#include "gear/economy/CurrencyDataManager.h"

class SkinVisualData;

class SkinData : public OrvCore::LoadableData {
public:
    void Populate(const Engine::Json::Object* row) override;

    std::string SSGroupID;
    int DisplayOrder = 0;
    // What unlocking the skin costs; no currency when the skin cannot be unlocked with one.
    CurrencyData* Currency = nullptr;
    int Cost = 0;
    // What a duplicate of the skin converts into.
    CurrencyData* DuplicateRewardCurrency = nullptr;
    int DuplicateRewardValue = 0;
    std::string SkinVisualID;

    // The skin's look; a look the visual table lacks raises the table's invalid-ID error.
    SkinVisualData* SkinVisual() const;
    // The same look, or null: for names shown or reported, where a missing look must not raise.
    SkinVisualData* FindSkinVisual() const;
};

class SkinDataManager : public OrvCore::DataManager<SkinDataManager, SkinData> {
public:
    SkinDataManager() { AddDependency(CurrencyDataManager::Instance()); }

    // The first row whose look is skinVisual.
    SkinData* Find(const SkinVisualData* skinVisual) const;
    // Every row of the group, in file order. Each superstar group asks for its rows while the group
    // table loads, so the rows are indexed by group once per change of the row list.
    const std::vector<SkinData*>& FindAll(std::string_view ssGroupID) const;
    // The skin boost group of the group's row; empty when the group has no skin row (or no row in
    // the group table).
    std::string GetSkinBoostGroupID(std::string_view ssGroupID) const;
    // Ascending by the looks' display order; a default look (no skin row) sorts as -1.
    static int SortByDisplayOrder(const SkinVisualData* a, const SkinVisualData* b);

    // The skins a superstar owns: its acquired skins and its default look.
    static int OwnedSkinCount(int acquiredSkins) { return acquiredSkins + 1; }
    // The skins of a group: its rows and its default look.
    int TotalSkinCount(std::string_view ssGroupID) const {
        return static_cast<int>(FindAll(ssGroupID).size()) + 1;
    }

    using OrvCore::DataManager<SkinDataManager, SkinData>::Find;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Skins.json"); }
    // The superstar groups load first: their lists of looks take this table's rows now
    // (SSGroupData::LinkSkins).
    void PostLoad() override;

private:
    // The index answers for the row list it was built from: rows are only appended or all
    // replaced, and a replaced row is never freed during the run, so the count and the two end
    // rows tell the same list from a changed one.
    struct GroupIndex {
        std::unordered_map<std::string, std::vector<SkinData*>, OrvCore::DataTableDetail::StringHash,
                           std::equal_to<>>
            rows;
        std::size_t count = 0;
        const SkinData* first = nullptr;
        const SkinData* last = nullptr;
        bool built = false;
    };
    const GroupIndex& Index() const;
    mutable GroupIndex index_;
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SkinDataManager, SkinData>;
extern template class OrvCore::DataManager<SkinDataManager, SkinData>;
