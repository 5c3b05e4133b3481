// The front end's kart stand: the racer's kart, loaded from the sample bundles over the network,
// shown per screen through the kart bundle manager's hooks; overtaken loads discarding their
// objects; the release of the bundles; the background and effects; and the front-end kart's
// display scale, fidgets and celebrations.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RacingTesting.h"
#include "characters/visuals/packages/CharacterPackages.h"
#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "content/OrvResourceManager.h"
#include "engine/components/Animator.h"
#include "engine/components/Camera.h"
#include "engine/components/ParticleEffect.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Files.h"
#include "engine/testing/World.h"
#include "engine/ui/Graphic.h"
#include "engine/util/Journey.h"
#include "modes/racing/FrontEndRaceController.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/frontend/FrontEndRacingGameVehicle.h"
#include "modes/racing/frontend/RosterWorldViewZU.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "modes/racing/racers/RacingCarModelScript.h"
#include "modes/racing/screens/KartStand.h"
#include "modes/racing/screens/RaceScreenLayouts.h"
#include "modes/racing/screens/ZUUIFinishRace.h"
#include "roster/RosterFeatureHooks.h"
#include "support/KartLooks.h"

namespace {

using ContentTesting::Pump;
using ZUProto::FrontEndCarSize;
using ZUProto::FrontEndRacingGameVehicle;
using RacingTesting::HomeScreenRace;

// Loads sample bundles through the test's own content server and checks what reaches the
// turntable, the bundle dictionaries and the shown kart. Tests fire the bundle manager's screen
// hooks, the stand's view reacts, and Pump runs frames until a callback or a condition says the
// load is done. The managers and some of the view's handles are reached through statics, so state
// set by one step is visible to the next without being passed along. The later tests leave bundles
// aside and drive the front-end kart on bare objects they build themselves.
const char* kSampleBundles[] = {"odb/cars/kart_kit", "odb/chars/driver_kit", "odb/parts_engines/engine_1_model",
                                "odb/parts_exhausts/exhaust_1_model", "odb/parts_wheels/wheels_1_model"};

// Fixture with the stand built and its bundles on offer. The component types are registered before
// any bundle's objects are made, and the files are written before the managers are pointed at
// them. The background bundle is left out unless asked for, so by default the stand's background
// never arrives.
class KartStand : public ContentTesting::ContentTest {
protected:
    explicit KartStand(bool withBackground = false) {
        ZUProto::RegisterRacingComponentTypes();
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const char* name : kSampleBundles) {
            // The bundle's name serves twice: as the path below the sample folder and as the key
            // under which the server's folder offers it.
            files[name] = Engine::Files::ReadAllBytes(
                (std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data/content/odb/1001/Android" / name).string());
        }
        if (withBackground) {
            // A minimal background packed on the spot. Its one child gives the later layer check
            // something to visit below the root.
            files["odb/rosterbg/gameplay_stand"] = Engine::AssetBundle::Pack(
                "odb/rosterbg/gameplay_stand",
                {{"assets/_hirez/odb/resources/rosterbg/gameplay_stand/gameplay_stand.prefab",
                  Engine::AssetKind::Template,
                  R"({"name": "gameplay_stand", "children": [{"name": "Plinth"}]})"}});
        }
        content.WriteFolder("odb/1", files);
        auto* resources = OrvCore::OrvResourceManager::Instance();
        // Both managers name the test's server, so the address routine run at start keeps it.
        OrvCore::OrvAssetBundleManager::Instance()->SetODBAssetBundleURL(content.Base("odb/1"));
        resources->ODBassetBundleBaseURL = content.Base("odb/1");
        resources->SetUsingAssetBundles(true, true);
        HomeScreenRace(false);
        view = RosterWorldViewZU::Build();
        // The spawn point is the turntable itself: the view moves it for each screen, and the
        // carriers hang below it.
        turntable = view->carSpawnPoint.Get();
    }
    // The home-screen switch is put back to off here, because one of the tests turns it on.
    ~KartStand() override { HomeScreenRace(false); }

    // The carriers on the turntable.
    std::vector<FrontEndRacingGameVehicle*> Carriers() const {
        // Inactive carriers are included, so a leftover that was merely hidden would still show up
        // in the size checks.
        return turntable->GetComponentsInChildren<FrontEndRacingGameVehicle>(true);
    }
    // Every kart model made, shown or not.
    static int KartModels() {
        int count = 0;
        for (auto* refs : Engine::FindObjectsOfType<ZUProto::RacingGameVehicleReferences>(true)) {
            // The name marks a copy made from the sample kart, and the comparison adds one for
            // each match. Searching the whole world and not just the turntable also catches a copy
            // left without a parent.
            count += refs->gameObject()->name == "kart_kit_wrapper(Clone)";
        }
        return count;
    }
    static std::shared_ptr<CharacterItem> ShownRacer() {
        // Goes from the static handle to the carrier and on to the model's script. A gap at either
        // step gives null, so an empty stand reads as no racer.
        FrontEndRacingGameVehicle* carrier = RosterWorldViewZU::loadedVehicleParent.Get();
        auto* script = carrier ? carrier->GetComponentInChildren<RacingCarModelScript>(true) : nullptr;
        return script ? script->characterItem : nullptr;
    }
    bool CameraOn() const { return view->rosterCamera->enabled(); }
    // Every package asked for has its bundle, then a few frames for the joining to finish.
    bool SettleLoads() {
        // An empty dictionary counts as held, because the loop finds nothing missing, so a hook
        // must have asked for the packages before this is used.
        auto held = [](const auto& packages) {
            for (const auto& entry : packages) {
                if (!entry.second->odbPackageBundle) {
                    return false;
                }
            }
            return true;
        };
        // Only the driver and the parts are waited for. The kart's own dictionary is not part of
        // the condition, so loads can settle for a racer whose kart does not exist.
        const bool settled = Pump(world, [&] {
            return held(cars->CharacterBundleDict) && held(PartsODBManager::Instance()->PartsBundleDict);
        });
        world.Step(5);
        return settled;
    }

    ContentTesting::ContentServer content;
    Testing::KartLooks looks;
    RosterWorldViewZU* view = nullptr;
    Engine::Transform* turntable = nullptr;
    CarODBManager* cars = CarODBManager::Instance();
};

TEST_F(KartStand, TheRostersKartIsShownOnTheTurntableAndDroppedWithItsBundlesOnLeaving) {
    // Set before the hook fires, because entering the screen is what takes the pose and the static
    // scales from the view.
    view->RosterPosition = {1, 2, 3};
    view->RosterRotation = {0, 90, 0};
    view->LargeScale = {2, 2, 2};
    // The stand's controllers reach the shown kart's and driver's animators.
    ASSERT_TRUE(view->carOverrideController && view->charOverrideController);
    // The overrides go on the stand's controllers, since the kart's animators do not exist yet.
    // Finding the same clips on those animators later shows that the controllers were handed on.
    view->carOverrideController->OverrideClip("turntable", "stand_kart_turn");
    view->charOverrideController->OverrideClip("turntable", "stand_driver_turn");
    auto racer = looks.Racer();
    Engine::GameObject* given = nullptr;
    cars->onEnterRoster(racer, [&](Engine::GameObject* model) { given = model; });
    // From here to the Pump no frame has run, so these checks see what the hook does at once,
    // before any kart has arrived.
    EXPECT_TRUE(CameraOn()) << "on while loading";
    EXPECT_EQ(view->loadedCharacter, racer);
    EXPECT_EQ(turntable->localPosition(), Engine::Vector3(1, 2, 3));
    EXPECT_EQ(RosterWorldViewZU::Scale_Vector_Large, Engine::Vector3(2, 2, 2));
    ASSERT_TRUE(Pump(world, [&] { return given != nullptr; }));

    EXPECT_EQ(given, view->loadedCarModel.Get());
    EXPECT_TRUE(view->anyODBsLoaded);
    const auto carriers = Carriers();
    ASSERT_EQ(carriers.size(), 1u);
    FrontEndRacingGameVehicle* carrier = carriers[0];
    EXPECT_EQ(carrier, RosterWorldViewZU::loadedVehicleParent.Get());
    EXPECT_EQ(carrier->transform()->parent(), turntable);
    EXPECT_EQ(carrier->transform()->localPosition(), Engine::Vector3(0, 0, 1.3f));
    EXPECT_EQ(given->transform()->parent(), carrier->transform()) << "the bundle's model itself is carried";
    EXPECT_EQ(ShownRacer(), racer);
    auto* references = given->GetComponentInChildren<ZUProto::RacingGameVehicleReferences>(true);
    ASSERT_TRUE(references && references->CarAnimator && references->CharacterAnimator());
    // The count is checked first, so a missing override is recorded as a failure before at()
    // throws.
    EXPECT_EQ(references->CarAnimator->clipOverrides().count("turntable"), 1u);
    EXPECT_EQ(references->CarAnimator->clipOverrides().at("turntable"), "stand_kart_turn");
    EXPECT_EQ(references->CharacterAnimator()->clipOverrides().count("turntable"), 1u);
    EXPECT_EQ(references->CharacterAnimator()->clipOverrides().at("turntable"), "stand_driver_turn");
    // Walks everything below the model, so a driver or part that was joined on but left on another
    // layer is caught and named in the message.
    for (auto* t : given->GetComponentsInChildren<Engine::Transform>(true)) {
        EXPECT_EQ(t->gameObject()->layer, ZUProto::kRosterWorldLayer) << t->gameObject()->name;
    }
    EXPECT_FALSE(cars->CarBundleDict.empty());

    cars->onExitRoster();
    // One frame lets the dropped carrier go before the turntable is searched.
    world.Step(1);
    EXPECT_TRUE(Carriers().empty());
    EXPECT_FALSE(RosterWorldViewZU::loadedVehicleParent);
    EXPECT_FALSE(view->loadedCharacter);
    EXPECT_FALSE(view->anyODBsLoaded);
    EXPECT_FALSE(CameraOn());
    EXPECT_TRUE(cars->CarBundleDict.empty());
    EXPECT_TRUE(cars->CharacterBundleDict.empty());
    EXPECT_TRUE(PartsODBManager::Instance()->PartsBundleDict.empty());
}

// The finish screen's turntable takes the real kart from its bundles, parts and driver with it, and
// lets the bundles go with it.
TEST_F(KartStand, TheFinishScreensTurntableShowsTheAssembledKartAndReleasesItsBundles) {
    std::vector<std::string> journey;
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; other log lines are ignored.
        if (line.rfind("finish turntable", 0) == 0) {
            journey.push_back(line);
        }
    });
    ZUUIFinishRace* finish = RaceScreenLayouts::BuildFinishRace(nullptr);
    ASSERT_TRUE(finish->carSpawnPoint);
    ASSERT_TRUE(finish->carOverrideController);
    ASSERT_TRUE(finish->charOverrideController);
    // A clip key of its own, so the checks below cannot be met by the roster stand's controllers.
    finish->carOverrideController->OverrideClip("finish_pose", "finish_pose_kart");
    finish->charOverrideController->OverrideClip("finish_pose", "finish_pose_driver");
    auto racer = looks.Racer();
    finish->LoadCarForLevelUp(racer);
    // This screen takes no callback, so the test polls its done flag and then checks that a kart
    // is really there.
    ASSERT_TRUE(Pump(world, [&] { return finish->CarLoadDone(); }));
    ASSERT_TRUE(finish->loadedVehicleParent);
    EXPECT_EQ(finish->loadedVehicleParent->transform()->parent(), finish->carSpawnPoint->transform());
    EXPECT_EQ(finish->loadedVehicleParent->transform()->localPosition(), Engine::Vector3(0, 0, 1.3f));
    auto* references = finish->loadedCarModel->GetComponentInChildren<ZUProto::RacingGameVehicleReferences>(true);
    ASSERT_NE(references, nullptr);
    // This screen shows the kart at the race-scene size, not at one of the roster's sizes.
    EXPECT_EQ(references->size, FrontEndCarSize::RaceSceneSize);
    auto* script = finish->loadedCarModel->GetComponent<RacingCarModelScript>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->characterItem, racer) << "assembled for the racer";
    // The kart and its driver take the screen's own controllers.
    ASSERT_TRUE(references->CarAnimator);
    ASSERT_NE(references->CharacterAnimator(), nullptr);
    EXPECT_EQ(references->CarAnimator->clipOverrides().count("finish_pose"), 1u);
    EXPECT_EQ(references->CarAnimator->clipOverrides().at("finish_pose"), "finish_pose_kart");
    EXPECT_EQ(references->CharacterAnimator()->clipOverrides().count("finish_pose"), 1u);
    EXPECT_EQ(references->CharacterAnimator()->clipOverrides().at("finish_pose"), "finish_pose_driver");
    EXPECT_FALSE(cars->CarBundleDict.empty());

    finish->UnloadCar();
    world.Step(1);
    EXPECT_FALSE(finish->loadedVehicleParent);
    EXPECT_TRUE(cars->CarBundleDict.empty());
    EXPECT_TRUE(cars->CharacterBundleDict.empty());
    EXPECT_TRUE(PartsODBManager::Instance()->PartsBundleDict.empty());
    // Ends the subscription before the captured vector goes out of scope.
    Engine::Journey::lineLogged().Unsubscribe(token);
    ASSERT_EQ(journey.size(), 2u);
    // Only the beginning is compared: the racer's ID has to match, while whatever follows the
    // parts label is left open. The second line, for the unload, is fixed and compared whole.
    EXPECT_EQ(journey[0].rfind("finish turntable " + racer->ID + " parts=", 0), 0u) << journey[0];
    EXPECT_EQ(journey[1], "finish turntable off");
}

