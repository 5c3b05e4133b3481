// The battle scene's small services: who controls each side, the input notice's geometry, reward
// icons loaded ahead, and the scenario controller that places court cinematics.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/PlayerState.h"
#include "battle/model/PlayerType.h"
#include "battle/ui/BattleIconPreloader.h"
#include "characters/visuals/BattleInputNotification.h"
#include "battle/ui/CameraAnimSmb.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "characters/visuals/components/ScenarioController.h"
#include "characters/visuals/CharacterModelScript.h"
#include "characters/visuals/WrestlerModel.h"
#include "engine/components/Animator.h"
#include "engine/components/Render.h"
#include "engine/components/Timeline.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "ui/text/HyperlinkController.h"
#include "ui/tweens/UITweenController.h"

namespace {

using OrvCore::PlayerType;

// With no setup at all, side 0 reads as human and side 1 as the computer.
TEST(ControlTypes, EachSideIsAPersonOrTheComputer) {
    Engine::Testing::World world;
    auto* manager = Engine::GameObject::Create("Control")->AddComponent<PlayerControlTypeManager>();
    EXPECT_TRUE(manager->IsHuman(0));
    EXPECT_TRUE(manager->IsCPU(1));
    struct Case {
        int index;
        PlayerControlType expected;
    } outside[] = {{5, PlayerControlType::CPU}, {-1, PlayerControlType::CPU}, {2, PlayerControlType::CPU}};
    // Reading an index that is neither 0 nor 1 answers CPU instead of failing, so a caller with a
    // bad index gets a computer side.
    for (const Case& c : outside) {
        EXPECT_EQ(manager->GetPlayerControlType(c.index), c.expected) << c.index;
    }
    manager->SetPlayerControlType(5, PlayerControlType::Human); // ignored
    // Side 1 is made human first so that the AI-versus-AI switch below has a changed setting to
    // overwrite.
    manager->SetPlayerControlType(1, PlayerControlType::Human);
    EXPECT_TRUE(manager->IsHuman(1));

    // The lambda holds a reference to this local list, so no update may be raised once the test
    // body has returned.
    std::vector<bool> heard;
    manager->OnAIvsAIUpdated.Subscribe([&](bool b) { heard.push_back(b); });
    manager->SetAIvsAI(true);
    EXPECT_TRUE(manager->IsCPU(0) && manager->IsCPU(1));
    // Switching the mode off does not restore what each side had before. Side 0 becomes human
    // again, while side 1, set to human above, stays with the computer.
    manager->SetAIvsAI(false);
    EXPECT_TRUE(manager->IsHuman(0));
    EXPECT_TRUE(manager->IsCPU(1)) << "side 1 stays with the computer";
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(InputNotice, TheBannerIsMeasuredAgainstItsCanvasAndTheScreen) {
    Engine::Testing::World world;
    // The odd width makes the halving visible: 1081 / 2 gives 540 in whole numbers, where a float
    // division would give 540.5.
    Engine::Screen::SetResolution(1081, 1920);
    auto* canvasObject = Engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::RectTransform>();
    canvasObject->AddComponent<Engine::Canvas>();
    auto* banner = Engine::GameObject::Create("Banner", canvasObject->transform());
    auto* rect = banner->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({300, 80});
    auto* notice = Engine::GameObject::Create("Notice", canvasObject->transform());
    // The object stays inactive while the component is added and its banner assigned, so the
    // banner is already in place when the object is switched on.
    notice->SetActive(false);
    auto* component = notice->AddComponent<BattleInputNotification>();
    component->NotificationObject = banner;
    // Capturing starts before the activation, so messages logged during activation or in the
    // following step are both seen.
    Engine::LogCapture log;
    notice->SetActive(true);
    world.Step(1);
    // The factor is read from the canvas, not taken as 1, because the window size is expected in
    // scaled units: 300 x 80 times this factor.
    const float scale = canvasObject->GetComponent<Engine::Canvas>()->scaleFactor();
    EXPECT_EQ(component->windowDimensions, (Engine::Vector2{300 * scale, 80 * scale}));
    // The centre sits at half the width and six tenths of the height, here 1920 * 0.6 = 1152.
    EXPECT_EQ(component->centerPoint, (Engine::Vector2{540, 1920 * 0.6f}));
    EXPECT_EQ(component->screenDimensions, (Engine::Vector2{1081, 1920}));
    EXPECT_FALSE(log.Contains("Cannot find banner"));
    // The banner was given no tween component, so the tween message is expected while the banner
    // message must be absent. The missing tween does not stop the measuring.
    EXPECT_TRUE(log.Contains("BattleInputNotification - Cannot find tween"));

    // Without a banner the notice reports the gap but still works out its centre point, which
    // depends on the screen alone.
    auto* bare = Engine::GameObject::Create("Bare")->AddComponent<BattleInputNotification>();
    world.Step(1);
    EXPECT_TRUE(log.Contains("BattleInputNotification - Cannot find banner"));
    EXPECT_EQ(bare->centerPoint, (Engine::Vector2{540, 1920 * 0.6f}));
    // The resolution is static state shared by the whole process, so it is put back before another
    // test reads it.
    Engine::Screen::Reset();
}

// Replaces the texture loader with one that merely queues each request, so a test decides when a
// load finishes, in what order, and whether it fails.
class IconPreloading : public ::testing::Test {
protected:
    void SetUp() override {
        // LoadTexture() hands out a reference to one shared loader function. The old one is kept
        // here because the next statement overwrites it.
        saved = BattleIconPreloader::LoadTexture();
        // The replacement captures this fixture, so it must not stay installed after the fixture
        // is destroyed; TearDown puts the saved loader back.
        BattleIconPreloader::LoadTexture() = [this](RewardEntry&, Engine::Image* image,
                                                    ItemTextureCallback callback, std::any param) {
            // The callback and its parameter are kept together, since the callback has to be given
            // back the same parameter when the load reports.
            pending.push_back({image, std::move(callback), std::move(param)});
        };
        preloader = Engine::GameObject::Create("Preloader")->AddComponent<BattleIconPreloader>();
    }
    void TearDown() override { BattleIconPreloader::LoadTexture() = saved; }
    static RewardEntry Entry(int amount) {
        RewardEntry entry;
        entry.Amount = amount;
        return entry;
    }
    // Finishes the request at this position. A null texture plays a failed load and is reported
    // with an empty name; at() throws if no such request was made.
    void Arrive(std::size_t index, std::shared_ptr<Engine::Texture> texture) {
        // Works on a copy, which stays valid even if the callback starts another load and the
        // vector reallocates.
        Pending p = pending.at(index);
        p.callback(texture ? texture->name : std::string(), texture, p.param);
    }
    struct Pending {
        Engine::Image* image;
        ItemTextureCallback callback;
        std::any param;
    };
    // Declared first, so the world exists before SetUp creates objects in it and is destroyed
    // after the other members.
    Engine::Testing::World world;
    BattleIconPreloader::TextureLoader saved;
    std::vector<Pending> pending;
    BattleIconPreloader* preloader = nullptr;
};

TEST_F(IconPreloading, OneLoadPerEntryIntoAHiddenImageAndASpriteOfTheWholeTexture) {
    const RewardEntry a = Entry(1);
    const RewardEntry b = Entry(2);
    preloader->CacheRewardEntrySprite(&a);
    preloader->CacheRewardEntrySprite(&a);
    preloader->CacheRewardEntrySprite(nullptr);
    ASSERT_EQ(pending.size(), 1u) << "an entry already loading starts no second load";
    // The loader needs an image to load into, so the preloader makes one as its own child and
    // hides it three ways: inactive object, disabled image and zero scale.
    Engine::Image* image = pending[0].image;
    EXPECT_EQ(image->gameObject()->name, "BattleIconPreloaderDummyImage");
    EXPECT_FALSE(image->gameObject()->activeSelf());
    EXPECT_FALSE(image->enabled());
    EXPECT_EQ(image->transform()->localScale(), Engine::Vector3::zero());
    EXPECT_EQ(image->transform()->parent(), preloader->transform());
    EXPECT_TRUE(preloader->IsLoading());

    // Width and height differ so that a sprite rectangle with the two swapped would fail the check
    // below.
    auto texture = std::make_shared<Engine::Texture>();
    texture->name = "icon_a";
    texture->width = 64;
    texture->height = 32;
    Arrive(0, texture);
    EXPECT_FALSE(preloader->IsLoading());
    EXPECT_TRUE(preloader->loadingRewardEntries.empty());
    const auto sprite = preloader->GetCachedRewardEntrySprite(&a);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->rect, (Engine::Rect{0, 0, 64, 32}));
    EXPECT_EQ(sprite->pivot, (Engine::Vector2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f);
    // An entry that was not requested gives null, not another entry's sprite.
    EXPECT_EQ(preloader->GetCachedRewardEntrySprite(&b), nullptr);
    // The child count is read after one step, which leaves room for the image's destruction to
    // take effect with the frame.
    world.Step(1);
    EXPECT_EQ(preloader->transform()->childCount(), 0) << "the image is freed";

    // A failed load stores nothing and frees the image too.
    preloader->CacheRewardEntrySprite(&b);
    // Requests are not removed from the queue when they arrive, so the second load has index 1.
    Arrive(1, nullptr);
    EXPECT_EQ(preloader->GetCachedRewardEntrySprite(&b), nullptr);
    EXPECT_FALSE(preloader->IsLoading());
    world.Step(1);
    EXPECT_EQ(preloader->transform()->childCount(), 0);
}

// The scene can unload while an icon still loads: the late texture finds no preloader and is dropped.
TEST_F(IconPreloading, ALoadThatFinishesAfterThePreloaderIsGoneTouchesNothing) {
    const RewardEntry a = Entry(1);
    preloader->CacheRewardEntrySprite(&a);
    ASSERT_EQ(pending.size(), 1u);
    // Destroys the preloader at once, without a world step, so it is already gone when the texture
    // arrives.
    Engine::Object::DestroyImmediate(preloader->gameObject());
    // The pointer would dangle from here on.
    preloader = nullptr;
    auto texture = std::make_shared<Engine::Texture>();
    texture->width = texture->height = 8;
    // The callback outlives the preloader because the queue holds it. It must cope with the
    // missing instance instead of using a stored pointer.
    Arrive(0, texture);
    EXPECT_FALSE(BattleIconPreloader::HasInstance());
    // A new preloader starts with neither a sprite nor a loading entry, which shows the late
    // texture left nothing behind for the next scene.
    auto* next = Engine::GameObject::Create("Preloader")->AddComponent<BattleIconPreloader>();
    EXPECT_EQ(next->GetCachedRewardEntrySprite(&a), nullptr);
    EXPECT_TRUE(next->loadingRewardEntries.empty());
}

TEST_F(IconPreloading, ClearingFreesTheImagesButKeepsTheLoadingList) {
    const RewardEntry a = Entry(1);
    preloader->CacheRewardEntrySprite(&a);
    // IsLoading and loadingRewardEntries part ways here: after Clear the first says false while
    // the list still holds the entry. The list's size therefore can't stand in for IsLoading.
    preloader->Clear();
    EXPECT_FALSE(preloader->IsLoading());
    EXPECT_EQ(preloader->loadingRewardEntries.size(), 1u);
    world.Step(1);
    EXPECT_EQ(preloader->transform()->childCount(), 0);
    // The load may still report; a late texture is stored all the same.
    auto texture = std::make_shared<Engine::Texture>();
    texture->width = texture->height = 8;
    Arrive(0, texture);
    EXPECT_NE(preloader->GetCachedRewardEntrySprite(&a), nullptr);
}

// A court with its transforms and two actors, the second rigged.
class TestCourt : public ScenarioCourt {
public:
    TestCourt() {
        // The six pointers have no initial value, so this loop must run before any of them is
        // used. It goes through their addresses to fill the members themselves.
        for (auto** t : {&guide, &goal, &reorient, &fixed, &spawn, &cinema}) {
            *t = Engine::GameObject::Create("Court")->transform();
        }
        goal->SetLocalPosition({4, 0, 10});
        // Spawn lies away from the origin, so a reset that moves something back to spawn can be
        // told from one that merely zeroes it.
        spawn->SetPosition({0, 0, -2});
        actorA = Engine::GameObject::Create("ActorA", spawn);
        // ActorB hangs under the rig node and not directly under spawn, so moving the node carries
        // the actor along.
        rigNode = Engine::GameObject::Create("RigNode", spawn);
        actorB = Engine::GameObject::Create("ActorB", rigNode->transform());
    }
    Engine::Transform* GuideObject() override { return guide; }
    Engine::Transform* GoalCenter() override { return goal; }
    Engine::Transform* ReOrientParent() override { return reorient; }
    Engine::Transform* FixedOrientParent() override { return fixed; }
    Engine::Transform* CharacterSpawnPoint() override { return spawn; }
    Engine::Transform* CinemaController() override { return cinema; }
    const PlayerType* CinemaCurrentTeam() override { return team; }
    std::vector<Engine::GameObject*> CurrentTLActors() override { return {actorA, actorB}; }
    // Null means the actor has no rig and is moved by its own transform, as ActorA is.
    Engine::Transform* RiggedParentNode(Engine::GameObject* actor) override {
        return actor == actorB ? rigNode->transform() : nullptr;
    }
    // Compares addresses, not contents, so two default PlayerState objects count as different
    // players.
    bool IsCourtPlayer(const PlayerState& player) override { return &player == courtPlayer; }
    Engine::Vector3 FormationSlotPosition(const PlayerState&, const PlayerType&) override { return slot; }
    // The one model belongs to team 0, index 0, and is null until a test sets it.
    CharacterModelScript* GetCharacterModel(int team_, int index) override {
        return team_ == 0 && index == 0 ? model : nullptr;
    }
    // Takes the place of playing an animation: it notes the clip's name and puts the pelvis at a
    // fixed spot. The model's Pelvis must be set before this is called.
    void SampleClip(CharacterModelScript& m, const std::string& clip, float) override {
        sampled.push_back(clip);
        m.Pelvis->SetPosition(pelvis);
    }

    Engine::Transform *guide, *goal, *reorient, *fixed, *spawn, *cinema;
    Engine::GameObject *actorA, *actorB, *rigNode;
    // PlayerType is held by address, and a test can point this at Opponent() to change the
    // cinema's side.
    const PlayerType* team = &PlayerType::User();
    const PlayerState* courtPlayer = nullptr;
    CharacterModelScript* model = nullptr;
    Engine::Vector3 slot{4, 0, 0};
    Engine::Vector3 pelvis{1, 0, 3};
    std::vector<std::string> sampled;
};

// Gives each test a fresh court and controller. The controller reaches the court through the
// installed pointer, so a test steers it by changing the court's fields.
class Scenario : public ::testing::Test {
protected:
    void SetUp() override {
        court = std::make_unique<TestCourt>();
        // Install takes a raw pointer and the fixture keeps ownership. The court is in place
        // before the controller is created.
        ScenarioCourt::Install(court.get());
        controller = Engine::GameObject::Create("Scenario")->AddComponent<ScenarioController>();
    }
    // Runs before the members are destroyed, so the installed pointer is cleared while the court
    // still exists.
    void TearDown() override { ScenarioCourt::Install(nullptr); }
    Engine::Testing::World world;
    std::unique_ptr<TestCourt> court;
    ScenarioController* controller = nullptr;
};

TEST_F(Scenario, TurnsAreSignedBySideAndClamped) {
    // The guide is placed 85 degrees off the forward axis, at about (0.996, 0, 0.087), which is
    // past the default limit of 70.
    const float r = 85.0f * Engine::Mathf::Deg2Rad;
    const Engine::Vector3 goalPos{0, 0, 0};
    const Engine::Vector3 guide{std::sin(r), 0, std::cos(r)};
    const Engine::Vector3 forward{0, 0, 1};
    EXPECT_NEAR(controller->ReOrientAngle(guide, {0, 0, 5}, goalPos, forward, true), 70.0f, 1e-3f);
    // Moving the third point to the other side of the goal flips the sign, and so does the final
    // flag. The size stays at the limit.
    EXPECT_NEAR(controller->ReOrientAngle(guide, {0, 0, -5}, goalPos, forward, true), -70.0f, 1e-3f);
    EXPECT_NEAR(controller->ReOrientAngle(guide, {0, 0, 5}, goalPos, forward, false), -70.0f, 1e-3f);
    // With the limit raised to 90, the 85 degrees pass uncut. The two sign flips, z = -5 and a
    // false flag, cancel, so the result is positive.
    controller->maxReorientClamp = 90;
    EXPECT_NEAR(controller->ReOrientAngle(guide, {0, 0, -5}, goalPos, forward, false), 85.0f, 1e-3f);
}

TEST_F(Scenario, ThePointOnTheArcLiesOnTheCinemaTeamsSide) {
    // From centre (1, 0, 1) with radius 2, 90 degrees lands at z = 1 - 2 = -1 and leaves x at 1.
    const Engine::Vector3 user = controller->GetPointOnArc(90, {1, 0, 1}, 2);
    EXPECT_NEAR(user.x, 1, 1e-5f);
    EXPECT_NEAR(user.z, -1, 1e-5f);
    court->team = &PlayerType::Opponent();
    // For the opponent, 0 degrees goes along negative x: 1 - 2 = -1, with z unchanged.
    const Engine::Vector3 opponent = controller->GetPointOnArc(0, {1, 0, 1}, 2);
    EXPECT_NEAR(opponent.x, -1, 1e-5f);
    EXPECT_NEAR(opponent.z, 1, 1e-5f);
}

TEST_F(Scenario, ReorientingDisabledOnlyReportsRight) {
    PlayerState player;
    // The player is on the court, so it is the disabled setting, not a refusal, that leaves
    // everything in place.
    court->courtPlayer = &player;
    auto* timeline = Engine::GameObject::Create("TL")->AddComponent<Engine::TimelineDirector>();
    // Starts as false so that a true result proves the call wrote to it.
    bool isRight = false;
    controller->ReOrientCharacterSpaceForTL(&player, timeline, isRight);
    EXPECT_TRUE(isRight);
    EXPECT_EQ(court->actorA->transform()->parent(), court->spawn);
    EXPECT_FALSE(controller->CurrentTLObj);
}

TEST_F(Scenario, ATimelineIsPlacedAtTheSlotAndEverythingGoesBackOnReset) {
    PlayerState player;
    court->courtPlayer = &player;
    auto* modelObject = Engine::GameObject::Create("Model");
    court->model = modelObject->AddComponent<CharacterModelScript>();
    // The pelvis must exist before placement, because sampling the clip moves it and its position
    // then feeds the angle.
    court->model->Pelvis = Engine::GameObject::Create("Pelvis", modelObject->transform())->transform();
    auto* tlParent = Engine::GameObject::Create("TLParent", court->cinema);
    auto* tlObject = Engine::GameObject::Create("Dunk_Fixed", tlParent->transform());
    auto* timeline = tlObject->AddComponent<Engine::TimelineDirector>();
    // The track's name contains "O1", which marks its clip as the one to sample for the pelvis
    // position.
    timeline->outputs.push_back(
        {"Animation Track", Engine::TimelineDirector::TrackAsset{"O1 Anim", {{"dunk_o1", {}}}}});
    // Reorienting is off by default, as the test before this one relies on, so it has to be
    // enabled here.
    controller->debugReorientdisable = false;

    bool isRight = false;
    controller->ReOrientCharacterSpaceForTL(&player, timeline, isRight);
    EXPECT_EQ(court->sampled, std::vector<std::string>{"dunk_o1"});
    EXPECT_EQ(court->guide->position(), court->slot);
    // Guide at (4, 0, 0) seen from the goal at (4, 0, 10) facing the pelvis at (1, 0, 3).
    EXPECT_EQ(court->actorA->transform()->parent(), court->reorient);
    EXPECT_EQ(court->rigNode->transform()->parent(), court->reorient) << "a rigged actor moves by its node";
    EXPECT_EQ(tlObject->transform()->parent(), court->fixed)
        << "a \"Fixed\" timeline hangs under the fixed parent";
    EXPECT_EQ(tlParent->transform()->parent(), court->reorient);
    EXPECT_EQ(controller->CurrentTLObj.Get(), tlObject->transform());
    EXPECT_EQ(controller->CurrentTLParentObj.Get(), tlParent->transform());
    // The expected angle is worked out before the reset below, which zeroes the goal's local
    // angles. It takes the same slot and pelvis points that the placement used.
    const float expected =
        controller->ReOrientAngle(court->slot, court->pelvis, court->goal->position(),
                                  court->goal->rotation() * Engine::Vector3::forward(), true);
    EXPECT_EQ(isRight, expected > 0);
    // The arc is centred on the goal with a radius of 4, not the 10 units that separate the guide
    // from the goal.
    const Engine::Vector3 arc = controller->GetPointOnArc(expected, court->goal->position(), 4);
    EXPECT_NEAR(court->reorient->position().x, arc.x, 1e-4f);
    EXPECT_NEAR(court->reorient->position().z, arc.z, 1e-4f);

    // The reset relies on what the placement remembered: each actor or rig node returns to spawn,
    // and the timeline returns to its own parent, which returns to the cinema object.
    controller->ResetCharacterParent();
    EXPECT_EQ(court->actorA->transform()->parent(), court->spawn);
    EXPECT_EQ(court->rigNode->transform()->parent(), court->spawn);
    EXPECT_EQ(court->rigNode->transform()->localPosition(), Engine::Vector3::zero());
    EXPECT_EQ(tlParent->transform()->parent(), court->cinema);
    EXPECT_EQ(tlObject->transform()->parent(), tlParent->transform());
    // The reorient object itself goes back to spawn's position, (0, 0, -2), ready for the next
    // placement.
    EXPECT_EQ(court->reorient->position(), court->spawn->position());
    EXPECT_EQ(court->goal->localEulerAngles(), Engine::Vector3::zero());
    EXPECT_FALSE(controller->CurrentTLObj);

    // A player off the court is refused, after the reset.
    PlayerState bench;
    Engine::LogCapture log;
    // The flag reports right on a refusal too, as it does when reorienting is disabled, so a
    // caller can read it either way.
    controller->ReOrientCharacterSpaceForTL(&bench, timeline, isRight);
    EXPECT_TRUE(isRight);
    EXPECT_TRUE(log.Contains("only be placed for a player on the court"));
}

TEST_F(Scenario, TheO1ClipIsFoundInNestedTimelinesFirstAndLoopsEnd) {
    using TL = Engine::TimelineDirector;
    auto* outer = Engine::GameObject::Create("Outer")->AddComponent<TL>();
    auto* nestedObject = Engine::GameObject::Create("Nested");
    auto* nested = nestedObject->AddComponent<TL>();
    outer->outputs.push_back({"Animation Track", TL::TrackAsset{"O1_first", {{"outer_a", {}}}}});
    // An output without a track asset is passed over without ending the search, and so is the D1
    // track after it.
    outer->outputs.push_back({"Animation Track", std::nullopt});
    outer->outputs.push_back({"Animation Track", TL::TrackAsset{"D1", {{"defender", {}}}}});
    // When a matching track has several clips the first one counts, so outer_b is found and not
    // outer_c.
    outer->outputs.push_back(
        {"Animation Track", TL::TrackAsset{"O1_second", {{"outer_b", {}}, {"outer_c", {}}}}});
    EXPECT_EQ(ScenarioController::GetO1Animation(*outer), std::optional<std::string>("outer_b"))
        << "a later O1 track replaces the candidate";

    outer->outputs.push_back({"Control Track", TL::TrackAsset{"Ctl", {{"", nestedObject}}}});
    // The nested timeline points back at the outer one. The search must notice a timeline it has
    // already entered, or it would not end.
    nested->outputs.push_back({"Control Track", TL::TrackAsset{"Back", {{"", outer->gameObject()}}}});
    // The nested timeline has no O1 track yet, so the outer candidate still stands.
    EXPECT_EQ(ScenarioController::GetO1Animation(*outer), std::optional<std::string>("outer_b"));
    // "SO1" matches as well, so the name need not begin with O1. A clip found in a nested timeline
    // beats the outer one, whatever the outer tracks offer.
    nested->outputs.push_back({"Animation Track", TL::TrackAsset{"SO1", {{"nested_o1", {}}}}});
    EXPECT_EQ(ScenarioController::GetO1Animation(*outer), std::optional<std::string>("nested_o1"));
    EXPECT_EQ(ScenarioController::GetO1Animation(*Engine::GameObject::Create("Empty")->AddComponent<TL>()),
              std::nullopt);
}

TEST_F(Scenario, PlacementsAndHotSpotsAreFoundByName) {
    auto* parent = Engine::GameObject::Create("Placements")->transform();
    controller->placementParents[0] = parent;
    // The name is compared without its first two characters and without regard to case: "HSMid_L"
    // becomes "Mid_L", which "mid_l" finds. Being inactive does not hide the spot.
    auto* hidden = Engine::GameObject::Create("HSMid_L", parent);
    hidden->AddComponent<HotSpotScript>();
    hidden->SetActive(false);
    // Having no two-letter prefix, this name loses its own "Mi" and can be reached as "d_R".
    Engine::GameObject::Create("Mid_R", parent)->AddComponent<HotSpotScript>();
    EXPECT_EQ(controller->GetHotSpotScript("mid_l"), hidden->GetComponent<HotSpotScript>());
    EXPECT_EQ(controller->GetHotSpotScript("Mid_R"), nullptr) << "the first two characters never take part";
    EXPECT_NE(controller->GetHotSpotScript("d_R"), nullptr);

    auto* corner = Engine::GameObject::Create("Left_Corner_Spot")->transform();
    // Filling list 1 makes the spot visible for a false flag and not for a true one, so the flag
    // selects between separate lists. The name matches on a part, ignoring case.
    controller->placementObjects[1] = {corner};
    EXPECT_EQ(controller->GetPlacementTarget(false, "corner"), corner);
    EXPECT_EQ(controller->GetPlacementTarget(true, "corner"), nullptr);
}

TEST(BattleCameras, TheOneOnOneShotForgetsItsModelsWhenSwitchedOff) {
    Engine::Testing::World world;
    auto* shot = Engine::GameObject::Create("Shot")->AddComponent<Virtual1on1CamScript>();
    auto* of = Engine::GameObject::Create("Of")->AddComponent<CharacterModelScript>();
    auto* def = Engine::GameObject::Create("Def")->AddComponent<CharacterModelScript>();
    shot->SetCharactersTo1v1Script(of, def);
    EXPECT_EQ(shot->ofModel.Get(), of);
    // Disabling the component empties both model handles, so it does not hold on to characters
    // from an earlier shot.
    shot->SetEnabled(false);
    EXPECT_FALSE(shot->ofModel);
    EXPECT_FALSE(shot->defModel);
    EXPECT_TRUE(Engine::GameObject::Create("Cam")->AddComponent<FightCamera>()->clearRenderBuffer);

    auto* animator = Engine::GameObject::Create("CamAnim")->AddComponent<Engine::Animator>();
    // Clip names are kept per layer, and the result ends each name with a newline, the last one
    // included. A layer with no playing clips gives an empty string.
    animator->playingClips[1] = {"cam_a", "cam_b"};
    EXPECT_EQ(MMCameraAnimSmb::GetAnimClipName(*animator, 1), "cam_a\ncam_b\n");
    EXPECT_EQ(MMCameraAnimSmb::GetAnimClipName(*animator, 0), "");
}

} // namespace
