/*
 * Reads and writes segmentation-variable rows as JSON and instantiates the table's manager
 * templates. FromJson and ToJson have to use the same keys, or a written row would not read back.
 */
#include "services/segmentation/GameSegmentationDataManager.h"

#include "core/data/TableInstance.h"

void FromJson(const Engine::Json::Object& in, GameSegmentationData& row) {
    using OrvCore::JsonFields::Read;
    Read(in, "id", row.id);
    Read(in, "name", row.name);
    Read(in, "nameDev", row.nameDev);
    Read(in, "defaultValue", row.defaultValue);
    Read(in, "defaultValueDev", row.defaultValueDev);
    Read(in, "events", row.events);
    Read(in, "active", row.active);
    Read(in, "variant", row.variant);
}

void ToJson(Engine::Json::Object& out, const GameSegmentationData& row) {
    using OrvCore::JsonFields::Write;
    Write(out, "id", row.id);
    // An absent name is left out rather than written empty, because Name() falls back to the id
    // only while the field has no value.
    if (row.name) {
        Write(out, "name", *row.name);
    }
    Write(out, "nameDev", row.nameDev);
    if (row.defaultValue) {
        Write(out, "defaultValue", *row.defaultValue);
    }
    Write(out, "defaultValueDev", row.defaultValueDev);
    Write(out, "events", row.events);
    Write(out, "active", row.active);
    Write(out, "variant", row.variant);
}

// The header declares these instantiations extern, so other sources rely on these two lines to
// link.
template class OrvCore::DataManagerCore<GameSegmentationDataManager, GameSegmentationData>;
template class OrvCore::DataManagerV2<GameSegmentationDataManager, GameSegmentationData>;
