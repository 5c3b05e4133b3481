// The start-up downloader against a content server made by the test: the three content
// addresses, the start-up list and its counters, the disk threshold, the retry of a failed bundle,
// the cache clear per client version and the connection warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "ContentServer.h"
#include "ContentTesting.h"
#include "content/OrvLODConfigManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "core/OrvLogger.h"
#include "core/RJUtils.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/BundleCache.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "server/HXSettings.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/SimplePopupController.h"

namespace {

namespace fs = std::filesystem;
using OrvCore::QFAssetBundleDownloader;

// The one loose bundle the start-up list holds. Its slashes make it a nested path, so on the
// server it lies at odl/7/Android/ondemandloose/bgm/music_12.high, the path on which the
// failed-bundle test sets its fault.
constexpr const char* kMusic = "ondemandloose/bgm/music_12.high";
// The order matters: the tests that compare download lines expect kMusic first and then these four
// exactly as they stand here. The constructor copies the names into a sorted map, but only to
// write the files.
const std::vector<std::string> kStreaming = {"qf_common", "qf_resources_tex.high", "qf_resources", "qf_scenes"};

// The defaults describe the ordinary set-up, so Configure({}) asks for all three. The tests fill
// it by position: {false, false, true} means no packed loose address and no version file.
struct Packed {
    bool odlAddress = true;   // the packed settings name a loose address
    bool versionFile = true;  // the content server has a version file
    // Counts only when versionFile is true, as Configure builds the version file's text in that
    // case alone.
    bool odlChangeList = true;
};

// Points the app's global paths, settings and version address at a temporary folder and a local
// server, then puts them back. A test usually calls Configure, then MakeDownloader, then Pump
// until the scene or flag it waits for. The journey lines gathered along the way show what was
// really downloaded.
class StartupDownloader : public ::testing::Test {
protected:
    StartupDownloader() {
        ContentTesting::ResetContentState();
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quillfen-startup-" + std::to_string(rd()));
        fs::create_directories(dir / "home");
        // The old paths are kept before they are replaced, since they are global and the
        // destructor has to give them back to the tests that follow.
        savedStreaming = Engine::Application::streamingAssetsPath();
        savedPersistent = Engine::Application::persistentDataPath();
        Engine::Application::SetStreamingAssetsPath((dir / "packed").string());
        Engine::Application::SetPersistentDataPath((dir / "home").string());
        Engine::SettingsStore::Reload();
        savedVersionUrl = OrvCore::HXSettings::ODL_VERSION_URL;
        OrvCore::HXSettings::ODL_VERSION_URL = content.server().Url() + "/content/qf_ODL_version.json";
        QFAssetBundleDownloader::reloadedUI = false;
        // The subscription lasts for the whole test and is not renewed by NewRun, so journey
        // collects the lines of every run. A test that cares about its second run alone clears the
        // list in between.
        token = Engine::Journey::lineLogged().Subscribe([this](const std::string& l) { journey.push_back(l); });
        // The packed start-up bundles, with their manifest, as the app carries them.
        std::map<std::string, std::vector<std::uint8_t>> streaming;
        for (const auto& name : kStreaming) {
            streaming[name] = ContentTesting::PackTexts(name, {"assets/_hirez/resources/" + name + ".txt"});
        }
        WritePacked(streaming);
        // The folder number 7 matches the change lists that VersionFile writes. The base
        // ".../content/odl/" and the list "7" give ".../content/odl/7/", and a change to one side
        // alone would leave the downloader asking for a folder that is not there.
        content.WriteFolder("odl/7", {{kMusic, ContentTesting::PackTexts(kMusic, {"assets/x.txt"})}});
        content.WriteFolder("odb/7", {{"odb/fontassets/ja", ContentTesting::PackTexts("ja", {"assets/f.txt"})}});
        NewRun();
    }
    ~StartupDownloader() override {
        // The world goes first, while the paths and the version address it was using still hold.
        // The journey subscription ends here too, because its callback writes to a member of this
        // fixture.
        run.reset();
        ContentTesting::ResetContentState();
        Engine::Journey::lineLogged().Unsubscribe(token);
        OrvCore::HXSettings::ODL_VERSION_URL = savedVersionUrl;
        Engine::Application::SetStreamingAssetsPath(savedStreaming);
        Engine::Application::SetPersistentDataPath(savedPersistent);
        Engine::SettingsStore::Reload();
        std::error_code ec;
        // The error code overload reports a failed removal through ec instead of throwing, which
        // matters in a destructor.
        fs::remove_all(dir, ec);
    }

    // A fresh start of the app on the same device (the same data folder).
    void NewRun() {
        // Only the world is new. The data folder stays dir/home, so stored settings and cached
        // bundles carry over from the run before, and the second-start and client-version tests
        // depend on that.
        run.reset();
        run.emplace();
        Engine::Application::SetPersistentDataPath((dir / "home").string());
        Engine::SettingsStore::Reload();
        QFAssetBundleDownloader::reloadedUI = false;
        // The run's analytics are made with the first scene, as the app's persistent managers are.
        run->AddScene("AssetLoaderScene", [](Engine::Scene&) {
            Engine::GameObject::Create("AnalyticsManager")->AddComponent<QFAnalyticsManager>();
        });
        run->AddScene("StartUpScene", [](Engine::Scene&) {});
        // Leaves the asset-loader scene active, so a downloader made next begins the start-up
        // download. Tests that want a quiet downloader load StartUpScene before making one.
        run->LoadSceneNow("AssetLoaderScene");
    }

