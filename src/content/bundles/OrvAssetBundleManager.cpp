/*
 * Fetches asset bundles from the web or the disk cache, keeps them by name, indexes the assets
 * inside them and unloads them. LoadAssetBundleCoroutine picks the main, ODL or ODB manifest,
 * takes the bundle's hash and size from it, downloads through OrvWWWManager and reports to a
 * callback. CacheAssetBundle fills the dictionaries that the lookups read, and unloading must
 * clear them in step. Routines share the list of names in loading, the active requests and the
 * manifest flags, so a second request for the same thing can wait for the first. Update works off
 * the unload queue after a spell without activity.
 */
#include "content/bundles/OrvAssetBundleManager.h"

#include <algorithm>
#include <filesystem>

#include "content/OrvMemoryManager.h"
#include "content/OrvPrefabManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/OrvAndroidPlugin.h"
#include "core/OrvCoroutineManager.h"
#include "core/OrvLogger.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/BundleCache.h"
#include "engine/platform/Device.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Uri.h"

namespace OrvCore {

namespace {

std::string WithSlash(std::string s) {
    // An empty text becomes "/" as well.
    if (s.empty() || s.back() != '/') {
        s += '/';
    }
    return s;
}

// "a/b/c.prefab" gives ("a/b/c", ".prefab"); the extension is the last one of the file name.
std::pair<std::string, std::string> SplitExtension(const std::string& path) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    // A dot in a folder name or at the start of the file name does not count: "a.b/c" and "a/.x"
    // have no extension. For a bare ".x" there is no slash, and npos + 1 wraps to 0, which catches
    // the leading dot too.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) {
        return {path, ""};
    }
    return {path.substr(0, dot), path.substr(dot)};
}

// The manifest a manifest bundle carries, or none.
std::shared_ptr<Engine::AssetBundleManifest> ManifestOf(const std::shared_ptr<Engine::AssetBundle>& bundle) {
    if (!bundle) {
        return nullptr;
    }
    auto manifest = bundle->LoadAsset<Engine::AssetBundleManifest>("AssetBundleManifest");
    // The bundle is a mere carrier. Passing false keeps the manifest just taken from it, which is
    // returned and used after the bundle has closed.
    bundle->Unload(false);
    return manifest;
}

float Now() {
    return Engine::Time::realtimeSinceStartup();
}
} // namespace

void OrvAssetBundleManager::Awake() {
    OrvSingleton<OrvAssetBundleManager>::Awake();
    Engine::BundleCache::SetCompressionEnabled(true);
    // Templates in bundles may name the content components and those of the game's subsystems.
    RegisterContentComponentTypes();
    RegisterGameComponentTypes();
}

std::string OrvAssetBundleManager::BundleURL(const std::string& folder, const std::string& bundleName) {
    // A folder without a scheme is a plain file path and must keep the name as it is; with a
    // scheme the name is escaped for use in an address.
    if (folder.find("://") == std::string::npos) {
        return folder + bundleName;
    }
    return folder + Engine::EscapeUriPath(bundleName);
}

std::string OrvAssetBundleManager::ManifestCachePath() {
    std::string path = LOCAL_MANIFEST_CACHE_DIRECTORY;
    path += "/Android";
    return path;
}

std::string OrvAssetBundleManager::ManifestETagPath() {
    // The e-tag file lies beside the cached manifest under the same path plus an extension; the
    // two are written and purged as a pair.
    std::string path = ManifestCachePath();
    path += ETAG_EXTENSION;
    return path;
}

void OrvAssetBundleManager::SetODLAssetBundleURL(const std::string& url) {
    // A manifest lists the hashes of one folder, so a changed address drops it and the next load
    // fetches another. Setting the same address again keeps it.
    if (url != odlAssetBundleURL) {
        odlManifest.reset();
    }
    odlAssetBundleURL = url;
}

void OrvAssetBundleManager::SetODBAssetBundleURL(const std::string& url) {
    if (url != odbAssetBundleURL) {
        odbManifest.reset();
    }
    odbAssetBundleURL = url;
}

bool OrvAssetBundleManager::InBattleScene() const {
    // The scene flow's own test; the battle is the scene of that name.
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    return scene && scene->name() == "BattleScene";
}

// ---- lookup ----------------------------------------------------------------------------------------

std::shared_ptr<Engine::AssetBundle>
OrvAssetBundleManager::GetAssetBundleByName(const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    auto it = assetBundleDict.find(Engine::AsciiLower(name));
    return it == assetBundleDict.end() ? nullptr : it->second;
}

