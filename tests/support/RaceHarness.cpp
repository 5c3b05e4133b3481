/*
 * Builds a complete kart race inside a test world and plays it one frame at a time. A RaceSetup,
 * taken from a preset function or filled in by the test, goes to the constructor, which loads the
 * settings table and the track, makes the karts and the optional parts, and hands them to the race
 * controller. Run then starts the race and calls Step until it ends. Race events pick the next
 * list of taps, and either the frame callback or a simulated finger uses it up. Setup steps that
 * are checked here throw std::runtime_error, so a test stops before racing on a half-built scene.
 */
#include "support/RaceHarness.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "battle/ui/BattleAudioController.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/BattleBGODBManager.h"
#include "core/data/BlueprintPacker.h"
#include "engine/components/PhysicsQueries.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Zip.h"
#include "engine/testing/UiTesting.h"
#include "engine/util/AnimationCurve.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "modes/racing/BattleGameZU.h"
#include "modes/racing/RacingComponentTypes.h"
#include "modes/racing/camera/RacingGameVantelCamera.h"
#include "modes/racing/data/RacingGameSettings.h"
#include "modes/racing/data/RacingGameSettingsData.h"
#include "modes/racing/data/RacingScoringDataManager.h"
#include "modes/racing/hud/BattleHudControllerZU.h"
#include "modes/racing/hud/BattleHudLayout.h"
#include "modes/racing/hud/ZUUIQTE.h"
#include "modes/racing/kart/CarODBManager.h"
#include "modes/racing/kart/KartPresentation.h"
#include "modes/racing/kart/RacingGameVehicle.h"
#include "modes/racing/qte/ZUUIQTEJudge.h"
#include "modes/racing/race/RaceRandomStreams.h"
#include "modes/racing/scoring/RacingScoring.h"
#include "modes/racing/track/RacingGameTrack.h"
#include "modes/racing/track/RacingGameTrackEventHandler.h"
#include "support/KartLooks.h"
#include "teams/BattlePauseController.h"