    // Writes each bundle under packed/Android and records its hash and size in a manifest. Both
    // come from the same bytes that go to disk, so the manifest and the files agree.
    void WritePacked(const std::map<std::string, std::vector<std::uint8_t>>& bundles) {
        Engine::AssetBundleManifest manifest;
        for (const auto& [name, bytes] : bundles) {
            manifest.bundles[name] = {Engine::Hash128::Of(bytes), bytes.size(), {}, {}};
            Write(dir / "packed/Android" / name, bytes);
        }
        // The manifest is itself packed as a bundle, named after the platform folder it lies in.
        // It has to be written after the loop, since ToJson turns the entries gathered there into
        // text.
        Write(dir / "packed/Android/Android",
              Engine::AssetBundle::Pack("Android", {{"assetbundlemanifest.manifest", Engine::AssetKind::Manifest,
                                                     manifest.ToJson()}}));
    }
    // Creates the missing parent folders first, so a caller may pass a nested path in a folder
    // that does not exist yet.
    static void Write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
        fs::create_directories(file.parent_path());
        Engine::Files::WriteAllBytes(file.string(), bytes);
    }
    // Every piece before the last ends in its own comma, so leaving out the loose change list
    // still gives valid JSON. In that case the loose base address remains in the file but no list
    // goes with it, which is the case the address test expects to fall back to the packed address.
    std::string VersionFile(bool odlChangeList) {
        const std::string origin = content.server().Url() + "/content/";
        std::string text = R"({"odl_url_base":")" + origin + R"(odl/","odb_url_base":")" + origin + R"(odb/",)";
        if (odlChangeList) {
            text += R"("odl_change_list":"7",)";
        }
        return text + R"("odb_change_list":"7"})";
    }
    // Writes files only and removes none. With versionFile false, a version file from an earlier
    // case would still be served, so the tests that loop over such cases delete it before calling
    // this.
    void Configure(const Packed& p) {
        std::string settings = R"({"asset_bundle_url":"Android/","odb_asset_bundle_url":"odb-packed/")";
        settings += p.odlAddress ? R"(,"odl_asset_bundle_url":"odl-packed/"})" : R"(,"odl_asset_bundle_url":""})";
        Write(dir / "packed/asset_bundle_settings.json", {settings.begin(), settings.end()});
        if (p.versionFile) {
            content.WriteFile("qf_ODL_version.json", VersionFile(p.odlChangeList));
        }
    }
    // The downloader as the asset-loader scene places it.
    QFAssetBundleDownloader* MakeDownloader() {
        auto* go = Engine::GameObject::Create("AssetBundleDownloader");
        // The object is inactive while the component is added, so nextSceneToLoad is already set
        // when the activation below wakes it. Some of the downloader's work is done by the time
        // this returns: tests read the total step count and the cleared cache without running a
        // frame.
        go->SetActive(false);
        auto* d = go->AddComponent<QFAssetBundleDownloader>();
        d->nextSceneToLoad = "StartUpScene";
        go->SetActive(true);
        return d;
    }
    // Runs frames until the predicate holds and answers false when the time runs out. A case that
    // expects something not to happen waits out the full time, which is why such calls pass 3
    // seconds instead of the default 10.
    bool Pump(const std::function<bool()>& done, double seconds = 10.0) {
        return ContentTesting::Pump(*run, done, seconds);
    }
    // Filters the journey of the whole test, in the order logged, not just that of the current
    // run.
    std::vector<std::string> Downloads() const { return Testing::LinesOfKind(journey, "download "); }
    bool ActiveIs(const std::string& name) const {
        const Engine::Scene* s = Engine::SceneManager::GetActiveScene();
        return s && s->name() == name;
    }
    // Looks through every message shown so far, not only the newest, and compares just the end of
    // the title. A short suffix therefore matches widely: "1" would also accept a title ending in
    // "81".
    bool Titled(const QFAssetBundleDownloader* d, const std::string& suffix) const {
        const auto& m = d->Messages();
        return std::any_of(m.begin(), m.end(), [&](const auto& msg) { return msg.title.ends_with(suffix); });
    }

    // Declared before run, and so built first: the constructor's body needs the server's address
    // for the version file. It also outlives the world, which may still be asking it for content.
    ContentTesting::ContentServer content;
    std::optional<Engine::Testing::World> run;
    fs::path dir;
    std::string savedStreaming, savedPersistent, savedVersionUrl;
    std::vector<std::string> journey;
    Engine::SubscriptionToken token{};
};