std::shared_ptr<Engine::AssetBundle>
OrvAssetBundleManager::GetAssetBundleForResource(const std::string& path) const {
    if (path.empty()) {
        return nullptr;
    }
    // The index has no extensions in its keys: an asset listed as "a/b/c.prefab" is found as
    // "a/b/c".
    auto it = assetInfoDict.find(Engine::AsciiLower(path));
    return it == assetInfoDict.end() ? nullptr : it->second.assetBundle;
}

std::optional<std::string> OrvAssetBundleManager::GetResourceExtension(const std::string& path) const {
    auto it = assetInfoDict.find(Engine::AsciiLower(path));
    // No value means an unknown path; an empty text means a known asset without an extension.
    if (it == assetInfoDict.end()) {
        return std::nullopt;
    }
    return it->second.extension;
}

bool OrvAssetBundleManager::IsBundleCached(const std::string& name) const {
    // Without the main manifest the hash is unknown, so the answer is no, even if a copy lies in
    // the cache.
    if (!mainManifest) {
        return false;
    }
    std::string base;
    if (OrvResourceManager* rm = OrvResourceManager::FindInstance()) {
        base = rm->assetBundleBaseURL;
    }
    // The cache is asked by address and hash, so the address must be put together as the load does
    // it: base, "Android/", name.
    return Engine::BundleCache::IsVersionCached(BundleURL(base + "Android/", name),
                                                mainManifest->GetAssetBundleHash(name));
}

// ---- loading -------------------------------------------------------------------------------------

void OrvAssetBundleManager::LoadAssetBundle(BundleRequest request, DoneCallback doneCallback,
                                            std::any doneCallbackParam) {
    // The routine's handle is not returned, so the callback is the way to learn the result.
    StartRoutine(
        LoadAssetBundleCoroutine(std::move(request), std::move(doneCallback), std::move(doneCallbackParam)),
        "LoadAssetBundleCoroutine");
}

