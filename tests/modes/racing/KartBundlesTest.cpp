// Karts joined from their bundles: the kart, driver, hat and part packages of the sample content,
// served over the network by a content server, loaded once and then found again; their release
// on the front end; and a race whose kart or driver cannot be had leaving instead of waiting.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RacingTesting.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/visuals/packages/CharacterPackages.h"
#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "content/bundles/PackageBundle.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/components/Animator.h"
#include "engine/components/Physics.h"
#include "engine/components/Render.h"
#include "engine/components/RendererShadows.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"
#include "engine/platform/Files.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "gear/parts/WeaponDataManager.h"
#include "gear/parts/WeaponItem.h"
#include "navigation/loading/LoadingScreenController.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/kart/RacingGameVehicleReferences.h"
#include "modes/racing/race/RacingGame.h"
#include "roster/racers/RacingCharacterItem.h"
#include "teams/PostMatchUtils.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "support/KartLooks.h"
#include "support/RaceHarness.h"

namespace {

using ContentTesting::Pump;

// The sample packages the content server offers. The hat has no entry of its own, so the hat in
// the tests comes out of one of these.
const char* kSampleBundles[] = {"odb/battlebg/golden_straight",
                                "odb/cars/kart_kit",
                                "odb/chars/driver_kit",
                                "odb/parts_engines/engine_1_model",
                                "odb/parts_exhausts/exhaust_1_model",
                                "odb/parts_wheels/wheels_1_model"};

// Reads a package from the source tree's sample content. The name already starts with "odb/", so
// it is appended below the platform folder, and the test's server hands it out again under its own
// base address.
std::vector<std::uint8_t> SampleBundleBytes(const std::string& name) {
    const auto path = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data/content/odb/1001/Android" / name;
    return Engine::Files::ReadAllBytes(path.string());
}

class KartBundles : public ContentTesting::ContentTest {
protected:
    KartBundles() {
        // The packed prefabs name their components by type string, such as
        // "ZUProto.RacingGameVehicleReferences", so the types are registered before any package is
        // opened.
        ZUProto::RegisterRacingComponentTypes();
        // Maps package name to bytes; the server folder is filled from it. A package left out of
        // this map is what the tests treat as missing on the server.
        std::map<std::string, std::vector<std::uint8_t>> files;
        for (const char* name : kSampleBundles) {
            files[name] = SampleBundleBytes(name);
        }
        // A kart whose driver has no bone of the references' head name.
        files["odb/cars/kart_bald"] = Engine::AssetBundle::Pack(
            "odb/cars/kart_bald", {{"assets/_hirez/odb/resources/cars/kart_bald/kart_bald_wrapper.prefab",
                                    Engine::AssetKind::Template,
                                    R"({"name": "kart_bald_wrapper", "components": [{"type":
                                        "ZUProto.RacingGameVehicleReferences", "fields": {"HeadBoneName":
                                        "crown"}}]})"}});
        content.WriteFolder("odb/1", files);
        auto* resources = OrvCore::OrvResourceManager::Instance();
        // Both managers name the test's server, so the address routine run at start keeps it.
        OrvCore::OrvAssetBundleManager::Instance()->SetODBAssetBundleURL(content.Base("odb/1"));
        resources->ODBassetBundleBaseURL = content.Base("odb/1");
        // The first flag makes models come from bundles; a later test turns it off and gets no
        // objects. It is set here because the loads in this fixture depend on it.
        resources->SetUsingAssetBundles(true, true);
        // The component whose object runs the loading routines. Loading another scene takes it
        // away, so a test that does so creates a new host before loading again.
        host = Engine::GameObject::Create("Host")->AddComponent<RacingTesting::RoutineHost>();
    }

    std::shared_ptr<RacingCharacterItem> Racer(const std::string& kart = "kart_kit",
                                               const std::string& driver = "driver_kit") {
        return looks.Racer(kart, driver);
    }

    // Keeps "not answered yet" apart from "answered with an empty result": called turns true when
    // the callback runs, whatever the objects are.
    struct Assembled {
        bool called = false;
        std::vector<Engine::GameObject*> objects;
    };
    // Starts the kart's load on the host; the result fills in when it calls back.
    std::shared_ptr<Assembled> Load(const std::shared_ptr<RacingCharacterItem>& racer, bool loadHat) {
        // The result is shared between the caller and the callback, so it stays valid however late
        // the load answers. If everything is already held, it may be filled before Load() returns.
        auto out = std::make_shared<Assembled>();
        host->StartRoutine(CarODBManager::Instance()->LoadCarAndPartsCo(
            racer, loadHat, nullptr, [out](const CarODBManager::Character&, const auto& objects) {
                out->called = true;
                out->objects = objects;
            }));
        return out;
    }

    // The template each object was made from.
    static std::string Made(const Engine::GameObject* o) {
        // Empty slots are given a printable name, so that a list with gaps can be compared as
        // plain strings.
        if (!o) {
            return "<none>";
        }
        // An instance's name carries this suffix: "wheels_1_model(Clone)" becomes
        // "wheels_1_model". A name without it is returned unchanged.
        const std::string suffix = "(Clone)";
        return o->name.ends_with(suffix) ? o->name.substr(0, o->name.size() - suffix.size()) : o->name;
    }
    // Keeps the order and the empty slots of the list, since both are part of what the tests
    // compare.
    static std::vector<std::string> Names(const std::vector<Engine::GameObject*>& objects) {
        std::vector<std::string> names;
        for (auto* o : objects) {
            names.push_back(Made(o));
        }
        return names;
    }

