// On-demand loose textures into UI images: what is compared before loading, the loading icon and
// the hidden image while a texture is fetched, the newest request for an image winning, the
// fade-in, and what a texture that is not there leaves behind.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/AutoDestroyODL.h"
#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "content/ContentUIAssets.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "ui/UIAssets.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/LoadingODLScript.h"
#include "ui/widgets/SharedSpritesHolder.h"

using OrvCore::OrvResourceManager;
using namespace ContentTesting;

namespace {

constexpr const char* kCoin = "UI/Icons/Coin";
constexpr const char* kGem = "UI/Icons/Gem";

class LooseTextures : public ContentTest {
protected:
    LooseTextures() {
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const char* path : {kCoin, kGem}) {
            const std::string bundle =
                OrvCore::QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName(path, true, true);
            const std::string asset = Engine::AsciiLower(OrvResourceManager::FixPath(
                                          path, false, OrvCore::AssetBundleType::OnDemandLoose)) +
                                      ".tex";
            files[bundle] = Engine::AssetBundle::Pack(
                bundle, {{asset, Engine::AssetKind::Texture, R"({"width": 64, "height": 32})"}});
        }
        content.WriteFolder("odl/1", files);
        rm->ODLassetBundleBaseURL = content.Base("odl/1");
        auto* shared = Engine::GameObject::Create("Shared")->AddComponent<SharedSpritesHolder>();
        shared->LoadingIconPrefab.Reset(Engine::GameObject::Create("LoadingIcon"));
    }
    Engine::Image* MakeImage() { return Engine::GameObject::Create("Icon")->AddComponent<Engine::Image>(); }
    static int Icons(const Engine::Image* image) { return image->gameObject()->transform()->childCount(); }
    static std::string Shown(const Engine::Image* image) {
        return image->sprite() ? image->sprite()->name : std::string();
    }

    ContentServer content;
    OrvResourceManager* rm = OrvResourceManager::Instance();
};

TEST_F(LooseTextures, AnImageAlreadyShowingTheFileIsLeftAlone) {
    Engine::Image* image = MakeImage();
    std::string sprite = OrvResourceManager::kODLSpritePrefix;
    sprite += "UI/Portraits/x";
    image->SetSprite(Engine::Sprite::Create(sprite, {4, 4}));
    EXPECT_EQ(rm->LoadOnDemandLooseTextureToImage("UI/Portraits/x", image), 0);
    EXPECT_TRUE(image->enabled());
    // The whole path is compared: a file of the same name in another folder is another file.
    EXPECT_GT(rm->LoadOnDemandLooseTextureToImage("Other/x", image), 0);
    EXPECT_FALSE(image->enabled());
    image->SetEnabled(true);
    // Asked to load anyway, a texture that is not there hides the image.
    EXPECT_GT(
        rm->LoadOnDemandLooseTextureToImage("UI/Portraits/x", image, {}, {}, false, true, {}, 0.25f, false),
        0);
    EXPECT_FALSE(image->enabled());
    // Hidden by those loads while it still shows the file, it is drawn again when the file is asked.
    EXPECT_EQ(rm->LoadOnDemandLooseTextureToImage("UI/Portraits/x", image), 0);
    EXPECT_TRUE(image->enabled());
}

TEST_F(LooseTextures, AnImageIsHiddenUnderTheLoadingIconUntilItsTextureArrives) {
    Engine::Image* image = MakeImage();
    std::vector<std::string> calls;
    const int id = rm->LoadOnDemandLooseTextureToImage(
        kCoin, image, {},
        [&](const std::string& name, const std::shared_ptr<Engine::Texture>& texture, const std::any& param) {
            calls.push_back(name + (texture ? " texture " : " none ") +
                            std::to_string(std::any_cast<int>(param)));
        },
        false, true, 3, 0.0f);
    EXPECT_GT(id, 0);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(Icons(image), 1);
    EXPECT_TRUE(rm->IsODLLoading(kCoin, image));
    ASSERT_TRUE(Pump(world, [&] { return !calls.empty(); }));
    world.Step(1);
    EXPECT_EQ(calls, std::vector<std::string>{std::string(kCoin) + " texture 3"});
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(Shown(image), std::string(OrvResourceManager::kODLSpritePrefix) + kCoin);
    EXPECT_EQ(image->sprite()->rect.width, 64);
    EXPECT_EQ(Icons(image), 0) << "the icon goes with the load";
    EXPECT_FALSE(rm->IsODLLoading(kCoin, image));
    EXPECT_EQ(image->color().a, 1.0f) << "no fade: shown at once at the image's own alpha";
}

