/*
 * Drives the bundle manager against a local content server and checks what it downloads, what it
 * keeps on disk and what it reports. A test writes bundle files to the server, starts loads that
 * fill an outcome through their callback, and pumps the world until the callback has run. The web
 * manager's request count shows whether an answer came from the network, the disk or memory. The
 * on-demand-loose tests follow a manifest copy and its e-tag, which are stored as two files and
 * have to agree. The last tests cover encoded names, the version file and error reporting.
 */
#include <filesystem>

#include "content/ContentServer.h"
#include "content/ContentTesting.h"
#include "core/OrvLogger.h"
#include "engine/platform/Application.h"
#include "engine/platform/BundleCache.h"
#include "server/http/OrvWWWManager.h"
#include "support/FullDisk.h"

using OrvCore::AssetBundleType;
using OrvCore::OrvAssetBundleManager;
using OrvCore::OrvWWWManager;
using namespace ContentTesting;

namespace {

// What a load's callback delivered. A failed load calls back too, so waiting goes by the called
// flag and success is checked separately.
struct Outcome {
    bool called = false;
    bool success = false;
    std::string error;
    std::shared_ptr<Engine::AssetBundle> bundle;
};

class BundleManager : public ContentTest {
protected:
    BundleManager() {
        bundles = OrvAssetBundleManager::Instance();
        web = OrvWWWManager::Instance();
    }

    // Starts a load and returns without waiting. The callback writes to the outcome by reference,
    // so the outcome must stay at its address until the load has finished. The server folder has
    // to suit the type: the default "odb/1" goes with on-demand bundles, and loose ones pass
    // "odl/1".
    void Load(Outcome& out, const std::string& name, AssetBundleType type = AssetBundleType::OnDemandBundle,
              bool cache = true, const std::string& folder = "odb/1") {
        bundles->LoadAssetBundle({.baseURL = content.Base(folder),
                                  .name = name,
                                  .type = type,
                                  .isODL = type == AssetBundleType::OnDemandLoose,
                                  .cache = cache,
                                  .showProgressBar = true},
                                 [&out](bool success, const std::string& error,
                                        std::shared_ptr<Engine::AssetBundle> bundle, const std::any&) {
                                     out = {true, success, error, std::move(bundle)};
                                 },
                                 {});
    }
    // True means that the callback ran, not that the load succeeded; false means that pumping gave
    // up first.
    bool Wait(const Outcome& out) {
        return Pump(world, [&] { return out.called; });
    }
    // Bundle files whose contents differ by their name.
    static std::map<std::string, std::vector<std::uint8_t>> Bundles(const std::vector<std::string>& names,
                                                                    const std::string& salt = "") {
        std::map<std::string, std::vector<std::uint8_t>> out;
        for (const auto& n : names) {
            // The salt changes the path of the asset inside the bundle while the bundle keeps its
            // name. With "_v2", "odb/chars/a" holds
            // "assets/_hirez/odb/resources/odb/chars/a_v2.txt", so its bytes and hash differ and
            // it counts as a new version.
            out[n] = PackTexts(n, {"assets/_hirez/odb/resources/" + n + salt + ".txt"});
        }
        return out;
    }

