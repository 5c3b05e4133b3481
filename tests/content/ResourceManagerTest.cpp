/*
 * Runs resource loads end to end against a local content server and checks both what is delivered
 * and what the managers still hold afterwards. The fixture packs one small kit bundle, serves it
 * and points the bundle manager and the resource manager at it; StartKitLoad requests it and the
 * callback fills a Result, while the test pumps the world until that has happened. On top of such
 * a load the tests cover index look-ups, the retry alert after an injected failure, the memory
 * manager that holds loads back, stopped loads and the idle unload queue. Bundle uncaching,
 * temporary files and audio routing are tested without any download.
 */
#include <string>
#include <vector>

#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "content/OrvMemoryManager.h"
#include "engine/platform/LowMemory.h"
#include "engine/platform/Platform.h"
#include "ui/widgets/KQWaitIndicator.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/objects/Resources.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/ComponentFactory.h"
#include "engine/util/Json.h"

using OrvCore::AssetBundleType;
using OrvCore::OrvAssetBundleManager;
using OrvCore::OrvMemoryManager;
using OrvCore::OrvResourceManager;
using namespace ContentTesting;

namespace {

// The bundle's name and the resource path are separate keys. With type OnDemandBundle, "Chars/Kit"
// resolves to the high-resolution ODB folder, and the bundle holds that path in lower case with
// its extension: assets/_hirez/odb/resources/chars/kit.prefab.
const char* kKit = "odb/chars/kit";
const char* kKitPath = "Chars/Kit";

// Sets up the served bundle and the two managers for the tests below. The managers come from their
// Instance() functions, so the fixture keeps plain pointers and deletes neither.
class ResourceManager : public ContentTest {
protected:
    ResourceManager() {
        rm = OrvResourceManager::Instance();
        bundles = OrvAssetBundleManager::Instance();
        std::map<std::string, std::vector<std::uint8_t>> files;
        // The template has two children so that the low-end test can tell the tagged "Cape" from
        // the untagged "Body".
        files[kKit] = Engine::AssetBundle::Pack(
            kKit,
            {{"assets/_hirez/odb/resources/chars/kit.prefab", Engine::AssetKind::Template,
              R"({"name": "Kit", "children": [{"name": "Body"}, {"name": "Cape", "tag": "DestroyInLow"}]})"}});
        content.WriteFolder("odb/1", files);
        // The address routine that the manager's start (or the device-list fetch) runs hands the
        // bundle manager's address on: both name the test's server.
        bundles->SetODBAssetBundleURL(content.Base("odb/1"));
        rm->ODBassetBundleBaseURL = content.Base("odb/1");
    }

    // The flag is kept apart from the asset so that a load that ended without an asset differs
    // from one that has not ended.
    struct Result {
        bool called = false;
        OrvResourceManager::Asset asset;
    };
    // Starts a tracked load of the kit and returns its id. The callback writes through a
    // reference, so the Result must outlive the load, even one that has been stopped but still
    // reads on. With retry set, a failed download raises the alert.
    int StartKitLoad(Result& r, bool retry = false) {
        return rm->StartLoadResourceCoroutine(
            kKitPath, Engine::AssetKind::Any, kKit,
            [&r](const OrvResourceManager::Asset& a, const std::any&) {
                r = {true, a};
            },
            {}, retry, AssetBundleType::OnDemandBundle);
    }

