// The level game's parameters the board reads. The level game's own parameter table is not built
// yet, so every parameter answers empty: a spawn-gem row without a template keeps none, and no
// spawn-items row is the default.
#pragma once
#include <string>

namespace GXProto {

class SpawnItemsData;

class MiscParams {
public:
    // The level game's "DefaultSpawnGem": a block template name.
    static const std::string& DefaultSpawnGem();
    // The spawn-items row named by the level game's "DefaultSpawnItems"; none when it names none.
    static SpawnItemsData* DefaultSpawnItems();
};

} // namespace GXProto
