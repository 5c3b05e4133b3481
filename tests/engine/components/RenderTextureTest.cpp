// Render textures record the texts their camera saw in the frame's render stage; a texture copies
// that record from the active target; materials know the properties their shader declares; and a
// texture is written as a PNG of its size and colour.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/components/Camera.h"
#include "engine/components/RenderTexture.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "engine/util/Log.h"

namespace {

using namespace Engine;

// Sets up small scenes and reads the outcome from plain fields: world.Step() runs a frame, after
// which a target texture's content and renderCount tell what its camera recorded. The copy test
// leaves the camera out and fills the record by hand, so it covers the copying alone. The active
// target is static state shared between tests, which is why that test sets it to null before and
// after its work. The PNG test reads its file back through cairo instead of relying on the return
// value.
TextLabel3D* Label(const std::string& name, const std::string& text, Vector3 at, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->SetPosition(at);
    auto* label = go->AddComponent<TextLabel3D>();
    label->text = text;
    return label;
}

} // namespace

TEST(RenderTexture, ACameraRecordsTheLabelsInItsViewEachFrameWhileEnabled) {
    Testing::World world;
    // Looks along +z from the origin.
    auto* camera = GameObject::Create("RenderCamera")->AddComponent<Camera>();
    camera->targetTexture = std::make_shared<RenderTexture>(512, 256);
    // The mask holds bit 0 only, so the label on layer 3 (bit value 8) is left out although it
    // stands straight ahead.
    camera->cullingMask = 1 << 0;
    Label("Name", "SMITH", {0, 0.5f, 5});
    Label("Num_Back", "23", {0.5f, 0, 5});
    Label("Beside", "beside", {50, 0, 5});
    Label("Behind", "behind", {0, 0, -5});
    Label("Other_Layer", "other", {0, 0, 5}, 3);
    TextLabel3D* hidden = Label("Hidden", "hidden", {0, 0, 5});
    hidden->gameObject()->SetActive(false);
    Label("Off", "off", {0, 0, 5})->SetEnabled(false);

    world.Step();
    EXPECT_EQ(camera->targetTexture->content, (std::vector<std::string>{"SMITH", "23"}));
    EXPECT_EQ(camera->targetTexture->renderCount, 1);

    // A disabled camera draws nothing more; the picture keeps what it last saw.
    camera->SetEnabled(false);
    // Waking this label while the camera is off makes a stray recording visible: the content would
    // grow from two entries to three.
    hidden->gameObject()->SetActive(true);
    world.Step();
    EXPECT_EQ(camera->targetTexture->renderCount, 1);
    EXPECT_EQ(camera->targetTexture->content.size(), 2u);
    camera->SetEnabled(true);
    world.Step();
    EXPECT_EQ(camera->targetTexture->renderCount, 2);
    // Each recording replaces the last one; appending would give five entries here, 2 + 3.
    EXPECT_EQ(camera->targetTexture->content, (std::vector<std::string>{"SMITH", "23", "hidden"}));
}

TEST(RenderTexture, ATextureCopiesTheActiveTargetsRecordAndNothingWithoutOne) {
    Testing::World world;
    RenderTexture::SetActive(nullptr);
    Texture2D texture(512, 256, TextureFormat::RGBA32, false);
    EXPECT_FALSE(texture.CopyFromActiveTarget());
    EXPECT_TRUE(texture.content.empty());
    auto target = std::make_shared<RenderTexture>(512, 256);
    target->content = {"JONES", "7"};
    RenderTexture::SetActive(target);
    EXPECT_TRUE(texture.CopyFromActiveTarget());
    // Emptying the source after the copy proves that the texture holds strings of its own.
    target->content.clear();
    EXPECT_EQ(texture.content, (std::vector<std::string>{"JONES", "7"}));
    RenderTexture::SetActive(nullptr);
}

TEST(MaterialProperties, AMaterialHasWhatItsShaderDeclaresOrWhatWasSetOnIt) {
    auto shader = Shader::Register("Test/Uniform_Decal");
    shader->properties = {"_DecalTex", "_RimColor"};
    Material material(shader);
    EXPECT_TRUE(material.HasProperty("_DecalTex"));
    EXPECT_TRUE(material.HasProperty("_RimColor"));
    EXPECT_FALSE(material.HasProperty("_SweatAmount"));
    // Setting a value is enough to make the property present, even though the shader never
    // declared it.
    material.SetFloat("_SweatAmount", 0.5f);
    EXPECT_TRUE(material.HasProperty("_SweatAmount"));
    Material bare(Shader::Find("Standard"));
    EXPECT_FALSE(bare.HasProperty("_DecalTex"));
}

TEST(TexturePng, IsWrittenAtItsSizeInItsColourAndRefusedWithoutASize) {
    Testing::World world;
    namespace fs = std::filesystem;
    const std::string path = (fs::path(world.persistentPath()) / "Scenes_Debug" / "decal.png").string();
    Texture2D texture(8, 4, TextureFormat::RGBA32, false);
    texture.color = Color{1, 0, 0, 1};
    ASSERT_TRUE(WritePng(texture, path));
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(surface), 8);
    EXPECT_EQ(cairo_image_surface_get_height(surface), 4);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface);
    // The stride counts bytes, so the offset is added before the cast to 32-bit pixels. Row 3 is
    // the last of four, and row[7] below is the last of its eight pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                             3 * cairo_image_surface_get_stride(surface));
    EXPECT_EQ(row[7], 0xFFFF0000u); // opaque red, as cairo keeps it
    cairo_surface_destroy(surface);

    Texture2D empty(0, 0, TextureFormat::RGBA32, false);
    LogCapture log;
    // The path has just been written successfully, so the refusal comes from the 0 x 0 size.
    EXPECT_FALSE(WritePng(empty, path));
    EXPECT_EQ(log.Count(LogType::Error), 1);
}