    ContentServer content;
    OrvAssetBundleManager* bundles = nullptr;
    OrvWWWManager* web = nullptr;
};

TEST_F(BundleManager, TwoLoadsOfOneNameMakeOneDownload) {
    content.WriteFolder("odb/1", Bundles({"odb/chars/a"}));
    Outcome first, second, later;
    Load(first, "odb/chars/a");
    // Asked for before the world is pumped, so the first load is still under way and the second
    // has to join it.
    Load(second, "odb/chars/a");
    ASSERT_TRUE(Wait(first) && Wait(second));
    EXPECT_TRUE(first.success && second.success);
    // Both callbacks receive the same object, not two bundles read from the same bytes.
    EXPECT_EQ(first.bundle, second.bundle);
    EXPECT_EQ(web->NetworkRequestCount(), 2) << "the manifest and one download";
    // Resources are looked up by their path without the extension. "odb" occurs twice because the
    // helper puts the whole bundle name below the resources folder.
    EXPECT_TRUE(bundles->GetAssetBundleForResource("assets/_hirez/odb/resources/odb/chars/a"));

    Load(later, "odb/chars/a");
    ASSERT_TRUE(Wait(later));
    EXPECT_TRUE(later.success);
    EXPECT_EQ(web->NetworkRequestCount(), 2) << "a cached bundle is answered at once";
}

TEST_F(BundleManager, ASecondLoadFailsWhenTheFirstDidNotKeepTheBundle) {
    content.WriteFolder("odb/1", Bundles({"odb/chars/a"}));
    Outcome first, second;
    // The first load is told not to cache. The second waits for it instead of downloading, then
    // finds nothing kept and fails.
    Load(first, "odb/chars/a", AssetBundleType::OnDemandBundle, false);
    Load(second, "odb/chars/a");
    ASSERT_TRUE(Wait(first) && Wait(second));
    EXPECT_TRUE(first.success);
    EXPECT_FALSE(second.success);
    // An empty error marks a load that failed without a request of its own going wrong; a failed
    // request leaves its reason here.
    EXPECT_TRUE(second.error.empty());
}

TEST_F(BundleManager, UnlistedOrUnsafeNamesFailWithoutARequest) {
    content.WriteFolder("odb/1", Bundles({"odb/chars/a"}));
    // Brings the manifest in first, so that the count taken afterwards would grow only through
    // requests made for the refused names.
    Outcome warmUp;
    Load(warmUp, "odb/chars/a");
    ASSERT_TRUE(Wait(warmUp));
    const int before = web->NetworkRequestCount();
    // A name the manifest does not list, one that climbs out of the folder, and one that starts
    // with a slash. All three still get their callback, so a caller waiting for an answer is not
    // left hanging.
    for (const char* name : {"odb/chars/nobody", "../settings/server_settings.json", "/odb/chars/b"}) {
        Outcome out;
        Load(out, name);
        ASSERT_TRUE(Wait(out)) << name;
        EXPECT_FALSE(out.success) << name;
        EXPECT_TRUE(out.error.empty()) << name;
    }
    EXPECT_EQ(web->NetworkRequestCount(), before);
}

TEST_F(BundleManager, AtMostTheLimitOfDownloadsAreInFlight) {
    std::vector<std::string> names;
    // Twenty is more than the limit of 16, so four loads have to wait for a free place.
    for (int i = 0; i < 20; ++i) {
        names.push_back("odb/props/p" + std::to_string(i));
    }
    content.WriteFolder("odb/1", Bundles(names));
    // The limit is static and outlives a single test, so it is put back to its default here
    // instead of relying on what ran before.
    OrvAssetBundleManager::SetMaxODLoadingCount();
    // Holding each reply back for 150 ms keeps the transfers overlapping long enough for the limit
    // to be reached and seen.
    content.server().Faults().Delay(std::chrono::milliseconds(150), "/content/odb/1/Android/odb/");
    // Sized in full before the first load because each callback keeps a reference to its element;
    // growing the vector later would move the elements away from under them.
    std::vector<Outcome> outcomes(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        Load(outcomes[i], names[i]);
    }
    std::size_t most = 0;
    ASSERT_TRUE(Pump(world, [&] {
        // Sampled each time the condition is checked, which makes this the highest number seen
        // during the whole run and not the number at the end.
        most = std::max(most, bundles->ActiveWebReqs.size());
        return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.called; });
    }));
    content.server().Faults().Clear();
    // Equality checks both sides: more than 16 would break the limit, and fewer would mean that
    // places were left unused while loads waited.
    EXPECT_EQ(most, 16u);
    EXPECT_TRUE(std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.success; }));
}

TEST_F(BundleManager, DamagedDownloadsFailAndAreNeverCached) {
    content.WriteFolder("odb/1", Bundles({"odb/chars/a"}));
    // The fault is not cleared before the second load below, so the test relies on it damaging a
    // single reply.
    content.server().Faults().Corrupt("/content/odb/1/Android/odb/chars/a");
    Outcome bad;
    Load(bad, "odb/chars/a");
    ASSERT_TRUE(Wait(bad));
    EXPECT_FALSE(bad.success);
    // The damage is found by comparing the downloaded bytes with the hash in the manifest, and the
    // error says so.
    EXPECT_NE(bad.error.find("version hash"), std::string::npos) << bad.error;
    // The cache folder may be missing or may exist with nothing in it, and both mean that nothing
    // was stored. Existence is tested first because is_empty throws for a path that does not
    // exist.
    EXPECT_FALSE(std::filesystem::exists(Engine::BundleCache::Root()) &&
                 !std::filesystem::is_empty(Engine::BundleCache::Root()));

    Outcome good;
    Load(good, "odb/chars/a");
    ASSERT_TRUE(Wait(good));
    EXPECT_TRUE(good.success) << "the next load downloads it again";
}

