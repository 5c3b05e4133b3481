// On-demand loose textures into UI images: what is compared before loading, and what a texture
// that is not there leaves behind.
#include "content/ContentTesting.h"
#include "engine/util/Log.h"
#include "engine/components/Render.h"
#include "engine/ui/Graphic.h"

using OrvCore::OrvResourceManager;
using namespace ContentTesting;

namespace {

class LooseTextures : public ContentTest {
protected:
    Engine::Image* MakeImage() {
        return Engine::GameObject::Create("Icon")->AddComponent<Engine::Image>();
    }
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
    EXPECT_GT(rm->LoadOnDemandLooseTextureToImage("UI/Portraits/x", image, {}, {}, false, true, {}, 0.25f, false), 0);
    EXPECT_FALSE(image->enabled());
}

TEST_F(LooseTextures, AnEmptyPathLoadsNothingAndAMissingTextureCallsBackWithNone) {
    Engine::LogCapture log;
    Engine::Image* image = MakeImage();
    EXPECT_EQ(rm->LoadOnDemandLooseTextureToImage("", image), -1);
    EXPECT_TRUE(log.Contains("cannot load ODL texture, path is empty!"));
    EXPECT_TRUE(image->enabled());

    int calls = 0;
    rm->LoadOnDemandLooseTextureToImage(
        "UI/Icons/nothing", image, {},
        [&](const std::string& name, const std::shared_ptr<Engine::Texture>& texture, const std::any& param) {
            ++calls;
            EXPECT_EQ(name, "UI/Icons/nothing");
            EXPECT_EQ(texture, nullptr);
            EXPECT_EQ(std::any_cast<int>(param), 3);
        },
        false, true, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(image->enabled());

    Engine::Material material(Engine::Shader::Find("Standard"));
    EXPECT_EQ(rm->LoadOnDemandLooseTextureResourceToRawImage("", &material), -1);
    EXPECT_GT(rm->LoadOnDemandLooseTextureResourceToRawImage("3D/Arena/none", &material), 0);
    EXPECT_TRUE(log.Contains("ODL Not Found"));
    EXPECT_EQ(material.GetTexture("_MainTex"), nullptr);
}

} // namespace