// A bundle already held is handed over at once; a name in loading is waited for; anything else is
// fetched. The callback runs once on each path that reaches its end, but not when the routine is
// stopped. A refused name, an empty base address or a name missing from the manifest gives success
// false with an empty error text.
Engine::Routine OrvAssetBundleManager::LoadAssetBundleCoroutine(BundleRequest request,
                                                                DoneCallback doneCallback, std::any param) {
    const bool isODL = request.isODL;
    const std::string baseURL = std::move(request.baseURL);
    const std::string name = std::move(request.name);
    const bool cacheAssetBundle = request.cache;
    const bool showProgressBar = request.showProgressBar;
    const AssetBundleType bundleType = request.type;
    // On-demand loads of both kinds share one progress slot, apart from the start-up downloads.
    const bool onDemand = isODL || bundleType == AssetBundleType::OnDemandBundle;
    if (showProgressBar) {
        ++isBusy;
    }
    loadProgress = 0.0f;
    bool success = false;
    std::string error;
    std::shared_ptr<Engine::AssetBundle> bundle;
    bool addedName = false;

    // Gives back what this load took, whichever way it ends (also when it is stopped).
    struct Release {
        OrvAssetBundleManager* self;
        const std::string& name;
        // A reference, since the name is added after this object is made and the destructor must
        // see the final value. The object is declared after the locals it refers to, so it is
        // destroyed before them.
        bool& addedName;
        bool busy;
        ~Release() {
            // A load that merely waited for another must not remove the name, or it would end the
            // waits of others while the download still runs.
            if (addedName) {
                std::erase(self->loadingAssetBundles, name);
            }
            if (busy) {
                --self->isBusy;
            }
        }
    } release{this, name, addedName, showProgressBar};

    if (auto cached = GetAssetBundleByName(name)) {
        if (onDemand) {
            loadProgress = 1.0f;
        }
        if (doneCallback) {
            doneCallback(true, {}, cached, param);
        }
        co_return;
    }

    if (std::find(loadingAssetBundles.begin(), loadingAssetBundles.end(), name) !=
        loadingAssetBundles.end()) {
        // The waiter takes its bundle from the dictionary once the first load has removed the
        // name, so it depends on that first load having been asked to cache.
        while (std::find(loadingAssetBundles.begin(), loadingAssetBundles.end(), name) !=
               loadingAssetBundles.end()) {
            co_await Engine::NextFrame{};
        }
        bundle = GetAssetBundleByName(name);
        success = bundle != nullptr;
        if (success && !onDemand) {
            loadProgress = 1.0f;
        }
    } else {
        // Entered before the first wait, so that a request for the same name arriving meanwhile
        // finds it and does not download twice.
        loadingAssetBundles.push_back(name);
        addedName = true;
        // Checked before the name becomes part of an address; a refused name still reaches the
        // callback as a failure.
        if (!Engine::IsValidBundleName(name)) {
            Engine::Debug::LogError("refusing the bundle name \"" + name + "\"");
        } else if (!baseURL.empty()) {
            const std::string folder = baseURL + "Android/";
            // The bundle type is tested before isODL, here and in the choice of manifest below.
            // The two orders must agree, or a request with both set would load one manifest and
            // read another.
            if (bundleType == AssetBundleType::OnDemandBundle) {
                if (!odbManifest) {
                    co_await LoadODBManifest(folder);
                }
            } else if (isODL) {
                // Started even when a manifest is held, because the routine also refreshes the
                // address when that is due. The load waits for it just when there is no manifest
                // yet, so a refresh does not delay bundles that the held one can serve.
                Engine::RoutineHandle h = StartRoutine(LoadODLManifest(folder), "LoadODLManifest");
                if (!odlManifest && h.IsRunning()) {
                    co_await h;
                }
            } else if (!mainManifest) {
                co_await LoadMainManifest(folder);
            }
            auto manifest = bundleType == AssetBundleType::OnDemandBundle ? odbManifest
                            : isODL                                       ? odlManifest
                                                                          : mainManifest;
            // The local pointer keeps the manifest, and with it this entry, alive across the waits
            // below, even if a refresh drops the member.
            const Engine::AssetBundleManifest::Entry* listed = manifest ? manifest->Find(name) : nullptr;
            Engine::Hash128 hash = listed ? listed->hash : Engine::Hash128{};
            // The download below looks in the cache first, so the cache must be ready; without a
            // manifest there is nothing to wait for.
            while (manifest && !Engine::BundleCache::ready()) {
                co_await Engine::NextFrame{};
            }
            // A bundle the manifest does not list is not requested at all.
            if (manifest && hash.isValid) {
                const std::string url = BundleURL(folder, name);
                const std::uint64_t expectedSize = listed->size;
                // Limits the downloads running at once: with a limit of 3, a fourth load waits
                // until one of the three is erased from the list. The count is tested again every
                // frame, and no wait lies between the passed test and the push_back, so two
                // waiters cannot take the same place.
                while (static_cast<int>(ActiveWebReqs.size()) >= maxODLoadingCount) {
                    co_await Engine::NextFrame{};
                }
                OrvWWWManager* web = OrvWWWManager::Instance();
                OrvWWWManager::Record record = web->LoadFromCacheOrDownload(url, hash, 0, expectedSize);
                ActiveWebReqs.push_back(record);
                // The slot decides which progress GetLoadProgress shows; names containing
                // "after_ftue" have their own.
                OrvWWWManager::Record* slot = onDemand                                       ? &activeODLWWW
                                              : name.find("after_ftue") != std::string::npos ? &activeFTUEWWW
                                                                                             : &activeWWW;
                *slot = record;
                co_await OrvWWWManager::WaitForWWWCoroutine(record);
                // Another download may have taken the slot during the wait, and its record must
                // not be cleared.
                if (*slot == record) {
                    slot->reset();
                }
                if (!onDemand) {
                    loadProgress = 1.0f;
                }
                // Taken out before DestroyWWW gives up the record below.
                bundle = record->assetBundle();
                // Bundles from the cache are not logged as downloads.
                if (bundle && !record->fromCache()) {
                    Engine::Journey::Log("download " + name);
                }
                if (!bundle) {
                    error = record->error().value_or("no bundle in the download of " + name);
                }
                // The place is freed before the assets are indexed, so a waiting download can
                // start during that work.
                std::erase(ActiveWebReqs, record);
                OrvWWWManager::DestroyWWW(record);
                if (bundle) {
                    success = true;
                    if (cacheAssetBundle) {
                        // Waited for so that the callback finds the bundle's assets in the index.
                        co_await CacheAssetBundle(bundle, name);
                    }
                }
            }
        }
    }
    if (doneCallback) {
        doneCallback(success, error, success ? bundle : nullptr, param);
    }
}

