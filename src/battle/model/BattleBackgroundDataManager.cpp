/*
 * Gives the rows of the battle background table their behaviour and compiles the table's
 * templates. Templates are picked by position in prfbs, so the order of that list decides which is
 * the main track and which the props. Reading and writing name the same nine keys, so a new field
 * needs a line in both functions.
 */
#include "battle/model/BattleBackgroundDataManager.h"

#include "core/data/TableInstance.h"
#include "engine/util/Log.h"

// The header declares these instantiations extern, so other sources that include it rely on the
// definitions made here.
template class OrvCore::DataManagerCore<BattleBackgroundDataManager, BattleBackgroundData>;
template class OrvCore::DataManagerV2<BattleBackgroundDataManager, BattleBackgroundData>;

std::optional<std::string> BattleBackgroundData::MainPrefab() const {
    if (prfbs.empty()) {
        return std::nullopt;
    }
    return prfbs.front();
}

std::optional<std::string> BattleBackgroundData::PropPrefab() const {
    // A list of one entry has a main template but no props, so the second place is read only from
    // size 2.
    if (prfbs.size() < 2) {
        return std::nullopt;
    }
    return prfbs[1];
}

void BattleBackgroundData::Validate() {
    if (!MainPrefab()) {
        Engine::Debug::LogError("DATA ERROR: No main track prefab set for: " + id);
    }
}

void FromJson(const Engine::Json::Object& in, BattleBackgroundData& row) {
    OrvCore::JsonFields::Read(in, "id", row.id);
    OrvCore::JsonFields::Read(in, "nm", row.nm);
    OrvCore::JsonFields::Read(in, "nm2", row.nm2);
    OrvCore::JsonFields::Read(in, "bg", row.bg);
    OrvCore::JsonFields::Read(in, "img", row.img);
    OrvCore::JsonFields::Read(in, "img2", row.img2);
    OrvCore::JsonFields::Read(in, "img3", row.img3);
    OrvCore::JsonFields::Read(in, "prfbs", row.prfbs);
    OrvCore::JsonFields::Read(in, "diff", row.diff);
}

void ToJson(Engine::Json::Object& out, const BattleBackgroundData& row) {
    OrvCore::JsonFields::Write(out, "id", row.id);
    OrvCore::JsonFields::Write(out, "nm", row.nm);
    OrvCore::JsonFields::Write(out, "nm2", row.nm2);
    OrvCore::JsonFields::Write(out, "bg", row.bg);
    OrvCore::JsonFields::Write(out, "img", row.img);
    OrvCore::JsonFields::Write(out, "img2", row.img2);
    OrvCore::JsonFields::Write(out, "img3", row.img3);
    OrvCore::JsonFields::Write(out, "prfbs", row.prfbs);
    OrvCore::JsonFields::Write(out, "diff", row.diff);
}