// The sprite made for an image is watched from the resource manager and let go once the image's
// object is gone, instead of staying with the manager for the run.
TEST_F(LooseTextures, ALoadedSpriteIsWatchedUntilItsImageIsGone) {
    Engine::Image* image = MakeImage();
    bool arrived = false;
    rm->LoadOnDemandLooseTextureToImage(
        kCoin, image, {},
        [&](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) { arrived = true; },
        false, true, 0, 0.0f);
    ASSERT_TRUE(Pump(world, [&] { return arrived; }));
    auto* watcher = rm->GetComponent<OrvCore::AutoDestroyODL>();
    ASSERT_TRUE(watcher);
    EXPECT_EQ(watcher->Sp, image->sprite());
    EXPECT_EQ(watcher->targetObj.Get(), image->gameObject());
    Engine::Object::Destroy(image->gameObject());
    world.Step(2);
    EXPECT_FALSE(rm->GetComponent<OrvCore::AutoDestroyODL>()) << "the watcher outlived its image";
}

// Loading an image again hands its watcher the new sprite: the replaced ones are let go at once
// instead of piling up on the manager until the image dies.
TEST_F(LooseTextures, ReloadingAnImageKeepsOneWatcherAndLetsTheReplacedSpritesGo) {
    Engine::Image* image = MakeImage();
    Engine::Image* other = MakeImage();
    std::vector<std::weak_ptr<Engine::Sprite>> shown;
    const auto load = [&](Engine::Image* target, const char* path) {
        bool arrived = false;
        rm->LoadOnDemandLooseTextureToImage(
            path, target, {},
            [&](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) {
                arrived = true;
            },
            false, true, 0, 0.0f);
        ASSERT_TRUE(Pump(world, [&] { return arrived; }));
        world.Step(1);
    };
    load(other, kGem);
    for (const char* path : {kCoin, kGem, kCoin}) {
        load(image, path);
        shown.push_back(image->sprite());
    }
    const auto watchers = rm->GetComponents<OrvCore::AutoDestroyODL>();
    ASSERT_EQ(watchers.size(), 2u) << "one watcher per image";
    int watchingImage = 0;
    for (const auto* watcher : watchers) {
        watchingImage += watcher->targetObj.Get() == image->gameObject();
    }
    EXPECT_EQ(watchingImage, 1);
    EXPECT_TRUE(shown[0].expired()) << "the first replaced sprite is still held";
    EXPECT_TRUE(shown[1].expired()) << "the second replaced sprite is still held";
    EXPECT_EQ(shown[2].lock(), image->sprite());
    EXPECT_TRUE(other->sprite()) << "another image's sprite is not touched";
}

// Where no holder is placed (the front end), the image is covered by the shared loading icon: a
// faded spinner that comes in over the image and fades away once the picture has arrived.
TEST_F(LooseTextures, WithoutAPlacedHolderTheSharedIconComesInAndFadesAwayWithThePicture) {
    Engine::GameObject::DestroyImmediate(SharedSpritesHolder::Instance()->gameObject());
    ASSERT_FALSE(SharedSpritesHolder::HasInstance());
    Engine::Image* image = MakeImage();
    bool arrived = false;
    rm->LoadOnDemandLooseTextureToImage(
        kCoin, image, {},
        [&](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) { arrived = true; },
        false, true, {}, 0.0f);
    ASSERT_EQ(Icons(image), 1);
    Engine::Ref<LoadingODLScript> icon(image->transform()->GetChild(0)->GetComponent<LoadingODLScript>());
    ASSERT_TRUE(icon) << "the placeholder fades itself away";
    ASSERT_TRUE(icon->topAlpha);
    EXPECT_FALSE(icon->topAlpha->blocksRaycasts()) << "the image's own button stays pressable under it";
    const Engine::GameObject* spinner = icon->topAlpha->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(Engine::CanvasGroup::EffectiveAlpha(spinner), 0.0f) << "the spinner comes in from nothing";
    world.StepSeconds(0.05f);
    ASSERT_TRUE(icon);
    EXPECT_GT(Engine::CanvasGroup::EffectiveAlpha(spinner), 0.0f);

    ASSERT_TRUE(Pump(world, [&] { return arrived; }));
    ASSERT_TRUE(icon) << "not cut away: it fades out";
    EXPECT_TRUE(icon->isFadingOut);
    EXPECT_TRUE(image->enabled());
    world.StepSeconds(0.05f);
    ASSERT_TRUE(icon);
    EXPECT_LT(icon->topAlpha->alpha(), 1.0f);
    world.StepSeconds(0.1f);
    EXPECT_FALSE(icon) << "gone once its fade time has passed";
    EXPECT_EQ(Icons(image), 0);
}

