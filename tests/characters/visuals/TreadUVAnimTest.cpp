// Treads scroll their own material by the distance their model drives, and only while drawn
// under a model with its vehicle offsets.
#include <gtest/gtest.h>

#include <memory>

#include "characters/visuals/WrestlerModel.h"
#include "characters/visuals/components/AnimOffsets.h"
#include "characters/visuals/components/TreadUVAnimScript.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/testing/World.h"

namespace {

using Engine::GameObject;

class TreadUVAnim : public ::testing::Test {
protected:
    Engine::Testing::World world;
    // Declared after the world, so the world already exists when the shader is looked up.
    std::shared_ptr<Engine::Material> shared = std::make_shared<Engine::Material>(Engine::Shader::Find("Tread"));

    TreadUVAnimScript* Tread(GameObject* parent, const char* name) {
        auto* tread = GameObject::Create(name);
        tread->transform()->SetParent(parent->transform(), false);
        tread->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(shared);
        return tread->AddComponent<TreadUVAnimScript>();
    }
    // Returns the root and hands the offsets script out through the parameter, so a test can set
    // the movement itself.
    GameObject* Vehicle(CharacterAnimOffsetScript** offsets) {
        auto* root = GameObject::Create("Vehicle");
        root->AddComponent<WrestlerModel>();
        *offsets = root->AddComponent<CharacterAnimOffsetScript>();
        return root;
    }
    // Reads the offset from the renderer's material, which shows that the script's value really
    // reached what is drawn.
    static float Scrolled(const TreadUVAnimScript* tread) {
        return tread->GetComponent<Engine::Renderer>()->sharedMaterial()->GetTextureOffset("_MainTex").y;
    }
};

TEST_F(TreadUVAnim, EachTreadScrollsItsOwnCopyByTheForwardDistanceTimesTheMultiplier) {
    CharacterAnimOffsetScript* offsets = nullptr;
    GameObject* vehicle = Vehicle(&offsets);
    TreadUVAnimScript* left = Tread(vehicle, "TreadL");
    TreadUVAnimScript* right = Tread(vehicle, "TreadR");
    // Differs from the default of 0.623 that the left tread keeps, so the two must drift apart.
    right->Multiplier = 1.0f;
    offsets->localVector = {5, 7, 2}; // only the forward part drives the treads
    world.Step();
    // Taken after one step, so that whatever the first frame does is left out of the measurement.
    const float first = left->uvOffset.y;
    world.Step();
    world.Step();
    // Two steps x 2 forward x 0.623 = 2.492. The sideways 5 and the upward 7 would show up here if
    // they were counted.
    EXPECT_NEAR(left->uvOffset.y - first, 2 * 2 * 0.623f, 1e-4f);
    EXPECT_NEAR(Scrolled(left), left->uvOffset.y, 1e-6f);
    EXPECT_NEAR(Scrolled(right), right->uvOffset.y, 1e-6f);
    EXPECT_NE(Scrolled(left), Scrolled(right)) << "each tread scrolls its own material";
    EXPECT_EQ(shared->GetTextureOffset("_MainTex").y, 0.0f) << "the shared material is left alone";
}

// Three treads, each held back by a different condition: a disabled renderer, the debug stop, and
// no vehicle above it.
TEST_F(TreadUVAnim, NothingScrollsWhenHiddenStoppedOrWithoutTheModelAbove) {
    CharacterAnimOffsetScript* offsets = nullptr;
    GameObject* vehicle = Vehicle(&offsets);
    TreadUVAnimScript* hidden = Tread(vehicle, "Hidden");
    hidden->GetComponent<Engine::Renderer>()->SetEnabled(false);
    TreadUVAnimScript* stopped = Tread(vehicle, "Stopped");
    stopped->DebugStopDriver = true;
    TreadUVAnimScript* loose = Tread(GameObject::Create("NoModel"), "Loose");
    // A clear forward movement, so a tread that ignored its condition would show a non-zero offset
    // after these steps.
    offsets->localVector = {0, 0, 3};
    world.Step();
    world.Step();
    EXPECT_EQ(hidden->uvOffset.y, 0.0f);
    EXPECT_EQ(stopped->uvOffset.y, 0.0f);
    EXPECT_EQ(loose->uvOffset.y, 0.0f);
    EXPECT_EQ(Scrolled(loose), 0.0f);
}

} // namespace