TEST_F(BundleManager, AFailedDownloadReportsTheRequestError) {
    content.WriteFolder("odb/1", Bundles({"odb/chars/a"}));
    content.server().Faults().Fail("/content/odb/1/Android/odb/chars/a");
    Outcome out;
    Load(out, "odb/chars/a");
    ASSERT_TRUE(Wait(out));
    EXPECT_FALSE(out.success);
    // The HTTP status reaches the caller in the error text, unlike the empty error of a name
    // refused before a request is made.
    EXPECT_NE(out.error.find("503"), std::string::npos) << out.error;
}

TEST_F(BundleManager, ACachedVersionIsReadFromDiskAndANewHashReplacesIt) {
    content.WriteFolder("odb/1", Bundles({"odb/chars/a"}));
    Outcome first;
    Load(first, "odb/chars/a");
    ASSERT_TRUE(Wait(first));
    // Cache entries are found by address and hash together, so the address has to be put together
    // just as the loader does it: base, platform folder, bundle name.
    const std::string url = content.Base("odb/1") + "Android/odb/chars/a";
    const Engine::Hash128 oldHash = bundles->GetODBManifest()->GetAssetBundleHash("odb/chars/a");
    EXPECT_TRUE(Engine::BundleCache::IsVersionCached(url, oldHash));

    // Drops the bundles held in memory so that the next load has to go to the disk. The manifest
    // stays loaded, which is why the request count does not move at all.
    bundles->UnloadAllAssetBundles();
    Outcome again;
    const int before = web->NetworkRequestCount();
    Load(again, "odb/chars/a");
    ASSERT_TRUE(Wait(again));
    EXPECT_TRUE(again.success);
    EXPECT_EQ(web->NetworkRequestCount(), before) << "same version: read from the cache";

    content.WriteFolder("odb/1", Bundles({"odb/chars/a"}, "_v2"));
    bundles->UnloadAllAssetBundles();
    // Without this the manager would keep the old manifest with the old hash, and the old version
    // would be answered from the cache.
    bundles->odbManifest.reset();
    Outcome changed;
    Load(changed, "odb/chars/a");
    ASSERT_TRUE(Wait(changed));
    ASSERT_TRUE(changed.success);
    // The salted path exists in the new file alone, so finding it shows that the new bytes were
    // read and not the cached ones.
    EXPECT_TRUE(changed.bundle->Contains("assets/_hirez/odb/resources/odb/chars/a_v2.txt"));
    const Engine::Hash128 newHash = bundles->GetODBManifest()->GetAssetBundleHash("odb/chars/a");
    EXPECT_TRUE(Engine::BundleCache::IsVersionCached(url, newHash));
    EXPECT_FALSE(Engine::BundleCache::IsVersionCached(url, oldHash)) << "the old entry is dropped";
}

// Fixture for the on-demand-loose manifest. Clearing the pointer in the manager forgets the
// manifest in memory only; the copy and the e-tag on disk stay, which is how these tests imitate a
// new start.
class OdlManifest : public BundleManager {
protected:
    OdlManifest() { content.WriteFolder("odl/1", Bundles({"ondemandloose/ui/a.high"})); }
    // Runs one manifest load to its end. The flag is set after the awaited call returns, so
    // pumping stops once the whole fetch is over, including a second request if one was needed.
    // The closure is a named local because the coroutine reads its captures through it while it is
    // suspended.
    void Fetch() {
        bool done = false;
        auto routine = [&]() -> Engine::Routine {
            // Unlike a bundle load, which is given the base alone, this call takes the address
            // with the platform folder already added.
            co_await bundles->LoadODLManifest(content.Base("odl/1") + "Android/");
            done = true;
        };
        bundles->StartRoutine(routine());
        ASSERT_TRUE(Pump(world, [&] { return done; }));
    }
    static bool CacheExists() {
        return OrvCore::OrvResourceManager::DoesTempCacheDataExist(
            OrvAssetBundleManager::ManifestCachePath());
    }
};

