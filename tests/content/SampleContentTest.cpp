#include <filesystem>

#include "characters/visuals/VisualComponentTypes.h"
#include "city/CityODBManager.h"
#include "content/ContentTesting.h"
#include "content/OrvPrefabManager.h"
#include "engine/platform/Files.h"
#include "engine/util/Log.h"
#include "modes/racing/RacingComponentTypes.h"

namespace {

class SampleContent : public ContentTesting::ContentTest {};

// Every packed folder of data/content: its manifest lists each bundle with the hash of the file
// beside it, and every asset of every bundle loads.
TEST_F(SampleContent, EveryPackedBundleMatchesItsManifestAndLoads) {
    OrvCore::RegisterContentComponentTypes();
    ZUProto::RegisterRacingComponentTypes();
    RegisterCharacterVisualComponentTypes();
    CityPackage::RegisterType();
    const std::filesystem::path root = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data" / "content";
    int bundles = 0;
    for (const char* folder : {"Android", "odl/1001/Android", "odb/1001/Android"}) {
        std::string error;
        auto manifestBundle = Engine::AssetBundle::FromFile((root / folder / "Android").string(), &error);
        ASSERT_TRUE(manifestBundle) << folder << ": " << error;
        auto manifest = manifestBundle->LoadAsset<Engine::AssetBundleManifest>("AssetBundleManifest");
        ASSERT_TRUE(manifest) << folder;
        for (const std::string& name : manifest->GetAllAssetBundles()) {
            auto bytes = Engine::Files::ReadAllBytes((root / folder / name).string());
            EXPECT_EQ(Engine::Hash128::Of(bytes), manifest->GetAssetBundleHash(name)) << name;
            auto bundle = Engine::AssetBundle::FromBytes(bytes, &error);
            ASSERT_TRUE(bundle) << name << ": " << error;
            EXPECT_EQ(bundle->GetAllAssetNames(), manifest->Find(name)->assets) << name;
            for (const std::string& asset : bundle->GetAllAssetNames()) {
                Engine::LogCapture log;
                EXPECT_TRUE(bundle->LoadAsset(asset)) << name << ": " << asset;
                EXPECT_EQ(log.Count(Engine::LogType::Error), 0) << asset;
            }
            ++bundles;
        }
    }
    EXPECT_GE(bundles, 10);
}

} // namespace
