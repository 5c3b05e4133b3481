// A test world with the content managers' run-wide state reset, and helpers to make bundles.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/OrvLODConfigManager.h"
#include "content/OrvLODManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Device.h"
#include "engine/platform/Platform.h"
#include "engine/testing/World.h"

namespace ContentTesting {

inline void ResetContentState() {
    Engine::Device::Reset();
    OrvCore::OrvLODManager::forceLowEndDevice = false;
    OrvCore::OrvLODManager::isLowEndDevice = false;
    OrvCore::OrvLODManager::forceLowCPUDevice = false;
    OrvCore::OrvLODManager::forceHighCPUDevice = false;
    OrvCore::OrvLODManager::ResetCPUAnswer();
    OrvCore::OrvAssetBundleManager::maxODLoadingCount = 1000;
    OrvCore::OrvAssetBundleManager::disableTimedUnloadingAB = false;
    OrvCore::OrvResourceManager::mFastUIMat.reset();
    OrvCore::OrvResourceManager::mDefaultUIMat.clear();
    Engine::Platform::ResetForTests();
}

class ContentTest : public ::testing::Test {
protected:
    ContentTest() { ResetContentState(); }
    ~ContentTest() override { ResetContentState(); }

    // The manager with its device lists marked as fetched, so that the choice is made now.
    OrvCore::OrvLODConfigManager* LodReady() {
        auto* lod = OrvCore::OrvLODConfigManager::Entity();
        lod->GettingBlackListStarted = true;
        lod->isDoneGettingBlackList = true;
        return lod;
    }

    Engine::Testing::World world;
};

// A bundle file of text assets at the given paths.
inline std::vector<std::uint8_t> PackTexts(const std::string& name, const std::vector<std::string>& paths) {
    std::vector<Engine::AssetBundle::PackEntry> entries;
    for (const auto& p : paths) {
        entries.push_back({p, Engine::AssetKind::Text, "text of " + p});
    }
    return Engine::AssetBundle::Pack(name, entries);
}

} // namespace ContentTesting