    ContentServer content;
    OrvResourceManager* rm = nullptr;
    OrvAssetBundleManager* bundles = nullptr;
};

TEST_F(ResourceManager, TrackedLoadsGetIdsInOrderAndDownloadTheirBundle) {
    Engine::LogCapture log;
    // An empty path is refused before an id is handed out: the call returns -1, and the first real
    // load still gets 1.
    EXPECT_EQ(rm->StartLoadResourceCoroutine("", Engine::AssetKind::Any, "", {}, {}, false), -1);
    EXPECT_TRUE(log.Contains("cannot load resource, path is empty!"));
    Result first, second;
    EXPECT_EQ(StartKitLoad(first), 1) << "an empty path used no id";
    EXPECT_EQ(StartKitLoad(second), 2);
    ASSERT_TRUE(Pump(world, [&] { return first.called && second.called; }));
    auto* kit = dynamic_cast<Engine::TemplateAsset*>(first.asset.get());
    ASSERT_TRUE(kit && kit->root);
    EXPECT_EQ(kit->root->name, "Kit");
    EXPECT_TRUE(rm->TrackedLoadResourceCoroutines.empty()) << "ended loads leave the tracker";

    bool ended = false;
    // The coroutine lambda is kept in a named variable because its body reaches the captures
    // through the closure object, which has to live as long as the routine runs.
    auto waiter = [&]() -> Engine::Routine {
        co_await rm->EnumerateLoadResourceCoroutine(1);
        ended = true;
    };
    // No world step follows: the flag is already set when StartRoutine returns, which shows that
    // waiting on a finished id does not suspend for a frame.
    rm->StartRoutine(waiter());
    EXPECT_TRUE(ended) << "waiting on an ended load ends at once";
}

TEST_F(ResourceManager, SynchronousLoadsReadTheIndexThenThePackedResources) {
    Result r;
    StartKitLoad(r);
    ASSERT_TRUE(Pump(world, [&] { return r.called; }));
    // The path alone finds nothing although the bundle is loaded; naming the bundle and its type,
    // as below, does find it.
    EXPECT_EQ(OrvResourceManager::LoadResource(kKitPath), nullptr)
        << "a bundled package path is not high-res forced";
    auto viaBundle = OrvResourceManager::LoadResource(bundles->GetAssetBundleByName(kKit), kKitPath,
                                                      AssetBundleType::OnDemandBundle);
    ASSERT_TRUE(viaBundle);

    // Registers a packed resource in code, so the fallback behind the bundle index can be tested
    // without a file.
    Engine::Resources::RegisterTemplate("UI/Packed", [] { return Engine::GameObject::Create("Packed"); });
    EXPECT_TRUE(OrvResourceManager::LoadResource("UI/Packed"));
    Engine::LogCapture log;
    EXPECT_FALSE(OrvResourceManager::LoadResource("UI/Nothing"));
    EXPECT_TRUE(log.Contains("failed to load resource: UI/Nothing"));
}

TEST_F(ResourceManager, AsynchronousReadsAskTheIndexOnlyWhileArtComesFromBundles) {
    Result r;
    StartKitLoad(r);
    ASSERT_TRUE(Pump(world, [&] { return r.called; }));
    // With the switch off the operation still completes, just without an asset, so a caller has to
    // check the asset and not isDone alone.
    auto off = OrvResourceManager::LoadResourceAsync(kKitPath, nullptr, Engine::AssetKind::Any,
                                                     AssetBundleType::OnDemandBundle);
    EXPECT_TRUE(off->isDone);
    EXPECT_FALSE(OrvResourceManager::GetAsset(off));
    rm->SetUsingAssetBundles(true);
    auto on = OrvResourceManager::LoadResourceAsync(kKitPath, nullptr, Engine::AssetKind::Any,
                                                    AssetBundleType::OnDemandBundle);
    auto asset = OrvResourceManager::GetAsset(on);
    ASSERT_TRUE(asset);
    // The delivered name is the packed entry's last segment without its extension, in lower case,
    // and not the "Kit" of the template's root.
    EXPECT_EQ(asset->name, "kit");
    // An operation that never received a result gives an empty asset.
    EXPECT_FALSE(OrvResourceManager::GetAsset(std::make_shared<Engine::AsyncOperation>()));
}

TEST_F(ResourceManager, LowEndDevicesSwitchOffTaggedObjects) {
    // Set before the load starts, so it is in force when the template arrives and its tagged
    // objects are handled.
    OrvCore::OrvLODManager::forceLowEndDevice = true;
    Result r;
    StartKitLoad(r);
    ASSERT_TRUE(Pump(world, [&] { return r.called; }));
    auto* kit = dynamic_cast<Engine::TemplateAsset*>(r.asset.get());
    ASSERT_TRUE(kit && kit->root);
    auto children = kit->root->transform()->children();
    // The tagged child is switched off, not removed, so both children are still there and keep
    // their order.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_TRUE(children[0]->gameObject()->activeSelf());
    EXPECT_FALSE(children[1]->gameObject()->activeSelf()) << "\"DestroyInLow\" is off on a low-end device";
}

TEST_F(ResourceManager, FailingDownloadsShareOneRetryAlert) {
    // The fault is keyed by the full request path, platform folder included, and has to be in
    // place before the loads send their requests.
    content.server().Faults().Fail("/content/odb/1/Android/odb/chars/kit", 1);
    Result a, b;
    StartKitLoad(a, true);
    StartKitLoad(b, true);
    ASSERT_TRUE(Pump(world, [&] { return rm->ShownAlert().has_value() && rm->isRetryPopupShown; }));
    // The extra steps give the second failure time to raise an alert of its own, which would show
    // as a second entry on the callback stack.
    world.Step(10);
    EXPECT_EQ(rm->alertRetryCallbackStack.size(), 1u) << "one alert for both failures";
    EXPECT_NE(rm->ShownAlert()->body.find(kKit), std::string::npos) << "the body names the bundle";
    // One answer has to wake both loads: the second one put no callback on the stack and would
    // otherwise wait for good.
    rm->OnAlertButtonPressed();
    ASSERT_TRUE(Pump(world, [&] { return a.called && b.called; }));
    EXPECT_TRUE(a.asset && b.asset) << "both retried after the one answer";
    EXPECT_FALSE(rm->ShownAlert());
}

// The retry alert is the platform's native one; the player's press of its button is the answer.
TEST_F(ResourceManager, PressingTheNativeAlertsButtonRetriesTheDownload) {
    content.server().Faults().Fail("/content/odb/1/Android/odb/chars/kit", 1);
    Result r;
    StartKitLoad(r, true);
    ASSERT_TRUE(Pump(world, [&] { return Engine::Platform::AlertShown(); }));
    EXPECT_EQ(Engine::Platform::CurrentAlert().title, rm->ShownAlert()->title);
    EXPECT_NE(Engine::Platform::CurrentAlert().message.find(kKit), std::string::npos);
    // The press goes in at the platform's end, so this also covers the way from the native alert
    // back to the resource manager, which the test above skips by calling the handler directly.
    Engine::Platform::PressAlertButton();
    ASSERT_TRUE(Pump(world, [&] { return r.called; }));
    EXPECT_TRUE(r.asset) << "retried once answered";
    EXPECT_FALSE(rm->isRetryPopupShown);
}

// A wait spinner up when the alert opens is taken down for it and put back once it is answered.
TEST_F(ResourceManager, TheWaitSpinnerGivesWayToTheRetryAlert) {
    KQWaitIndicator* spinner = KQWaitIndicator::Build();
    spinner->Show();
    content.server().Faults().Fail("/content/odb/1/Android/odb/chars/kit", 1);
    Result r;
    StartKitLoad(r, true);
    ASSERT_TRUE(Pump(world, [&] { return rm->isRetryPopupShown; }));
    EXPECT_FALSE(spinner->Shown()) << "hidden while the alert shows";
    // The flag remembers that a spinner was up, so that the answer brings it back; it is cleared
    // once that is done.
    EXPECT_TRUE(rm->showWaitIndicator);
    rm->OnAlertButtonPressed();
    EXPECT_TRUE(spinner->Shown()) << "back after the answer";
    EXPECT_FALSE(rm->showWaitIndicator);
    // The hide and the show around the alert balance, so the counter is back at the one Show made
    // by the test, and the single Hide at the end is enough.
    EXPECT_EQ(spinner->shownCounter(), 1);
    ASSERT_TRUE(Pump(world, [&] { return r.called; }));
    spinner->Hide();
}

// The alert offers only a retry: dismissing it retries as its button does.
TEST_F(ResourceManager, DismissingTheAlertRetriesTheDownload) {
    content.server().Faults().Fail("/content/odb/1/Android/odb/chars/kit", 1);
    Result r;
    StartKitLoad(r, true);
    ASSERT_TRUE(Pump(world, [&] { return rm->ShownAlert().has_value(); }));
    rm->OnAlertDismissed();
    EXPECT_FALSE(rm->showingAndroidAlert);
    // Checked before any pumping: dismissing takes the callback off the stack within the call
    // itself.
    EXPECT_TRUE(rm->alertRetryCallbackStack.empty()) << "the retry callback was taken off and run";
    ASSERT_TRUE(Pump(world, [&] { return r.called; }));
    EXPECT_TRUE(r.asset) << "the download was tried again and delivered";
    EXPECT_FALSE(rm->isRetryPopupShown);
}

// The two sides wait for each other in the order they came. The first load is already reading, so
// freeing waits for it; the second load starts after the request, is not counted as reading, and
// is delivered only after the unload has completed.
TEST_F(ResourceManager, LoadsWaitWhileMemoryIsFreedAndFreeingWaitsForReadingLoads) {
    auto* memory = OrvMemoryManager::Instance();
    Result reading;
    StartKitLoad(reading);
    EXPECT_EQ(rm->currentlyLoadingCount(), 1);
    // The manager is busy from the call on, even though the actual freeing still waits for the
    // load in progress.
    memory->UnloadUnusedAssetsAsync("test");
    EXPECT_TRUE(memory->busy());
    Result waiting;
    StartKitLoad(waiting);
    EXPECT_EQ(rm->currentlyLoadingCount(), 1) << "a load started while memory is freed waits";
    ASSERT_TRUE(Pump(world, [&] { return reading.called; }));
    EXPECT_FALSE(waiting.called);
    ASSERT_TRUE(Pump(world, [&] { return !memory->busy(); }));
    EXPECT_EQ(memory->completedUnloads(), 1);
    ASSERT_TRUE(Pump(world, [&] { return waiting.called; }));

    Engine::LogCapture log;
    memory->UnloadUnusedAssetsAsync("first");
    memory->UnloadUnusedAssetsAsync("second");
    ASSERT_TRUE(Pump(world, [&] { return !memory->busy(); }));
    // The total goes from 1 to 2, not 3: the request made while busy is logged under its own name
    // but starts no second unload.
    EXPECT_EQ(memory->completedUnloads(), 2) << "a second request while busy ends at once";
    EXPECT_TRUE(log.Contains("second"));
}

// The host's low-memory report reaches the memory manager, which frees memory unless it is at it
// already.
TEST_F(ResourceManager, ALowMemoryReportFreesMemoryOnceAtATime) {
    auto* memory = OrvMemoryManager::Instance();
    world.Step();
    // The start-up's own release (the language's first use) ends before the report comes.
    ASSERT_TRUE(Pump(world, [&] { return !memory->busy(); }));
    std::vector<std::string> journey;
    // Keeps just the journey lines that begin with "memory ". The handler writes to a local
    // vector, so it has to be unsubscribed before that goes out of scope.
    const auto token = Engine::Journey::lineLogged().Subscribe([&](const std::string& line) {
        if (line.rfind("memory ", 0) == 0) {
            journey.push_back(line);
        }
    });
    // The start-up release may already have counted, so the check compares with this value and not
    // with zero.
    const int before = memory->completedUnloads();
    Engine::LowMemory::Send("low");
    EXPECT_TRUE(memory->busy());
    Engine::LowMemory::Send("still low");
    ASSERT_TRUE(Pump(world, [&] { return !memory->busy(); }));
    Engine::Journey::lineLogged().Unsubscribe(token);
    EXPECT_EQ(memory->completedUnloads(), before + 1) << "the report while busy starts none";
    // Both reports are logged as warnings, but between them stands a single unload line.
    EXPECT_EQ(journey, (std::vector<std::string>{"memory warning", "memory unload OrvMemoryManager", "memory warning"}));
}

// What stopping does depends on the type. The OnDemandLoose load is dropped and its callback never
// runs; the OnDemandBundle load leaves the tracker at once but reads to its end, still calls back,
// and counts as loading until then. That count matters, since freeing memory waits for reading
// loads.
TEST_F(ResourceManager, StoppedLoadsCallNothingBackOrKeepTheUnloaderAway) {
    Result odl;
    int id = rm->StartLoadResourceCoroutine(
        "UI/Icons/x", Engine::AssetKind::Any, "ondemandloose/ui/icons/x.high",
        [&odl](const OrvResourceManager::Asset& a, const std::any&) {
            odl = {true, a};
        },
        {}, false, AssetBundleType::OnDemandLoose);
    rm->StopLoadResourceCoroutine(id);
    world.Step(5);
    EXPECT_FALSE(odl.called) << "a stopped load calls nothing back";

    Result kit;
    id = StartKitLoad(kit);
    rm->StopLoadResourceCoroutine(id, true);
    EXPECT_FALSE(rm->TrackedLoadResourceCoroutines.contains(id));
    EXPECT_EQ(rm->currentlyLoadingCount(), 1) << "a non-on-demand load runs on and still counts as reading";
    EXPECT_EQ(rm->stoppedLoadsStillReading(), 1u);
    ASSERT_TRUE(Pump(world, [&] { return kit.called; }));
    EXPECT_EQ(rm->currentlyLoadingCount(), 0);
    EXPECT_EQ(rm->stoppedLoadsStillReading(), 0u) << "a stopped load leaves once its read has ended";

    // Loads stopped one after another are not kept once each has ended.
    for (int i = 0; i < 3; ++i) {
        // Even a stopped load of this type writes to its Result, so each round waits for the
        // callback before the variable goes out of scope.
        Result again;
        rm->StopLoadResourceCoroutine(StartKitLoad(again), true);
        ASSERT_TRUE(Pump(world, [&] { return again.called; }));
    }
    EXPECT_EQ(rm->stoppedLoadsStillReading(), 0u);
}

TEST_F(ResourceManager, QueuedBundlesGoAfterFiveIdleSeconds) {
    Result r;
    StartKitLoad(r);
    ASSERT_TRUE(Pump(world, [&] { return r.called; }));
    // The test keeps its own handle, so it can still ask whether the bundle is alive after the
    // manager has let go of it.
    auto bundle = bundles->GetAssetBundleByName(kKit);
    ASSERT_TRUE(bundle);
    bundles->UnloadAssetBundle(bundle, false, true);
    // 4.5 seconds stay under the five-second idle limit; one more second makes 5.5 and passes it.
    world.StepSeconds(4.5f);
    EXPECT_TRUE(bundle->IsAlive()) << "queued bundles stay usable until the queue drains";
    world.StepSeconds(1.0f);
    EXPECT_FALSE(bundle->IsAlive());
    EXPECT_FALSE(bundles->GetAssetBundleByName(kKit));
    // Unloading clears the resource index too, not just the list of bundles by name; a stale entry
    // would lead later loads to a dead bundle.
    EXPECT_FALSE(bundles->GetAssetBundleForResource("assets/_hirez/odb/resources/chars/kit"));
}

TEST_F(ResourceManager, UncachingOneBundleLeavesAnotherBundlesEntries) {
    // Both bundles hold assets/shared.txt, so the index, which keeps one bundle per path without
    // its extension, has to choose between them.
    auto a = Engine::AssetBundle::FromBytes(PackTexts("a", {"assets/shared.txt", "assets/a.txt"}));
    auto b = Engine::AssetBundle::FromBytes(PackTexts("b", {"assets/shared.txt"}));
    bool done = false;
    auto routine = [&]() -> Engine::Routine {
        // The second caching starts after the first has finished, which fixes the bundle that
        // comes later and so owns the shared entry.
        co_await bundles->CacheAssetBundle(a, "a");
        co_await bundles->CacheAssetBundle(b, "b");
        done = true;
    };
    bundles->StartRoutine(routine());
    ASSERT_TRUE(Pump(world, [&] { return done; }));
    EXPECT_EQ(bundles->GetAssetBundleForResource("assets/shared"), b) << "the later bundle's entry wins";
    // Uncaching removes the entries that still point to the given bundle. "assets/shared" was
    // taken over by the second bundle and stays; "assets/a" goes.
    bundles->UncacheAssetBundle(a);
    EXPECT_EQ(bundles->GetAssetBundleForResource("assets/shared"), b);
    EXPECT_FALSE(bundles->GetAssetBundleForResource("assets/a"));
    bundles->UncacheAssetBundle(Engine::AssetBundle::FromBytes(PackTexts("c", {})));
    EXPECT_EQ(bundles->loadedAssetBundles.size(), 1u) << "a bundle never cached changes nothing";
}

TEST_F(ResourceManager, TempCacheFilesRoundTrip) {
    EXPECT_FALSE(OrvResourceManager::DoesTempCacheDataExist("dir/file.bin"));
    // Loading a file that was never saved gives an empty result, which differs from a saved file's
    // bytes, so the caller can tell the two apart.
    EXPECT_FALSE(OrvResourceManager::LoadTempCacheData("dir/file.bin"));
    ASSERT_TRUE(OrvResourceManager::SaveTempCacheData("dir/file.bin", {1, 2, 3}));
    ASSERT_TRUE(OrvResourceManager::SaveTempCacheData("top.bin", {4}));
    EXPECT_EQ(OrvResourceManager::LoadTempCacheData("dir/file.bin"), (std::vector<std::uint8_t>{1, 2, 3}));
    // Purging removes the files directly in the cache folder and does not descend, so "top.bin"
    // goes and "dir/file.bin" stays.
    OrvResourceManager::PurgeAllTempCacheData();
    EXPECT_FALSE(OrvResourceManager::DoesTempCacheDataExist("top.bin"));
    EXPECT_TRUE(OrvResourceManager::DoesTempCacheDataExist("dir/file.bin")) << "sub-folders are left";
}

} // namespace