Engine::Routine OrvAssetBundleManager::CacheAssetBundle(std::shared_ptr<Engine::AssetBundle> assetBundle,
                                                        std::string assetBundleName) {
    // A bundle or a name already held is left as it is. This keeps one name to one bundle, which
    // UncacheAssetBundle counts on.
    if (std::find(loadedAssetBundles.begin(), loadedAssetBundles.end(), assetBundle) !=
            loadedAssetBundles.end() ||
        assetBundleDict.contains(assetBundleName)) {
        co_return;
    }
    loadedAssetBundles.push_back(assetBundle);
    // Entered before the indexing, which can take several frames: meanwhile the bundle is found by
    // name while some of its assets are not yet found by path.
    assetBundleDict[assetBundleName] = assetBundle;
    std::vector<std::string> names = assetBundle->GetAllAssetNames();
    getExtensionsCount = static_cast<int>(names.size());
    getExtensionsProgress = 0;
    OrvCoroutineManager* slicer = OrvCoroutineManager::Instance();
    for (const std::string& assetName : names) {
        // Large bundles would hold up a frame, so the work goes on in the next one when the slicer
        // says so.
        if (slicer && slicer->ShouldYield()) {
            co_await Engine::NextFrame{};
        }
        auto [key, extension] = SplitExtension(assetName);
        // Paths that differ in their extension alone share a key, and a later bundle with the same
        // path takes the entry over; the one written last stands.
        assetInfoDict[key] = AssetInfo{extension, assetBundle};
        ++getExtensionsProgress;
    }
    // A count of zero tells GetAssetBundleInitProgress that no indexing is going on.
    getExtensionsCount = 0;
}

// ---- manifests -----------------------------------------------------------------------------------

Engine::Routine OrvAssetBundleManager::LoadMainManifest(std::string folder) {
    // Waits for a fetch already under way. If that one failed, the flag is down and the manifest
    // still absent, so this caller goes on and tries for itself.
    while (!mainManifest && mainManifestLoading) {
        co_await Engine::NextFrame{};
    }
    if (mainManifest) {
        co_return;
    }
    // No wait lies between the loop above and this line, so two callers cannot both start a fetch.
    mainManifestLoading = true;
    ReportStartupTimeGame("MANIFEST_START : " + folder + "Android");
    OrvWWWManager::Record record = OrvWWWManager::Instance()->newWWW(folder + "Android");
    co_await OrvWWWManager::WaitForWWWCoroutine(record);
    if (!record->error()) {
        // On failure the member stays null and the next load that needs it asks again.
        mainManifest = ManifestOf(record->assetBundle());
    }
    if (!mainManifest) {
        Engine::Debug::LogError("main manifest " + folder + "Android could not be read");
    }
    OrvWWWManager::DestroyWWW(record);
    mainManifestLoading = false;
}

// Takes the same steps as LoadMainManifest, but a failure is not logged here; the load that asked
// for it ends without success.
Engine::Routine OrvAssetBundleManager::LoadODBManifest(std::string folder) {
    while (!odbManifest && odbManifestLoading) {
        co_await Engine::NextFrame{};
    }
    if (odbManifest) {
        co_return;
    }
    odbManifestLoading = true;
    OrvWWWManager::Record record = OrvWWWManager::Instance()->newWWW(folder + "Android");
    co_await OrvWWWManager::WaitForWWWCoroutine(record);
    if (!record->error()) {
        if (auto manifest = ManifestOf(record->assetBundle())) {
            odbManifest = manifest;
        }
    }
    OrvWWWManager::DestroyWWW(record);
    odbManifestLoading = false;
}

