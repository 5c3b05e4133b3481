/*
 * Checks the packed sample content under data/content from two sides: the bundles of three folders
 * against the manifest packed beside them, and the picture names in the sample tables against the
 * textures of the common bundle. The first test goes from manifest to bundle to asset, the second
 * from table row to resource name to path to texture. Both read the real data below
 * QUILLFEN_SOURCE_DIR, not a fixture, so a change to the data alone can make them fail.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "characters/visuals/VisualComponentTypes.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "city/CityODBManager.h"
#include "content/ContentTesting.h"
#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "modes/racing/RacingComponentTypes.h"

namespace {

class SampleContent : public ContentTesting::ContentTest {};

// Every packed folder of data/content: its manifest lists each bundle with the hash of the file
// beside it, and every asset of every bundle loads.
TEST_F(SampleContent, EveryPackedBundleMatchesItsManifestAndLoads) {
    // Registration comes before the first load, so component types a packed asset names are known
    // by then.
    OrvCore::RegisterContentComponentTypes();
    ZUProto::RegisterRacingComponentTypes();
    RegisterCharacterVisualComponentTypes();
    CityPackage::RegisterType();
    const std::filesystem::path root = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data" / "content";
    int bundles = 0;
    for (const char* folder : {"Android", "odl/1001/Android", "odb/1001/Android"}) {
        std::string error;
        // The manifest is an asset in a bundle named like the folder's last part: for
        // "odb/1001/Android" the file opened is odb/1001/Android/Android.
        auto manifestBundle = Engine::AssetBundle::FromFile((root / folder / "Android").string(), &error);
        ASSERT_TRUE(manifestBundle) << folder << ": " << error;
        auto manifest = manifestBundle->LoadAsset<Engine::AssetBundleManifest>("AssetBundleManifest");
        ASSERT_TRUE(manifest) << folder;
        for (const std::string& name : manifest->GetAllAssetBundles()) {
            auto bytes = Engine::Files::ReadAllBytes((root / folder / name).string());
            // The hash is taken over the same bytes the bundle is then opened from. A mismatch is
            // reported but does not end the test, so the assets are still tried.
            EXPECT_EQ(Engine::Hash128::Of(bytes), manifest->GetAssetBundleHash(name)) << name;
            auto bundle = Engine::AssetBundle::FromBytes(bytes, &error);
            ASSERT_TRUE(bundle) << name << ": " << error;
            EXPECT_EQ(bundle->GetAllAssetNames(), manifest->Find(name)->assets) << name;
            for (const std::string& asset : bundle->GetAllAssetNames()) {
                // A new capture for each asset ties a logged error to the asset that caused it; a
                // load can return an object and still log one.
                Engine::LogCapture log;
                EXPECT_TRUE(bundle->LoadAsset(asset)) << name << ": " << asset;
                EXPECT_EQ(log.Count(Engine::LogType::Error), 0) << asset;
            }
            ++bundles;
        }
    }
    // Manifests that list nothing would skip the loop and pass, so a least total over the three
    // folders is required.
    EXPECT_GE(bundles, 10);
}

Engine::Json::Value Blueprint(const std::string& file) {
    std::ifstream in(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data" / "blueprints" / file);
    std::stringstream text;
    text << in.rdbuf();
    return Engine::Json::Parse(text.str());
}

// The pictures the sample tables name for the racers (each look's big portrait and skin icon, each
// racer's shard icon) and every other currency's icon are in the common bundle, where loose art is
// found without a download.
TEST_F(SampleContent, TheRacersLooksShardsAndCurrenciesHaveTheirPicturesInTheCommonBundle) {
    const std::filesystem::path root = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data" / "content";
    std::string error;
    auto common = Engine::AssetBundle::FromFile((root / "Android" / "qf_common").string(), &error);
    ASSERT_TRUE(common) << error;
    std::vector<std::string> named;
    const Engine::Json::Value looks = Blueprint("db_SkinVisual.json");
    for (const auto& row : looks.as_array()) {
        const auto& look = row.as_object();
        named.push_back(SkinVisualData::GetPortraitBigTextureResourceName(look.at("a7").as_string()));
        named.push_back(SkinVisualData::GetSkinIconTextureResourceName(look.at("a10").as_string()));
    }
    int shards = 0;
    const Engine::Json::Value currencies = Blueprint("db_Currency.json");
    for (const auto& row : currencies.as_array()) {
        const auto& currency = row.as_object();
        // Null when the row has no such column. That ends the test for a shard, while a currency
        // of another category is just left out of the names.
        const auto* icon = currency.if_contains("IconTexture");
        if (currency.at("CurrencyCategory") == "CharacterShard") {
            ++shards;
            ASSERT_TRUE(icon) << currency.at("CurrencyID").as_string() << " names no icon";
        }
        if (icon) {
            named.emplace_back(icon->as_string());
        }
    }
    // Fails if the category text stops matching, which would leave the shard check above without a
    // row to test.
    EXPECT_GE(shards, 3);
    for (const std::string& name : named) {
        // The fixed path lacks the extension the bundle lists textures under, so it is added here.
        const std::string path = OrvCore::OrvResourceManager::FixPath(name, true) + ".tex";
        EXPECT_TRUE(common->LoadAsset(path, Engine::AssetKind::Texture)) << name << " at " << path;
    }
}

} // namespace
