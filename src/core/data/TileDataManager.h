// The tile kinds of the collapse board, in file order (the board takes a tile's objective
// picture from its row's position). Loaded only when asked for.
#pragma once
#include "core/data/DataManager.h"

class TileData : public OrvCore::LoadableData {
public:
    // "TileID" -> ID, "Points" -> Points (default 0).
    void Populate(const Engine::Json::Object* row) override;
    int Points() const { return Points_; }
    void SetPoints(int value) { Points_ = value; }

private:
    int Points_ = 0;
};

class TileDataManager : public OrvCore::DataManager<TileDataManager, TileData> {
protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_Tiles.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<TileDataManager, TileData>;
extern template class OrvCore::DataManager<TileDataManager, TileData>;