TEST_F(KartStand, EachScreenPlacesTheTurntableAtItsOwnPose) {
    view->MainMenuPosition = {1, 0, 0};
    view->MainMenuRotation = {0, 30, 0};
    view->RosterPosition = {0, 2, 0};
    view->RosterRotation = {0, 60, 0};
    view->PreRacePosition = {0, 0, 3};
    view->PreRaceRotation = {0, 90, 0};
    struct Case {
        // Points at the manager's own hook, so one loop body can enter three different screens.
        Engine::Event<CarODBManager::Character, CarODBManager::ObjectCallback>* hook;
        Engine::Vector3 position, rotation;
    };
    const Case cases[] = {{&cars->onEnterMainMenu, {1, 0, 0}, {0, 30, 0}},
                          {&cars->onEnterRoster, {0, 2, 0}, {0, 60, 0}},
                          {&cars->onEnterPreRace, {0, 0, 3}, {0, 90, 0}}};
    for (const Case& c : cases) {
        bool placed = false;
        (*c.hook)(looks.Racer(), [&](Engine::GameObject*) { placed = true; });
        // The turntable is moved as soon as the hook is called, before the kart has arrived.
        EXPECT_EQ(turntable->localPosition(), c.position);
        // Rotations are compared by where they turn the forward axis, so two quaternions of
        // opposite sign for the same turn agree. A yaw of 90 degrees, for example, turns (0, 0, 1)
        // into (1, 0, 0). The y part stays zero for a pure yaw and is not compared.
        const Engine::Vector3 forward = turntable->rotation() * Engine::Vector3(0, 0, 1);
        const Engine::Vector3 expected = Engine::Quaternion::Euler(c.rotation) * Engine::Vector3(0, 0, 1);
        EXPECT_NEAR(forward.x, expected.x, 1e-5f);
        EXPECT_NEAR(forward.z, expected.z, 1e-5f);
        ASSERT_TRUE(Pump(world, [&] { return placed; }));
        // The previous screen's kart has been replaced by now, so the count stays at one through
        // all three cases.
        EXPECT_EQ(Carriers().size(), 1u);
    }
}

