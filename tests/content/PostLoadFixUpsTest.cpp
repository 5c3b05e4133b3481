// What every loaded asset goes through before use: the fast UI material on slow devices, audio
// sources back on the master mixer, and the skinned-mesh shader aid for art checks.
#include <string>
#include <vector>

#include "content/ContentTesting.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/components/Render.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Json.h"

using OrvCore::OrvResourceManager;

namespace {

class PostLoadFixUps : public ContentTesting::ContentTest {
protected:
    static Engine::GameObject* UiObject(const std::string& name, Engine::Transform* parent = nullptr) {
        auto* go = Engine::GameObject::Create(name, parent);
        go->AddComponent<Engine::RectTransform>();
        return go;
    }
    static Engine::Image* ImageOn(const std::string& name, Engine::Transform* parent,
                                  const std::string& material) {
        auto* image = UiObject(name, parent)->AddComponent<Engine::Image>();
        image->SetSprite(Engine::Sprite::Create(name, {4, 4}));
        image->material = material;
        return image;
    }
};

// The shared fast material is made once from the content's fast shader; graphics on the default
// material move to it, a graphic wrongly left on it inside a clipping mask goes back, and a second
// pass changes nothing.
TEST_F(PostLoadFixUps, FastUIMaterialIsSharedAndMaskedGraphicsGoBackToTheDefault) {
    OrvCore::OrvLODManager::isLowEndDevice = true;
    auto* root = UiObject("root");
    Engine::Image* plain = ImageOn("plain", root->transform(), "");
    Engine::Image* named = ImageOn("named", root->transform(), "Default UI Material");
    auto* clip = UiObject("clip", root->transform());
    clip->AddComponent<Engine::RectMask2D>();
    Engine::Image* clipped = ImageOn("clipped", clip->transform(), "FastUI");
    Engine::Image* own = ImageOn("own", root->transform(), "Glow");

    const auto pass = [&] {
        OrvResourceManager::ApplyFastUIShaderToChildren(root);
        return std::vector<std::string>{plain->material, named->material, clipped->material, own->material};
    };
    const std::vector<std::string> expected{"FastUI", "FastUI", "", "Glow"};
    EXPECT_EQ(pass(), expected);
    ASSERT_TRUE(OrvResourceManager::mFastUIMat);
    const Engine::Material* made = OrvResourceManager::mFastUIMat.get();
    EXPECT_EQ(made->name, "FastUI");
    ASSERT_TRUE(made->shader);
    EXPECT_EQ(made->shader->name, "Orv/Orv_UI_Fast-Default");
    EXPECT_EQ(OrvResourceManager::mDefaultUIMat, "Default UI Material");

    EXPECT_EQ(pass(), expected) << "a second pass gives the same result";
    EXPECT_EQ(OrvResourceManager::mFastUIMat.get(), made) << "one material for the run";
}

// Until a pass has seen the default material, a single graphic has nothing to compare with and
// keeps its material; after one it moves.
TEST_F(PostLoadFixUps, SingleGraphicMovesOnlyOnceTheDefaultMaterialIsKnown) {
    OrvCore::OrvLODManager::isLowEndDevice = true;
    auto* root = UiObject("root");
    Engine::Image* loose = ImageOn("loose", nullptr, "");
    EXPECT_FALSE(OrvResourceManager::ApplyFastUIShaderToSingle(loose));
    EXPECT_EQ(loose->material, "");
    ImageOn("seen", root->transform(), "");
    OrvResourceManager::ApplyFastUIShaderToChildren(root);
    EXPECT_TRUE(OrvResourceManager::ApplyFastUIShaderToSingle(loose));
    EXPECT_EQ(loose->material, "FastUI");
    EXPECT_FALSE(OrvResourceManager::ApplyFastUIShaderToSingle(nullptr));
}

TEST_F(PostLoadFixUps, DebugMobileShaderRedrawsActiveSkinnedMeshesOnly) {
    auto* model = Engine::GameObject::Create("model");
    const auto meshWith = [&](const std::string& name, bool active) {
        auto* go = Engine::GameObject::Create(name, model->transform());
        auto* mesh = go->AddComponent<Engine::SkinnedMesh>();
        auto material = std::make_shared<Engine::Material>(Engine::Shader::Find("Standard"));
        mesh->SetSharedMaterial(material);
        go->SetActive(active);
        return material;
    };
    auto shown = meshWith("body", true);
    auto hidden = meshWith("spare", false);
    auto* bare = Engine::GameObject::Create("bare", model->transform());
    bare->AddComponent<Engine::SkinnedMesh>(); // no material: left alone

    OrvResourceManager::DebugMobileShader(model);
    ASSERT_TRUE(shown->shader);
    EXPECT_EQ(shown->shader->name, "Orv/Mobile/Diffuse Color");
    EXPECT_EQ(hidden->shader->name, "Standard");
    OrvResourceManager::DebugMobileShader(nullptr);
}

// The array form treats each asset as the single form does.
TEST_F(PostLoadFixUps, AudioMixersOfSeveralAssetsAreFixedInTurn) {
    auto* downloader = OrvCore::QFAssetBundleDownloader::Instance();
    downloader->masterMixer = &Engine::AudioMixer::Master();
    OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    const auto build = [](const std::string& name, const std::string& group) {
        return Engine::ComponentFactory::Build(
            Engine::Json::Parse(
                R"({"name": ")" + name +
                R"(", "components": [{"type": "Engine.AudioSource", "fields": {"outputAudioMixerGroup": ")" +
                group + R"("}}]})"),
            name);
    };
    std::vector<Engine::GameObject*> assets{build("a", "SFX"), nullptr, build("b", "Nowhere"),
                                            build("c", "SFX")};
    OrvResourceManager::FixAudioMixers(assets);
    const Engine::AudioMixer* master = &Engine::AudioMixer::Master();
    EXPECT_EQ(assets[0]->GetComponent<Engine::AudioSource>()->outputAudioMixer, master);
    EXPECT_EQ(assets[2]->GetComponent<Engine::AudioSource>()->outputAudioMixer, nullptr);
    EXPECT_EQ(assets[3]->GetComponent<Engine::AudioSource>()->outputAudioMixer, master);
    downloader->masterMixer = nullptr;
    OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
}

} // namespace
