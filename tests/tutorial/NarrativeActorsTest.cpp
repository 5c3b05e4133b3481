// The dialogue screen's stage of portraits: which slots take a portrait and which picture, how
// the focus moves between portraits by name, and what a removal takes away, first on a bare stage
// without tweens (every entrance, focus and leave completes at once); then on the stage the
// dialogue screen makes from its template, whose groups time the entrances, leaves, focus changes
// and the background.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../support/TableRows.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/OrvResourceManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Time.h"
#include "engine/platform/Application.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "tutorial/narrative/NarrativeActors.h"
#include "tutorial/narrative/NarrativeUIController.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/tweens/UITweenController.h"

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
    void Place(const std::string& name, int slot, const std::string& status = "Normal") {
        stage->Load2DPortraitStaus(name, status, slot);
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

// The picture a portrait asks for: a status picture by the name and the status, the big portrait
// of a character row under the row's name.
TEST_F(NarrativeStage, PortraitsAskForTheStatusPictureOrTheRowsBigPortrait) {
    struct Unload {
        ~Unload() {
            CharacterDataManager::Instance().Unload();
            SSGroupDataManager::Instance().Unload();
            SkinVisualDataManager::Instance().Unload();
        }
    } unload;
    TableRows::Reload(SkinVisualDataManager::Instance(), R"([{"a0": "Look_R", "a7": "Portrait_Rook"}])");
    TableRows::Reload(SSGroupDataManager::Instance(),
                      R"([{"ID": "SSGroup_1", "a0": "Rook Tamsin", "d1": "Look_R"}])");
    TableRows::Reload(CharacterDataManager::Instance(),
                      R"([{"ID": "Rook_Kart", "a0": "3", "e8": "SSGroup_1"}])");
    auto* resources = OrvCore::OrvResourceManager::Instance();
    ASSERT_TRUE(resources);
    // The image a new picture goes to in the slot: the one not showing.
    auto next = [&](int slot) {
        const auto& set = stage->CharacterSets[static_cast<std::size_t>(slot)];
        return set.images[static_cast<std::size_t>(1 - set.index)].Get();
    };

    Engine::Image* image = next(1);
    stage->Load2DPortraitStaus("Vella", "Angry", 1);
    EXPECT_TRUE(resources->IsODLLoading("UI/WrestlersPortraitBig/PortraitStatus_Vella_Angry", image));

    image = next(2);
    stage->Load2DPortrait("Rook_Kart", 2);
    EXPECT_TRUE(resources->IsODLLoading("UI/WrestlersPortraitBig/Portrait_Rook", image));
    image = next(3);
    stage->Load2DPortrait("Nobody_Kart", 3);
    EXPECT_FALSE(resources->IsODLLoading("UI/WrestlersPortraitBig/Portrait_Rook", image));
    ASSERT_TRUE(world.StepUntil([&] { return !resources->AnyLooseTextureArriving(); }));
    EXPECT_EQ(States(),
              (std::map<std::string, Focus>{{"Vella", Focus::Unfocused}, {"Rook Tamsin", Focus::Unfocused}}))
        << "the row's portrait stands under the row's name; an unknown id places nothing";
}

// A picture that is never asked for (no resource manager to load it) must not move the slot to
// its other image: the next picture still cross-fades against the one on show.
TEST_F(NarrativeStage, APictureNeverAskedForLeavesTheShownOneToFadeOut) {
    Place("Rook", 0);
    const int shown = stage->SlotInfo().at(0).Index;
    auto& images = stage->CharacterSets[0].images;
    ASSERT_TRUE(images[static_cast<std::size_t>(shown)]->enabled());

    Engine::Application::SetIsPlaying(false); // a preview: managers are not made on first use
    Engine::Object::DestroyImmediate(OrvCore::OrvResourceManager::Instance()->gameObject());
    stage->Load2DPortraitStaus("Rook", "Angry", 0);
    EXPECT_EQ(stage->CharacterSets[0].index, shown);
    Engine::Application::SetIsPlaying(true);

    Place("Rook", 0, "Happy");
    EXPECT_EQ(stage->SlotInfo().at(0).Index, 1 - shown) << "the new picture goes to the other image";
    world.StepSeconds(stage->StatusChangeTime + 0.1f);
    EXPECT_FLOAT_EQ(images[static_cast<std::size_t>(1 - shown)]->color().a, 1);
    EXPECT_FLOAT_EQ(images[static_cast<std::size_t>(shown)]->color().a, 0) << "the old picture faded out";
}

namespace {

// The stage as the dialogue screen makes it: a copy of its template's stage.
class DialogueStage : public ::testing::Test {
protected:
    void SetUp() override {
        NarrativeUIController::RegisterTemplate();
        Engine::GameObject* screen =
            Engine::Resources::Load(UIPrefabs::Paths.at(NarrativeUIController::PREFAB_NAME));
        ASSERT_TRUE(screen);
        auto* dialogue = screen->GetComponent<NarrativeUIController>();
        ASSERT_TRUE(dialogue && dialogue->ActorsPrefab);
        Engine::GameObject* copy = Engine::Instantiate(dialogue->ActorsPrefab.Get());
        copy->SetActive(true);
        stage = copy->GetComponent<NarrativeActors>();
        ASSERT_TRUE(stage);
        ASSERT_EQ(stage->CharacterSlots.size(), static_cast<std::size_t>(NarrativeActors::kSlotCount));
        for (const auto* groups : {&stage->EnterTweens, &stage->LeaveTweens, &stage->HideTweens,
                                   &stage->FocusTweens, &stage->UnfocusTweens}) {
            ASSERT_EQ(groups->size(), static_cast<std::size_t>(NarrativeActors::kSlotCount));
        }
        ASSERT_EQ(stage->BackgroundTweens.size(), 2u);
    }
    // Asks for a portrait and steps until its picture is there; its entrance starts then.
    void Place(const std::string& name, int slot, const std::string& status = "Normal") {
        const auto& set = stage->CharacterSets[static_cast<std::size_t>(slot)];
        const Engine::Image* image = set.images[static_cast<std::size_t>(1 - set.index)].Get();
        stage->Load2DPortraitStaus(name, status, slot);
        ASSERT_TRUE(world.StepUntil([&] {
            auto record = stage->SlotInfo().find(slot);
            return record != stage->SlotInfo().end() && record->second.Image.Get() == image;
        }));
    }
    // The picture reaches the image the slot's portrait shows on, named as the loader names it
    // (the test content has no status pictures to load).
    void PictureArrives(int slot, const std::string& name, const std::string& status) {
        stage->SlotInfo().at(slot).Image->SetSprite(Engine::Sprite::Create(
            OrvCore::OrvResourceManager::kODLSpritePrefix + stage->StatusPath + stage->StatusPrefix + name + "_" + status,
            {1, 1}));
    }
    std::string ShownFile(const Engine::Image* image) const {
        return image && image->sprite() ? image->sprite()->name : std::string();
    }
    float SlotAlpha(int slot) const {
        return stage->CharacterSlots[static_cast<std::size_t>(slot)]
            ->GetComponent<Engine::CanvasGroup>()
            ->alpha();
    }
    Focus State(const std::string& name) const {
        for (const auto& [slot, record] : stage->SlotInfo()) {
            if (record.Name == name) {
                return record.State;
            }
        }
        ADD_FAILURE() << name << " is not on stage";
        return Focus::Unfocused;
    }
    // The slot whose object is drawn in front of the other slots.
    int FrontSlot() const {
        int front = -1, index = -1;
        for (int slot = 0; slot < NarrativeActors::kSlotCount; ++slot) {
            const int at =
                stage->CharacterSlots[static_cast<std::size_t>(slot)]->transform()->GetSiblingIndex();
            if (at > index) {
                index = at;
                front = slot;
            }
        }
        return front;
    }

    Engine::Testing::World world;
    NarrativeActors* stage = nullptr;
};

} // namespace

// Every entrance fades and grows the slot in from nothing, also the second time a slot is used;
// a leave fades it out and only then takes the pictures away.
TEST_F(DialogueStage, EntrancesAndLeavesPlayTheSlotsGroupsEachTime) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Place("Rook", 0);
        EXPECT_EQ(stage->EnterTweens[0]->timesPlayed, round + 1);
        EXPECT_LT(SlotAlpha(0), 0.5f) << "the entrance starts from nothing";
        world.StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(SlotAlpha(0), 1);
        EXPECT_EQ(stage->CharacterSlots[0]->transform()->localScale().x, 1);

        stage->Destroy2DPortrait(0);
        EXPECT_TRUE(stage->SlotInfo().empty());
        const auto& set = stage->CharacterSets[0];
        EXPECT_TRUE(set.images[static_cast<std::size_t>(set.index)]->enabled()) << "seen while it fades out";
        world.StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(SlotAlpha(0), 0);
        EXPECT_EQ(set.index, 0);
        EXPECT_FALSE(set.images[0]->enabled());
        EXPECT_FALSE(set.images[1]->enabled());
    }
    EXPECT_EQ(stage->LeaveTweens[0]->timesPlayed, 2);
}