TEST_F(KartStand, ANewerRosterLoadDiscardsTheOlderOnesKartOnArrival) {
    // Two separate racer objects, told apart by identity: the shown racer has to be the second one
    // itself.
    auto a = looks.Racer();
    auto b = looks.Racer();
    int calls = 0;
    cars->onEnterRoster(a, [&](Engine::GameObject*) { ++calls; });
    cars->onEnterRoster(b, [&](Engine::GameObject*) { ++calls; });
    EXPECT_EQ(view->loadCounter, 2);
    ASSERT_TRUE(Pump(world, [&] { return calls > 0; }));
    // More frames give the older load time to arrive as well, and its kart time to be destroyed,
    // before anything is counted.
    world.Step(3);
    EXPECT_EQ(calls, 1) << "only the newer load calls back";
    EXPECT_EQ(ShownRacer(), b);
    EXPECT_EQ(Carriers().size(), 1u);
    EXPECT_EQ(KartModels(), 1) << "the older load's kart was destroyed";
}

TEST_F(KartStand, LeavingThePreRaceScreenBeforeItsKartArrivesKeepsTheBundlesAndDiscardsTheKart) {
    bool called = false;
    cars->onEnterPreRace(looks.Racer(), [&](Engine::GameObject*) { called = true; });
    // Leaves while the load is still running. The camera goes off at once, but the bundles go on
    // loading, which is why the loads are settled before the rest is checked.
    cars->onExitPreRace();
    EXPECT_FALSE(CameraOn());
    EXPECT_FALSE(view->anyODBsLoaded);
    ASSERT_TRUE(SettleLoads());
    EXPECT_FALSE(called);
    EXPECT_TRUE(Carriers().empty());
    // Counted over the whole world, since a discarded kart might otherwise linger away from the
    // turntable.
    EXPECT_EQ(KartModels(), 0);
    EXPECT_FALSE(cars->CarBundleDict.empty()) << "nothing was placed, so nothing was released";

    // A forced drop releases them all the same.
    view->ForceUnloadCarAssets();
    EXPECT_TRUE(cars->CarBundleDict.empty());
    EXPECT_TRUE(PartsODBManager::Instance()->PartsBundleDict.empty());
}

