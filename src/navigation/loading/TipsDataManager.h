// The table "db_Tips.json": the loading tips, each of one kind. A show of a kind with rows of its
// own takes those in file order; otherwise every row, shuffled.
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
    // False for a row of an unknown kind, which no show takes.
    bool Known = true;

    void Populate(const Engine::Json::Object* row) override;
};

class TipsDataManager : public OrvCore::DataManager<TipsDataManager, TipsData> {
public:
    // The tips of a show. The shuffle works on a copy: the table keeps its own order.
    std::vector<const TipsData*> GetTipsList(TipsType type) const;

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Tips.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TipsDataManager, TipsData>;
extern template class OrvCore::DataManager<TipsDataManager, TipsData>;