// A second picture in an occupied slot is a change of look: the pictures cross-fade over the
// change time and the slot does not enter again.
TEST_F(DialogueStage, ASecondPictureCrossFadesWithoutAnEntrance) {
    Place("Rook", 1);
    world.StepSeconds(stage->StatusChangeTime + 0.1f);
    auto& set = stage->CharacterSets[1];
    Engine::Image* before = set.images[static_cast<std::size_t>(set.index)].Get();
    Engine::Image* after = set.images[static_cast<std::size_t>(1 - set.index)].Get();
    ASSERT_FLOAT_EQ(before->color().a, 1);

    Place("Rook", 1, "Angry");
    EXPECT_EQ(stage->SlotInfo().at(1).Image.Get(), after);
    EXPECT_EQ(stage->EnterTweens[1]->timesPlayed, 1) << "no second entrance";
    world.StepSeconds(stage->StatusChangeTime / 2);
    EXPECT_NEAR(after->color().a, 0.5f, 0.1f);
    EXPECT_NEAR(before->color().a, 0.5f, 0.1f);
    world.StepSeconds(stage->StatusChangeTime / 2 + 0.1f);
    EXPECT_FLOAT_EQ(after->color().a, 1);
    EXPECT_FLOAT_EQ(before->color().a, 0);
    EXPECT_TRUE(after->enabled());
    EXPECT_FLOAT_EQ(SlotAlpha(1), 1);
}