// First renews the address when that is due, then asks for the manifest with the stored e-tag and
// takes it from memory, disk or the reply. Once the flag is raised, every way out must lower it,
// or later callers without a manifest would wait forever.
Engine::Routine OrvAssetBundleManager::LoadODLManifest(std::string folder) {
    while (!odlManifest && odlManifestLoading) {
        co_await Engine::NextFrame{};
    }
    SetMaxODLoadingCount();
    OrvResourceManager* resources = OrvResourceManager::Instance();
    // A refresh is due outside the battle, once a scene flow exists, if none was made yet (a
    // negative time) or the interval has passed. Were the interval 600 seconds, a refresh at
    // second 50 would make the next one due at 650.
    const bool due =
        SceneFlowManager::GetInstance(false, false) != nullptr && !InBattleScene() &&
        (lastAssetBundleURLUpdate < 0 || Now() - lastAssetBundleURLUpdate >= ODL_URL_REFRESH_SECONDS);
    if (due) {
        odlManifestLoading = true;
        // Stamped at the start and not at the end, so that loads beginning during the refresh do
        // not start another.
        lastAssetBundleURLUpdate = Now();
        savedODLFolder_ = folder;
        if (resources) {
            // Lowered before the routine is started, since the loop below waits for it to rise;
            // lowering it afterwards could wipe out an answer already given.
            resources->areBaseURLsLoaded = false;
        }
        TriggerAssetBundleURLCoroutine();
        while (resources && !resources->areBaseURLsLoaded) {
            co_await Engine::WaitForSecondsRealtime{1.0f};
        }
        // Rebuilt because the refresh may have changed the address passed in by the caller.
        folder = (resources ? resources->ODLassetBundleBaseURL : odlAssetBundleURL) + "Android/";
        // The same folder with its manifest still held needs no request; a changed address would
        // have dropped the manifest in SetODLAssetBundleURL.
        if (folder == savedODLFolder_ && odlManifest) {
            odlManifestLoading = false;
            co_return;
        }
    } else if (odlManifest) {
        co_return;
    }

    // Raised here for callers that had no refresh due and so did not pass the line above.
    odlManifestLoading = true;
    const std::string url = folder + "Android";
    std::string etag;
    // With the tag of the stored copy the server can answer 304, "not modified", and the manifest
    // need not be sent again. Without a tag the request is a plain one.
    if (OrvResourceManager::DoesTempCacheDataExist(ManifestETagPath())) {
        if (auto bytes = OrvResourceManager::LoadTempCacheData(ManifestETagPath())) {
            etag = OrvResourceManager::BytesToString(*bytes);
        }
    }
    // Allows one further request without the tag, and so applies just when a tag is being sent.
    bool retry = !etag.empty();
    bool again = true;
    while (again) {
        again = false;
        bool useCachedManifest = false;
        OrvWWWManager::Record record = OrvWWWManager::Instance()->newWWW(url, etag);
        // A named routine: temporaries do not live safely across a wait inside a loop.
        Engine::Routine wait = OrvWWWManager::WaitForWWWCoroutine(record);
        co_await std::move(wait);
        // No headers means no answer came, and the manifest in memory is then left alone.
        if (record->responseHeaders()) {
            useCachedManifest = record->responseCode() == 304;
            // Unchanged on the server and still in memory: there is nothing to read or store.
            if (useCachedManifest && odlManifest) {
                OrvWWWManager::DestroyWWW(record);
                odlManifestLoading = false;
                co_return;
            }
            // Any other answer drops the held manifest: should this fetch fail, the waiting loads
            // fail and the next load asks again rather than using bundles of the old folder.
            odlManifest.reset();
            // The usual case after a restart: memory is empty, the tag matches, and the copy on
            // disk answers the 304.
            if (useCachedManifest && OrvResourceManager::DoesTempCacheDataExist(ManifestCachePath())) {
                OrvWWWManager::DestroyWWW(record);
                std::shared_ptr<Engine::AssetBundleManifest> cached;
                if (auto bytes = OrvResourceManager::LoadTempCacheData(ManifestCachePath())) {
                    cached = ManifestOf(Engine::AssetBundle::FromBytes(std::move(*bytes)));
                }
                if (cached) {
                    odlManifest = cached;
                    odlManifestLoading = false;
                    co_return;
                }
                // A damaged copy goes, with its e-tag, and the manifest is fetched afresh.
                Engine::Debug::LogWarning("the cached on-demand manifest is damaged; fetching it again");
                OrvResourceManager::PurgeTempCacheData(ManifestCachePath());
                OrvResourceManager::PurgeTempCacheData(ManifestETagPath());
                etag.clear();
                // The next round goes out without a tag and cannot ask for yet another, so the
                // loop ends.
                retry = false;
                again = true;
                continue;
            }
            if (retry) {
                // A 304 with nothing cached to answer it: ask once more without the e-tag.
                etag.clear();
                retry = false;
                useCachedManifest = false;
                again = true;
            }
        }
        if (!record->error() && record->responseCode() == 200 && !useCachedManifest) {
            const std::vector<std::uint8_t>* bytes = record->downloadedBytes();
            std::shared_ptr<Engine::AssetBundleManifest> manifest;
            if (bytes) {
                manifest = ManifestOf(Engine::AssetBundle::FromBytes(*bytes));
            }
            // The reply is read as a manifest before it is stored, so an unreadable one does not
            // replace the copy on disk.
            if (manifest) {
                std::string replyTag;
                if (auto headers = record->responseHeaders()) {
                    if (auto it = headers->find("etag"); it != headers->end()) {
                        replyTag = it->second;
                    }
                }
                if (replyTag.empty()) {
                    replyTag = etag;
                }
                // The e-tag only ever names the copy on disk: when the copy cannot be written the
                // old copy stays with its own e-tag, so that the next start asks for the new one.
                if (OrvResourceManager::SaveTempCacheData(ManifestCachePath(), *bytes)) {
                    // A new copy whose tag is missing or cannot be written must not stay paired
                    // with the old tag file, because a later 304 would then vouch for the wrong
                    // copy.
                    if (replyTag.empty() ||
                        !OrvResourceManager::SaveTempCacheData(ManifestETagPath(),
                                                               OrvResourceManager::StringToBytes(replyTag))) {
                        OrvResourceManager::PurgeTempCacheData(ManifestETagPath());
                    }
                }
                // An e-tagged request is still followed by the one without it marked above: its
                // answer replaces this one.
                odlManifest = manifest;
            } else {
                Engine::Debug::LogError("the on-demand manifest at " + url + " could not be read");
            }
        }
        OrvWWWManager::DestroyWWW(record);
    }
    odlManifestLoading = false;
}

