// The table "db_BattleBackgrounds.json": the tracks of the race (name, thumbnail, track and prop
// templates, difficulty) and the arenas of other matches. So far its rows read the columns the
// quests take their track from; the rest belongs to the battle model.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/JSONSerializer.h"
#include "core/data/DataManagerV2.h"

class BattleBackgroundData : public OrvCore::LoadableDataV2 {
public:
    std::string id;
    std::string nm;
    std::string nm2;
    std::string bg;
    std::string img;
    std::string img2;
    std::string img3;
    std::vector<std::string> prfbs;
    int diff = 1;

    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }

    const std::string& Name() const { return nm; }
    const std::string& Image() const { return img; }
    // The first and second of "prfbs": the track and its props; none when absent.
    std::optional<std::string> MainPrefab() const {
        return prfbs.empty() ? std::nullopt : std::optional<std::string>(prfbs[0]);
    }
    std::optional<std::string> PropPrefab() const {
        return prfbs.size() < 2 ? std::nullopt : std::optional<std::string>(prfbs[1]);
    }
    int Difficulty() const { return diff; }
};

inline void FromJson(const Engine::Json::Object& in, BattleBackgroundData& row) {
    using OrvCore::JsonFields::Read;
    Read(in, "id", row.id);
    Read(in, "nm", row.nm);
    Read(in, "nm2", row.nm2);
    Read(in, "bg", row.bg);
    Read(in, "img", row.img);
    Read(in, "img2", row.img2);
    Read(in, "img3", row.img3);
    Read(in, "prfbs", row.prfbs);
    Read(in, "diff", row.diff);
}
inline void ToJson(Engine::Json::Object& out, const BattleBackgroundData& row) {
    using OrvCore::JsonFields::Write;
    Write(out, "id", row.id);
    Write(out, "nm", row.nm);
    Write(out, "nm2", row.nm2);
    Write(out, "bg", row.bg);
    Write(out, "img", row.img);
    Write(out, "img2", row.img2);
    Write(out, "img3", row.img3);
    Write(out, "prfbs", row.prfbs);
    Write(out, "diff", row.diff);
}

class BattleBackgroundDataManager
    : public OrvCore::DataManagerV2<BattleBackgroundDataManager, BattleBackgroundData> {
protected:
    std::string BuildFilePath() override {
        return OrvCore::DataTables::BlueprintPath("db_BattleBackgrounds.json");
    }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<BattleBackgroundDataManager, BattleBackgroundData>;
extern template class OrvCore::DataManagerV2<BattleBackgroundDataManager, BattleBackgroundData>;