// The darkened background fades in when shown and out when hidden, and is switched off only once
// it has faded; showing it while shown or hiding it while hidden plays nothing.
TEST_F(DialogueStage, TheBackgroundFadesInAndOutAndGoesOffAtTheEnd) {
    Engine::GameObject* background = stage->Background.Get();
    auto* image = background->GetComponent<Engine::Image>();
    UITweenController* in = stage->BackgroundTweens[0].Get();
    UITweenController* out = stage->BackgroundTweens[1].Get();
    ASSERT_FALSE(background->activeSelf());

    stage->ShowBackground(false);
    EXPECT_EQ(out->timesPlayed, 0) << "hidden already";
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        stage->ShowBackground(true);
        EXPECT_TRUE(background->activeSelf());
        EXPECT_LT(image->color().a, 0.25f);
        world.StepSeconds(0.5f);
        EXPECT_FLOAT_EQ(image->color().a, 0.5f);
        stage->ShowBackground(true);
        EXPECT_EQ(in->timesPlayed, round) << "shown already";

        stage->ShowBackground(false);
        EXPECT_EQ(out->timesPlayed, round);
        world.Step();
        EXPECT_TRUE(background->activeSelf()) << "on while it fades";
        world.StepSeconds(0.5f);
        EXPECT_FALSE(background->activeSelf());
        EXPECT_FLOAT_EQ(image->color().a, 0);
    }
}