// The callback gets an empty text on success and a message otherwise. An error does not mean that
// nothing changed: with just the ODB list missing, the ODL address has already been set.
Engine::Routine OrvAssetBundleManager::GetODLUrlFromS3(std::function<void(const std::string&)> doneCallback) {
    std::string error;
    OrvWWWManager::Record record = OrvWWWManager::Instance()->newWWW(ODLVersionFileURL);
    co_await OrvWWWManager::WaitForWWWCoroutine(record);
    auto text = record ? record->text() : std::nullopt;
    if (!record) {
        error = "timeout";
    } else if (record->error() || !text || text->empty()) {
        error = record->error().value_or("empty reply");
        Engine::Debug::LogError("www download fail: " + ODLVersionFileURL);
    } else {
        auto doc = Engine::Json::TryParse(*text);
        const Engine::Json::Object* o = doc && doc->is_object() ? &doc->as_object() : nullptr;
        // Accepts numbers as well as text, so a change list written as 1234 or "1234" gives the
        // same result. Missing keys, null, booleans, arrays and objects give no value.
        auto textOf = [&](const char* key) -> std::optional<std::string> {
            const Engine::Json::Value* v = o ? o->if_contains(key) : nullptr;
            if (!v || v->is_null()) {
                return std::nullopt;
            }
            if (v->is_string()) {
                return std::string(v->as_string());
            }
            if (v->is_int64() || v->is_uint64() || v->is_double()) {
                return Engine::Json::ToText(*v);
            }
            return std::nullopt;
        };
        auto odlBase = textOf("odl_url_base");
        auto odbBase = textOf("odb_url_base");
        if (!o || !odlBase || !odbBase) {
            // Not a version file at all: a failed fetch, so that the caller retries.
            error = "the version file " + ODLVersionFileURL + " is not a version file";
            Engine::Debug::LogError(error);
        } else {
            // These two fields are optional; when absent, the earlier values stay.
            if (auto v = textOf("device_list_url_base")) {
                s3BaseURL = *v;
            }
            if (auto v = textOf("device_list_change_list")) {
                s3BaseURL_folder = *v;
            }
            // The slash is added if missing: the base "x/y" and the list "12" give "x/y/12/", to
            // which the loads append "Android/".
            const std::string odl = WithSlash(*odlBase);
            const std::string odb = WithSlash(*odbBase);
            if (auto list = textOf("odl_change_list")) {
                SetODLAssetBundleURL(odl + *list + "/");
            } else {
                error = " no [odl_change_list] is set in the qf_ODL_version.json file.";
            }
            if (auto list = textOf("odb_change_list")) {
                SetODBAssetBundleURL(odb + *list + "/");
            } else {
                error = " no [odb_change_list] is set in the qf_ODL_version.json file.";
            }
        }
    }
    OrvWWWManager::DestroyWWW(record);
    if (doneCallback) {
        doneCallback(error);
    }
}

void OrvAssetBundleManager::TriggerAssetBundleURLCoroutine() {
    // The downloader's own address routine: it reads the version file, shows its retry popup when
    // no loose address is known, and publishes the three bases to the resource manager.
    if (QFAssetBundleDownloader* downloader = QFAssetBundleDownloader::Instance()) {
        StartRoutine(downloader->GetAssetBundleURLCoroutine(), "GetAssetBundleURLCoroutine");
    }
}

void OrvAssetBundleManager::PrintAssetNamesInDict() const {
    for (const auto& entry : assetInfoDict) {
        Engine::Debug::Log("asset: " + entry.first);
    }
    for (const auto& entry : assetBundleDict) {
        Engine::Debug::Log("asset bundle: " + entry.first);
    }
}

void OrvAssetBundleManager::PrintLoadingAssetBundles() const {
    for (const std::string& name : loadingAssetBundles) {
        Engine::Debug::Log("loading asset bundle: " + name);
    }
}

// ---- releasing -----------------------------------------------------------------------------------

