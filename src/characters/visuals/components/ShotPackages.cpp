/*
 * Rebuilds the list of fixed effect templates from the two template references, leaving out any
 * not set.
 */
#include "characters/visuals/components/ShotPackages.h"

#include "content/OrvPrefabManager.h"
#include "engine/objects/GameObject.h"

void ShootHitPackage::FixPrefab() {
    fixedPrefabs.clear();
    for (const auto& prefab : {ShootPrefab, HitPrefab}) {
        if (prefab) {
            fixedPrefabs.emplace_back(OrvCore::OrvPrefabManager::FixPrefab(prefab.Get()));
        }
    }
}