    ContentTesting::ContentServer content;
    RacingTesting::RoutineHost* host = nullptr;
    Testing::KartLooks looks;
    // A reference into looks, so a change made through it is a change to the looks that Racer()
    // uses. It is declared after looks because it binds to a member of it.
    std::map<WeaponType, WeaponData>& parts = looks.parts;
};

TEST_F(KartBundles, AKartIsJoinedFromItsPackagesOnceLoadedThenWithinTheCall) {
    auto racer = Racer();
    auto first = Load(racer, false);
    EXPECT_FALSE(first->called) << "the packages come over the network";
    // Pump runs the world until the condition holds; this is where the server's answers arrive.
    ASSERT_TRUE(Pump(world, [&] { return first->called; }));
    // Kart, driver, engine, exhaust and wheels. Slot 0 is the kart and slot 1 the driver, while
    // the parts follow in the order in which they come in.
    ASSERT_EQ(first->objects.size(), 5u);
    Engine::GameObject* kart = first->objects[0];
    ASSERT_TRUE(kart);
    EXPECT_EQ(Made(kart), "kart_kit_wrapper");
    EXPECT_EQ(Made(first->objects[1]), "driver_kit");
    for (std::size_t i = 1; i < first->objects.size(); ++i) {
        // Everything is hung under the kart, so the caller has a single root to move or destroy.
        EXPECT_EQ(first->objects[i]->transform()->parent(), kart->transform()) << first->objects[i]->name;
    }
    auto* manager = CarODBManager::Instance();
    EXPECT_EQ(manager->CarBundleDict.size(), 1u);
    EXPECT_EQ(manager->CharacterBundleDict.size(), 1u);
    // Engine, exhaust and wheels each hold a package of their own.
    EXPECT_EQ(PartsODBManager::Instance()->PartsBundleDict.size(), 3u);

    // Everything is held now: a second kart of the same skin, with the hat, is joined at once.
    auto second = Load(Racer(), true);
    ASSERT_TRUE(second->called) << "no frame was needed";
    ASSERT_EQ(second->objects.size(), 5u) << "the hat is not in the list";
    // The package is shared but the kart is not: a second racer with the same skin gets an
    // instance of its own.
    EXPECT_NE(second->objects[0], kart);
    // The hat goes on the bone named by the kart's references, found here by its full path in the
    // driver's skeleton.
    Engine::Transform* head = second->objects[1]->transform()->Find("Hips/Spine/head");
    ASSERT_TRUE(head);
    ASSERT_EQ(head->childCount(), 1);
    Engine::Transform* hat = head->GetChild(0);
    EXPECT_EQ(Made(hat->gameObject()), "driver_kit_hat");
    // Zero offset and unit scale: the hat takes its place from the bone alone.
    EXPECT_EQ(hat->localPosition(), Engine::Vector3::zero());
    EXPECT_EQ(hat->localScale(), Engine::Vector3::one());
    EXPECT_TRUE(hat->gameObject()->activeSelf());
    EXPECT_EQ(manager->CarBundleDict.size(), 1u) << "one package per name";
}

TEST_F(KartBundles, AHatWithoutAHeadIsPutAwayAndMissingPackagesGiveNoObject) {
    // kart_bald names "crown" as the head bone, which the driver's skeleton does not have, so the
    // loaded hat finds no place to go.
    auto bald = Racer("kart_bald");
    auto loaded = Load(bald, true);
    ASSERT_TRUE(Pump(world, [&] { return loaded->called; }));
    ASSERT_GE(loaded->objects.size(), 2u);
    ASSERT_TRUE(loaded->objects[0] && loaded->objects[1]);
    std::vector<Engine::GameObject*> hats;
    // The search must include inactive objects, because the hat it looks for has been switched
    // off.
    for (auto* t : Engine::FindObjectsOfType<Engine::Transform>(true)) {
        if (Made(t->gameObject()) == "driver_kit_hat") {
            hats.push_back(t->gameObject());
        }
    }
    // The hat was really made and then put away, not skipped.
    ASSERT_EQ(hats.size(), 1u);
    EXPECT_FALSE(hats[0]->activeSelf());

    // A kart package the server does not hold, and a skin that names none: every load still calls
    // back, the kart slot empty.
    auto missing = Load(Racer("kart_nowhere"), false);
    ASSERT_TRUE(Pump(world, [&] { return missing->called; }));
    // The missing kart keeps its slot as an empty entry, so the driver stays at index 1 and
    // callers can rely on the two fixed places.
    EXPECT_EQ(Names(missing->objects)[0], "<none>");
    EXPECT_EQ(Names(missing->objects)[1], "driver_kit");
    auto none = Load(Racer("", ""), false);
    ASSERT_TRUE(Pump(world, [&] { return none->called; }));
    // Without kart and driver the parts still load, behind the two empty slots.
    EXPECT_EQ(Names(none->objects), (std::vector<std::string>{"<none>", "<none>", "engine_1_model",
                                                              "exhaust_1_model", "wheels_1_model"}));
    // A racer with no wheels, not even stock ones, is joined without them rather than waited for.
    auto noWheels = Racer();
    // The empty slot gives the load no part to ask for; if it counted on three answers, the
    // callback would never come.
    noWheels->WeaponSet[std::size_t(WeaponType::Wheels)] = nullptr;
    auto partial = Load(noWheels, false);
    ASSERT_TRUE(Pump(world, [&] { return partial->called; }));
    // A part that is not there leaves no gap, unlike the kart and the driver: the list is just one
    // entry shorter.
    EXPECT_EQ(Names(partial->objects),
              (std::vector<std::string>{"kart_kit_wrapper", "driver_kit", "engine_1_model", "exhaust_1_model"}));
}