void OrvAssetBundleManager::RemoveFromIndex(const std::shared_ptr<Engine::AssetBundle>& bundle) {
    // Only the entries that name this bundle: another bundle's assets of the same path stay.
    for (auto it = assetInfoDict.begin(); it != assetInfoDict.end();) {
        // Erasing makes the current iterator invalid, so the loop goes on from the one that erase
        // returns.
        it = it->second.assetBundle == bundle ? assetInfoDict.erase(it) : std::next(it);
    }
}

// Forgets the bundle without unloading it; that is left to the caller. A null or unknown bundle
// changes nothing.
void OrvAssetBundleManager::UncacheAssetBundle(const std::shared_ptr<Engine::AssetBundle>& bundle) {
    auto it = std::find(loadedAssetBundles.begin(), loadedAssetBundles.end(), bundle);
    if (!bundle || it == loadedAssetBundles.end()) {
        return;
    }
    loadedAssetBundles.erase(it);
    // Searched by value because the caller has no name at hand. The loop can stop at the first
    // hit, as a bundle is entered under one name.
    for (auto entry = assetBundleDict.begin(); entry != assetBundleDict.end(); ++entry) {
        if (entry->second == bundle) {
            assetBundleDict.erase(entry);
            break;
        }
    }
    RemoveFromIndex(bundle);
}

void OrvAssetBundleManager::UnloadAssetBundle(const std::shared_ptr<Engine::AssetBundle>& bundle,
                                              bool unloadAllLoadedObjects, bool queued) {
    if (!bundle) {
        return;
    }
    if (queued) {
        // A queued bundle stays in the dictionaries and can still be found and used until the
        // queue is worked off.
        unloadQueue.push_back({bundle, unloadAllLoadedObjects});
        return;
    }
    // Removed from the dictionaries first, so that a lookup cannot return a bundle that has been
    // unloaded.
    UncacheAssetBundle(bundle);
    bundle->Unload(unloadAllLoadedObjects);
}

void OrvAssetBundleManager::UnloadQueuedAssetBundles(bool forceUnloadAllLoadedObjects) {
    StartRoutine(UnloadQueuedAssetBundlesCoroutine(forceUnloadAllLoadedObjects),
                 "UnloadQueuedAssetBundlesCoroutine");
}

Engine::Routine OrvAssetBundleManager::UnloadQueuedAssetBundlesCoroutine(bool forceUnloadAllLoadedObjects) {
    // One run at a time: a second call ends here, and its items stay queued for the current or the
    // next run.
    if (isUnloading) {
        co_return;
    }
    OrvResourceManager::ExclusiveUnload unloading(isUnloading);
    // Assets still being loaded may come from the queued bundles, so nothing is unloaded until
    // loading has paused.
    co_await OrvResourceManager::WaitWhileLoading();
    // Taken after the wait, so bundles queued during it are included. The clear below puts the
    // moved-from queue into a known empty state.
    std::vector<UnloadQueueItem> items = std::move(unloadQueue);
    unloadQueue.clear();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // A bundle may be queued twice. The newest entry is handled first, so its flag counts, and
        // the older one is skipped once the bundle is no longer alive.
        if (it->assetBundle && it->assetBundle->IsAlive()) {
            UncacheAssetBundle(it->assetBundle);
            it->assetBundle->Unload(forceUnloadAllLoadedObjects || it->unloadAllLoadedObjects);
        }
    }
}

// Unloads the loaded objects too, so nothing may still be using them. The main manifest goes as
// well and is fetched again by the next load that needs it; the ODL and ODB manifests stay.
void OrvAssetBundleManager::UnloadAllAssetBundles() {
    for (const auto& bundle : loadedAssetBundles) {
        bundle->Unload(true);
    }
    loadedAssetBundles.clear();
    assetBundleDict.clear();
    assetInfoDict.clear();
    mainManifest.reset();
}

void OrvAssetBundleManager::UnloadAllODLandODB() {
    // Gathered first, because UncacheAssetBundle erases from the dictionary that this loop walks.
    std::vector<std::shared_ptr<Engine::AssetBundle>> doomed;
    for (const auto& [name, bundle] : assetBundleDict) {
        if (name.find("ondemandloose") != std::string::npos || name.find("odb") != std::string::npos) {
            doomed.push_back(bundle);
        }
    }
    for (const auto& bundle : doomed) {
        UncacheAssetBundle(bundle);
        bundle->Unload(true);
    }
    if (OrvMemoryManager* memory = OrvMemoryManager::Instance()) {
        memory->UnloadUnusedAssetsAsync("UnloadAllODLandODB");
    }
}

