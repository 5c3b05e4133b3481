// The table "db_Tips.json": the loading tips, each of one kind. A show of a kind with rows of its
// own takes those in file order; otherwise every row, shuffled. A row of another kind fails the load.
#pragma once
#include <string>
#include <vector>

#include "content/TipsType.h"
#include "core/data/DataManager.h"

class TipsData : public OrvCore::LoadableData {
public:
    int TipNum = 0;
    std::string Title;
    std::string TipImage;
    std::string Description;
    std::string SuperstarTexturePath;
    TipsType Type = TipsType::Common;

    void Populate(const Engine::Json::Object* row) override;
};

class TipsDataManager : public OrvCore::DataManager<TipsDataManager, TipsData> {
public:
    // The tips of a show. A show of every tip shuffles the table's own row order, which stays.
    std::vector<const TipsData*> GetTipsList(TipsType type);

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Tips.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TipsDataManager, TipsData>;
extern template class OrvCore::DataManager<TipsDataManager, TipsData>;