// Loads are tracked by the image's address: once the image is gone, a new image the allocator
// places at that address must not read as loading (nor have its own load taken for a repeat).
TEST_F(LooseTextures, AGoneImagesLoadDoesNotPassForANewImageAtItsAddress) {
    Engine::Image* gone = MakeImage();
    rm->LoadOnDemandLooseTextureToImage(kCoin, gone);
    ASSERT_TRUE(rm->IsODLLoading(kCoin, gone));
    const Engine::Image* address = gone;
    Engine::Object::DestroyImmediate(gone->gameObject());
    EXPECT_FALSE(rm->IsODLLoading(kCoin, address));
    world.StepSeconds(2.0f);
}

TEST_F(LooseTextures, TheNewestRequestForAnImageWins) {
    Engine::Image* image = MakeImage();
    std::vector<std::string> calls;
    const auto record = [&](const std::string& name, const std::shared_ptr<Engine::Texture>&,
                            const std::any&) { calls.push_back(name); };
    rm->LoadOnDemandLooseTextureToImage(kCoin, image, {}, record);
    rm->LoadOnDemandLooseTextureToImage(kGem, image, {}, record);
    EXPECT_EQ(Icons(image), 1) << "the second load takes over the first one's icon";
    EXPECT_TRUE(rm->IsODLLoading(kGem, image));
    ASSERT_TRUE(Pump(world, [&] { return !calls.empty(); }));
    world.StepSeconds(1.0f);
    EXPECT_EQ(calls, std::vector<std::string>{kGem}) << "the first load was stopped and calls nobody back";
    EXPECT_EQ(Shown(image), std::string(OrvResourceManager::kODLSpritePrefix) + kGem);
    EXPECT_EQ(Icons(image), 0);
}

TEST_F(LooseTextures, AFadeInRisesFromTransparentToOpaque) {
    Engine::Image* image = MakeImage();
    bool done = false;
    rm->LoadOnDemandLooseTextureToImage(
        kCoin, image, {},
        [&](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) { done = true; },
        false, true, {}, 0.5f);
    ASSERT_TRUE(Pump(world, [&] { return done; }));
    EXPECT_LT(image->color().a, 0.5f);
    world.StepSeconds(0.25f);
    EXPECT_GT(image->color().a, 0.0f);
    EXPECT_LT(image->color().a, 1.0f);
    world.StepSeconds(0.5f);
    EXPECT_EQ(image->color().a, 1.0f);
}

TEST_F(LooseTextures, WithoutAnImageTheTextureStillComesAndNothingIsTracked) {
    std::shared_ptr<Engine::Texture> got;
    rm->LoadOnDemandLooseTextureToImage(kGem, nullptr, {},
                                        [&](const std::string&,
                                            const std::shared_ptr<Engine::Texture>& texture,
                                            const std::any&) { got = texture; });
    EXPECT_TRUE(rm->odlInProgress.empty());
    ASSERT_TRUE(Pump(world, [&] { return got != nullptr; }));
    EXPECT_EQ(got->width, 64);
}