TEST_F(KartBundles, PartsArriveInTheOrderTheyCompleteAndKeepTheirFolders) {
    // The engine and wheels packages are held; the exhaust comes over the network, last.
    auto* manager = PartsODBManager::Instance();
    for (WeaponType held : {WeaponType::Engine, WeaponType::Wheels}) {
        bool preloaded = false;
        // The flag is captured by reference, which is sound because the pump below waits for the
        // answer before it goes out of scope.
        manager->PreLoadPartsPackage(
            parts[held], [&](const auto& bundle, const std::any&) { preloaded = bool(bundle); }, {});
        ASSERT_TRUE(Pump(world, [&] { return preloaded; }));
    }
    auto loaded = Load(Racer(), false);
    ASSERT_TRUE(Pump(world, [&] { return loaded->called; }));
    // The wheels now come before the exhaust, the reverse of the order in the test above where the
    // parts were loaded alike. Code that uses the list must tell the parts apart by something
    // other than their index.
    EXPECT_EQ(Names(loaded->objects),
              (std::vector<std::string>{"kart_kit_wrapper", "driver_kit", "engine_1_model", "wheels_1_model",
                                        "exhaust_1_model"}));

    struct Case {
        WeaponType family;
        const char* bundle;
        OrvCore::ODBPackageType type;
    };
    // One model name runs through four families. The family picks the folder and the package type,
    // and None is handled like an engine.
    const Case cases[] = {
        {WeaponType::Engine, "odb/parts_engines/engine_1_model", OrvCore::ODBPackageType::WEAPON},
        {WeaponType::Exhaust, "odb/parts_exhausts/engine_1_model", OrvCore::ODBPackageType::LEAFNODE},
        {WeaponType::Wheels, "odb/parts_wheels/engine_1_model", OrvCore::ODBPackageType::GENERIC_ANIM},
        {WeaponType::None, "odb/parts_engines/engine_1_model", OrvCore::ODBPackageType::WEAPON},
    };
    for (const Case& c : cases) {
        WeaponData row;
        // The row's name has capitals while the expected bundle names are in lower case, so the
        // conversion is covered too.
        row.WeaponModelPackageName = "Engine_1_Model";
        row.Family = c.family;
        PartsBundle pkg(row);
        EXPECT_EQ(pkg.packageType, c.type);
        EXPECT_EQ(pkg.GetAssetBundleName(), c.bundle);
        // The high variant is the same name with a suffix: "odb/parts_wheels/engine_1_model"
        // becomes "odb/parts_wheels/engine_1_model_tex.high".
        EXPECT_EQ(OrvCore::QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(pkg.GetAssetBundleName()),
                  std::string(c.bundle) + "_tex.high");
    }
}

TEST_F(KartBundles, ASecondLoadingRunReusesTheHeldPartPackage) {
    auto* manager = PartsODBManager::Instance();
    int calls = 0;
    std::shared_ptr<Engine::AssetBundle> firstBundle;
    manager->PreLoadPartsPackage(
        parts[WeaponType::Wheels],
        [&](const auto& bundle, const std::any& param) {
            ++calls;
            firstBundle = bundle;
            // The second argument is passed through untouched, so a caller can mark which request
            // an answer belongs to.
            EXPECT_EQ(std::any_cast<std::string>(param), "wheels_1_model");
        },
        std::string("wheels_1_model"));
    ASSERT_TRUE(Pump(world, [&] { return calls == 1; }));
    ASSERT_TRUE(firstBundle);
    // Keeps the package object for comparison: a replaced package under the same name would leave
    // the dictionary's size at 1 and go unnoticed by the size check alone.
    auto held = manager->PartsBundleDict.at("wheels_1_model");

    // The next race's loading run, with no front end between: the same package, loaded at once.
    std::shared_ptr<Engine::AssetBundle> secondBundle;
    manager->PreLoadPartsPackage(parts[WeaponType::Wheels],
                                 [&](const auto& bundle, const std::any&) { secondBundle = bundle; }, {});
    // There is no pump between request and check, so the answer must come inside the call.
    EXPECT_EQ(secondBundle, firstBundle);
    EXPECT_EQ(manager->PartsBundleDict.size(), 1u);
    EXPECT_EQ(manager->PartsBundleDict.at("wheels_1_model"), held);

    // Two instances of one template.
    std::vector<Engine::GameObject*> made;
    for (int i = 0; i < 2; ++i) {
        // The bundle is held, so LoadParts() also answers before it returns; each call makes
        // another instance.
        manager->LoadParts(parts[WeaponType::Wheels], [&](Engine::GameObject* o) { made.push_back(o); });
    }
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made[0] && made[1] && made[0] != made[1]);

    // The kart and driver pre-loads hold each name once the same way.
    auto* cars = CarODBManager::Instance();
    int loaded = 0;
    // Adds one for every answer that brings a bundle. A failed load would call back too, but add
    // nothing, and the wait below would give up.
    auto count = [&](const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any&) { loaded += bool(bundle); };
    for (int run = 0; run < 2; ++run) {
        cars->PreLoadCarPackage(Racer(), count, {});
        cars->PreLoadCharacterPackage(Racer(), count, {});
        // Two requests per run: the total must be 2 after the first run and 4 after the second, so
        // a request for a held package still gets its answer.
        ASSERT_TRUE(Pump(world, [&] { return loaded == 2 * (run + 1); }));
    }
    EXPECT_EQ(cars->CarBundleDict.size(), 1u);
    EXPECT_EQ(cars->CharacterBundleDict.size(), 1u);
}