TEST_F(KartStand, TheMainMenuShowsNoKartWithTheHomeScreenRaceAndItsLoadIsNeverDiscarded) {
    HomeScreenRace(true);
    ASSERT_TRUE(FrontEndRaceController::IsHomeScreenRaceEnabled());
    cars->onEnterMainMenu(looks.Racer(), nullptr);
    // The counter still at zero shows that the request was turned away before a load began, not
    // discarded on arrival. No callback is needed for such a request, so null is passed.
    EXPECT_EQ(view->loadCounter, 0);
    EXPECT_FALSE(CameraOn());
    // Something that must not happen cannot be waited for, so a fixed second of frames is run
    // instead.
    world.StepSeconds(1.0f);
    EXPECT_TRUE(Carriers().empty());

    // Without it the main menu's kart is placed even when another racer was asked for meanwhile;
    // the stand still ends with one kart, the last to arrive.
    HomeScreenRace(false);
    auto menuRacer = looks.Racer();
    auto rosterRacer = looks.Racer();
    std::vector<std::string> arrived;
    cars->onEnterMainMenu(menuRacer, [&](Engine::GameObject*) { arrived.push_back("menu"); });
    cars->onEnterRoster(rosterRacer, [&](Engine::GameObject*) { arrived.push_back("roster"); });
    // Both callbacks come here, unlike with two roster requests, where the older one stays silent.
    ASSERT_TRUE(Pump(world, [&] { return arrived.size() == 2; }));
    EXPECT_EQ(Carriers().size(), 1u);
    EXPECT_EQ(KartModels(), 1);
    // The order of arrival is not fixed, so the expected racer is taken from whichever load called
    // back last.
    EXPECT_EQ(ShownRacer(), arrived.back() == "menu" ? menuRacer : rosterRacer);
}

