// Textures made per language (swapped on a raw image, a material and a mesh renderer, and again
// after a language change) and loose-texture images that fill themselves and let their sprite go.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "content/LocalizedAssets.h"
#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/data/Language.h"
#include "core/data/LocalizationDataManager.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/TextAssets.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "ui/widgets/SharedSpritesHolder.h"

using OrvCore::OrvResourceManager;

namespace {

// Named as the component: the suite is the component's.
class LocalizedAsset : public ContentTesting::ContentTest {
protected:
    LocalizedAsset() {
        ResetLanguages();
        Engine::TextAssets::Register("Languages/LocalizationSettings",
                                     R"({"sheetTitles": ["General"], "useSystemLanguagePerDefault": false,)"
                                     R"( "defaultLangCode": "EN"})");
        for (const char* code : {"EN", "FR", "JA"}) {
            Engine::TextAssets::Register(std::string("Languages/") + code + "_General",
                                         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet></sheet>\n");
        }
        Language::SwitchLanguage(LanguageCode::EN);
        // The English and French versions of the title, filed under each language's own folder;
        // Japanese has none.
        std::vector<Engine::AssetBundle::PackEntry> entries;
        // Only the French one says what colour it mostly shows.
        for (const char* name : {"FontAssets/EN/title", "FontAssets/FR/title"}) {
            const bool french = std::string(name).find("/FR/") != std::string::npos;
            entries.push_back({Engine::AsciiLower(OrvResourceManager::FixPath(name)) + ".tex",
                               Engine::AssetKind::Texture,
                               french ? R"({"width": 256, "height": 64, "color": [0.3, 0.5, 0.95]})"
                                      : R"({"width": 128, "height": 32})"});
        }
        auto bundle = Engine::AssetBundle::FromBytes(Engine::AssetBundle::Pack("localized", entries));
        auto* bundles = OrvCore::OrvAssetBundleManager::Instance();
        bundles->StartRoutine(bundles->CacheAssetBundle(bundle, "localized"));
        world.Step(2);
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
            if (line.starts_with("asset localized")) {
                journey.push_back(line);
            }
        });
    }
    ~LocalizedAsset() override {
        Engine::Journey::lineLogged().Unsubscribe(token);
        OrvCore::OrvAssetBundleManager::Instance()->UnloadAllAssetBundles();
        ResetLanguages();
    }
    static void ResetLanguages() {
        Language::Reset();
        Engine::TextAssets::UnregisterAll();
        LocalizationDataManager::Instance().Unload();
    }
    std::vector<std::string> journey;
    Engine::SubscriptionToken token{};
};

// The switch itself re-applies every localised asset of the scenes, inactive ones too.
TEST_F(LocalizedAsset, ALanguageSwitchReappliesEveryLocalisedAsset) {
    std::vector<Engine::RawImage*> images;
    for (const bool active : {true, false}) {
        Engine::GameObject* go = Engine::GameObject::Create(active ? "Shown" : "Hidden");
        auto* raw = go->AddComponent<Engine::RawImage>();
        raw->texture = "title";
        go->AddComponent<::LocalizedAsset>()->localizeTarget.Reset(raw);
        images.push_back(raw);
        go->SetActive(active);
    }
    world.Step(1);
    EXPECT_EQ(images[0]->textureColor, Engine::Color::white());
    Language::SwitchLanguage(LanguageCode::FR);
    for (Engine::RawImage* raw : images) {
        EXPECT_EQ(raw->texture, "title");
        EXPECT_EQ(raw->textureColor, Engine::Color(0.3f, 0.5f, 0.95f)) << "the French version shows";
    }
}

TEST_F(LocalizedAsset, ARawImageShowsItsLanguagesTextureFromCreationAndAfterAChange) {
    Language::SwitchLanguage(LanguageCode::FR);
    Engine::GameObject* go = Engine::GameObject::Create("Title");
    auto* raw = go->AddComponent<Engine::RawImage>();
    raw->texture = "title";
    auto* localized = go->AddComponent<::LocalizedAsset>();
    localized->localizeTarget.Reset(raw);
    world.Step(1);
    EXPECT_EQ(raw->texture, "title");
    EXPECT_EQ(journey, (std::vector<std::string>{"asset localized Title FR"}));
    // Pictures draw the image in its texture's colour, not as a white box.
    EXPECT_EQ(raw->textureColor, Engine::Color(0.3f, 0.5f, 0.95f));

    Language::SwitchLanguage(LanguageCode::EN);
    localized->LocalizeAsset();
    EXPECT_EQ(raw->texture, "title");
    EXPECT_EQ(raw->textureColor, Engine::Color::white()) << "the English version gives the French one way";
    localized->LocalizeAsset();
    EXPECT_EQ(journey.size(), 2u) << "the version that shows already changes nothing";
    // A language without a version of the texture leaves what shows.
    Language::SwitchLanguage(LanguageCode::FR);
    Language::SwitchLanguage(LanguageCode::JA);
    localized->LocalizeAsset();
    EXPECT_EQ(raw->textureColor, Engine::Color(0.3f, 0.5f, 0.95f));
    EXPECT_EQ(journey.size(), 3u);
}

