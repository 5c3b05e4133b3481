// The dialogue screen's stage of portraits: which slots take a portrait, how the focus moves
// between portraits by name, and what a removal takes away. The stage has no tweens here, so
// every entrance, focus and leave completes at once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/testing/World.h"
#include "content/OrvResourceManager.h"
#include "engine/ui/Graphic.h"
#include "tutorial/narrative/NarrativeActors.h"

namespace {

using Focus = NarrativeActors::FocusState;

class NarrativeStage : public ::testing::Test {
protected:
    void SetUp() override {
        auto* go = Engine::GameObject::Create("Actors");
        stage = go->AddComponent<NarrativeActors>();
        for (int slot = 0; slot < NarrativeActors::kSlotCount; ++slot) {
            auto* slotObject = Engine::GameObject::Create("Slot" + std::to_string(slot), go->transform());
            stage->CharacterSlots.emplace_back(slotObject);
            NarrativeActors::CharacterSet set;
            for (int i = 0; i < 2; ++i) {
                auto* image = Engine::GameObject::Create("Image", slotObject->transform())->AddComponent<Engine::Image>();
                image->SetEnabled(false);
                set.images.emplace_back(image);
            }
            stage->CharacterSets.push_back(std::move(set));
        }
    }
    // A portrait's picture arrives a few frames after it is asked for.
    void Place(const std::string& name, int slot) {
        stage->Load2DPortraitStaus(name, "Normal", slot);
        auto* resources = OrvCore::OrvResourceManager::Instance();
        ASSERT_TRUE(resources);
        ASSERT_TRUE(world.StepUntil([&] { return !resources->AnyLooseTextureArriving(); }));
    }
    // Each portrait on stage by name, with its focus state.
    std::map<std::string, Focus> States() const {
        std::map<std::string, Focus> out;
        for (const auto& [slot, record] : stage->SlotInfo()) {
            out[record.Name] = record.State;
        }
        return out;
    }

    Engine::Testing::World world;
    NarrativeActors* stage = nullptr;
};

} // namespace

TEST_F(NarrativeStage, OnlyTheFiveSlotsTakeAPortrait) {
    for (int slot : {-1, 5, 0, 4}) {
        Place("Rook" + std::to_string(slot), slot);
    }
    EXPECT_EQ(States(), (std::map<std::string, Focus>{{"Rook0", Focus::Unfocused}, {"Rook4", Focus::Unfocused}}));
}

TEST_F(NarrativeStage, TheFocusGoesToThePortraitWhoseNameHoldsTheOneAskedFor) {
    Place("Rook Tamsin", 0);
    Place("Vella Brant", 1);
    struct Step {
        std::string focus;
        std::map<std::string, Focus> states;
    };
    const std::vector<Step> steps = {
        {"rook", {{"Rook Tamsin", Focus::Focused}, {"Vella Brant", Focus::Unfocused}}},
        {"ROOK", {{"Rook Tamsin", Focus::Focused}, {"Vella Brant", Focus::Unfocused}}},
        {"Vella", {{"Rook Tamsin", Focus::Unfocused}, {"Vella Brant", Focus::Focused}}},
        {"Nobody", {{"Rook Tamsin", Focus::Unfocused}, {"Vella Brant", Focus::Unfocused}}},
        {"", {{"Rook Tamsin", Focus::Unfocused}, {"Vella Brant", Focus::Unfocused}}},
        {"a", {{"Rook Tamsin", Focus::Focused}, {"Vella Brant", Focus::Unfocused}}}, // "Tamsin" holds it
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.focus);
        stage->FocusCharacter(step.focus);
        EXPECT_EQ(States(), step.states);
    }
}

TEST_F(NarrativeStage, APortraitThatEntersUnderTheLastFocusTakesIt) {
    stage->FocusCharacter("Oren");
    Place("Oren Vash", 2);
    EXPECT_EQ(States(), (std::map<std::string, Focus>{{"Oren Vash", Focus::Focused}}));
    // A new look in the same slot is a change, not an entrance: it starts unfocused.
    Place("Oren Vash", 2);
    EXPECT_EQ(States(), (std::map<std::string, Focus>{{"Oren Vash", Focus::Unfocused}}));
}

TEST_F(NarrativeStage, RemovalsTakeTheFirstMatchTheSlotOrEverything) {
    Place("Rook", 0);
    Place("Oren", 1);
    Place("Vella", 3);
    stage->Destroy2DPortrait("r"); // both "Rook" and "Oren" hold it: the first goes
    EXPECT_EQ(States(), (std::map<std::string, Focus>{{"Oren", Focus::Unfocused}, {"Vella", Focus::Unfocused}}));
    stage->Destroy2DPortrait(3);
    stage->Destroy2DPortrait(4); // an empty slot: nothing
    EXPECT_EQ(States(), (std::map<std::string, Focus>{{"Oren", Focus::Unfocused}}));
    stage->Destroy2DAllSlots();
    EXPECT_TRUE(States().empty());
    for (const auto& set : stage->CharacterSets) {
        EXPECT_EQ(set.index, 0);
        for (const auto& image : set.images) {
            EXPECT_FALSE(image->enabled());
        }
    }
    stage->FocusCharacter("Oren");
    EXPECT_TRUE(States().empty()) << "no stale record takes the focus";
}