TEST_F(KartStand, AKartThatCannotBeHadShowsNothing) {
    bool called = false;
    // The sample bundles hold no kart of this name, so this load can never be completed, while the
    // driver and the parts still can.
    cars->onEnterRoster(looks.Racer("kart_nowhere"), [&](Engine::GameObject*) { called = true; });
    ASSERT_TRUE(SettleLoads());
    EXPECT_FALSE(called);
    EXPECT_TRUE(Carriers().empty());
    EXPECT_FALSE(view->anyODBsLoaded);
}

TEST_F(KartStand, DestroyingTheStandReleasesTheBundlesAndUnhooksIt) {
    bool placed = false;
    cars->onEnterRoster(looks.Racer(), [&](Engine::GameObject*) { placed = true; });
    ASSERT_TRUE(Pump(world, [&] { return placed; }));
    // A load left running, then the stand goes.
    cars->onEnterPreRace(looks.Racer(), nullptr);
    Engine::Object::Destroy(view->gameObject());
    world.Step(1);
    EXPECT_TRUE(cars->CarBundleDict.empty());
    // The handle is static and could outlast the stand, so it has to read empty once the carrier
    // is gone.
    EXPECT_FALSE(RosterWorldViewZU::loadedVehicleParent);

    bool called = false;
    // Firing the hook without a listener is allowed and does nothing: no callback comes and no
    // bundle is asked for.
    cars->onEnterRoster(looks.Racer(), [&](Engine::GameObject*) { called = true; });
    world.StepSeconds(1.0f);
    EXPECT_FALSE(called) << "nothing listens any more";
    EXPECT_TRUE(cars->CarBundleDict.empty());
}

TEST_F(KartStand, TheStandsCameraDepthIsPublished) {
    EXPECT_EQ(RosterWorldViewZU::_camera.Get(), view->RosterCamera());
    EXPECT_EQ(RosterWorldViewZU::CarSpawnPoint.Get(), turntable);
    // The depth is set and read through statics but lands on the view's own camera, so a caller
    // needs no pointer to the view.
    RosterWorldViewZU::SetCameraDepth(5);
    EXPECT_EQ(view->RosterCamera()->depth, 5.0f);
    EXPECT_EQ(RosterWorldViewZU::GetCameraDepth(), 5.0f);
}

TEST_F(KartStand, EachStandEffectPlaysItsOwnParticles) {
    using Effect = RosterFeatureHooks::StandEffect;
    using Stand = KartStandParticleController;
    // The effects are found on the turntable without any background having been loaded.
    auto stands = turntable->GetComponentsInChildren<Stand>(true);
    ASSERT_EQ(stands.size(), 1u);
    Stand* stand = stands[0];
    struct Case {
        const char* name;
        std::function<void()> play;
        // A pointer to member, so each case can look up its own handle on the stand and the
        // others' handles in the same way.
        Stand::Particles Stand::*particles;
    };
    // The screens reach the stand through the roster hooks; the pre-race screen calls it directly.
    const Case cases[] = {
        {"spawn", [] { RosterFeatureHooks::Play(Effect::SpawnParticles); }, &Stand::spawnRacerParticles},
        {"equip part", [] { RosterFeatureHooks::Play(Effect::EquipPartParticles); },
         &Stand::equipPartParticles},
        {"equip", [] { RosterFeatureHooks::Play(Effect::EquipStuffParticles); }, &Stand::equipStuffParticles},
        {"level-up", [] { RosterFeatureHooks::Play(Effect::LevelUpParticles); }, &Stand::levelUpParticles},
        {"evolution", [] { RosterFeatureHooks::Play(Effect::EvoParticles); }, &Stand::evoParticles},
        {"gear level-up", [] { RosterFeatureHooks::Play(Effect::LevelUpStuffParticles); },
         &Stand::levelUpStuffParticles},
        {"race start", [stand] { stand->PlayRaceStartParticles(); }, &Stand::raceStartParticles},
    };
    std::set<const Engine::ParticleEffect*> seen;
    for (const Case& c : cases) {
        // Counts are taken anew for each case, because earlier cases have already raised some of
        // them and only the difference made by this one call matters.
        std::map<const Engine::ParticleEffect*, int> before;
        for (const Case& other : cases) {
            const Engine::ParticleEffect* fx = (stand->*other.particles).Get();
            ASSERT_NE(fx, nullptr) << other.name;
            before[fx] = fx->playCount();
        }
        c.play();
        for (const Case& other : cases) {
            const Engine::ParticleEffect* fx = (stand->*other.particles).Get();
            // Both loops walk the same array, so equal addresses mean the same case. Its own
            // effect must have gone up by one and the other six by zero, which also fails if one
            // call starts two effects.
            EXPECT_EQ(fx->playCount() - before[fx], &other == &c ? 1 : 0) << c.name << " / " << other.name;
        }
        seen.insert((stand->*c.particles).Get());
    }
    EXPECT_EQ(seen.size(), 7u) << "one particle system per effect";
}