// A relative address is joined to the packed folder with a slash, so "odl/1001/" becomes
// "<packed>/odl/1001/". One that has a scheme or starts at the root is left as it is.
TEST_F(StartupDownloader, PackedAddressesResolveAgainstThePackedFolder) {
    struct Case {
        std::string address, expected;
    } cases[] = {
        {"", ""},
        {"odl/1001/", (dir / "packed").string() + "/odl/1001/"},
        {"http://cdn.example/odl/", "http://cdn.example/odl/"},
        {"file:///opt/odl/", "file:///opt/odl/"},
        {"/opt/odl/", "/opt/odl/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QFAssetBundleDownloader::ResolvePackedAddress(c.address), c.expected) << c.address;
    }
}

// A bundle's download size is the HEAD answer for the platform folder of its base address.
TEST_F(StartupDownloader, ADownloadSizeIsAskedOfThePlatformFolder) {
    const std::vector<std::uint8_t> bytes = ContentTesting::PackTexts("sized", {"assets/s.txt"});
    content.WriteFolder("odb/9", {{"sized", bytes}});
    int size = -1;
    EXPECT_TRUE(QFAssetBundleDownloader::GetDownloadSize(content.Base("odb/9"), "sized", size));
    EXPECT_EQ(size, int(bytes.size()));
    // The size is set to -1 before each call, so the 0 checked afterwards proves that a failed
    // query writes its result instead of leaving the caller's value alone.
    size = -1;
    EXPECT_FALSE(QFAssetBundleDownloader::GetDownloadSize(content.Base("odb/9"), "not_there", size));
    EXPECT_EQ(size, 0);
    size = -1;
    EXPECT_FALSE(QFAssetBundleDownloader::GetDownloadSize("not an address/", "sized", size));
    EXPECT_EQ(size, 0);
}

// Goes through the sources of the loose address in order of preference: the version file, then the
// packed setting, then the popup that waits for a retry. The start-up address comes from the
// packed folder in every case that settles.
TEST_F(StartupDownloader, AddressRulesOfThePackedFileAndTheVersionFile) {
    struct Case {
        const char* what;
        Packed packed;
        bool settles;      // the addresses settle without a retry
        bool popup80;      // the version popup shows
        std::string odl;   // the loose address in the end (relative to the server or packed folder)
    } cases[] = {
        {"version file wins", {true, true, true}, true, false, "server:odl/7/"},
        {"no version file, packed fallback", {true, false, true}, true, false, "packed:odl-packed/"},
        {"version file without a loose list, packed fallback", {true, true, false}, true, false, "packed:odl-packed/"},
        {"no version file, no fallback", {false, false, true}, false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        std::error_code ec;
        // Removes the version file left by the previous case. The error code takes the first pass,
        // where there is nothing to remove, without throwing.
        fs::remove(fs::path(content.server().Server().Options().dataDir) / "content/qf_ODL_version.json", ec);
        Configure(c.packed);
        auto* d = MakeDownloader();
        auto* resources = OrvCore::OrvResourceManager::Instance();
        d->StartRoutine(d->GetAssetBundleURLCoroutine());
        const bool settled = Pump([&] { return resources->areBaseURLsLoaded; }, 3.0);
        EXPECT_EQ(settled, c.settles);
        EXPECT_EQ(Titled(d, "80"), c.popup80);
        if (!c.settles) {
            // The popup's retry finds the version file that has come up meanwhile.
            content.WriteFile("qf_ODL_version.json", VersionFile(true));
            // The packed settings still name no loose address, so the one that arrives after this
            // press can only have come from the version file.
            d->PressButton();
            ASSERT_TRUE(Pump([&] { return resources->areBaseURLsLoaded; }));
            EXPECT_EQ(resources->ODLassetBundleBaseURL, content.Base("odl/7"));
            continue;
        }
        // Both prefixes, "server:" and "packed:", are seven characters long, so substr(7) strips
        // either one. "server:odl/7/" becomes the server's address plus "/content/odl/7/", and
        // "packed:odl-packed/" becomes the packed folder plus "/odl-packed/".
        const std::string expected = c.odl.rfind("server:", 0) == 0
                                         ? content.server().Url() + "/content/" + c.odl.substr(7)
                                         : (dir / "packed").string() + "/" + c.odl.substr(7);
        EXPECT_EQ(resources->ODLassetBundleBaseURL, expected);
        EXPECT_EQ(resources->assetBundleBaseURL, (dir / "packed").string() + "/");
    }
}

// The resource manager (when no downloader is there), the bundle manager and the device-list
// fetch all run the downloader's own address routine: the version file's addresses reach the
// resource manager, and without any loose address the start-up popup 80 holds them back.
TEST_F(StartupDownloader, EveryStarterOfTheAddressRoutineSettlesThroughTheDownloader) {
    enum class Starter { ResourceManager, BundleManager, DeviceLists };
    struct Case {
        const char* what;
        Starter starter;
        Packed packed;
        bool settles;
    } cases[] = {
        {"resource manager", Starter::ResourceManager, {}, true},
        {"bundle manager", Starter::BundleManager, {}, true},
        {"device lists", Starter::DeviceLists, {}, true},
        {"resource manager, no address", Starter::ResourceManager, {false, false, true}, false},
        {"bundle manager, no address", Starter::BundleManager, {false, false, true}, false},
        {"device lists, no address", Starter::DeviceLists, {false, false, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        // Away from the asset-loader scene the downloader starts no download of its own.
        run->LoadSceneNow("StartUpScene");
        std::error_code ec;
        fs::remove(fs::path(content.server().Server().Options().dataDir) / "content/qf_ODL_version.json", ec);
        Configure(c.packed);
        // One starter at a time: the others find a downloader, or device lists already fetched.
        auto* lod = OrvCore::OrvLODConfigManager::Entity();
        // Both flags take the same value. For the first two starters the fetch counts as begun and
        // finished, so it cannot start the address routine in their place; for the device lists
        // both are false and the fetch is still to come.
        lod->GettingBlackListStarted = lod->isDoneGettingBlackList = c.starter != Starter::DeviceLists;
        if (c.starter != Starter::ResourceManager) {
            MakeDownloader();
        }
        // With both arguments false the lookup answers null when no downloader exists and does not
        // make one. The check would otherwise create the very object whose absence the resource
        // manager's case needs.
        ASSERT_EQ(QFAssetBundleDownloader::GetInstance(false, false) != nullptr,
                  c.starter != Starter::ResourceManager);
        auto* resources = OrvCore::OrvResourceManager::Instance();
        switch (c.starter) {
        case Starter::ResourceManager:
            break; // its start makes the downloader
        case Starter::BundleManager:
            OrvCore::OrvAssetBundleManager::Instance()->TriggerAssetBundleURLCoroutine();
            break;
        case Starter::DeviceLists:
            // The question is also the trigger: asking for the resolution is what begins the fetch
            // of the device lists, so this case would have no starter without the call.
            ASSERT_TRUE(lod->isHighRez()) << "answered as high while the lists are fetched";
            break;
        }
        const bool settled = Pump([&] { return resources->areBaseURLsLoaded; }, 3.0);
        EXPECT_EQ(settled, c.settles);
        // Looked up again because in the resource manager's case the downloader did not exist when
        // the case began.
        auto* d = QFAssetBundleDownloader::GetInstance(false, false);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Titled(d, "80"), !c.settles);
        if (settled) {
            EXPECT_EQ(resources->ODLassetBundleBaseURL, content.Base("odl/7"));
            EXPECT_EQ(resources->ODBassetBundleBaseURL, content.Base("odb/7"));
            EXPECT_EQ(resources->assetBundleBaseURL, (dir / "packed").string() + "/");
        }
        if (c.starter == Starter::DeviceLists) {
            EXPECT_EQ(lod->isDoneGettingBlackList, c.settles) << "the lists wait for a loose address";
        }
    }
}

// The two kinds of address behave differently once settled. The start-up one is held by the
// downloader, while the loose one is read from the bundle manager each time it is asked for, so a
// folder that moves later takes effect.
TEST_F(StartupDownloader, StartUpAddressKeepsItsFirstValueWhileTheLooseOneFollowsTheManager) {
    Configure({});
    auto* d = MakeDownloader();
    d->StartRoutine(d->GetAssetBundleURLCoroutine());
    ASSERT_TRUE(Pump([] { return OrvCore::OrvResourceManager::Instance()->areBaseURLsLoaded; }));
    // Taken before the manager's addresses are changed below; read afterwards, it could not show
    // that the value was kept.
    const std::string first = d->GetAssetBundleBaseURL();
    auto* bundles = OrvCore::OrvAssetBundleManager::Instance();
    bundles->AssetBundleURL = "elsewhere/";
    bundles->SetODLAssetBundleURL("http://moved/odl/");
    EXPECT_EQ(d->GetAssetBundleBaseURL(), first);
    EXPECT_EQ(d->GetODLAssetBundleBaseURL(), "http://moved/odl/");
    EXPECT_EQ(d->GetAssetBundleURL(OrvCore::AssetBundleType::OnDemandLoose), "http://moved/odl/");
    EXPECT_EQ(d->GetAssetBundleURL(OrvCore::AssetBundleType::Streaming), first);
}

TEST_F(StartupDownloader, LoadsTheListInOrderOnceAndRequestsTheNextSceneOnce) {
    Configure({});
    auto* d = MakeDownloader();
    // Six is the version step, kMusic and the four bundles of kStreaming. The total is known as
    // soon as the downloader is active, before any frame has run.
    ASSERT_EQ(d->totalLoadProgress(), 6) << "the version step and five bundles";
    int nextSceneLoads = 0;
    // Adds one for each load of StartUpScene and nothing for other scenes. The callback holds a
    // reference to a local, so it is unsubscribed before the test ends.
    auto t = Engine::SceneManager::sceneLoaded().Subscribe([&](Engine::Scene* s, Engine::LoadSceneMode) {
        nextSceneLoads += s->name() == "StartUpScene";
    });
    ASSERT_TRUE(Pump([&] { return ActiveIs("StartUpScene"); }));
    // Extra frames after the scene is reached give a second, unwanted request for it time to show
    // up in the count.
    run->Step(5);
    Engine::SceneManager::sceneLoaded().Unsubscribe(t);
    std::vector<std::string> expected = {kMusic};
    expected.insert(expected.end(), kStreaming.begin(), kStreaming.end());
    EXPECT_EQ(Downloads(), expected);
    EXPECT_EQ(d->LoadCount(), 6);
    EXPECT_EQ(d->DoneCount(), 6);
    EXPECT_EQ(nextSceneLoads, 1);
    EXPECT_TRUE(d->nextSceneToLoad.empty());
    EXPECT_FALSE(d->ChecksConnection());
    EXPECT_FLOAT_EQ(d->GetLoadProgress(), 5.0f);
}

TEST_F(StartupDownloader, SecondStartOfTheSameVersionReadsEverythingFromTheCache) {
    Configure({});
    MakeDownloader();
    ASSERT_TRUE(Pump([&] { return ActiveIs("StartUpScene"); }));
    // Drops the first run's download lines, so that an empty list at the end speaks for the second
    // run alone.
    journey.clear();
    NewRun();
    MakeDownloader();
    ASSERT_TRUE(Pump([&] { return ActiveIs("StartUpScene"); }));
    EXPECT_TRUE(Downloads().empty());
}

// The stored client version is compared with the running one, and the cache is dropped when they
// differ. The row "1.0.0" has to equal Application::version(), so a new application version means
// changing that row.
TEST_F(StartupDownloader, ClientVersionChangeClearsTheCacheOnce) {
    struct Case {
        const char* stored;
        bool cleared;
    } cases[] = {{"", true}, {"0.9.0", true}, {"1.0.0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A file placed in the cache folder shows whether the cache was cleared: it is gone
        // afterwards or still there. Its content plays no part.
        const fs::path marker = dir / "home/BundleCache/marker";
        Write(marker, {1});
        if (*c.stored) {
            Engine::SettingsStore::SetString(QFAssetBundleDownloader::CLIENT_VERSION_KEY, c.stored);
        } else {
            Engine::SettingsStore::DeleteKey(QFAssetBundleDownloader::CLIENT_VERSION_KEY);
        }
        // The marker and the stored version are in place before this run begins. No frame is
        // stepped between making the downloader and the checks, so the clearing has to happen as
        // the downloader becomes active.
        NewRun();
        MakeDownloader();
        EXPECT_EQ(!fs::exists(marker), c.cleared);
        EXPECT_EQ(Engine::SettingsStore::GetString(QFAssetBundleDownloader::CLIENT_VERSION_KEY),
                  Engine::Application::version());
    }
}

// The rows stand on both sides of the limit: 299 and 300 MB count as full and 301 does not, so the
// comparison includes 300 itself.
TEST_F(StartupDownloader, DiskThresholdCountsThreeHundredMegabytesAsFull) {
    struct Case {
        long long freeMB;
        bool full;
    } cases[] = {{0, true}, {299, true}, {300, true}, {301, false}, {64000, false}};
    for (const auto& c : cases) {
        Engine::DeviceProfile device;
        device.freeStorageMB = c.freeMB;
        Engine::Device::Set(device);
        EXPECT_EQ(OrvCore::OrvAssetBundleManager::Instance()->IsDiskSpaceFull(), c.full) << c.freeMB;
    }
}

TEST_F(StartupDownloader, FullDiskStopsAtItsPopupAndTheRetryChecksAgain) {
    Configure({});
    Engine::DeviceProfile device;
    device.freeStorageMB = 300;
    Engine::Device::Set(device);
    auto* d = MakeDownloader();
    ASSERT_TRUE(Pump([&] { return !d->Messages().empty(); }));
    EXPECT_EQ(d->Messages()[0].title, OrvCore::OrvLocalization::Get("!!ERROR_LOADING_ASSETS_TITLE"));
    // The one counted step is the version step; the disk check stops the list before its first
    // bundle.
    EXPECT_EQ(d->LoadCount(), 1) << "nothing started";
    // No frame runs between this press and the next check, so the disk is tested and the message
    // shown within the press itself.
    d->PressButton(); // still full: the popup again
    EXPECT_EQ(d->Messages().size(), 2u);
    device.freeStorageMB = 301;
    Engine::Device::Set(device);
    d->PressButton();
    ASSERT_TRUE(Pump([&] { return ActiveIs("StartUpScene"); }));
    EXPECT_EQ(Downloads().size(), 5u);
}

TEST_F(StartupDownloader, FailedBundleIsRetriedThroughItsPopupAndLeavesNothingInTheCache) {
    Configure({});
    // Only the first request for this path fails, so the retry pressed later gets the bundle.
    content.server().Faults().Fail("/content/odl/7/Android/" + std::string(kMusic), 1);
    auto* d = MakeDownloader();
    ASSERT_TRUE(Pump([&] { return Titled(d, "1"); }));
    // Two steps have been started, the version step and kMusic, and none is counted as done while
    // the popup waits. The two counters meet again only at the end of the list.
    EXPECT_EQ(d->LoadCount(), 2);
    EXPECT_EQ(d->DoneCount(), 0);
    EXPECT_NE(d->Messages()[0].body.find(kMusic), std::string::npos);
    // Only whole, checked bundles are ever kept: every cache file is named by its content's hash.
    std::error_code ec;
    // Walks the cache through error codes: if the folder does not exist, ec is set and the loop
    // runs no pass. A partly written bundle would show itself here, because the hash of its bytes
    // would differ from its file name.
    for (auto it = fs::recursive_directory_iterator(Engine::BundleCache::Root(), ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) {
            auto bytes = Engine::Files::ReadAllBytes(it->path().string());
            EXPECT_EQ(Engine::Hash128::Of(bytes).ToString(), it->path().filename().string());
        }
    }
    d->PressButton();
    ASSERT_TRUE(Pump([&] { return ActiveIs("StartUpScene"); }));
    std::vector<std::string> expected = {kMusic};
    expected.insert(expected.end(), kStreaming.begin(), kStreaming.end());
    // kMusic appears once although it was asked for twice, so a failed attempt leaves no download
    // line.
    EXPECT_EQ(Downloads(), expected) << "the same entry again, nothing skipped";
    EXPECT_EQ(d->LoadCount(), d->DoneCount());
}

TEST_F(StartupDownloader, NoNetworkWarnsAfterAFifthOfASecondThenAfterThreeSeconds) {
    Configure({});
    Engine::DeviceProfile device;
    device.internetReachability = 0;
    Engine::Device::Set(device);
    auto* d = MakeDownloader();
    // The steps fall just before and just after each limit. 0.15 s is short of the first 0.2 s and
    // 0.25 s is past it; after the press, 2.9 s is short of three seconds and 3.1 s is past them.
    run->StepSeconds(0.15f);
    EXPECT_TRUE(d->Messages().empty());
    run->StepSeconds(0.1f);
    ASSERT_EQ(d->Messages().size(), 1u);
    EXPECT_EQ(d->Messages()[0].title, OrvCore::OrvLocalization::Get("!!WARNING_CONNECTIONERROR"));
    EXPECT_FALSE(d->StartedAssetBundleDownload());
    d->PressButton();
    run->StepSeconds(2.9f);
    EXPECT_EQ(d->Messages().size(), 1u);
    run->StepSeconds(0.2f);
    EXPECT_EQ(d->Messages().size(), 2u);
    // The network comes back: the download starts on that frame.
    device.internetReachability = 1;
    Engine::Device::Set(device);
    run->Step();
    EXPECT_TRUE(d->StartedAssetBundleDownload());
}

// The start waits for the run's analytics rather than being tried once and given up.
TEST_F(StartupDownloader, TheStartWaitsForTheRunsAnalytics) {
    Configure({});
    // Removes the analytics object that NewRun's scene made, at once and before the downloader
    // exists, so that the downloader's first frames find none.
    Engine::Object::DestroyImmediate(Engine::FindObjectOfType<QFAnalyticsManager>()->gameObject());
    auto* d = MakeDownloader();
    run->Step();
    run->Step();
    EXPECT_FALSE(d->StartedAssetBundleDownload());
    Engine::GameObject::Create("AnalyticsManager")->AddComponent<QFAnalyticsManager>();
    run->Step();
    EXPECT_TRUE(d->StartedAssetBundleDownload());
    EXPECT_TRUE(Pump([&] { return d->DoneLoadingStartupBundles(); }));
}

TEST_F(StartupDownloader, AlreadyReadingFromBundlesFinishesAtOnce) {
    Configure({});
    // Set before the downloader is made, so its start already sees bundles in use. Only the
    // version step is counted, 1 of 1, and the next scene follows without a download.
    OrvCore::OrvResourceManager::Instance()->SetUsingAssetBundles(true, true);
    auto* d = MakeDownloader();
    ASSERT_TRUE(Pump([&] { return ActiveIs("StartUpScene"); }));
    EXPECT_TRUE(Downloads().empty());
    EXPECT_EQ(d->LoadCount(), 1);
    EXPECT_EQ(d->DoneCount(), 1);
}

TEST_F(StartupDownloader, ProgressNeverFalls) {
    Configure({});
    auto* d = MakeDownloader();
    float last = 0.0f;
    bool fell = false;
    // The predicate doubles as a probe: Pump calls it while the frames run, and each call compares
    // the progress with the previous one. A single fall is remembered in fell even if the progress
    // recovers later.
    ASSERT_TRUE(Pump([&] {
        std::string message;
        float p = 0.0f;
        d->GetProgressCallback(message, p);
        fell = fell || p < last;
        last = p;
        return ActiveIs("StartUpScene");
    }));
    EXPECT_FALSE(fell);
    EXPECT_FLOAT_EQ(last, 1.0f);
}

} // namespace

// Without a popup controller a message is the native alert: its button and its dismissal both
// run the newest callback shown, once.
TEST_F(StartupDownloader, NativeAlertButtonAndDismissalRunTheNewestCallback) {
    run->LoadSceneNow("StartUpScene"); // no start-up download, so no message of its own
    auto* d = MakeDownloader();
    struct Case {
        const char* what;
        // Both ways of answering the alert have the same signature, so one body can check them
        // alike.
        void (*answer)();
    } cases[] = {{"button", &Engine::Platform::PressAlertButton},
                 {"dismissal", &Engine::Platform::CancelAlert}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> ran;
        d->ShowMessage(
            "older", "body", [&] { ran.push_back("older"); }, "OK");
        d->ShowMessage(
            "newer", "body", [&] { ran.push_back("newer"); }, "OK");
        ASSERT_TRUE(Engine::Platform::AlertShown());
        EXPECT_EQ(Engine::Platform::CurrentAlert().title, "newer");
        c.answer();
        EXPECT_EQ(ran, std::vector<std::string>{"newer"});
        // Two callbacks were stacked and the answer took off the newest, so the older one remains
        // beneath. It does not run when the alert is answered again later with nothing on screen.
        ASSERT_EQ(d->alertRetryCallbackStack.size(), 1u);
        d->ShowMessage(
            "third", "body", [&] { ran.push_back("third"); }, "OK");
        c.answer();
        c.answer(); // no alert up: nothing more runs
        EXPECT_EQ(ran, (std::vector<std::string>{"newer", "third"}));
        // The same downloader serves the next case. A leftover callback would make its stack hold
        // two where one is expected, and would refer to this pass's ran list after that list is
        // gone.
        d->alertRetryCallbackStack.clear();
    }
}

// The disk-full block: every press shows the message again, for good.
TEST_F(StartupDownloader, FatalErrorShowsTheNoSpaceMessageAgainAfterEveryPress) {
    run->LoadSceneNow("StartUpScene"); // no start-up download, so no message of its own
    auto* d = MakeDownloader();
    // Runs the routine directly, without filling the disk. The loop then sees one message, three
    // idle frames that add none, and a press that brings the next within two frames.
    d->StartRoutine(d->FatalError());
    run->Step();
    for (std::size_t shown = 1; shown <= 3; ++shown) {
        ASSERT_EQ(d->Messages().size(), shown);
        EXPECT_EQ(d->Messages().back().title, OrvCore::OrvLocalization::Get("!!ERROR_LOADING_ASSETS_TITLE"));
        EXPECT_EQ(d->Messages().back().body,
                  OrvCore::OrvLocalization::Get("!!ERROR_LOADING_ASSETS_BODY_NO_SPACE"));
        run->Step(3);
        EXPECT_EQ(d->Messages().size(), shown) << "waits for the press";
        d->PressButton();
        run->Step(2);
    }
}

// Every 300 s outside a race the on-demand folder is looked up again in the version file. A
// fetch of its manifest that is answered with an error leaves no manifest (the loads waiting on
// it fail and the next one asks again); one that got no answer at all keeps the manifest held.
TEST_F(StartupDownloader, AReResolvedManifestFetchDropsTheHeldOneOnlyWhenAnswered) {
    struct Case {
        const char* what;
        bool answered;
    } cases[] = {{"answered 503", true}, {"connection dropped", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        run->LoadSceneNow("StartUpScene");
        Configure({});
        MakeDownloader();
        ASSERT_NE(OrvCore::SceneFlowManager::Instance(), nullptr);
        auto* bundles = OrvCore::OrvAssetBundleManager::Instance();
        // The folder is the one the version file names: only the fetch can drop the manifest.
        bundles->SetODLAssetBundleURL(content.Base("odl/7"));
        // An empty manifest is enough, because the dropped-connection case checks that this same
        // object is still held, not what it contains.
        auto held = std::make_shared<Engine::AssetBundleManifest>();
        bundles->odlManifest = held;
        // Puts the last lookup in the past, so the first load below looks the folder up again
        // instead of waiting out the interval.
        bundles->lastAssetBundleURLUpdate = -1.0f;
        const std::string manifestPath = "/content/odl/7/Android/Android";
        if (c.answered) {
            // One failure only: the first load uses it up, and the second load of this case can
            // then fetch the real manifest.
            content.server().Faults().Fail(manifestPath, 1);
        } else {
            content.server().Faults().Drop(manifestPath, -1);
        }
        auto load = [&](std::string folder) {
            bool done = false;
            // The folder is a parameter of the coroutine, so its own copy lives in the coroutine's
            // frame across the wait. Captures stay in the lambda object instead, and Pump runs the
            // routine while that object and done still exist.
            auto routine = [&](std::string f) -> Engine::Routine {
                co_await bundles->LoadODLManifest(f);
                done = true;
            };
            bundles->StartRoutine(routine(std::move(folder)));
            return Pump([&] { return done; }, 20.0);
        };
        // The folder passed here is an old one where no manifest is served, while the faults are
        // set on odl/7. The answered case can drop the manifest only if the routine fetches from
        // the folder it looked up, not from the one it was given.
        ASSERT_TRUE(load("http://127.0.0.1:1/old/Android/"));
        EXPECT_EQ(bundles->GetODLManifest() != nullptr, !c.answered);
        if (!c.answered) {
            EXPECT_EQ(bundles->GetODLManifest(), held);
            continue;
        }
        // Not due again for 300 s: the next load fetches the folder it is given.
        ASSERT_TRUE(load(content.Base("odl/7") + "Android/"));
        ASSERT_NE(bundles->GetODLManifest(), nullptr);
        EXPECT_TRUE(bundles->GetODLManifest()->Find(kMusic));
    }
}

// A start-up error is told once: as a critical error when the popup controller shows it, and
// only as the native alert (with its journey line) before that controller exists.
TEST_F(StartupDownloader, AStartUpErrorIsPrintedOnceAndReportedCriticalOnlyOnThePopupRoad) {
    run->LoadSceneNow("StartUpScene");
    auto* d = MakeDownloader();
    std::vector<std::string> critical;
    const auto token = OrvDebug::AddCriticalMessageRecieved(
        [&](const std::string& condition, const std::string&, OrvDebug::CriticalLogType type) {
            if (type == OrvDebug::CriticalLogType::CriticalError) {
                critical.push_back(condition);
            }
        });
    {
        // Each road has its own capture in its own block, so the second count starts from zero and
        // shows that its message, too, is printed only once.
        Engine::LogCapture log;
        d->ShowMessage("Title", "Body", {}, "Retry");
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
        EXPECT_TRUE(critical.empty());
        EXPECT_EQ(d->Messages().size(), 1u) << "the native alert";
    }
    // From here on a popup controller exists, and the same call takes the other road: the critical
    // error is reported, and the downloader's own message list stays at one.
    Engine::GameObject::Create("Popups")->AddComponent<OrvCore::SimplePopupController>();
    {
        Engine::LogCapture log;
        d->ShowMessage("Title", "Body", {}, "Retry");
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
        EXPECT_EQ(critical, std::vector<std::string>{"Title - Body"});
        EXPECT_EQ(d->Messages().size(), 1u) << "shown by the popup controller";
    }
    OrvDebug::RemoveCriticalMessageRecieved(token);
}

// Outside the asset-loader scene the reading is kept for the server clock's current and next
// second: a server clock that moves on asks the device again.
TEST_F(StartupDownloader, ReachabilityIsReadAgainOnceTheServerClockMovesOn) {
    run->LoadSceneNow("StartUpScene");
    auto* d = MakeDownloader();
    // Sets the server clock back to the present in its destructor, so the shifted time does not
    // reach later tests even if this one leaves early.
    struct RestoreClock {
        ~RestoreClock() { OrvCore::RJUtils::UpdateServerTime(Engine::DateTime::UtcNow()); }
    } restore;
    Engine::DeviceProfile device;
    device.internetReachability = 2;
    Engine::Device::Set(device);
    EXPECT_EQ(d->GetNetReachability(), 2);
    device.internetReachability = 0;
    Engine::Device::Set(device);
    EXPECT_EQ(d->GetNetReachability(), 2) << "the same second";
    // Ten seconds is well past the current and next second for which a reading is kept, so the
    // next question goes to the device and finds the 0 set above.
    OrvCore::RJUtils::UpdateServerTime(OrvCore::RJUtils::ServerTimeUtc() + Engine::TimeSpan::FromSeconds(10));
    EXPECT_EQ(d->GetNetReachability(), 0);
    Engine::Device::Reset();
}

// Labels the scene hands the downloader are not shown: they go when it starts, and a set
// progress label takes the progress text with it.
TEST_F(StartupDownloader, TheGivenLabelsGoWhenTheDownloaderStarts) {
    run->LoadSceneNow("StartUpScene");
    auto* go = Engine::GameObject::Create("AssetBundleDownloader");
    // Built by hand instead of through MakeDownloader, since the labels and the progress text have
    // to be in place before the activation.
    go->SetActive(false);
    auto* d = go->AddComponent<QFAssetBundleDownloader>();
    auto* build = Engine::GameObject::Create("BuildVersion")->AddComponent<Engine::Text>();
    auto* step = Engine::GameObject::Create("StepText")->AddComponent<Engine::Text>();
    d->mBuildVersion.Reset(build);
    d->StepProgressionText.Reset(step);
    d->SetStepProgression("tables 3/9", false);
    go->SetActive(true);
    run->Step(2);
    EXPECT_FALSE(d->mBuildVersion);
    EXPECT_FALSE(d->StepProgressionText);
    EXPECT_EQ(d->StepProgression(), "");
}

// The download background stays over scene loads: the boot camera goes at the first load, the
// canvas follows the camera that draws its layer, and a second background removes itself.
TEST_F(StartupDownloader, TheBackgroundOutlivesSceneLoadsAndAllowsNoSecond) {
    constexpr int kLayer = 5;
    auto camera = [](const char* name, int mask) {
        auto* go = Engine::GameObject::Create(name);
        // The cameras are kept over scene loads, so when the boot camera disappears later it is
        // the background that removed it and not the scene change.
        Engine::DontDestroyOnLoad(go);
        auto* c = go->AddComponent<Engine::Camera>();
        c->cullingMask = mask;
        return c;
    };
    Engine::Camera* boot = camera("BootCamera", 1 << kLayer);
    // Builds a canvas with the background as its child on kLayer. The background is given only the
    // boot camera; the test expects it to find the canvas above it by itself.
    auto makeBackground = [&] {
        auto* root = Engine::GameObject::Create("DownloadCanvas");
        auto* canvas = root->AddComponent<Engine::Canvas>();
        auto* go = Engine::GameObject::Create("DownloadBackground", root->transform());
        go->layer = kLayer;
        auto* b = go->AddComponent<QFAssetBundleDownloaderBackground>();
        b->cameraToDelete.Reset(boot);
        return std::pair{b, canvas};
    };
    auto [first, canvas] = makeBackground();
    run->Step(2);
    ASSERT_TRUE(first->IsReadyToDownload());
    EXPECT_EQ(first->canvas.Get(), canvas);
    auto [second, unused] = makeBackground();
    // The second background is expected to destroy itself, so it is watched through a Ref, which
    // turns false when its object goes. The raw pointer could not be tested for that.
    Engine::Ref<QFAssetBundleDownloaderBackground> secondRef(second);
    run->Step(2);
    EXPECT_FALSE(secondRef) << "only one background at a time";

    Engine::Camera* ui = camera("UICamera", 1 << kLayer);
    // The boot camera stops drawing the layer, which leaves the new camera as the one whose mask
    // has bit 5 set, and so the one the canvas has to pick after the load.
    boot->cullingMask = 0;
    Engine::Ref<QFAssetBundleDownloaderBackground> firstRef(first);
    Engine::Ref<Engine::Camera> bootRef(boot);
    run->LoadSceneNow("StartUpScene");
    run->Step(2);
    ASSERT_TRUE(firstRef);
    EXPECT_FALSE(bootRef) << "the boot camera goes with the first scene load";
    EXPECT_EQ(canvas->worldCamera(), ui);
    // These objects outlive scene loads, so the test destroys them itself and runs one more frame
    // for the removal to take effect.
    Engine::Object::Destroy(canvas->gameObject());
    Engine::Object::Destroy(ui->gameObject());
    run->Step();
}