// ---- progress and state --------------------------------------------------------------------------

bool OrvAssetBundleManager::IsBusy() const {
    // The counter covers loads shown with a progress bar, and alone it is not enough. With one
    // such load and no download, step 2 of 5 counts as busy and step 5 of 5 does not.
    const bool downloading = activeWWW || activeFTUEWWW || activeODLWWW;
    return isBusy > 0 && (downloading || (TotalLoadSteps > 0 && CurrentLoadStep < TotalLoadSteps));
}

float OrvAssetBundleManager::GetLoadProgress(bool currentFileOnly, bool useFTUEwww) {
    // A running on-demand download has no place in the step count, so callers get -1 and must
    // treat it as no progress value.
    if (activeODLWWW) {
        return -1.0f;
    }
    if (QFAssetBundleDownloader* downloader = QFAssetBundleDownloader::Instance()) {
        TotalLoadSteps = downloader->GetCharacterLoadSteps();
    }
    const OrvWWWManager::Record& request = useFTUEwww ? activeFTUEWWW : activeWWW;
    // A request that failed, or none at all, falls back to the last stored progress.
    float p = request && !request->error() ? request->progress() : loadProgress;
    if (TotalLoadSteps < 1 || currentFileOnly) {
        return p;
    }
    // Each step is an equal share of the whole: with 4 steps, 1 of them done and the current file
    // half loaded, this gives 0.125 + 0.25 = 0.375.
    return p / float(TotalLoadSteps) + float(CurrentLoadStep) / float(TotalLoadSteps);
}

float OrvAssetBundleManager::GetAssetBundleInitProgress() const {
    // Gives -1 when no indexing is going on, which also keeps the division below away from zero;
    // 30 of 120 assets give 0.25.
    if (getExtensionsCount <= 0) {
        return -1.0f;
    }
    return float(getExtensionsProgress) / float(getExtensionsCount);
}

bool OrvAssetBundleManager::IsDiskSpaceFull() const {
    const Engine::DeviceProfile& device = Engine::Device::Current();
    Engine::Debug::Log("storage: " + std::to_string(device.freeStorageMB) + " MB free of " +
                       std::to_string(device.totalStorageMB) + " MB");
    // Free space exactly at the minimum already counts as full.
    return device.freeStorageMB <= MinimumDiskSpace;
}

void OrvAssetBundleManager::ReportStartupTimeGame(const std::string& stat) {
    QFAnalyticsManager::ReportStartupTime(stat, true, LoadTimerReportType::Initial);
}

void OrvAssetBundleManager::GetClientReleaseVersion(std::string& bundleVersion,
                                                    std::string& bundleShortVersion) {
    bundleVersion = OrvAndroidPlugin::GetManifestVersionName();
    bundleShortVersion = std::to_string(OrvAndroidPlugin::GetManifestVersionCode());
    // A host with no package manifest to ask answers nothing: the application's version stands.
    if (bundleVersion.empty()) {
        bundleVersion = Engine::Application::version();
        bundleShortVersion = Engine::Application::version();
    }
}

void OrvAssetBundleManager::ODBFailToQuitGame() {
    Engine::Application::Quit();
}

void OrvAssetBundleManager::ODBLoadFailedCallback(ODBPackageType type, const std::string& id,
                                                  const std::string& missingBundleName) {
    const std::string text = std::string("Missing ODB : ") + ODBPackageTypeName(type) + " - " + "ID : " + id +
                             "\n" + "ODB file : " + missingBundleName + " is missing.";
    // The run's log carries it too: the missing-content notice is gathered from the logged errors.
    Engine::Debug::LogError(text);
    OrvDebug::LogCriticalError(text);
}

void OrvAssetBundleManager::Update() {
    if (disableTimedUnloadingAB) {
        return;
    }
    const bool idle = isBusy <= 0 && !activeWWW && !activeFTUEWWW &&
                      (TotalLoadSteps < 1 || CurrentLoadStep >= TotalLoadSteps) && !isUnloading;
    if (!idle) {
        // Activity throws away the time counted so far, so the interval has to pass again in full;
        // -1 marks a clock that is not running.
        idleStartTime = -1.0f;
        return;
    }
    if (idleStartTime < 0) {
        idleStartTime = Now();
    }
    // With an interval of 30 and idleness since second 100, the queue is worked off in the first
    // frame after 130. The clock then restarts, so the next run needs another whole interval.
    if (Now() - idleStartTime > timedUnloadInterval) {
        UnloadQueuedAssetBundles(false);
        idleStartTime = -1.0f;
    }
}

} // namespace OrvCore
