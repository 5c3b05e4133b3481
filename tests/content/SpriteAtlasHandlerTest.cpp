// Sprite atlases asked for late: the level-of-detail suffix swapped for a low device's, the atlas
// read from the loaded common bundle, and the requests left unanswered without bundles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ContentTesting.h"
#include "content/OrvLODConfigManager.h"
#include "content/OrvResourceManager.h"
#include "content/OrvPrefabManager.h"
#include "content/SpriteAtlasHandler.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Device.h"
#include "engine/ui/SpriteAtlasRequests.h"

namespace {

class SpriteAtlasHandlerTest : public ContentTesting::ContentTest {
protected:
    // The device's configuration: Low when the device list pins it there.
    void Device(bool low) {
        Engine::DeviceProfile p;
        p.deviceModel = "Big Phone";
        p.screenWidth = 1080;
        p.systemMemorySize = 4096;
        p.processorFrequency = 2400;
        p.graphicsMemorySize = 2048;
        Engine::Device::Set(p);
        OrvCore::OrvLODConfigManager::ResetEntity();
        LodReady()->ParseDeviceList(low ? R"([{"D": "Big Phone", "T": "Low"}])" : "");
    }
    void LoadCommon() {
        const std::string name = OrvCore::QFAssetBundleDownloader::GetCommonAssetBundleName();
        std::vector<Engine::AssetBundle::PackEntry> entries;
        for (const char* atlas : {"iconshigh", "iconslow"}) {
            entries.push_back({std::string("assets/_hirez/resources/ui/atlases/") + atlas + ".spriteatlas",
                               Engine::AssetKind::SpriteAtlas,
                               R"({"sprites": [{"name": "Coin", "width": 8, "height": 8}]})"});
        }
        auto bundle = Engine::AssetBundle::FromBytes(Engine::AssetBundle::Pack(name, entries));
        auto* bundles = OrvCore::OrvAssetBundleManager::Instance();
        bundles->StartRoutine(bundles->CacheAssetBundle(bundle, name));
        world.Step(2);
    }
    // What a request delivers: "unanswered", "none" or the atlas's name.
    static std::string Ask(const std::string& tag) {
        std::string got = "unanswered";
        SpriteAtlasHandler::AtlasRequested(tag, [&got](std::shared_ptr<Engine::SpriteAtlasAsset> atlas) {
            got = atlas ? atlas->name : "none";
        });
        return got;
    }
};

TEST_F(SpriteAtlasHandlerTest, ALowDeviceGetsTheLowAtlasFromTheCommonBundle) {
    Device(false);
    EXPECT_EQ(Ask("IconsHigh"), "unanswered") << "art does not come from bundles";
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    EXPECT_EQ(Ask("IconsHigh"), "unanswered") << "the common bundle is not loaded";
    LoadCommon();
    EXPECT_EQ(Ask("IconsHigh"), "iconshigh");
    EXPECT_EQ(Ask("Banners"), "none") << "answered, without an atlas";
    Device(true);
    EXPECT_EQ(Ask("IconsHigh"), "iconslow");
    // Every occurrence of the suffix is swapped.
    EXPECT_EQ(SpriteAtlasHandler::AtlasTagForDevice("HighIconsHigh"), "LowIconsLow");
    OrvCore::OrvAssetBundleManager::Instance()->UnloadAllAssetBundles();
}

// The engine's request for an unpacked atlas reaches the handler, once however often the content's
// types are registered; a packed atlas raises no request.
TEST_F(SpriteAtlasHandlerTest, TheEnginesRequestForAnUnpackedAtlasIsAnsweredOnce) {
    Device(false);
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    LoadCommon();
    OrvCore::RegisterContentComponentTypes();
    SpriteAtlasHandler::RegisterWithEngine();
    int answers = 0;
    std::string got;
    const auto ask = [&](const std::string& tag) {
        return Engine::SpriteAtlasRequests::Request(tag, [&](std::shared_ptr<Engine::SpriteAtlasAsset> atlas) {
            ++answers;
            got = atlas ? atlas->name : "none";
        });
    };
    EXPECT_TRUE(ask("IconsHigh"));
    EXPECT_EQ(answers, 1) << "one handler answers";
    EXPECT_EQ(got, "iconshigh");
    Engine::SpriteAtlasRequests::RegisterPacked("Packed");
    EXPECT_FALSE(ask("Packed"));
    EXPECT_EQ(answers, 1);
    OrvCore::OrvAssetBundleManager::Instance()->UnloadAllAssetBundles();
}

// A picture of a bundle packed in an atlas the app lacks asks for it as it loads and takes its
// place from the atlas delivered: the device's atlas from the common bundle, or no picture when
// nobody can answer. A picture of a packed atlas asks for nothing.
TEST_F(SpriteAtlasHandlerTest, APictureOfAnUnpackedAtlasTakesItsPlaceFromTheDeliveredAtlas) {
    OrvCore::RegisterContentComponentTypes();
    SpriteAtlasHandler::RegisterWithEngine();
    Engine::SpriteAtlasRequests::RegisterPacked("Packed");
    // Each load reads a fresh bundle, so the picture is decoded (and asks) again.
    const auto picture = [](const std::string& atlas) {
        auto bundle = Engine::AssetBundle::FromBytes(Engine::AssetBundle::Pack(
            "icons", {{"assets/ui/coin.png", Engine::AssetKind::Texture,
                       R"({"width": 8, "height": 8, "atlas": ")" + atlas + R"("})"}}));
        auto asset = std::dynamic_pointer_cast<Engine::TextureAsset>(bundle->LoadAsset("assets/ui/coin.png"));
        return asset && asset->sprite ? asset->sprite->texture : std::string("(none)");
    };
    Device(false);
    EXPECT_EQ(picture("IconsHigh"), "") << "art does not come from bundles: no picture";
    EXPECT_EQ(picture("Packed"), "coin") << "a packed atlas is the app's own";
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    LoadCommon();
    EXPECT_EQ(picture("IconsHigh"), "iconshigh");
    Device(true);
    EXPECT_EQ(picture("IconsHigh"), "iconslow");
    EXPECT_EQ(picture("Banners"), "") << "the common bundle has no such atlas";
    OrvCore::OrvAssetBundleManager::Instance()->UnloadAllAssetBundles();
}

} // namespace