TEST_F(OdlManifest, FirstFetchKeepsTheCopyAndItsETag) {
    Fetch();
    ASSERT_TRUE(bundles->GetODLManifest());
    EXPECT_TRUE(CacheExists());
    EXPECT_TRUE(
        OrvCore::OrvResourceManager::DoesTempCacheDataExist(OrvAssetBundleManager::ManifestETagPath()));
    // The limit stands at 16 after a fetch, the same number of parallel downloads that the limit
    // test above reaches.
    EXPECT_EQ(OrvAssetBundleManager::maxODLoadingCount, 16);
}

TEST_F(OdlManifest, A304IsAnsweredFromTheCachedCopy) {
    Fetch();
    bundles->odlManifest.reset();
    const int before = web->NetworkRequestCount();
    Fetch();
    ASSERT_TRUE(bundles->GetODLManifest());
    // The stored e-tag goes out with the request, and the 304 carries no manifest, so the one
    // available now was read from the copy on disk.
    EXPECT_EQ(web->NetworkRequestCount(), before + 1) << "one request, answered 304";
}

TEST_F(OdlManifest, A304WithNoLocalCopyFetchesAgainWithoutTheETag) {
    Fetch();
    bundles->odlManifest.reset();
    // Removes the copy but leaves the e-tag. The first request is then answered 304 with nothing
    // to read, and a second one without the e-tag has to fetch the manifest in full, which makes
    // two.
    OrvCore::OrvResourceManager::PurgeTempCacheData(OrvAssetBundleManager::ManifestCachePath());
    const int before = web->NetworkRequestCount();
    Fetch();
    ASSERT_TRUE(bundles->GetODLManifest());
    EXPECT_EQ(web->NetworkRequestCount(), before + 2);
    EXPECT_TRUE(CacheExists());
}

TEST_F(OdlManifest, AChangedManifestSentForAnETagIsAskedForOnceMoreWithoutIt) {
    Fetch();
    // A second bundle changes the manifest, so the server no longer recognises the stored e-tag as
    // current.
    content.WriteFolder("odl/1", Bundles({"ondemandloose/ui/a.high", "ondemandloose/ui/b.high"}));
    bundles->odlManifest.reset();
    const int before = web->NetworkRequestCount();
    Fetch();
    ASSERT_TRUE(bundles->GetODLManifest());
    EXPECT_TRUE(bundles->GetODLManifest()->Find("ondemandloose/ui/b.high"));
    EXPECT_EQ(web->NetworkRequestCount(), before + 2) << "the e-tagged 200, then one without the e-tag";
}

TEST_F(OdlManifest, ACorruptCopyIsDeletedAndFetchedAgain) {
    Fetch();
    bundles->odlManifest.reset();
    // Three bytes that are no bundle replace the copy while its e-tag stays valid. The server
    // answers 304, reading the copy fails, and a second request brings the full file.
    OrvCore::OrvResourceManager::SaveTempCacheData(OrvAssetBundleManager::ManifestCachePath(), {1, 2, 3});
    const int before = web->NetworkRequestCount();
    Fetch();
    ASSERT_TRUE(bundles->GetODLManifest());
    EXPECT_EQ(web->NetworkRequestCount(), before + 2);
    auto copy = OrvCore::OrvResourceManager::LoadTempCacheData(OrvAssetBundleManager::ManifestCachePath());
    ASSERT_TRUE(copy);
    // Parsing the file on disk shows that the repair was stored and not merely used in memory;
    // otherwise each later start would have to repeat it.
    EXPECT_TRUE(Engine::AssetBundle::FromBytes(*copy)) << "the bad copy was replaced by a good one";
}