TEST_F(KartBundles, TheFrontEndReleasesEveryPackageAndOtherScenesKeepThem) {
    auto loaded = Load(Racer(), false);
    ASSERT_TRUE(Pump(world, [&] { return loaded->called; }));
    auto* cars = CarODBManager::Instance();
    auto* partsManager = PartsODBManager::Instance();
    // The scenes are empty; only their names matter to the managers that decide whether to
    // release.
    Engine::SceneManager::RegisterScene("BattleScene", [](Engine::Scene&) {});
    Engine::SceneManager::RegisterScene("FrontEndScene", [](Engine::Scene&) {});
    Engine::SceneManager::LoadScene("BattleScene");
    // Gives the scene change frames in which to complete before the dictionaries are read.
    world.Step(2);
    EXPECT_EQ(cars->CarBundleDict.size(), 1u);
    EXPECT_EQ(partsManager->PartsBundleDict.size(), 3u);
    // A reference of the test's own keeps the package object alive after the dictionary is
    // cleared, so that its bundle can still be looked at.
    auto kartPackage = cars->CarBundleDict.begin()->second;
    Engine::SceneManager::LoadScene("FrontEndScene");
    world.Step(2);
    EXPECT_TRUE(cars->CarBundleDict.empty());
    EXPECT_TRUE(cars->CharacterBundleDict.empty());
    EXPECT_TRUE(partsManager->PartsBundleDict.empty());
    EXPECT_FALSE(kartPackage->odbPackageBundle) << "released, not just forgotten";

    // Models not taken from bundles: nothing is made.
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(false, true);
    // The earlier host went with its scene, and the routine needs a living one.
    host = Engine::GameObject::Create("Host")->AddComponent<RacingTesting::RoutineHost>();
    auto packed = Load(Racer(), false);
    ASSERT_TRUE(packed->called);
    // Just the two fixed slots, both empty: no parts are made either, although the racer has them.
    EXPECT_EQ(Names(packed->objects), (std::vector<std::string>{"<none>", "<none>"}));
}

TEST_F(KartBundles, ALoadingScreensTrackPackagesAreMadeNewAndTheSharedOneOnce) {
    struct TrackQuest : QuestData {
        std::optional<std::string> TrackPrefab() const override { return "golden_straight"; }
    } quest;
    auto* tracks = OrvCore::BattleBGODBManager::Instance();
    // Capturing starts before the first request, so the absence of the warning below covers the
    // first package as well.
    Engine::LogCapture log;
    std::vector<std::string> delivered;
    auto record = [&](const std::shared_ptr<Engine::AssetBundle>& bundle, const std::any&) {
        delivered.push_back(bundle ? bundle->name() : "<none>");
    };
    tracks->LoadBattleBGAssetBundleAsync(quest, record, {});
    tracks->LoadBattleTrackPropAssetBundleAsync(quest, record, {}); // the quest names no props
    ASSERT_TRUE(Pump(world, [&] { return delivered.size() == 2; }));
    // The track was asked for first but is delivered second, as it has to be fetched, while the
    // props request without a name answers at once with no bundle.
    EXPECT_EQ(delivered, (std::vector<std::string>{"<none>", "odb/battlebg/golden_straight"}))
        << "a package without a name calls back at once";
    EXPECT_FALSE(log.Contains("already exists"));
    // Holding the first package keeps its address in use, so the comparison below cannot be fooled
    // by a new object in the same place.
    auto first = tracks->bgPackage;
    tracks->LoadBattleBGAssetBundleAsync(quest, record, {});
    EXPECT_TRUE(log.Contains("battle BG ODB package bundle already exists when creating a new one"));
    // The track package is replaced even though the name is the same; reuse by name is the rule
    // for karts and parts, not for tracks.
    EXPECT_NE(tracks->bgPackage, first);
    ASSERT_TRUE(Pump(world, [&] { return delivered.size() == 3; }));
    EXPECT_EQ(delivered.back(), "odb/battlebg/golden_straight");

    tracks->LoadBattleTrackCommonAssetBundleAsync(record, {});
    auto common = tracks->commonPackage;
    tracks->LoadBattleTrackCommonAssetBundleAsync(record, {});
    // No answer is awaited: the package exists as soon as the first call returns, and the second
    // call must keep it even while it is still loading.
    EXPECT_EQ(tracks->commonPackage, common);
    EXPECT_EQ(common->packageName, "common_track_objects");
}