TEST_F(LooseTextures, AMissingTextureLeavesTheImageHiddenAndAGoneImageCallsNobody) {
    Engine::LogCapture log;
    Engine::Image* image = MakeImage();
    EXPECT_EQ(rm->LoadOnDemandLooseTextureToImage("", image), -1);
    EXPECT_TRUE(log.Contains("cannot load ODL texture, path is empty!"));
    EXPECT_TRUE(image->enabled());

    int calls = 0;
    rm->LoadOnDemandLooseTextureToImage(
        "UI/Icons/nothing", image, {},
        [&](const std::string& name, const std::shared_ptr<Engine::Texture>& texture, const std::any&) {
            ++calls;
            EXPECT_EQ(name, "UI/Icons/nothing");
            EXPECT_EQ(texture, nullptr);
        });
    ASSERT_TRUE(Pump(world, [&] { return calls > 0; }));
    world.Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(Icons(image), 0);

    // The image's screen closes before its texture comes: nobody is called back.
    Engine::Image* gone = MakeImage();
    bool called = false;
    rm->LoadOnDemandLooseTextureToImage(
        kCoin, gone, {},
        [&](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) { called = true; });
    Engine::Object::Destroy(gone->gameObject());
    world.StepSeconds(2.0f);
    EXPECT_FALSE(called);

    Engine::Material material(Engine::Shader::Find("Standard"));
    EXPECT_EQ(rm->LoadOnDemandLooseTextureResourceToRawImage("", &material), -1);
    bool materialDone = false;
    EXPECT_GT(rm->LoadOnDemandLooseTextureResourceToRawImage("3D/Arena/none", &material, {},
                                                             [&](const std::string&,
                                                                 const std::shared_ptr<Engine::Texture>&,
                                                                 const std::any&) { materialDone = true; }),
              0);
    ASSERT_TRUE(Pump(world, [&] { return materialDone; }));
    EXPECT_TRUE(log.Contains("ODL Not Found"));
    EXPECT_EQ(material.GetTexture("_MainTex"), nullptr);
    rm->LoadOnDemandLooseTextureResourceToRawImage(kGem, &material);
    ASSERT_TRUE(Pump(world, [&] { return material.GetTexture("_MainTex") != nullptr; }));
}

} // namespace

namespace {

// Artwork paths come from data: one that climbs out of the loose folder, starts at the root or
// names a scheme is refused by the bundle name check before anything is fetched, and the image's
// caller hears of no texture.
TEST_F(LooseTextures, APathThatLeavesTheLooseFolderIsRefusedAndFetchesNothing) {
    for (const char* path : {"../../Secret", "UI/../../Secret", "http://elsewhere/x", "/etc/passwd"}) {
        SCOPED_TRACE(path);
        Engine::LogCapture log;
        Engine::Image* image = MakeImage();
        int calls = 0;
        rm->LoadOnDemandLooseTextureToImage(
            path, image, {},
            [&](const std::string&, const std::shared_ptr<Engine::Texture>& texture, const std::any&) {
                ++calls;
                EXPECT_EQ(texture, nullptr);
            });
        ASSERT_TRUE(Pump(world, [&] { return calls > 0; }));
        EXPECT_TRUE(log.Contains("refusing the bundle name")) << "the name check saw it";
        EXPECT_EQ(Shown(image), "");
    }
}

} // namespace

// The front end's background asks for the picture it showed before, after a clear in between: the
// picture was made see-through for its fade-in, so it must load and fade in again, and the default
// background must go once it has.
// The content's loaders: the plain one fades the picture in, the one without fade shows it at once.
TEST_F(LooseTextures, TheContentsLoaderWithoutFadeShowsThePictureAtOnce) {
    struct Restore {
        UIAssets* saved = &UIAssets::Current();
        ~Restore() { UIAssets::Install(saved); }
    } restore;
    ContentUIAssets::Install();
    Engine::Image* faded = MakeImage();
    Engine::Image* plain = MakeImage();
    UIAssets::Current().LoadLooseTextureToImage(kCoin, faded, {}, {});
    UIAssets::Current().LoadLooseTextureToImageWithoutFade(kGem, plain);
    ASSERT_TRUE(Pump(world, [&] { return Shown(faded) != "" && Shown(plain) != ""; }));
    world.Step(1);
    EXPECT_LT(faded->color().a, 1.0f) << "still fading in";
    EXPECT_EQ(plain->color().a, 1.0f);
}