// The focus moves through the groups: the holder gives it up first, then the target takes it; a
// state is reached only when its group has ended, and the focused slot comes to the front.
TEST_F(DialogueStage, TheFocusMovesOnlyAsItsGroupsEnd) {
    Place("Rook", 0);
    Place("Vella", 1);
    Place("Oren", 2);
    world.StepSeconds(0.5f);

    stage->FocusCharacter("Rook");
    EXPECT_EQ(State("Rook"), Focus::Focusing);
    world.Step();
    EXPECT_EQ(State("Rook"), Focus::Focusing) << "until its group ends";
    ASSERT_TRUE(world.StepUntil([&] { return State("Rook") != Focus::Focusing; }));
    EXPECT_EQ(State("Rook"), Focus::Focused);
    EXPECT_FALSE(stage->FocusTweens[0]->AnyTweenPlaying());
    EXPECT_EQ(FrontSlot(), 0);
    EXPECT_GT(stage->CharacterSlots[0]->transform()->localScale().x, 1) << "the speaker stands out";

    stage->FocusCharacter("Vella");
    EXPECT_EQ(State("Rook"), Focus::Unfocusing);
    EXPECT_EQ(State("Vella"), Focus::Unfocused);
    world.Step();
    EXPECT_EQ(State("Rook"), Focus::Unfocusing);
    EXPECT_EQ(stage->FocusTweens[1]->timesPlayed, 0) << "the target waits for the holder";
    ASSERT_TRUE(world.StepUntil([&] { return State("Rook") != Focus::Unfocusing; }));
    EXPECT_EQ(State("Rook"), Focus::Unfocused);
    EXPECT_EQ(State("Vella"), Focus::Focusing) << "in the frame the holder let go";
    ASSERT_TRUE(world.StepUntil([&] { return State("Vella") != Focus::Focusing; }));
    EXPECT_EQ(State("Vella"), Focus::Focused);
    EXPECT_EQ(FrontSlot(), 1);
    EXPECT_FLOAT_EQ(stage->CharacterSlots[0]->transform()->localScale().x, 1);

    // The target leaves while the holder gives up the focus: nobody takes it.
    stage->FocusCharacter("Oren");
    stage->Destroy2DPortrait("Oren");
    ASSERT_TRUE(world.StepUntil([&] { return State("Vella") != Focus::Unfocusing; }));
    EXPECT_EQ(State("Vella"), Focus::Unfocused);
    EXPECT_EQ(stage->SlotInfo().count(2), 0u);
    EXPECT_EQ(stage->FocusTweens[2]->timesPlayed, 0);

    // The holder leaves while it takes the focus: it stays gone and does not come to the front.
    stage->FocusCharacter("Rook");
    stage->Destroy2DPortrait("Rook");
    world.StepSeconds(0.5f);
    EXPECT_EQ(stage->SlotInfo().count(0), 0u);
    EXPECT_EQ(FrontSlot(), 1);
}