// The race's karts, from the racers' bundles.
class RaceKartBundles : public KartBundles {
protected:
    // Names the one track that the fixture has packed.
    struct TrackQuest : QuestData {
        std::optional<std::string> TrackPrefab() const override { return "golden_straight"; }
    };
    // Builds the race scene by hand and puts track and shared objects in place as ready packages.
    // What remains to be fetched from the server is the racers' karts, drivers and parts, so
    // waiting and failing in these tests comes from them unless a test swaps the track package.
    RaceKartBundles() {
        Engine::GameObject* root = Engine::GameObject::Create("BattleGameZU");
        race = root->AddComponent<BattleGameZU>();
        root->AddComponent<ZUProto::RacingGameTrack>();
        root->AddComponent<ZUProto::RacingGameTrackEventHandler>();
        Engine::GameObject::Create("Settings")->AddComponent<ZUProto::RacingGameSettings>();
        Engine::GameObject::Create("RacingGame")->AddComponent<ZUProto::RacingGame>();
        auto* manager = OrvCore::BattleBGODBManager::Instance();
        manager->commonPackage = std::make_shared<OrvCore::BattleBGBundle>("common_track_objects", true);
        // Setting the bundle directly stands for a finished preload by the loading screen.
        manager->commonPackage->odbPackageBundle =
            RacingTesting::PackedBundle("odb/battlebg/common_track_objects");
        manager->bgPackage = std::make_shared<OrvCore::BattleBGBundle>("golden_straight", false);
        manager->bgPackage->odbPackageBundle = RacingTesting::PackedBundle("odb/battlebg/golden_straight");
        // A plain pointer to the fixture's own quest in a static field; the destructor has to
        // clear it before the quest is destroyed.
        BattleGameZU::currentQuestData = &quest;
        // The racers have no character rows: the karts move by the settings' constants.
        RaceTesting::LoadSettingsForRacersWithoutRows(RaceTesting::FixtureFolder("golden"));
    }
    ~RaceKartBundles() override {
        // The racers, quest and settings are static and would reach into the next test. The
        // destructor body runs before the members are destroyed, so the quest pointer is cleared
        // while the quest still exists.
        BattleGameZU::racers.clear();
        BattleGameZU::currentQuestData = nullptr;
        RacingGameSettingsData::Instance().Unload();
    }
    TrackQuest quest;
    BattleGameZU* race = nullptr;
};

TEST_F(RaceKartBundles, EachRacersKartIsAssembledFromItsBundles) {
    // Two racers with the same skin: they share the packages but must get separate karts.
    BattleGameZU::racers = {Racer(), Racer()};
    Engine::GameObject* trackParent = Engine::GameObject::Create("TrackParent");
    race->trackParent.Reset(trackParent->transform());
    // Idle is the marker for the wait below. Success moves on to StartRace through the callback,
    // failure moves to PostRace, so leaving Idle means that the loading has ended one way or the
    // other.
    race->SetGameState(BattleGameZU::GameState::Idle);
    race->InitializeRacing(true, [this] { race->SetGameState(BattleGameZU::GameState::StartRace); });
    ASSERT_TRUE(Pump(world, [&] { return race->GetCurrentGameState() != BattleGameZU::GameState::Idle; }));
    // Tells success from failure, which the wait alone does not.
    ASSERT_EQ(race->GetCurrentGameState(), BattleGameZU::GameState::StartRace);
    // The loaded track is placed under the scene's track parent.
    ASSERT_TRUE(race->track && race->track->TrackObject());
    EXPECT_EQ(race->track->TrackObject()->transform()->parent(), trackParent->transform());
    ASSERT_EQ(race->cars.size(), 2u);
    for (ZUProto::RacingGameVehicle* kart : race->cars) {
        ASSERT_TRUE(kart);
        EXPECT_EQ(Made(kart->gameObject()), "kart_kit_wrapper");
        // The assembled kart hangs below the vehicle's own object and still has its clone suffix,
        // so the path needs it.
        Engine::Transform* body = kart->transform()->Find("kart_kit_wrapper(Clone)/Body");
        ASSERT_TRUE(body);
        // The body collider sits at the pivot, on "Car", with a kinematic body.
        auto* box = kart->BodyCollider();
        ASSERT_TRUE(box);
        EXPECT_NEAR((box->transform()->position() - body->position()).magnitude(), 0, 1e-5f);
        EXPECT_EQ(box->gameObject()->layer, Engine::LayerMask::NameToLayer("Car"));
        EXPECT_TRUE(box->gameObject()->GetComponent<Engine::Rigidbody>()->isKinematic);
        auto* refs = kart->GetComponentInChildren<ZUProto::RacingGameVehicleReferences>();
        ASSERT_TRUE(refs && refs->RotateParent);
        EXPECT_EQ(refs->RotateParent->gameObject()->layer, Engine::LayerMask::NameToLayer("Car"))
            << "the pivot";
        // The parts are fitted: wheels on their nodes, the engine on its node, the driver seated.
        EXPECT_EQ(body->Find("WheelRF")->childCount(), 1);
        EXPECT_EQ(body->Find("Tilt/EngineNode")->childCount(), 1);
        EXPECT_EQ(Made(body->Find("Tilt/Seat")->GetChild(0)->gameObject()), "driver_kit");
        // The renderers go on "Car"; their union, the chassis and the engine behind it, is the
        // kart's length.
        for (auto* renderer : kart->GetComponentsInChildren<Engine::Renderer>(true)) {
            EXPECT_EQ(renderer->gameObject()->layer, Engine::LayerMask::NameToLayer("Car"));
            const auto* shadows = renderer->gameObject()->GetComponent<Engine::RendererShadows>();
            ASSERT_TRUE(shadows) << renderer->gameObject()->name;
            EXPECT_EQ(shadows->castShadows, Engine::RendererShadows::Cast::Off) << "karts cast no shadows";
        }
        // The driver sits at the model's spawn point; the template's centre is its box's middle.
        EXPECT_EQ(kart->CharacterSpawnRoot(), body->Find("Tilt/Seat"));
        ASSERT_TRUE(kart->CenterPosition);
        EXPECT_NEAR(
            (kart->CenterPosition->position() - kart->transform()->TransformPoint({0, 0.5f, 0})).magnitude(),
            0, 1e-5f);
        // The length covers the union of the renderers' boxes, so moving the engine part in the
        // sample content changes this number.
        EXPECT_NEAR(kart->CarLength(), 2.7f, 1e-4f);
        // The kart's own clips replace the controller's base clips.
        EXPECT_EQ(body->gameObject()->GetComponent<Engine::Animator>()->clipOverrides().at("drive"),
                  "kart_kit_drive");
    }
    // A load that does not recreate the karts (a restart) keeps the track and karts it has and
    // reports nothing done.
    const std::vector<ZUProto::RacingGameVehicle*> loaded = race->cars;
    const Engine::GameObject* loadedTrack = race->track->TrackObject()->gameObject();
    bool reported = false;
    race->InitializeRacing(false, [&reported] { reported = true; });
    // Leaves a few frames in which a late callback or a delayed rebuild would show.
    world.Step(3);
    EXPECT_EQ(race->cars, loaded);
    ASSERT_TRUE(race->track->TrackObject());
    EXPECT_EQ(race->track->TrackObject()->gameObject(), loadedTrack);
    EXPECT_FALSE(reported);
}