namespace {

// Loaded content's audio sources go back to the master mixer's group of their group's name while
// art comes from bundles; a name the master lacks, or art from the packed resources, leaves a
// source as it is.
TEST_F(ResourceManager, LoadedAudioSourcesAreRoutedToTheMasterMixersGroupOfTheirName) {
    auto* downloader = OrvCore::QFAssetBundleDownloader::Instance();
    // Routing needs the downloader's master mixer. The downloader is a singleton, so the pointer
    // is set back to null at the end.
    downloader->masterMixer = &Engine::AudioMixer::Master();
    // Builds a fresh tree for each run, since routing changes the sources in place. The three
    // sources cover a group the master has, a group it lacks on an inactive object, and no group
    // at all.
    const auto build = [] {
        return Engine::ComponentFactory::Build(Engine::Json::Parse(R"({"name": "Jukebox", "children": [
            {"name": "Sfx", "components": [{"type": "Engine.AudioSource", "fields": {"outputAudioMixerGroup": "SFX"}}]},
            {"name": "Odd", "active": false,
             "components": [{"type": "Engine.AudioSource", "fields": {"outputAudioMixerGroup": "Crowd"}}]},
            {"name": "Plain", "components": [{"type": "Engine.AudioSource"}]}]})"),
                                               "Jukebox");
    };
    const auto mixers = [](Engine::GameObject* root) {
        std::vector<const Engine::AudioMixer*> found;
        // Passing true includes inactive objects, so "Odd" keeps its place in the list and the
        // results can be compared by position.
        for (auto* source : root->GetComponentsInChildren<Engine::AudioSource>(true)) {
            found.push_back(source->outputAudioMixer);
        }
        return found;
    };
    const Engine::AudioMixer* master = &Engine::AudioMixer::Master();
    // The switch has to be forced, because a plain request to turn bundles off is ignored once
    // they are on.
    rm->SetUsingAssetBundles(false, true);
    Engine::GameObject* packed = build();
    OrvResourceManager::FixLoadedResource(packed);
    EXPECT_EQ(mixers(packed), (std::vector<const Engine::AudioMixer*>{nullptr, nullptr, nullptr}));
    rm->SetUsingAssetBundles(true, true);
    Engine::GameObject* bundled = build();
    OrvResourceManager::FixLoadedResource(bundled);
    // "SFX" is found in the master and gets it; "Crowd" is not, and "Plain" names no group, so
    // both stay null.
    EXPECT_EQ(mixers(bundled), (std::vector<const Engine::AudioMixer*>{master, nullptr, nullptr}));
    downloader->masterMixer = nullptr;
}

} // namespace