// GoogleTest creates fixtures without arguments, so the variant with a background needs a class of
// its own that passes the flag on.
class KartStandWithBackground : public KartStand {
protected:
    KartStandWithBackground() : KartStand(true) {}
};

TEST_F(KartStand, WithoutItsBackgroundTheStandStillHasItsEffects) {
    world.StepSeconds(1.0f);
    // The server offers no background here, so the handle is still empty after a second of frames.
    EXPECT_FALSE(view->rosterBG);
    EXPECT_EQ(turntable->GetComponentsInChildren<KartStandParticleController>(true).size(), 1u);
    view->LoadRosterBG("");
    world.Step(3);
    EXPECT_EQ(turntable->GetComponentsInChildren<KartStandParticleController>(true).size(), 1u)
        << "a background that never came is not asked for again";
}

// Asked for again while it is on its way: one background and one set of effects.
TEST_F(KartStandWithBackground, TheBackgroundArrivesOnTheTurntablesLayerAndIsMadeOnce) {
    view->LoadRosterBG("");
    EXPECT_EQ(turntable->GetComponentsInChildren<KartStandParticleController>(true).size(), 1u);
    ASSERT_TRUE(Pump(world, [&] { return bool(view->rosterBG); }));
    // Frames beyond the first arrival give a second copy, if one were on its way, time to show up
    // before the count.
    world.Step(5);
    int backgrounds = 0;
    for (Engine::Transform* child : turntable->children()) {
        // Looks for the name anywhere in the string, so a copy whose name carries a suffix is
        // counted too.
        backgrounds += child->gameObject()->name.find("gameplay_stand") != std::string::npos;
    }
    EXPECT_EQ(backgrounds, 1);
    Engine::GameObject* bg = view->rosterBG.Get();
    EXPECT_EQ(bg->transform()->parent(), turntable);
    EXPECT_EQ(bg->transform()->localPosition(), Engine::Vector3::zero());
    for (auto* t : bg->GetComponentsInChildren<Engine::Transform>(true)) {
        EXPECT_EQ(t->gameObject()->layer, ZUProto::kRosterWorldLayer) << t->gameObject()->name;
    }
    // With a background in place, a request under another name changes nothing: the object stays
    // the same and the effects are not doubled.
    view->LoadRosterBG("another");
    world.Step(3);
    EXPECT_EQ(view->rosterBG.Get(), bg);
    EXPECT_EQ(turntable->GetComponentsInChildren<KartStandParticleController>(true).size(), 1u);
}

TEST(SharedSpritesHolder, ATestIconOutsideTheListIsNone) {
    Engine::Testing::World world;
    SharedSpritesHolderZU* holder = SharedSpritesHolderZU::Build();
    ASSERT_EQ(SharedSpritesHolderZU::Instance(), holder);
    ASSERT_EQ(holder->testIcons.size(), 3u);
    // Three icons make 0 to 2 the valid range. The cases take both ends of it, the nearest misses
    // at -1 and 3, and one far outside; a null name marks the cases that expect no icon.
    const struct {
        int index;
        const char* name;
    } cases[] = {
        {-1, nullptr}, {0, "UI_TestIcon_Kart"}, {2, "UI_TestIcon_Part"}, {3, nullptr}, {40, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const Engine::Sprite* icon = holder->GetTestIcon(c.index);
        if (c.name) {
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->name, c.name);
        } else {
            EXPECT_EQ(icon, nullptr);
        }
    }
}

// ---- the front-end kart ----------------------------------------------------------------------------

TEST(FrontEndKart, EachSizeTakesTheStandsScale) {
    Engine::Testing::World world;
    auto* view = RosterWorldViewZU::Build();
    view->XSmallScale = {1, 1, 1};
    view->SmallScale = {2, 2, 2};
    view->MediumScale = {3, 3, 3};
    view->LargeScale = {4, 4, 4};
    view->XLargeScale = {5, 5, 5};
    view->RaceSceneDisplayScale = {6, 6, 6};
    // Called for its side effect: it brings the view's scales into the static values that the size
    // lookup uses. The pose itself does not matter here.
    view->SetCharacterPosition({}, {});
    // Each size has its own number, so two sizes mixed up would show. The cast 9 stands for none
    // of the named sizes and comes out as 1, the same as XSmall.
    const std::pair<FrontEndCarSize, float> cases[] = {
        {FrontEndCarSize::XSmall, 1}, {FrontEndCarSize::Small, 2},         {FrontEndCarSize::Medium, 3},
        {FrontEndCarSize::Large, 4},  {FrontEndCarSize::XLarge, 5},        {FrontEndCarSize::RaceSceneSize, 6},
        {FrontEndCarSize(9), 1},
    };
    for (auto [size, scale] : cases) {
        EXPECT_EQ(FrontEndRacingGameVehicle::GetCarSizeScale(size), Engine::Vector3(scale, scale, scale))
            << int(size);
    }
}