TEST_F(LooseTextures, AFeatureBackgroundShownAgainAfterAClearFadesInAgain) {
    // The content's loaders, put back as they were found: later cases rely on them.
    struct Restore {
        UIAssets* saved = &UIAssets::Current();
        std::function<void()> errorSound = OrvCore::SimplePopupController::errorSound;
        ~Restore() {
            UIAssets::Install(saved);
            OrvCore::SimplePopupController::errorSound = errorSound;
        }
    } restore;
    ContentUIAssets::Install();
    Engine::GameObject* root = Engine::GameObject::Create("Background");
    auto* bg = root->AddComponent<GlobalBGScreenFadeController>();
    Engine::GameObject* def = Engine::GameObject::Create("Default", root->transform());
    bg->DefaultBackground.Reset(def);
    Engine::GameObject* feature = Engine::GameObject::Create("Feature", root->transform());
    bg->ODLBackground.Reset(feature->AddComponent<Engine::Image>());
    feature->SetActive(false);

    for (const char* step : {"first", "again after a clear"}) {
        SCOPED_TRACE(step);
        bg->SetODLBackground(kCoin);
        EXPECT_TRUE(def->activeSelf());
        ASSERT_TRUE(Pump(world, [&] { return !bg->isLoadingODLBackground; }));
        EXPECT_EQ(bg->ODLBackground->color().a, 1.0f);
        EXPECT_TRUE(bg->ODLBackground->enabled());
        EXPECT_FALSE(def->activeSelf());
        bg->SetODLBackground("");
        EXPECT_TRUE(def->activeSelf());
    }
}