// Under a loading screen the race loads nothing before the screen has handed the scene over, and
// its start takes the screen down.
TEST_F(RaceKartBundles, TheRaceLoadsAfterTheLoadingScreensHandOverAndItsStartEndsTheScreen) {
    BattleGameZU::racers = {Racer(), Racer()};
    // The reference turns false once the screen is destroyed, which a raw pointer could not tell;
    // the last check relies on it.
    Engine::Ref<LoadingScreenController> screen(
        Engine::GameObject::Create("LoadingScreen")->AddComponent<LoadingScreenController>());
    world.Step(2);
    // The load is started through the game state here and not by calling InitializeRacing(), so
    // the wait for the loading screen is part of the path.
    race->SetGameState(BattleGameZU::GameState::LoadingLevel);
    world.Step(10);
    EXPECT_EQ(race->GetCurrentGameState(), BattleGameZU::GameState::LoadingLevel) << "held by the screen";
    // No karts after ten steps: the loading itself has not begun, rather than being unfinished.
    EXPECT_TRUE(race->cars.empty());

    // The hand-over of a battle load: the preloads are in and the wait is up.
    screen->ReadyToMoveForward = true;
    // The count is static and stands for one wait being shown. The race's start has to bring it
    // back to 0, or the input lock of that wait would remain.
    LoadingScreenController::waitShowCount = 1;
    ASSERT_TRUE(Pump(world, [&] { return race->GetCurrentGameState() == BattleGameZU::GameState::Racing; }));
    EXPECT_EQ(race->cars.size(), 2u);
    EXPECT_EQ(LoadingScreenController::waitShowCount, 0);
    world.Step(2);
    EXPECT_FALSE(screen) << "the race's start ends the loading screen";
}

// A race that cannot load does not leave its loading screen, and the input lock of its wait,
// behind on the way out.
TEST_F(RaceKartBundles, ARaceThatFailsToLoadTakesItsLoadingScreenWithIt) {
    // The first racer is complete and the second names a kart that the server does not have, so
    // one missing package is enough to fail the race.
    BattleGameZU::racers = {Racer(), Racer("kart_nowhere")};
    Engine::Ref<LoadingScreenController> screen(
        Engine::GameObject::Create("LoadingScreen")->AddComponent<LoadingScreenController>());
    world.Step(2);
    // The screen is ready before the state changes, so the race starts loading without being held
    // and the failure comes from the bundle.
    screen->ReadyToMoveForward = true;
    LoadingScreenController::waitShowCount = 1;
    race->SetGameState(BattleGameZU::GameState::LoadingLevel);
    ASSERT_TRUE(Pump(world, [&] { return race->GetCurrentGameState() == BattleGameZU::GameState::PostRace; }));
    world.Step(2);
    EXPECT_FALSE(screen);
    // The failed race has to undo the wait itself, since it never reaches the start that normally
    // does so.
    EXPECT_EQ(LoadingScreenController::waitShowCount, 0);
}

// The golden straight's track template under another name with another list of spline nodes,
// packed as that track's bundle.
std::shared_ptr<Engine::AssetBundle> GoldenStraightWithNodes(const std::string& name,
                                                             const Engine::Json::Value& nodes) {
    const std::string folder = "assets/_hirez/odb/resources/battlebg/";
    // Works on the unpacked prefab's text, so the new track keeps everything else of the golden
    // straight and differs by name and nodes.
    Engine::Json::Value track = Engine::Json::Parse(
        Engine::Files::ReadAllText((std::filesystem::path(QUILLFEN_SOURCE_DIR) /
                                    "data/content/bundles/odb/odb/battlebg/golden_straight" /
                                    (folder + "golden_straight/golden_straight.prefab"))
                                       .string()));
    track.as_object()["name"] = name;
    for (Engine::Json::Value& child : track.as_object().at("children").as_array()) {
        // Finds the spline child by name and changes the field on its first component; a sample
        // track with another component in front of the spline would be edited in the wrong place.
        if (child.as_object().at("name").as_string() == "Spline") {
            child.as_object()
                .at("components")
                .as_array()[0]
                .as_object()["fields"]
                .as_object()["splineNodes"] = nodes;
        }
    }
    // Packs and reads back, so the result goes through the same format as a delivered bundle. The
    // prefab's path repeats the name as folder and file, and has to match the name asked for.
    return Engine::AssetBundle::FromBytes(Engine::AssetBundle::Pack(
        "odb/battlebg/" + name,
        {{folder + name + "/" + name + ".prefab", Engine::AssetKind::Template, Engine::Json::Write(track)}}));
}