// A copy that could not be written keeps its old e-tag, so that the next start asks for the new
// manifest instead of being told its old copy is current.
TEST_F(OdlManifest, TheETagIsKeptOnlyWithItsCopy) {
    Fetch();
    // Both files are remembered byte by byte so that they can be compared as a pair after the
    // failed write.
    const auto oldCopy =
        OrvCore::OrvResourceManager::LoadTempCacheData(OrvAssetBundleManager::ManifestCachePath());
    const auto oldTag =
        OrvCore::OrvResourceManager::LoadTempCacheData(OrvAssetBundleManager::ManifestETagPath());
    ASSERT_TRUE(oldCopy && oldTag);
    content.WriteFolder("odl/1", Bundles({"ondemandloose/ui/a.high", "ondemandloose/ui/b.high"}));
    bundles->odlManifest.reset();
    {
        // Room for an e-tag, not for the copy.
        Testing::FullDisk nearlyFull(Testing::FullDisk::For("ManifestCache"), 64);
        // The disk is nearly full during this fetch alone; the limit ends with the block, so later
        // fetches can write again.
        Fetch();
    }
    ASSERT_TRUE(bundles->GetODLManifest());
    EXPECT_TRUE(bundles->GetODLManifest()->Find("ondemandloose/ui/b.high"))
        << "the new manifest serves this run";
    // Neither file may change. If the new e-tag were stored next to the old copy, the next fetch
    // would be answered 304 and serve a manifest without "b.high".
    EXPECT_EQ(OrvCore::OrvResourceManager::LoadTempCacheData(OrvAssetBundleManager::ManifestCachePath()),
              oldCopy);
    EXPECT_EQ(OrvCore::OrvResourceManager::LoadTempCacheData(OrvAssetBundleManager::ManifestETagPath()),
              oldTag);

    // The next start sends the old e-tag, gets the new manifest and keeps it.
    bundles->odlManifest.reset();
    Fetch();
    ASSERT_TRUE(bundles->GetODLManifest());
    EXPECT_TRUE(bundles->GetODLManifest()->Find("ondemandloose/ui/b.high"));
    // With room on the disk the new copy is written, and its e-tag may now replace the old one.
    EXPECT_NE(OrvCore::OrvResourceManager::LoadTempCacheData(OrvAssetBundleManager::ManifestETagPath()),
              oldTag);
    bundles->odlManifest.reset();
    const int before = web->NetworkRequestCount();
    Fetch();
    EXPECT_TRUE(bundles->GetODLManifest()->Find("ondemandloose/ui/b.high"));
    // A single request shows that the new copy and the new e-tag belong together; a mismatch would
    // cost a second one.
    EXPECT_EQ(web->NetworkRequestCount(), before + 1) << "answered 304 from the new copy";
}

// A bundle name with a space is a valid name; its address carries the space encoded.
TEST_F(BundleManager, ANameWithASpaceIsFetched) {
    const std::string name = "ondemandloose/ui/big banner.high";
    // The space becomes %20 while the slashes between folders stay as they are.
    EXPECT_EQ(OrvAssetBundleManager::BundleURL(content.Base("odl/1") + "Android/", name),
              content.Base("odl/1") + "Android/ondemandloose/ui/big%20banner.high");
    // The file is written and listed in the manifest under the plain name. Only the address is
    // encoded, so the manifest lookup still uses the space.
    content.WriteFolder(
        "odl/1", {{name, PackTexts(name, {"assets/_hirez/ondemandloose/resources/ui/big banner.txt"})}});
    Outcome out;
    Load(out, name, AssetBundleType::OnDemandLoose, true, "odl/1");
    ASSERT_TRUE(Wait(out));
    EXPECT_TRUE(out.success) << out.error;
    // Resource paths keep the plain space as well and are not looked up in encoded form.
    EXPECT_TRUE(bundles->GetAssetBundleForResource("assets/_hirez/ondemandloose/resources/ui/big banner"));
}

TEST_F(BundleManager, ANameWithASpaceIsReadFromAFileAddress) {
    const std::string name = "odb/chars/big banner";
    // The platform folder is part of the path on disk, but the base address given to the load
    // stops at its parent, since the loader adds "Android/" itself.
    const auto folder = std::filesystem::path(world.persistentPath()) / "packed" / "Android";
    const auto bytes = PackTexts(name, {"assets/_hirez/odb/resources/chars/big banner.txt"});
    Engine::AssetBundleManifest manifest;
    manifest.bundles[name] = {Engine::Hash128::Of(bytes), bytes.size(), {}, {}};
    Engine::Files::WriteReplacing((folder / name).string(), bytes);
    // The manifest travels as a bundle of its own, named like the platform folder it lies in, with
    // the JSON as its single entry. It is written by hand here because no content server prepares
    // this folder.
    Engine::Files::WriteReplacing(
        (folder / "Android").string(),
        Engine::AssetBundle::Pack(
            "Android", {{"assetbundlemanifest.manifest", Engine::AssetKind::Manifest, manifest.ToJson()}}));
    Outcome out;
    // A file address must not have the space encoded when the file is opened, because the file on
    // disk has a plain space in its name.
    bundles->LoadAssetBundle({.baseURL = "file://" + folder.parent_path().string() + "/",
                              .name = name,
                              .type = AssetBundleType::OnDemandBundle,
                              .cache = true,
                              .showProgressBar = true},
                             [&out](bool success, const std::string& error,
                                    std::shared_ptr<Engine::AssetBundle> bundle, const std::any&) {
                                 out = {true, success, error, std::move(bundle)};
                             },
                             {});
    ASSERT_TRUE(Wait(out));
    EXPECT_TRUE(out.success) << out.error;
}