// A slot that goes back to the look it showed two changes ago finds that picture still on its
// image: no load runs, yet the look must come back and the next change fade against it.
TEST_F(DialogueStage, ALookShownTwoChangesAgoComesBack) {
    Place("Rook", 0, "Normal");
    PictureArrives(0, "Rook", "Normal");
    const auto& set = stage->CharacterSets[0];
    Engine::Image* normal = set.images[static_cast<std::size_t>(set.index)].Get();
    Engine::Image* angry = set.images[static_cast<std::size_t>(1 - set.index)].Get();
    struct Step {
        std::string status;
        Engine::Image* shown;
        Engine::Image* hidden;
    };
    const std::vector<Step> steps = {{"Angry", angry, normal}, {"Normal", normal, angry}, {"Angry", angry, normal}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.status);
        world.StepSeconds(stage->StatusChangeTime + 0.1f);
        Place("Rook", 0, step.status);
        PictureArrives(0, "Rook", step.status);
        world.StepSeconds(stage->StatusChangeTime + 0.1f);
        EXPECT_EQ(stage->SlotInfo().at(0).Image.Get(), step.shown);
        EXPECT_EQ(set.images[static_cast<std::size_t>(set.index)].Get(), step.shown);
        EXPECT_FLOAT_EQ(step.shown->color().a, 1);
        EXPECT_FLOAT_EQ(step.hidden->color().a, 0);
    }
    EXPECT_EQ(stage->EnterTweens[0]->timesPlayed, 1) << "each change is a change of look";
}

// A portrait placed in a slot whose last portrait is still leaving takes the slot: the leave's
// end leaves it alone, and it enters rather than fading against the portrait that went.
TEST_F(DialogueStage, APortraitPlacedWhileItsSlotLeavesStaysShown) {
    struct Case {
        const char* what;
        std::string name, status;
    };
    // A new picture arrives after a few frames; the look the other image still holds comes at once.
    const std::vector<Case> cases = {{"a new picture", "Vella", "Normal"}, {"the look before", "Rook", "Normal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* status : {"Normal", "Angry"}) {
            Place("Rook", 0, status);
            PictureArrives(0, "Rook", status);
            world.StepSeconds(stage->StatusChangeTime + 0.1f);
        }
        const int entrances = stage->EnterTweens[0]->timesPlayed;

        stage->Destroy2DPortrait(0);
        world.Step();
        ASSERT_TRUE(stage->LeaveTweens[0]->AnyTweenPlaying());
        Place(c.name, 0, c.status);
        PictureArrives(0, c.name, c.status);
        world.StepSeconds(stage->StatusChangeTime + 0.5f);

        const auto& set = stage->CharacterSets[0];
        const auto& record = stage->SlotInfo().at(0);
        EXPECT_EQ(record.Name, c.name);
        EXPECT_EQ(set.images[static_cast<std::size_t>(set.index)].Get(), record.Image.Get());
        EXPECT_TRUE(record.Image->enabled());
        EXPECT_EQ(ShownFile(record.Image.Get()), OrvCore::OrvResourceManager::kODLSpritePrefix + stage->StatusPath +
                                                     stage->StatusPrefix + c.name + "_" + c.status);
        EXPECT_FLOAT_EQ(record.Image->color().a, 1);
        EXPECT_FALSE(set.images[static_cast<std::size_t>(1 - set.index)]->enabled()) << "the portrait that left";
        EXPECT_FLOAT_EQ(SlotAlpha(0), 1);
        EXPECT_EQ(stage->EnterTweens[0]->timesPlayed, entrances + 1);

        stage->Destroy2DAllSlots();
        world.StepSeconds(0.5f);
    }
}

// The cross-fade runs on real time, as the stage's groups do: a paused game still finishes it.
TEST_F(DialogueStage, TheCrossFadeEndsWhileTheGameIsPaused) {
    Place("Rook", 1);
    world.StepSeconds(stage->StatusChangeTime + 0.1f);
    struct Resume {
        ~Resume() { Engine::Time::SetTimeScale(1); }
    } resume;
    Engine::Time::SetTimeScale(0);
    Place("Rook", 1, "Angry");
    world.StepSeconds(stage->StatusChangeTime + 0.1f);
    const auto& set = stage->CharacterSets[1];
    EXPECT_FLOAT_EQ(set.images[static_cast<std::size_t>(set.index)]->color().a, 1);
    EXPECT_FLOAT_EQ(set.images[static_cast<std::size_t>(1 - set.index)]->color().a, 0);
}