// Every way the race's loading breaks stops the race once and tells the player: a bundle that did
// not come with the content road's retry popup naming it, data that cannot be raced with the
// data-error popup. Each popup's button reloads the game (there is no session here to reload).
TEST_F(RaceKartBundles, ARaceThatCannotBeLoadedStopsOnceAndTellsThePlayer) {
    // The track can be changed from case to case. An empty name is turned into no value, which is
    // how a quest without a track looks to the loader.
    struct NamedTrackQuest : QuestData {
        std::string track;
        std::optional<std::string> TrackPrefab() const override {
            return track.empty() ? std::nullopt : std::optional<std::string>(track);
        }
    };
    // A row names the parts that differ and leaves the rest at defaults that load. That way each
    // failure has a single cause.
    struct Case {
        const char* what;
        std::string track = "golden_straight";
        Engine::Json::Value nodes = nullptr; // the golden straight's spline nodes instead of its own
        const char* kart = "kart_kit";
        const char* driver = "driver_kit";
        const char* logged;
        bool dataError;
        const char* shown; // the bundle named, or the start of the data error's text
    };
    // Bundles that did not arrive have dataError false and show the bundle's full name; data that
    // arrived but cannot be raced has it true and shows the reason. The last track lists two
    // entries that point at the same node, which counts as too few nodes just like a list of one
    // or none.
    const Case cases[] = {
        {.what = "kart package missing",
         .kart = "kart_nowhere",
         .logged = "race loading failed: racer 1's kart package kart_nowhere did not load",
         .dataError = false,
         .shown = "odb/cars/kart_nowhere"},
        {.what = "driver package missing",
         .driver = "driver_nowhere",
         .logged = "race loading failed: racer 1's driver package driver_nowhere did not load",
         .dataError = false,
         .shown = "odb/chars/driver_nowhere"},
        {.what = "track bundle missing",
         .track = "track_nowhere",
         .logged = "race loading failed: track bundle track_nowhere",
         .dataError = false,
         .shown = "odb/battlebg/track_nowhere"},
        {.what = "skin without bundles",
         .kart = "",
         .driver = "",
         .logged = "race loading failed: racer 1's skin has no kart or driver bundle",
         .dataError = true,
         .shown = "racer 1's skin has no kart or driver bundle"},
        {.what = "quest without a track",
         .track = "",
         .logged = "race loading failed: the quest names no track",
         .dataError = true,
         .shown = "the quest names no track"},
        {.what = "a track of one node",
         .track = "one_node",
         .nodes = Engine::Json::Parse(R"(["Spline/Node0"])"),
         .logged = "race loading failed: DATA ERROR: track one_node: the spline needs at least two nodes",
         .dataError = true,
         .shown = "track one_node: the spline needs at least two nodes"},
        {.what = "a track of no node",
         .track = "no_node",
         .nodes = Engine::Json::Parse("[]"),
         .logged = "race loading failed: DATA ERROR: track no_node: the spline needs at least two nodes",
         .dataError = true,
         .shown = "track no_node: the spline needs at least two nodes"},
        {.what = "a track of two nodes in one place",
         .track = "twice_one_node",
         .nodes = Engine::Json::Parse(R"(["Spline/Node0", "Spline/Node0"])"),
         .logged =
             "race loading failed: DATA ERROR: track twice_one_node: the spline needs at least two nodes",
         .dataError = true,
         .shown = "track twice_one_node: the spline needs at least two nodes"},
    };
    auto* downloader = OrvCore::QFAssetBundleDownloader::Instance();
    auto* manager = OrvCore::BattleBGODBManager::Instance();
    NamedTrackQuest named;
    // Replaces the fixture's quest, so the loader asks this one for the track name.
    BattleGameZU::currentQuestData = &named;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture per case, so the count of failure lines below starts at zero each time.
        Engine::LogCapture log;
        // Each race in a battle scene of its own: no track from the case before.
        if (race->track) {
            race->track->DestroyTrackObject();
        }
        named.track = c.track;
        // A new, empty package drops the bundle from the case before. For a track that is neither
        // edited nor the golden straight it stays empty, and the loader has to ask the server.
        manager->bgPackage = std::make_shared<OrvCore::BattleBGBundle>(c.track, false);
        // The golden straight is at hand; another track comes from the content server, which
        // has no other.
        if (c.nodes.is_array()) {
            // nodes is null unless the row sets it, so an array, even an empty one, marks a track
            // that must be rebuilt.
            manager->bgPackage->odbPackageBundle = GoldenStraightWithNodes(c.track, c.nodes);
        } else if (c.track == "golden_straight") {
            manager->bgPackage->odbPackageBundle =
                RacingTesting::PackedBundle("odb/battlebg/golden_straight");
        }
        // The first racer is complete; the fault is put on the second, which is why the messages
        // speak of racer 1, counted from 0.
        BattleGameZU::racers = {Racer(), Racer(c.kart, c.driver)};
        // Messages pile up over the cases, so the test compares with the number before and not
        // with 1.
        const std::size_t shownBefore = downloader->Messages().size();
        race->SetGameState(BattleGameZU::GameState::Idle);
        race->InitializeRacing(true, [this] { race->SetGameState(BattleGameZU::GameState::StartRace); });
        ASSERT_TRUE(
            Pump(world, [&] { return race->GetCurrentGameState() != BattleGameZU::GameState::Idle; }));
        // Two more frames, so that a second report from another load still under way would be
        // counted.
        world.Step(2);
        EXPECT_EQ(race->GetCurrentGameState(), BattleGameZU::GameState::PostRace);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_EQ(
            std::count_if(log.lines.begin(), log.lines.end(),
                          [](const auto& line) { return line.message.find("race loading failed") == 0; }),
            1);
        ASSERT_EQ(downloader->Messages().size(), shownBefore + 1);
        const auto& popup = downloader->Messages().back();
        if (c.dataError) {
            EXPECT_EQ(popup.title, "DATA ERROR");
            EXPECT_EQ(popup.buttonText, "Restart");
            // A data error's body opens with the reason and may go on after it, whereas a missing
            // bundle's name stands alone on the last line of its popup.
            EXPECT_TRUE(popup.body.starts_with(c.shown)) << popup.body;
        } else {
            EXPECT_NE(popup.title, "DATA ERROR");
            EXPECT_TRUE(popup.body.ends_with("\n" + std::string(c.shown))) << popup.body;
        }
        // The button's action writes its own log line, different for the two popups, which shows
        // that each is wired to the right one.
        downloader->PressButton();
        EXPECT_TRUE(log.Contains(c.dataError ? "Restart: there is no session to reload"
                                             : "no session to reload after the failed race"));
    }
    // The home screen's race only stops: the front end goes on without a word.
    race->track->DestroyTrackObject();
    race->InFrontEnd = true;
    named.track = "no_node";
    manager->bgPackage = std::make_shared<OrvCore::BattleBGBundle>("no_node", false);
    manager->bgPackage->odbPackageBundle = GoldenStraightWithNodes("no_node", Engine::Json::Parse("[]"));
    // The count is taken anew, as the loop's own variable ended with each pass.
    const std::size_t shownBefore = downloader->Messages().size();
    Engine::LogCapture log;
    race->SetGameState(BattleGameZU::GameState::Idle);
    race->InitializeRacing(true, [this] { race->SetGameState(BattleGameZU::GameState::StartRace); });
    ASSERT_TRUE(Pump(world, [&] { return race->GetCurrentGameState() != BattleGameZU::GameState::Idle; }));
    EXPECT_EQ(race->GetCurrentGameState(), BattleGameZU::GameState::PostRace);
    // The failure is still logged on the home screen; what is left out is the popup.
    EXPECT_TRUE(log.Contains("race loading failed: "));
    EXPECT_EQ(downloader->Messages().size(), shownBefore);
}

} // namespace