TEST_F(BundleManager, VersionFileSetsTheContentBases) {
    // The values vary on purpose: one base ends in a slash and the other does not, and one change
    // list is a number while the other is a string. The origin placeholder comes out as the
    // server's own address.
    content.WriteFile("qf_ODL_version.json",
                      R"({"odl_url_base": "${origin}/content/odl", "odb_url_base": "${origin}/content/odb/",
                          "odl_change_list": 1001, "odb_change_list": "7",
                          "device_list_url_base": "${origin}/content/devices/", "device_list_change_list": "v1"})");
    bundles->ODLVersionFileURL = content.server().Url() + "/content/qf_ODL_version.json";
    // Success is reported as an empty error, so an empty string could not show whether the
    // callback had run. "unset" stands for not called yet and is put back before each further
    // case.
    std::string error = "unset";
    auto routine = [&]() -> Engine::Routine {
        co_await bundles->GetODLUrlFromS3([&](const std::string& e) { error = e; });
    };
    bundles->StartRoutine(routine());
    ASSERT_TRUE(Pump(world, [&] { return error != "unset"; }));
    EXPECT_EQ(error, "");
    // The missing slash after "odl" is added and the number 1001 is written out as text; the "odb"
    // base, which has its slash already, does not get a second one.
    EXPECT_EQ(bundles->ODLAssetBundleURL(), content.server().Url() + "/content/odl/1001/");
    EXPECT_EQ(bundles->ODBAssetBundleURL(), content.server().Url() + "/content/odb/7/");
    EXPECT_EQ(bundles->s3BaseURL_folder, "v1");

    // A null change list counts as missing, just like one that is absent. The first file sets the
    // other list, so the message has to name the right key. The last file is not JSON at all.
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {R"({"odl_url_base": "a/", "odb_url_base": "b/", "odl_change_list": null, "odb_change_list": "1"})",
         " no [odl_change_list] is set in the qf_ODL_version.json file."},
        {R"({"odl_url_base": "a/", "odb_url_base": "b/", "odl_change_list": "1"})",
         " no [odb_change_list] is set in the qf_ODL_version.json file."},
        {R"(not json)", "is not a version file"},
    };
    for (const auto& c : cases) {
        content.WriteFile("qf_ODL_version.json", c.file);
        error = "unset";
        // Calling the lambda again makes a fresh coroutine, which reads the version file as it has
        // just been rewritten.
        bundles->StartRoutine(routine());
        ASSERT_TRUE(Pump(world, [&] { return error != "unset"; }));
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.file << " gave " << error;
    }
}

// A package another part could not find reaches the critical log, with the package's kind.
TEST_F(BundleManager, AMissingPackageIsACriticalError) {
    std::vector<std::string> critical;
    // The listener is called for every critical message and filters by type, so the count below
    // covers errors of this one kind.
    const auto token = OrvDebug::AddCriticalMessageRecieved(
        [&](const std::string& condition, const std::string&, OrvDebug::CriticalLogType type) {
            if (type == OrvDebug::CriticalLogType::CriticalError) {
                critical.push_back(condition);
            }
        });
    OrvAssetBundleManager::ODBLoadFailedCallback(OrvCore::ODBPackageType::CHARACTER, "Group_A",
                                                 "odb/chars/a");
    // Taken off before the first ASSERT, which can leave the test early: the listener refers to
    // the local vector and must not outlive it.
    OrvDebug::RemoveCriticalMessageRecieved(token);
    ASSERT_EQ(critical.size(), 1u);
    // The package kind is written as its name, followed by the id and, on a second line, the file.
    EXPECT_EQ(critical[0], "Missing ODB : CHARACTER - ID : Group_A\nODB file : odb/chars/a is missing.");
}

// With no package manifest to ask, the application's version names the release.
TEST_F(BundleManager, TheReleaseVersionFallsBackToTheApplicationsOwn) {
    std::string version, shortVersion;
    // Both strings are filled through references, and without a package manifest the short version
    // is the same text as the full one.
    OrvAssetBundleManager::GetClientReleaseVersion(version, shortVersion);
    EXPECT_EQ(version, Engine::Application::version());
    EXPECT_EQ(shortVersion, Engine::Application::version());
}

} // namespace