TEST_F(LocalizedAsset, MaterialsAndMeshRenderersSwapTheirMainTextureAndOtherTargetsAreRefused) {
    Language::SwitchLanguage(LanguageCode::FR);
    auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    material->name = "Banner";
    auto english = std::make_shared<Engine::Texture>();
    english->name = "title";
    material->SetTexture("_MainTex", english);
    EXPECT_TRUE(::LocalizedAsset::LocalizeAsset(*material));
    EXPECT_EQ(material->GetTexture("_MainTex")->name, "title");
    EXPECT_EQ(material->GetTexture("_MainTex")->width, 256) << "the French version";
    EXPECT_FALSE(::LocalizedAsset::LocalizeAsset(*material)) << "it shows already";

    auto* mesh = Engine::GameObject::Create("Sign")->AddComponent<Engine::MeshRenderer>();
    auto own = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
    own->SetTexture("_MainTex", english);
    mesh->SetSharedMaterial(own);
    EXPECT_TRUE(::LocalizedAsset::LocalizeAsset(mesh));
    EXPECT_EQ(mesh->sharedMaterial()->GetTexture("_MainTex")->width, 256) << "the renderer's own copy";
    EXPECT_EQ(own->GetTexture("_MainTex"), english) << "others drawn with the shared material keep theirs";

    Engine::LogCapture log;
    EXPECT_FALSE(::LocalizedAsset::LocalizeAsset(static_cast<Engine::Object*>(nullptr)));
    EXPECT_FALSE(::LocalizedAsset::LocalizeAsset(Engine::GameObject::Create("Plain")));
    EXPECT_TRUE(log.Contains("LocalizedAsset target is null"));
    EXPECT_TRUE(log.Contains("Could not localize this object type: GameObject"));
    // No version of that name: nothing changes, quietly.
    auto* raw = Engine::GameObject::Create("Other")->AddComponent<Engine::RawImage>();
    raw->texture = "logo";
    EXPECT_FALSE(::LocalizedAsset::LocalizeAsset(raw));
    EXPECT_EQ(raw->texture, "logo");
    EXPECT_EQ(log.Count(Engine::LogType::Error), 2);
}

class LoadODLImage : public ContentTesting::ContentTest {
protected:
    LoadODLImage() {
        const std::string path = "UI/Tracks/golden_straight";
        const std::string bundle = OrvCore::QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName(path, true, true);
        const std::string asset =
            Engine::AsciiLower(OrvResourceManager::FixPath(path, false, OrvCore::AssetBundleType::OnDemandLoose)) + ".tex";
        content.WriteFolder("odl/1", {{bundle, Engine::AssetBundle::Pack(
                                                   bundle, {{asset, Engine::AssetKind::Texture, R"({"width": 64, "height": 32})"}})}});
        OrvResourceManager::Instance()->ODLassetBundleBaseURL = content.Base("odl/1");
        auto* shared = Engine::GameObject::Create("Shared")->AddComponent<SharedSpritesHolder>();
        shared->LoadingIconPrefab.Reset(Engine::GameObject::Create("LoadingIcon"));
    }
    ::LoadODLImage* MakeImage(const std::string& path) {
        Engine::GameObject* go = Engine::GameObject::Create("Track");
        image = go->AddComponent<Engine::Image>();
        auto* loader = go->AddComponent<::LoadODLImage>();
        loader->ODLPath = path;
        return loader;
    }
    ContentTesting::ContentServer content;
    Engine::Image* image = nullptr;
};

TEST_F(LoadODLImage, AnImageFillsItselfFadesInAndLetsItsSpriteGo) {
    ::LoadODLImage* loader = MakeImage("UI/Tracks/golden_straight");
    EXPECT_EQ(loader->fadeinTime, 0.25f);
    world.Step(1);
    EXPECT_EQ(loader->img.Get(), image);
    ASSERT_TRUE(ContentTesting::Pump(world, [&] { return image->sprite() != nullptr; }));
    EXPECT_EQ(image->sprite()->name, std::string(OrvResourceManager::kODLSpritePrefix) + "UI/Tracks/golden_straight");
    EXPECT_LT(image->color().a, 1.0f) << "fading in";
    world.StepSeconds(0.3f);
    EXPECT_EQ(image->color().a, 1.0f);
    std::weak_ptr<Engine::Sprite> sprite = image->sprite();
    Engine::Object::Destroy(image->gameObject());
    // The resource manager's watcher sees the image gone on the next frame and lets go then.
    world.Step(2);
    EXPECT_TRUE(sprite.expired()) << "the sprite goes with the image";
}

TEST_F(LoadODLImage, APathThatIsNotThereLeavesTheImageEmptyAndAnEmptyPathLoadsNothing) {
    MakeImage("UI/Tracks/no_such_track");
    world.Step(1);
    EXPECT_TRUE(ContentTesting::Pump(world, [&] { return !OrvResourceManager::Instance()->AnyLooseTextureArriving(); }));
    world.Step(2);
    EXPECT_EQ(image->sprite(), nullptr);
    MakeImage("");
    world.Step(2);
    EXPECT_EQ(image->sprite(), nullptr);
    EXPECT_TRUE(image->enabled()) << "nothing was asked for";
}

} // namespace