// A match started while the home screen's race holds its track and props releases both before
// it loads its own; leaving the match releases the match's two and keeps the shared one.
TEST_F(RaceKartBundles, TrackAndPropsPackagesAreReleasedWhenAMatchFollowsTheHomeRaceAndWhenItIsLeft) {
    auto* manager = OrvCore::BattleBGODBManager::Instance();
    // The home race's package has another track name but borrows the golden straight's bytes. Its
    // content does not matter, just that it holds a bundle and counts as loaded.
    const auto home = std::make_shared<OrvCore::BattleBGBundle>("track_loop", false);
    home->odbPackageBundle = RacingTesting::PackedBundle("odb/battlebg/golden_straight");
    home->isDoneLoading = true;
    // The props get a package of their own, so that releasing the track alone would not pass.
    const auto homeProps = std::make_shared<OrvCore::BattleBGBundle>("track_loop_props", false);
    homeProps->odbPackageBundle = RacingTesting::PackedBundle("odb/battlebg/golden_straight");
    // This takes the place of the package that the fixture's constructor had put there.
    manager->bgPackage = home;
    manager->trackPropPackage = homeProps;
    BattleGameZU::racers = {Racer(), Racer()};
    race->SetGameState(BattleGameZU::GameState::Idle);
    race->InitializeRacing(true, [this] { race->SetGameState(BattleGameZU::GameState::StartRace); });
    // The checks follow the call with no pump between, so the release must happen at once, before
    // the new loads begin. The test's own references keep both objects alive to be looked at.
    for (const auto& released : {home, homeProps}) {
        EXPECT_FALSE(released->odbPackageBundle) << released->packageName;
        EXPECT_FALSE(released->isDoneLoading) << released->packageName;
    }
    ASSERT_TRUE(manager->bgPackage);
    // The quest's track is already the current package, although it may not have loaded yet.
    EXPECT_EQ(manager->bgPackage->packageName, "golden_straight");

    const auto common = manager->commonPackage;
    // Leaves while the match may still be loading; the current track and props must be gone when
    // the call returns.
    PostMatchUtils::Exit(OrvCore::SceneFlowManager::ReturnLocation::Roster);
    EXPECT_FALSE(manager->bgPackage);
    EXPECT_FALSE(manager->trackPropPackage);
    // The shared package has to remain the same object, and the last check adds that its bundle
    // was not emptied.
    EXPECT_EQ(manager->commonPackage, common);
    ASSERT_TRUE(common);
    EXPECT_TRUE(common->odbPackageBundle) << "the shared track objects stay for the next race";
}