// Fixture for the front-end kart alone, with no bundles and no stand. Carrier() has to run before
// Fidgets(), because it creates the driver whose state Fidgets() watches.
class FrontEndKartFixture : public ::testing::Test {
protected:
    // A carrier of a bare kart model with a driver standing in "stand1".
    FrontEndRacingGameVehicle* Carrier(std::vector<std::string> fidgets, FrontEndCarSize size) {
        Engine::GameObject* model = Engine::GameObject::Create("kart");
        auto* refs = model->AddComponent<ZUProto::RacingGameVehicleReferences>();
        // Fidgets, size and driver are put on the references before the carrier receives them, so
        // that it finds the model complete.
        refs->StartLineFidgetAnimations = std::move(fidgets);
        refs->size = size;
        driver = Engine::GameObject::Create("driver", model->transform())->AddComponent<Engine::Animator>();
        refs->SetCharacterAnimator(driver);
        auto* carrier = Engine::GameObject::Create("carrier")->AddComponent<FrontEndRacingGameVehicle>();
        // The shortest and longest wait before the next fidget, kept small so that a simulated
        // minute holds many of them.
        carrier->FidgetTime = {0.5f, 1.0f};
        carrier->InstantiateVisuals(refs, true);
        // Fidgets start only from standing, so without this line the carrier would never play one.
        driver->Play("stand1");
        return carrier;
    }
    // Fidgets played over a minute, each followed by a return to standing.
    std::vector<std::string> Fidgets() {
        std::vector<std::string> seen;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            world.Step(1);
            // Any state but standing is a fidget that has just begun. It is noted and the driver
            // is put straight back to standing, because the next fidget would otherwise not start.
            if (driver->currentState() != "stand1") {
                seen.push_back(driver->currentState());
                EXPECT_FLOAT_EQ(driver->lastCrossFadeDuration(), 0.1f) << "fidgets blend in";
                driver->Play("stand1");
            }
        }
        return seen;
    }
    Engine::Testing::World world;
    Engine::Animator* driver = nullptr;
};

TEST_F(FrontEndKartFixture, FidgetsNeverRepeatWithSeveralAndRepeatWithOne) {
    // The scale is static and is read when the carrier is made, so it is set first and put back to
    // one at the end.
    RosterWorldViewZU::Scale_Vector_Small = {2, 2, 2};
    FrontEndRacingGameVehicle* carrier = Carrier({"f0", "f1", "f2"}, FrontEndCarSize::Small);
    const std::vector<std::string> seen = Fidgets();
    EXPECT_EQ(carrier->transform()->localScale(), Engine::Vector3(2, 2, 2));
    // With at most 1 second between fidgets a minute should bring about 60, so 40 leaves room for
    // frame rounding while still giving the no-repeat check plenty of pairs.
    ASSERT_GE(seen.size(), 40u);
    std::set<std::string> kinds(seen.begin(), seen.end());
    EXPECT_EQ(kinds.size(), 3u);
    EXPECT_NE(seen.front(), "f0") << "the last played starts as the first";
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_NE(seen[i], seen[i - 1]) << i;
    }
    RosterWorldViewZU::Scale_Vector_Small = {1, 1, 1};
}

TEST_F(FrontEndKartFixture, TheSuspensionBonesFollowTheWheelsEachFrame) {
    FrontEndRacingGameVehicle* carrier = Carrier({}, FrontEndCarSize::Medium);
    auto* refs = carrier->mRefs.Get();
    Engine::Transform* model = refs->transform();
    // Nothing hands these wheels to the carrier. They are added below its model before the first
    // frame, and it has to find them there itself.
    auto* wheels =
        Engine::GameObject::Create("wheels", model)->AddComponent<ZUProto::RacingGameWheelsReferences>();
    for (int i = 0; i < 4; ++i) {
        Engine::Transform* wheel =
            Engine::GameObject::Create("wheel" + std::to_string(i), wheels->transform())->transform();
        // Puts the wheels on four different corners, so a bone following the wrong wheel would be
        // noticed. Wheel 2, for example, stands at (0.7, 0.3, -1).
        wheel->SetLocalPosition({i % 2 ? -0.7f : 0.7f, 0.3f, i < 2 ? 1.0f : -1.0f});
        wheels->Wheels.emplace_back(wheel);
        // Bone 1 is left empty: its wheel moves nothing.
        refs->SuspensionBones.emplace_back(
            i == 1 ? nullptr : Engine::GameObject::Create("bone" + std::to_string(i), model)->transform());
    }
    world.Step(1);
    // Bone 1 is the empty one, so there is nothing to measure. Bones 2 and 3 show that the gap
    // does not stop the ones after it from being moved.
    for (int i : {0, 2, 3}) {
        EXPECT_NEAR(
            (refs->SuspensionBones[std::size_t(i)]->position() - wheels->Wheels[std::size_t(i)]->position())
                .magnitude(),
            0, 1e-5f)
            << i;
    }
    // A wheel that drops is followed on the next frame.
    wheels->Wheels[0]->SetLocalPosition({0.7f, 0.1f, 1.0f});
    world.Step(1);
    EXPECT_NEAR((refs->SuspensionBones[0]->position() - wheels->Wheels[0]->position()).magnitude(), 0, 1e-5f);
}