namespace {

// The front end's scrolling background comes from the sample content the server hands out: its
// picture is on the loose-texture road, so starting the background logs no missing file and the
// raw image ends up naming and holding the picture.
TEST_F(LooseTextures, TheFrontEndBackgroundPictureComesFromTheSampleContent) {
    struct Restore {
        UIAssets* saved = &UIAssets::Current();
        std::string base = OrvResourceManager::Instance()->ODLassetBundleBaseURL;
        ~Restore() {
            UIAssets::Install(saved);
            OrvResourceManager::Instance()->ODLassetBundleBaseURL = base;
        }
    } restore;
    ContentUIAssets::Install();
    Testing::TestDevserver sample;
    rm->ODLassetBundleBaseURL = sample.Url() + "/content/odl/1001/";
    Engine::LogCapture log;
    GlobalBGScreenFadeController* bg = GlobalBGScreenFadeController::Build();
    Engine::RawImage* raw = bg->StaticRawBackground.Get();
    ASSERT_TRUE(Pump(world, [&] { return !raw->texture.empty(); }));
    EXPECT_EQ(raw->texture, GlobalBGScreenFadeController::kGenericBackground);
    const auto texture = raw->materialCopy()->GetTexture("_MainTex");
    ASSERT_TRUE(texture);
    EXPECT_GT(texture->width, 0);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

// The faction search screen's splash is in the sample content too: loaded as that screen loads
// it, the image gets its picture with no error logged.
TEST_F(LooseTextures, TheFactionSearchSplashComesFromTheSampleContent) {
    struct Restore {
        std::string base = OrvResourceManager::Instance()->ODLassetBundleBaseURL;
        ~Restore() { OrvResourceManager::Instance()->ODLassetBundleBaseURL = base; }
    } restore;
    Testing::TestDevserver sample;
    rm->ODLassetBundleBaseURL = sample.Url() + "/content/odl/1001/";
    Engine::LogCapture log;
    auto* image = Engine::GameObject::Create("Splash")->AddComponent<Engine::Image>();
    bool loaded = false;
    rm->LoadOnDemandLooseTextureToImage(
        "UI/Misc/FactionSplash", image, {},
        [&](const std::string&, const std::shared_ptr<Engine::Texture>& t, const std::any&) {
            loaded = t != nullptr;
        },
        false, true, {}, 0.5f);
    ASSERT_TRUE(Pump(world, [&] { return loaded || log.Count(Engine::LogType::Error) > 0; }));
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(image->sprite());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

// Every team of the sample category table names a logo, and each logo is in the sample content:
// the end of a match and the season's screens load them on the loose-texture road.
TEST_F(LooseTextures, EverySampleTeamsLogoComesFromTheSampleContent) {
    struct Restore {
        std::string base = OrvResourceManager::Instance()->ODLassetBundleBaseURL;
        ~Restore() { OrvResourceManager::Instance()->ODLassetBundleBaseURL = base; }
    } restore;
    std::ifstream in(std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data" / "blueprints" / "db_CharacterCategories.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Testing::TestDevserver sample;
    rm->ODLassetBundleBaseURL = sample.Url() + "/content/odl/1001/";
    const Engine::Json::Value categories = Engine::Json::Parse(text);
    int teams = 0;
    for (const Engine::Json::Value& value : categories.as_array()) {
        const Engine::Json::Object& row = value.as_object();
        const auto* kind = row.if_contains("LinkCategory");
        if (!kind || *kind != "Team") {
            continue;
        }
        ++teams;
        const std::string id(row.at("ID").as_string());
        SCOPED_TRACE(id);
        const auto* logo = row.if_contains("LogoTexture");
        ASSERT_TRUE(logo && logo->is_string());
        Engine::LogCapture log;
        Engine::Image* image = MakeImage();
        bool loaded = false;
        rm->LoadOnDemandLooseTextureToImage(
            std::string(logo->as_string()), image, {},
            [&](const std::string&, const std::shared_ptr<Engine::Texture>& t, const std::any&) { loaded = t != nullptr; });
        ASSERT_TRUE(Pump(world, [&] { return loaded || log.Count(Engine::LogType::Error) > 0; }));
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(image->enabled());
        EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
    }
    EXPECT_GE(teams, 2);
}

// A raw image waits hidden under the loading icon and fades its texture in over half a second; a
// kind of raw image of its own is filled but never hidden; a missing texture names the image's
// place in its error.
class TiledRawImage : public Engine::RawImage {};

TEST_F(LooseTextures, ARawImageIsHiddenUntilItsTextureFadesIn) {
    auto* holder = Engine::GameObject::Create("Backdrop");
    auto* raw = Engine::GameObject::Create("Picture", holder->transform())->AddComponent<Engine::RawImage>();
    std::shared_ptr<Engine::Texture> heard;
    const int id = rm->LoadOnDemandLooseTextureResourceToRawImage(
        kGem, raw, {},
        [&](const std::string&, const std::shared_ptr<Engine::Texture>& t, const std::any&) { heard = t; });
    EXPECT_GT(id, 0);
    EXPECT_FALSE(raw->enabled());
    EXPECT_EQ(raw->gameObject()->transform()->childCount(), 1) << "the loading icon";
    ASSERT_TRUE(Pump(world, [&] { return heard != nullptr; }));
    EXPECT_TRUE(raw->enabled());
    EXPECT_EQ(raw->texture, kGem);
    EXPECT_EQ(raw->materialCopy()->GetTexture("_MainTex"), heard);
    EXPECT_LT(raw->color().a, 1.0f) << "fading in";
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(raw->color().a, 1.0f);

    auto* tiled = Engine::GameObject::Create("Tiles")->AddComponent<TiledRawImage>();
    rm->LoadOnDemandLooseTextureResourceToRawImage(kCoin, tiled);
    EXPECT_TRUE(tiled->enabled());
    EXPECT_EQ(tiled->gameObject()->transform()->childCount(), 0);
    ASSERT_TRUE(Pump(world, [&] { return !tiled->texture.empty(); }));

    Engine::LogCapture log;
    bool done = false;
    rm->LoadOnDemandLooseTextureResourceToRawImage(
        "UI/Backgrounds/none", raw, {},
        [&](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) { done = true; });
    ASSERT_TRUE(Pump(world, [&] { return done; }));
    EXPECT_TRUE(log.Contains("\n RawImage : Backdrop/Picture"));
    EXPECT_FALSE(raw->enabled()) << "nothing came to show";
    EXPECT_EQ(OrvResourceManager::GetParentPath(holder), "Backdrop");
}

} // namespace