namespace RaceTesting {

using ZUProto::RacingGame;

namespace {

// Opens a bundle by its path below the Android sample folder. It throws with the loader's error
// text rather than returning null, so callers store the result without a check.
std::shared_ptr<Engine::AssetBundle> Packed(const std::string& name) {
    const auto path = std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data/content/odb/1001/Android" / name;
    std::string error;
    auto bundle = Engine::AssetBundle::FromFile(path.string(), &error);
    if (!bundle) {
        throw std::runtime_error("no packed bundle " + name + ": " + error);
    }
    return bundle;
}

// The settings table from a blueprint zip packed from the fixture folder.
void LoadSettings(const std::string& folder) {
    // Packing the folder and opening the result again sends the fixture through the packer and the
    // zip reader, not only through the table's JSON loader.
    const std::vector<std::uint8_t> bytes = OrvCore::BlueprintPacker::PackToBytes(folder);
    auto archive = Engine::Zip::Archive::FromBytes(bytes);
    if (!archive) {
        throw std::runtime_error("fixture zip of " + folder + " does not open");
    }
    for (const std::string& entry : archive->EntryNames()) {
        // Compared by ending, so a folder in front of the file name does not matter. The first
        // match is loaded and ends the search.
        if (entry.ends_with("db_RacingGameSettings.json")) {
            auto text = archive->Read(entry);
            RacingGameSettingsData::Instance().Unload();
            // An entry that is listed but yields no text is loaded as an empty table.
            RacingGameSettingsData::Instance().Load(text.value_or("[]"));
            return;
        }
    }
    throw std::runtime_error("fixture " + folder + " has no db_RacingGameSettings.json");
}

} // namespace

std::string FixtureFolder(const std::string& name) {
    return (std::filesystem::path(QUILLFEN_SOURCE_DIR) / "tests/fixtures/race" / name).string();
}

// Reads the JSON straight from the folder and changes two rows in memory, so the fixture file
// stays as it is. Building a RaceHarness loads its own fixture table over this one, so the call
// has an effect on a harness only when made after its construction.
void LoadSettingsForRacersWithoutRows(const std::string& fixtureFolder) {
    Engine::Json::Value rows =
        Engine::Json::Parse(Engine::Files::ReadAllText(fixtureFolder + "/db_RacingGameSettings.json"));
    for (Engine::Json::Value& row : rows.as_array()) {
        Engine::Json::Object& parameter = row.as_object();
        const auto& name = parameter.at("Parameter").as_string();
        if (name == "TopSpeedFormula") {
            // A formula with no variables: a racer with Power 0 gets 40 like the others.
            parameter["Value"] = "40";
        } else if (name == "AccelerationFormula") {
            parameter["Value"] = "20";
        }
    }
    RacingGameSettingsData::Instance().Unload();
    RacingGameSettingsData::Instance().Load(Engine::Json::Write(rows));
}

ZUProto::RacerStats FixtureRacer(float power, float accel) {
    ZUProto::RacerStats r;
    r.Power = power;
    r.Accel = accel;
    r.Jump = r.Drift = r.Control = 10;
    r.BoostPoints = 3;
    r.TurboSpeed = 10;
    r.TurboDuration = 2;
    return r;
}

RaceSetup GoldenRace() {
    RaceSetup s;
    s.fixtureFolder = FixtureFolder("golden");
    s.track = "golden_straight";
    s.quest.TrackDifficulty = 1;
    s.quest.stt = 10;
    s.quest.trb = 1;
    s.racers = {FixtureRacer(40), FixtureRacer(36), FixtureRacer(36)};
    s.scene = [](ZUProto::RacingGameSettings& scene) {
        // The keys at 0 and 1 both have the value 1 and level tangents, so the curve reads 1 all
        // the way between them.
        scene.FullAccelerationCurve = Engine::AnimationCurve{{0, 1, 0, 0}, {1, 1, 0, 0}};
        scene.EndRaceDecelerationTime = 2;
    };
    return s;
}

RaceSetup LoopRace(int seed) {
    RaceSetup s;
    s.fixtureFolder = FixtureFolder("golden");
    s.track = "track_loop";
    s.props = "track_loop_props";
    s.quest.TrackDifficulty = 2;
    s.quest.stt = 10;
    s.quest.trb = 1;
    s.quest.al = 1;
    s.seed = seed;
    s.racers = {FixtureRacer(40), FixtureRacer(38), FixtureRacer(37, 22), FixtureRacer(39, 18)};
    // One list per QTE in the order announced: the first is tapped at 80 percent, the second at
    // 90, the third at 50, the fourth not at all, the fifth at 80. From the sixth on there are no
    // taps.
    s.taps = {{80.0f}, {90.0f}, {50.0f}, {}, {80.0f}};
    s.useTurbo = true;
    return s;
}

RaceSetup LoopRaceWithPresentation(int seed) {
    RaceSetup s = LoopRace(seed);
    s.presentation = s.kartModels = true;
    // LoopRace leaves this callback empty, so nothing is lost by assigning it here.
    s.scene = [](ZUProto::RacingGameSettings& scene) {
        scene.EnginePeelOutSound = "Kart/EnginePeelOut";
        scene.EngineRaceLoop = "Kart/EngineRaceLoop";
        scene.EngineRevDownSound = "Kart/EngineRevDown";
        scene.EngineBoostSound = "Kart/EngineBoost";
        scene.TireScreechSounds = {"Kart/TireScreech_01", "Kart/TireScreech_02"};
        scene.SlimeChargeSounds = {"Kart/SlimeCharge_01"};
        scene.JumpSounds = {"Kart/Jump_01"};
        scene.JumpLandSounds = {"Kart/JumpLand_01", "Kart/JumpLand_02"};
    };
    return s;
}

// The setup is moved into the member before building because the track keeps being given a pointer
// into it (the quest columns), and Step and Run read it long after the constructor.
RaceHarness::RaceHarness(RaceSetup setup) : setup_(std::move(setup)) {
    Build();
}

RaceHarness::~RaceHarness() {
    // The callback captures this harness, so it has to be gone before the members it writes to are
    // destroyed.
    Engine::Journey::lineLogged().Unsubscribe(journeyToken_);
}

void RaceHarness::Build() {
    world_ = std::make_unique<Engine::Testing::World>();
    journeyToken_ = Engine::Journey::lineLogged().Subscribe([this](const std::string& line) {
        // The trailing space is part of the test: "race over" would be kept, "racer over" would
        // not.
        if (line.starts_with("race ")) {
            journey_.push_back(line);
        }
    });
    ZUProto::RegisterRacingComponentTypes();
    LoadSettings(setup_.fixtureFolder);

    Engine::GameObject::Create("BattleGameZU")->AddComponent<BattleGameZU>();
    auto* scene = Engine::GameObject::Create("Settings")->AddComponent<ZUProto::RacingGameSettings>();
    if (setup_.scene) {
        setup_.scene(*scene);
    }
    Engine::GameObject* trackObject = Engine::GameObject::Create("Track");
    track_ = trackObject->AddComponent<ZUProto::RacingGameTrack>();
    trackObject->AddComponent<ZUProto::RacingGameTrackEventHandler>();

    auto* manager = OrvCore::BattleBGODBManager::Instance();
    // The packages are put into the manager by hand, with bundles opened from disk, before its
    // load coroutine is started below.
    manager->commonPackage = std::make_shared<OrvCore::BattleBGBundle>("common_track_objects", true);
    manager->commonPackage->odbPackageBundle = Packed("odb/battlebg/common_track_objects");
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    manager->bgPackage = std::make_shared<OrvCore::BattleBGBundle>(setup_.track, false);
    manager->bgPackage->odbPackageBundle = Packed("odb/battlebg/" + setup_.track);
    if (!setup_.props.empty()) {
        manager->trackPropPackage = std::make_shared<OrvCore::BattleBGBundle>(setup_.props, false);
        manager->trackPropPackage->odbPackageBundle = Packed("odb/battlebg/" + setup_.props);
    }
    std::vector<Engine::GameObject*> loaded;
    bool called = false;
    // The callback writes to locals by reference, which relies on this function waiting below
    // until it has been called.
    manager->StartRoutine(manager->LoadTrackAndPropsCo(setup_.track, setup_.props, [&](const auto& objects) {
        loaded = objects;
        called = true;
    }));
    if (!world_->StepUntil([&] { return called; }, 60) || loaded.empty() || !loaded[0]) {
        throw std::runtime_error("track " + setup_.track + " did not load");
    }
    auto* refs = loaded[0]->GetComponent<ZUProto::RacingGameTrackReferences>();
    // The first object is the track; a second one, when there is one, is the props.
    if (loaded.size() > 1) {
        refs->propCollection.Reset(loaded[1]);
    }
    track_->Init(refs, &setup_.quest);
    bool populated = false;
    track_->StartRoutine(track_->PopulateCommonTrackObjects([&] { populated = true; }));
    if (!world_->StepUntil([&] { return populated; }, 600)) {
        throw std::runtime_error("track " + setup_.track + " did not populate");
    }

    // The karts: the template box on the root with a kinematic body.
    for (std::size_t i = 0; i < setup_.racers.size(); ++i) {
        Engine::GameObject* go = Engine::GameObject::Create("Kart" + std::to_string(i));
        auto* box = go->AddComponent<Engine::BoxCollider>();
        // With the centre at 0.5 and a height of 1, the box reaches from y 0 to y 1, so the kart's
        // root lies at its underside.
        box->size = {1.5f, 1.0f, 3.0f};
        box->center = {0, 0.5f, 0};
        auto* animation = go->AddComponent<ZUProto::RacingGameVehicleAnimation>();
        auto* sound = go->AddComponent<ZUProto::RacingGameVehicleSound>();
        auto* driver = go->AddComponent<ZUProto::RacingGameCharacterAnimation>();
        animation->recording = sound->recording = driver->recording = setup_.presentation;
        animation->presenting = setup_.presentation;
        karts_.push_back(go->AddComponent<ZUProto::RacingGameVehicle>());
        Engine::GameObject* centre = Engine::GameObject::Create("CenterPosition", go->transform());
        centre->transform()->SetLocalPosition(box->center);
        karts_.back()->CenterPosition.Reset(centre->transform());
    }
    // The home screen's controller is made as such before its karts load.
    if (setup_.frontEnd) {
        BattleGameZU::Instance()->InFrontEnd = true;
    }
    if (setup_.kartModels) {
        AttachSampleKartModels();
    }
    race_ = Engine::GameObject::Create("RacingGame")->AddComponent<RacingGame>();
    judge_ = std::make_unique<ZUProto::ZUUIQTEJudge>();
    // The race gets a plain pointer and the harness keeps ownership. The HUD can put its widget's
    // judge in this place, which is why judge() asks the race first.
    race_->QTE().judge = judge_.get();
    if (setup_.scoring || setup_.hud) {
        const auto table =
            std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data/blueprints/db_RacingScoring.json";
        RacingScoringDataManager::Instance().Unload();
        // A HUD without scoring still gets the scoring component, but over an empty table.
        RacingScoringDataManager::Instance().Load(setup_.scoring ? Engine::Files::ReadAllText(table.string())
                                                                 : std::string("[]"));
        Engine::GameObject::Create("RacingScoring")->AddComponent<RacingScoring>();
    }
    if (setup_.hud) {
        Engine::Testing::EnsureEventSystem();
        BattleHudLayout::Build();
    }
    // The race controller sets the race up and wires its quick-time events; the player's taps
    // for each QTE are taken up as it is announced.
    race_->onFrameInput = [this] { FrameInput(); };
    if (setup_.cameras) {
        ZUProto::RacingGameVantelCamera::Build();
    }
    if (setup_.pauseMenu) {
        Engine::GameObject::Create("BattleAudioController")->AddComponent<BattleAudioController>();
        BattlePauseController::Build();
    }
    auto* controller = BattleGameZU::Instance();
    if (setup_.frontEnd) {
        // The flag exists in the controller and in the rules; both are set before SetupRace
        // receives the rules.
        controller->InFrontEnd = setup_.rules.InFrontEnd = true;
    }
    controller->track = track_;
    controller->cars = karts_;
    // Racers and karts are matched by index, and the loop above made one kart per racer. The
    // random streams come from the seed, the race number and the kart count, so changing the
    // number of racers changes their input too.
    controller->SetupRace(
        setup_.racers,
        std::make_shared<ZUProto::RaceRandomStreams>(setup_.seed, setup_.raceNumber, int(karts_.size())),
        setup_.rules);
    // The gas prompt, each corner and each jump take one list of taps apiece. Added after
    // SetupRace, these handlers stand behind those already in the lists.
    race_->onWaitForGasEvent.push_back([this] { NextTaps(); });
    race_->onStartCorneringQTEEvent.push_back([this](const RacingGame::CornerQTE&) { NextTaps(); });
    race_->onStartJumpQTEEvent.push_back([this](float, float, float) { NextTaps(); });
}

// Fills the managers' dictionaries under each bundle's package name, then joins the models to the
// karts. All karts share one racer row, so they look alike.
void RaceHarness::AttachSampleKartModels() {
    looks_ = std::make_unique<Testing::KartLooks>();
    const auto racer = looks_->Racer();
    // Every package is held already, as after the loading screen: each kart is joined at once.
    auto* cars = CarODBManager::Instance();
    auto car = std::make_shared<CarBundle>(*racer);
    car->odbPackageBundle = Packed(car->GetAssetBundleName());
    cars->CarBundleDict[car->packageName] = car;
    auto driver = std::make_shared<CharacterBundle>(*racer);
    driver->odbPackageBundle = Packed(driver->GetAssetBundleName());
    cars->CharacterBundleDict[driver->packageName] = driver;
    for (auto& [family, row] : looks_->parts) {
        auto part = std::make_shared<PartsBundle>(row);
        part->odbPackageBundle = Packed(part->GetAssetBundleName());
        PartsODBManager::Instance()->PartsBundleDict[part->packageName] = part;
    }
    for (std::size_t i = 0; i < karts_.size(); ++i) {
        ZUProto::RacingGameVehicle* kart = karts_[i];
        // Shared with the callback by value, so the flag stays valid however long the coroutine
        // holds on to it.
        auto attached = std::make_shared<bool>(false);
        kart->StartRoutine(
            cars->LoadCarAndPartsCo(racer, i > 0, nullptr,
                                    [kart, attached](const CarODBManager::Character& who,
                                                     const std::vector<Engine::GameObject*>& objects) {
                                        *attached = BattleGameZU::AttachKartModel(kart, who, objects);
                                    }));
        // Checked without stepping a frame: the coroutine has to reach its callback within
        // StartRoutine. A join that is refused ends here as well.
        if (!*attached) {
            throw std::runtime_error("kart " + std::to_string(i) + " was not joined from its bundles");
        }
    }
}

// Replaces the list, so taps left over from the previous QTE are dropped. The index keeps counting
// past the end: with five lists, the sixth QTE finds index 5 and gets an empty one.
void RaceHarness::NextTaps() {
    currentTaps_ = qteIndex_ < setup_.taps.size() ? setup_.taps[qteIndex_] : std::vector<float>{};
    ++qteIndex_;
}

ZUProto::ZUUIQTEJudge& RaceHarness::judge() {
    return race_->QTE().judge ? *race_->QTE().judge : *judge_;
}

void RaceHarness::FrameInput() {
    ZUProto::ZUUIQTEJudge& j = judge();
    // The judge reports a fraction and the script holds percentages, so a tap at 80 fires in the
    // first frame at 0.8 or later. Only the front entry is looked at, so taps should be listed in
    // rising order.
    if (!setup_.inputTaps && !currentTaps_.empty() && j.IsShowingQTE() &&
        j.lastPctDone() * 100 >= currentTaps_.front()) {
        // Removed before the press: if the press brought on the next QTE at once, erasing
        // afterwards would take an entry from the new list.
        currentTaps_.erase(currentTaps_.begin());
        j.OnQTEButtonPressed(race_->Now());
    }
    if (setup_.useTurbo && karts_[0]->CanUseTurbo()) {
        karts_[0]->UseTurbo();
    }
}

void RaceHarness::Step(float dt) {
    // A finger on the QTE button before the frame, lifted before the next one.
    constexpr int kFinger = 3;
    // A frame that lifts the finger cannot press again, so taps through the input module are at
    // least two steps apart, while FrameInput can tap in successive frames.
    if (fingerDown_) {
        Engine::Input::EndTouch(kFinger);
        fingerDown_ = false;
    } else if (setup_.inputTaps && !currentTaps_.empty() && judge().IsShowingQTE() &&
               judge().lastPctDone() * 100 >= currentTaps_.front() && BattleHudControllerZU::HasInstance()) {
        const ZUUIQTE* widget = BattleHudControllerZU::Instance()->qteUI.Get();
        const auto at = widget ? Engine::Testing::ScreenPointOf(widget->qteButton.Get()) : std::nullopt;
        // Without a widget or a screen point the tap stays in the list and is tried again in the
        // next step.
        if (at) {
            currentTaps_.erase(currentTaps_.begin());
            Engine::Input::BeginTouch(kFinger, *at);
            fingerDown_ = true;
        }
    }
    // The touch is entered before the world steps, so it is there for this very frame.
    world_->Step(1, dt);
}

RaceOutcome RaceHarness::Run(int maxFrames) {
    race_->StartRace();
    RaceOutcome outcome;
    for (; outcome.frames < maxFrames; ++outcome.frames) {
        // Both conditions are needed, since the race can be over while karts are still on their
        // way to the line. The test comes before the step, so frames counts only steps really
        // made.
        if (race_->GetRaceState() == RacingGame::RaceState::RaceOver && race_->AllCarsFinished()) {
            break;
        }
        Step(setup_.dt);
        outcome.simulatedSeconds += setup_.dt;
    }
    // Read from the race state alone: a run stopped by maxFrames can report over while some karts
    // have not finished.
    outcome.over = race_->GetRaceState() == RacingGame::RaceState::RaceOver;
    for (std::size_t i = 0; i < karts_.size(); ++i) {
        // In kart order, not in order of arrival, so entry 0 is the player's.
        outcome.finishTimes.push_back(race_->GetRaceCompleteTime(int(i)));
    }
    outcome.winner = race_->winner() ? race_->winner()->VehicleIndex : -1;
    outcome.coins = race_->CoinsPickedUp();
    // Holds the race lines logged since the harness was built, including those from before
    // StartRace.
    outcome.journey = journey_;
    return outcome;
}

} // namespace RaceTesting
