// Sweat on models that share one material: each model shows its own sweat, from its group's game
// period on, and the shared material stays as it was.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "characters/visuals/CharacterModelScript.h"
#include "engine/components/SkinnedMesh.h"
#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"

namespace {

// Builds models that all wear one material, so that a write to the shared material by one of them
// would show up on the others.
class Sweat : public ::testing::Test {
protected:
    Sweat() {
        shared = std::make_shared<Engine::Material>(Engine::Shader::Register("Orv/Skin"));
        shared->name = "Skin";
        // Half way between the two values sweat sets, 0 and 1, so an untouched material can be
        // told from one that was written.
        shared->SetFloat("_SpecBlend", 0.5f);
    }
    // The period source is static and would carry over into the next test, so it is cleared here.
    ~Sweat() override { CharacterModelScript::CurrentGamePeriod() = nullptr; }

    // A model with one skinned mesh below it wearing the shared material.
    CharacterModelScript* Model(int group) {
        auto* root = Engine::GameObject::Create("Model");
        auto* mesh = Engine::GameObject::Create("Body_LOD0", root->transform())->AddComponent<Engine::SkinnedMesh>();
        mesh->SetSharedMaterial(shared);
        auto* script = root->AddComponent<CharacterModelScript>();
        script->sweatGroup = group;
        return script;
    }
    static float SpecBlend(CharacterModelScript* model) {
        // Reads the material the mesh wears now, which after InitSweatValue may be the model's own
        // copy and no longer the shared one.
        return model->GetComponentsInChildren<Engine::SkinnedMesh>(true)[0]->sharedMaterial()->GetFloat("_SpecBlend");
    }

    Engine::Testing::World world;
    std::shared_ptr<Engine::Material> shared;
};

TEST_F(Sweat, EachModelSweatsFromItsOwnPeriodInItsOwnMaterial) {
    CharacterModelScript* early = Model(0);
    CharacterModelScript* middle = Model(1);
    CharacterModelScript* late = Model(2);
    // With period 2, groups 0 and 1 already sweat and get 1, while group 2 is still dry and gets
    // 0.
    CharacterModelScript::CurrentGamePeriod() = [] { return std::optional<int>(2); };
    for (auto* model : {early, middle, late}) {
        model->InitSweatValue();
    }
    EXPECT_EQ(SpecBlend(early), 1.0f);
    EXPECT_EQ(SpecBlend(middle), 1.0f);
    EXPECT_EQ(SpecBlend(late), 0.0f) << "a model sharing the material keeps its own value";
    EXPECT_EQ(shared->GetFloat("_SpecBlend"), 0.5f) << "the shared material is not written";
}

TEST_F(Sweat, NoMatchOrNoSweatPropertyLeavesTheModelAlone) {
    CharacterModelScript* model = Model(0);
    // No period source is set at this point, so the call must leave the value at 0.5.
    model->InitSweatValue();
    EXPECT_EQ(SpecBlend(model), 0.5f) << "no game period without a match";

    // A period is supplied now, so the missing shader property is the one reason left for doing
    // nothing.
    CharacterModelScript::CurrentGamePeriod() = [] { return std::optional<int>(3); };
    auto plain = std::make_shared<Engine::Material>(Engine::Shader::Register("Orv/Plain"));
    model->GetComponentsInChildren<Engine::SkinnedMesh>(true)[0]->SetSharedMaterial(plain);
    model->InitSweatValue();
    // Setting the value blindly would have added the property to a material whose shader lacks it.
    EXPECT_FALSE(plain->HasProperty("_SpecBlend"));
}

} // namespace