TEST_F(FrontEndKartFixture, OneFidgetRepeatsAndCelebrationsPostponeTheNext) {
    FrontEndRacingGameVehicle* carrier = Carrier({"only"}, FrontEndCarSize::Medium);
    const std::vector<std::string> seen = Fidgets();
    ASSERT_GE(seen.size(), 40u);
    // With a single fidget there is no other to choose, so the rule against repeats gives way and
    // the same one plays each time.
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()), std::set<std::string>{"only"});

    carrier->PlayeLevelUpAnimation();
    EXPECT_EQ(driver->currentState(), "celebration_a");
    EXPECT_FLOAT_EQ(driver->lastCrossFadeDuration(), 0.1f);
    // The celebration sets the wait anew, and 0.5 is the lower end of the range given in
    // Carrier().
    EXPECT_GE(carrier->mFidgetTimer, 0.5f);
    carrier->PlayEvoAnimation();
    EXPECT_EQ(driver->currentState(), "celebration_b");
    EXPECT_EQ(carrier->played, (std::vector<std::string>{"levelup", "evo"}));
    // Not standing: no fidget breaks into the celebration.
    world.StepSeconds(3.0f);
    EXPECT_EQ(driver->currentState(), "celebration_b");
}

// When the carrier starts: a copy of the exhaust effect stands on each special exhaust point, on
// the stand's layer, playing; the trails stay but stop emitting. Each frame the suspension bones
// then follow the wheels.
TEST_F(FrontEndKartFixture, TheStartedKartPlaysItsExhaustStopsItsTrailsAndKeepsItsSuspensionOnTheWheels) {
    FrontEndRacingGameVehicle* carrier = Carrier({}, FrontEndCarSize::Medium);
    ZUProto::RacingGameVehicleReferences* refs = carrier->mRefs.Get();
    ASSERT_TRUE(refs);
    Engine::Transform* model = refs->transform();
    auto* exhaust =
        Engine::GameObject::Create("exhaust", model)->AddComponent<ZUProto::RacingGameExhaustReferences>();
    Engine::GameObject* pipe = Engine::GameObject::Create("pipe", exhaust->transform());
    Engine::GameObject* point = Engine::GameObject::Create("point", pipe->transform());
    // Moved off its parent's origin on purpose, so that its return to zero in the first frame can
    // be seen.
    point->transform()->SetLocalPosition({0, 1, 0});
    exhaust->SpecialExhaust.emplace_back(point);
    Engine::GameObject* trail = Engine::GameObject::Create("trail", exhaust->transform());
    trail->AddComponent<Engine::TrailEmitter>()->emitting = true;
    exhaust->SpecialExhaustTrails.emplace_back(trail);
    auto* wheels =
        Engine::GameObject::Create("wheels", model)->AddComponent<ZUProto::RacingGameWheelsReferences>();
    Engine::GameObject* wheel = Engine::GameObject::Create("wheel", wheels->transform());
    wheels->Wheels.emplace_back(wheel->transform());
    Engine::GameObject* bone = Engine::GameObject::Create("bone", model);
    refs->SuspensionBones.emplace_back(bone->transform());
    // Given to the carrier before the first frame, since that is when it starts and makes use of
    // them.
    carrier->mExhaust.Reset(exhaust);
    carrier->mWheels.Reset(wheels);
    // The template stands outside the model, so an effect found below the pipe can only be a copy
    // of it.
    Engine::GameObject* smoke = Engine::GameObject::Create("smoke");
    smoke->AddComponent<Engine::ParticleEffect>();
    carrier->Exhaust.Reset(smoke);

    world.Step(1);
    EXPECT_EQ(point->transform()->localPosition(), Engine::Vector3::zero());
    std::vector<Engine::ParticleEffect*> copies;
    // The search begins at the pipe because the copy becomes the pipe's child, beside the point
    // and not below it.
    for (Engine::ParticleEffect* fx : pipe->GetComponentsInChildren<Engine::ParticleEffect>(true)) {
        copies.push_back(fx);
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->transform()->parent(), pipe->transform());
    EXPECT_EQ(copies[0]->gameObject()->layer, ZUProto::kRosterWorldLayer);
    EXPECT_EQ(copies[0]->playCount(), 1);
    EXPECT_EQ(smoke->GetComponent<Engine::ParticleEffect>()->playCount(), 0)
        << "the template stays untouched";
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_FALSE(trail->GetComponent<Engine::TrailEmitter>()->emitting);

    // Moved after the first frame, so the bone can match only by being updated again, not by a
    // position copied once at the start.
    wheel->transform()->SetPosition({3, 0.5f, 1});
    world.Step(1);
    EXPECT_EQ(bone->transform()->position(), Engine::Vector3(3, 0.5f, 1));
}

} // namespace
