/*
 * Builds the names and addresses of the game's asset bundles, loads the start-up bundles one after
 * another and then moves on to the next scene. Update starts the run; a chain of routines finds
 * the addresses and asks for the first bundle, and from there each finished load starts the next
 * through its callback. The shared state is loadCount and doneCount: loadCount is also the index
 * into StartUpAssetBundleList, and the run is over once doneCount has caught up with it. The
 * character bundles go through a second pass on the same two counters. A failed load halts its
 * chain until the retry callback given to ShowMessage resumes it.
 */
#include "content/bundles/QFAssetBundleDownloader.h"

#include <algorithm>

#include "content/ContentHost.h"
#include "content/FontAssetManager.h"
#include "content/OrvLODConfigManager.h"
#include "content/OrvMemoryManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvMusicController.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloaderUI.h"
#include "core/OrvLogger.h"
#include "core/OrvSceneManager.h"
#include "core/OrvUtils.h"
#include "core/RJUtils.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/Language.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioMixer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Runtime.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/BundleCache.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/HXSettings.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/LoadingAnimPanelController.h"
#include "ui/widgets/KQWaitIndicator.h"

namespace OrvCore {

namespace {

// The variant of the current configuration; the default high one outside a running game.
std::string CurrentVariant() {
    // Outside a running game the configuration manager is not asked at all. With a game running
    // but no configuration chosen, the result is the same first built-in entry, so callers get a
    // variant in each case.
    if (!Engine::Runtime::Current()) {
        return OrvLODConfigManager::BuiltInConfigs()[0].AssetBundleVariant;
    }
    const OrvLODConfig* config = OrvLODConfigManager::Entity()->GetCurrentLODConfig();
    return config ? config->AssetBundleVariant : OrvLODConfigManager::BuiltInConfigs()[0].AssetBundleVariant;
}
} // namespace

// The result is the type's prefix followed by assetName, all in lower case. A type missing from
// the table gets no prefix, so the name is then just the lower-cased assetName. isLowrez has no
// influence.
std::string QFAssetBundleDownloader::GetBundleNameByPackageType(ODBPackageType type,
                                                                std::string_view assetName, bool isLowrez) {
    (void)isLowrez;
    // The table is filled on the first call and kept for later ones. Several enumerators do not
    // match the wording of their prefix (CHARACTER_ANIM takes the cars prefix, ALLINONE the
    // character one), so look a type up here rather than infer its prefix from its name.
    if (ODBAssetBundlePrefix.empty()) {
        ODBAssetBundlePrefix = {
            {ODBPackageType::CHARACTER_ANIM, ODB_CARS_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::MAP, ODB_MAP_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::PROP, ODB_PROP_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::ALLINONE, ODB_CHARACTER_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::WEAPON_MODEL, ODB_ROSTERBG_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::CITY, ODB_CITY_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::FONT_ASSET, ODB_FONTASSET_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::BATTLEBG, ODB_BATTLEBG_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::WEAPON, ODB_PARTS_ENGINE_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::GENERIC_ANIM, ODB_PARTS_WHEELS_ASSETBUNDLE_NAME_PREFIX},
            {ODBPackageType::LEAFNODE, ODB_PARTS_EXHAUST_ASSETBUNDLE_NAME_PREFIX},
        };
    }
    auto it = ODBAssetBundlePrefix.find(type);
    std::string prefix = it == ODBAssetBundlePrefix.end() ? std::string() : it->second;
    return Engine::AsciiLower(prefix + std::string(assetName));
}

// Asks the content host which model the character uses and builds the name from the model's group
// and prefab. An id the host has no model for gives no value, which callers must tell apart from a
// name.
std::optional<std::string>
QFAssetBundleDownloader::GetCharacterAssetBundleName(const std::string& characterId) const {
    const std::optional<ContentHost::CharacterModel> model = GetContentHost().CharacterModelOf(characterId);
    if (!model) {
        return std::nullopt;
    }
    return GetCharacterAssetBundleName(model->group, model->rawPrefab);
}

std::string QFAssetBundleDownloader::GetCharacterAssetBundleName(std::string_view group,
                                                                 std::string_view modelName, bool lowRez) {
    (void)lowRez;
    // Group "Heroes" and model "Max" give the character prefix followed by "heroes_max". The
    // lower-casing covers the prefix too.
    return Engine::AsciiLower(ODB_CHARACTER_ASSETBUNDLE_NAME_PREFIX + std::string(group) + "_" +
                              std::string(modelName));
}

std::string QFAssetBundleDownloader::GetSSVariantAssetBundleName(std::string_view group,
                                                                 std::string_view modelName, bool lowRez,
                                                                 std::string_view variant) {
    // Appends to the character bundle's own name, so the two stay in step: group "Heroes", model
    // "Max" and variant "HD" end in "heroes_max_tex.hd".
    return GetCharacterAssetBundleName(group, modelName, lowRez) + "_tex." +
           Engine::AsciiLower(std::string(variant));
}

// The variant is that of the current configuration, whatever forceHigh says. Unlike the
// neighbouring builders this one does not lower the case, so baseName has to arrive in the form
// the bundle is stored under.
std::string QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(std::string_view baseName,
                                                                   bool forceHigh) {
    (void)forceHigh;
    return std::string(baseName) + "_tex." + CurrentVariant();
}

std::string QFAssetBundleDownloader::GetHiLowVariant(bool isLow) {
    (void)isLow;
    return CurrentVariant();
}

// Joins folder, asset name and, if asked for, the current variant: "Music/Intro" with variant "hd"
// gives the folder followed by "/music/intro.hd". appendVariantPrefix has no influence.
std::string QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName(std::string_view assetName,
                                                                     bool appendVariantPrefix,
                                                                     bool withVariant) {
    (void)appendVariantPrefix;
    std::string name = ON_DEMAND_LOOSE_FOLDER_NAME;
    name += '/';
    name += assetName;
    if (withVariant) {
        name += "." + CurrentVariant();
    }
    return Engine::AsciiLower(name);
}

// Depends on FirstMusicPath, which StartAssetBundleDownloadCoroutine may replace from the packed
// settings. A name taken before that step can therefore differ from the one loaded.
std::string QFAssetBundleDownloader::GetMusicAssetBundleName() {
    return GetOnDemandLooseAssetBundleName(FirstMusicPath, false, true);
}

std::string QFAssetBundleDownloader::GetMusicAssetBundleNameVRN() {
    return GetMusicAssetBundleName();
}

std::string QFAssetBundleDownloader::GetResourceAssetBundleNameTex(bool isLow) {
    (void)isLow;
    std::string name = RESOURCE_TEX_ASSET_BUNDLE_NAME;
    name += '.';
    name += CurrentVariant();
    return Engine::AsciiLower(name);
}

// Maps the short name of a start-up entry to its real bundle name. FONT depends on the current
// language, MUSIC and the texture bundle on the current variant, and the fixed names come back
// unchanged. An unknown name gives an empty string, not an error.
std::string QFAssetBundleDownloader::GetAssetBundleName(std::string_view startUpName) {
    if (startUpName == "FONT") {
        return GetBundleNameByPackageType(ODBPackageType::FONT_ASSET,
                                          LanguageCodeName(Language::currentLanguage()));
    }
    if (startUpName == "MUSIC") {
        return GetMusicAssetBundleNameVRN();
    }
    if (startUpName == "qf_resources_tex") {
        return GetResourceAssetBundleNameTex();
    }
    for (const char* fixed : {COMMON_ASSET_BUNDLE_NAME, RESOURCE_ASSET_BUNDLE_NAME, SCENE_ASSET_BUNDLE_NAME,
                              SHAREDROSTER_ASSET_BUNDLE_NAME}) {
        if (startUpName == fixed) {
            return fixed;
        }
    }
    return {};
}

// ---- creation and the frame ---------------------------------------------------------------------

namespace {

const char* kErrorTitle = "!!ERROR_LOADING_ASSETS_TITLE";
const char* kErrorBody = "!!ERROR_LOADING_ASSETS_BODY";

std::string Loc(const char* key) {
    return OrvLocalization::Get(key);
}

// "a/b/c" gives "c", a name without a slash comes back whole, and one that ends in a slash gives
// an empty string.
std::string LastSegment(const std::string& name) {
    std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool ActiveSceneIs(std::string_view name) {
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    return scene && scene->name() == name;
}

// Tests for the instance first, so that asking does not depend on a scene flow manager being
// there; without one the answer is no.
bool InBattle() {
    return SceneFlowManager::HasInstance() && SceneFlowManager::Instance()->InBattleScene();
}

// The packed settings file, or an empty object when it is missing or malformed.
Engine::Json::Object ReadPackedSettings() {
    // Reading may throw and parsing may yield nothing or something other than an object. Each of
    // these is logged and ends in the empty object below, so callers see missing members instead
    // of an exception.
    try {
        std::string text = RJUtils::GetJsonFileContent(QFAssetBundleDownloader::ASSET_BUNDLE_SETTINGS_FILE);
        auto doc = Engine::Json::TryParse(text);
        if (doc && doc->is_object()) {
            return doc->as_object();
        }
        Engine::Debug::LogError(std::string(QFAssetBundleDownloader::ASSET_BUNDLE_SETTINGS_FILE) +
                                " is not a JSON object");
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("cannot read ") + QFAssetBundleDownloader::ASSET_BUNDLE_SETTINGS_FILE +
                                ": " + e.what());
    }
    return {};
}

// A member that is absent and one that is not a string give the same empty result; numbers and
// booleans are not converted. An empty string is a value, so callers that cannot use one test for
// it themselves.
std::optional<std::string> TextMember(const Engine::Json::Object& o, const char* key) {
    const Engine::Json::Value* v = o.if_contains(key);
    if (!v || !v->is_string()) {
        return std::nullopt;
    }
    return std::string(v->as_string());
}

OrvAssetBundleManager* Bundles() {
    return OrvAssetBundleManager::Instance();
}
} // namespace

void QFAssetBundleDownloader::Awake() {
    if (SceneFlowManager::HasInstance() &&
        SceneFlowManager::Instance()->GetCurrentScene() == SceneFlowManager::Scene::AssetLoader) {
        QFAnalyticsManager::ReportStartupTime("LAUNCH", true, LoadTimerReportType::Initial);
    }
    OrvMusicController::UpdateMusicStatus();
    // The flag pairs this subscription with the one Unsubscribe in OnDestroy, so that a repeated
    // Awake adds no second handler. The handler holds a Ref and tests it, as the event can outlive
    // this object.
    if (!subscribedSceneLoaded_) {
        sceneLoadedToken_ = Engine::SceneManager::sceneLoaded().Subscribe(
            [self = Engine::Ref<QFAssetBundleDownloader>(this)](Engine::Scene* scene, Engine::LoadSceneMode mode) {
                if (QFAssetBundleDownloader* d = self.Get()) {
                    d->OnLevelLoaded(scene, mode);
                }
            });
        subscribedSceneLoaded_ = true;
    }
    (void)OrvMemoryManager::Instance();
    if (resourcePathPrefix_hires.empty()) {
        resourcePathPrefix_hires = "Assets/_hirez/Resources/";
    }
    if (resourcePathPrefix_lores.empty()) {
        resourcePathPrefix_lores = "Assets/_lowrez/Resources/";
    }
    InitializeStartUpBundleConfig();
    // The settings' own start-up step: the program reads them (HXSettings::Init, app/main.cpp)
    // before the first scene, as it needs their folder; a second call here would do nothing.
    // A new client version may not read the bundles an older one cached: start afresh, once.
    const std::string version = Engine::Application::version();
    const std::string stored = Engine::SettingsStore::GetString(CLIENT_VERSION_KEY);
    // An empty stored value means that no version was recorded yet and also clears the cache. The
    // new version is saved straight after, so the next start with the same version skips this
    // block and keeps its cached bundles.
    if (stored.empty() || stored != version) {
        Engine::Debug::Log("client version " + (stored.empty() ? std::string("(none)") : stored) + " -> " +
                           version + ": clearing the bundle cache");
        Engine::BundleCache::ClearCache();
        Engine::SettingsStore::SetString(CLIENT_VERSION_KEY, version);
        Engine::SettingsStore::Save();
    }
    // Forcing the configuration here, before a bundle is asked for, matters because the variant is
    // part of the bundle names.
    if (!forcingLODConfig.empty()) {
        OrvLODConfigManager::Entity()->ForceLODConfig(forcingLODConfig);
    }
    // This first screen is hung under this object's transform and so survives scene changes with
    // it, given the DontDestroyOnLoad below. OnLevelLoaded may later put another in its place.
    if (!preloadAssetBundleDownloaderUIPrefabName.empty()) {
        if (Engine::GameObject* prefab = Engine::Resources::Load(preloadAssetBundleDownloaderUIPrefabName)) {
            Engine::GameObject* copy = Engine::Instantiate(prefab, transform());
            ui.Reset(copy->GetComponentInChildren<QFAssetBundleDownloaderUI>());
        }
    }
    Engine::DontDestroyOnLoad(gameObject());
    OrvSingleton<QFAssetBundleDownloader>::Awake();
}

void QFAssetBundleDownloader::Start() {
    if (Engine::Text* label = mBuildVersion.Get()) {
        Engine::Object::Destroy(label);
    }
    if (Engine::Text* label = StepProgressionText.Get()) {
        Engine::Object::Destroy(label);
        StepProgressionString.clear();
    }
}

void QFAssetBundleDownloader::OnDestroy() {
    if (subscribedSceneLoaded_) {
        Engine::SceneManager::sceneLoaded().Unsubscribe(sceneLoadedToken_);
        subscribedSceneLoaded_ = false;
    }
    OrvSingleton<QFAssetBundleDownloader>::OnDestroy();
}

// Rebuilds the list in load order. Slot 0 stays empty for the version step, so real bundles begin
// at index 1, and StartUpBundleDownload relies on that. There are five bundles without a font and
// six with one, which makes the list six or seven entries long.
void QFAssetBundleDownloader::InitializeStartUpBundleConfig() {
    StartUpAssetBundleList.clear();
    StartUpAssetBundleList.emplace_back(std::nullopt); // the version step
    auto add = [this](const char* name, AssetBundleType type,
                      std::function<void(const std::shared_ptr<Engine::AssetBundle>&)> done) {
        BundleConfig config;
        config.Name = name;
        config.BundleType = type;
        config.DoneCallback = std::move(done);
        StartUpAssetBundleList.emplace_back(std::move(config));
    };
    Engine::Ref<QFAssetBundleDownloader> self(this);
    // Music comes first so that it can play while the remaining bundles load. The callback tests
    // its Ref, as the load may end after this object is gone.
    add("MUSIC", AssetBundleType::OnDemandLoose, [self](const std::shared_ptr<Engine::AssetBundle>& b) {
        if (self) {
            self->FinishLoadMusicAssetBundle(b);
        }
    });
    // Decided once, when the list is built. A language change afterwards does not add or remove
    // the entry, though the FONT name itself follows the language that is current when it is asked
    // for.
    if (Language::DoesNeedFontAssetODB()) {
        add("FONT", AssetBundleType::OnDemandBundle, [self](const std::shared_ptr<Engine::AssetBundle>& b) {
            if (self) {
                self->FinishLoadFontAssetBundle(b);
            }
        });
    }
    add(COMMON_ASSET_BUNDLE_NAME, AssetBundleType::Streaming, nullptr);
    add(RESOURCE_TEX_ASSET_BUNDLE_NAME, AssetBundleType::Streaming, nullptr);
    add(RESOURCE_ASSET_BUNDLE_NAME, AssetBundleType::Streaming, nullptr);
    add(SCENE_ASSET_BUNDLE_NAME, AssetBundleType::Streaming, nullptr);
}

// Answers false, with nothing started, while the game is not running, the analytics object is
// missing, a battle is on or another scene is active. Update then tries again on the next frame.
// True means that the start was made and must not be repeated.
bool QFAssetBundleDownloader::OnDeviceTokenReceived() {
    if (!Engine::Runtime::Current() || !Engine::FindObjectOfType<QFAnalyticsManager>() || InBattle() ||
        !ActiveSceneIs("AssetLoaderScene")) {
        return false;
    }
    StartAssetBundleDownload();
    return true;
}

void QFAssetBundleDownloader::Update() {
    // While the device is offline the waiting time adds up and no start is attempted, because the
    // start sits in the other branch. RetryConnectionCallback sets the time back to zero.
    if (checkConnection && GetNetReachability() == 0) {
        mConnectionWaitTime += Engine::Time::deltaTime();
        if (mConnectionWaitTime > SESSION_TIMEOUT_TIME) {
            OnConnectionError();
        }
    } else if (!startedAssetBundleDownload) {
        // Tried on every frame until it starts, not once: a first frame that comes before the
        // asset-loader scene or the analytics are up must not leave the game waiting for good.
        startedAssetBundleDownload = OnDeviceTokenReceived();
    }
    if (Engine::Input::touchCount() > 0) {
        mClickToProceed = true;
    }
    // The test for loadCount above zero keeps the state before the start, with nothing loaded and
    // nothing asked for, from counting as finished. Without a next scene the block waits, even if
    // all loads are done.
    if (loadCount > 0 && doneCount >= loadCount && !nextSceneToLoad.empty()) {
        // The start-up time is taken once. If a later pass sets a further scene, the value of the
        // first finish is reported again rather than one that includes play time.
        if (!loggedFinish_) {
            loggedFinish_ = true;
            startupTime = Engine::Time::realtimeSinceStartup() - startTime;
            QFAnalyticsManager::ReportStartupTime("BUNDLE_DL_FINISH", true, LoadTimerReportType::Initial);
        }
        if (QFAnalyticsManager* analytics =
                Engine::Runtime::Current() ? Engine::FindObjectOfType<QFAnalyticsManager>() : nullptr) {
            analytics->TrackLoadingEnds(startupTime, "StartupAssetBundles");
        }
        // Emptying nextSceneToLoad in the same step makes the scene load happen once; otherwise
        // the condition above would hold again on the next frame and start it anew.
        const std::string next = std::exchange(nextSceneToLoad, std::string());
        OrvSceneManager::Instance()->LoadLevelAsync(next, [] {
            if (KQWaitIndicator* wait = Engine::FindObjectOfType<KQWaitIndicator>()) {
                wait->disabled = true;
            }
        });
        checkConnection = false;
    }
    if (Engine::AudioSource* music = musicAudioSource.Get(); music && music->clip && !music->isPlaying()) {
        // The first music repeats until the game's own music controller is there; once it is,
        // an ended first music goes for good, so that the controller's own music can begin.
        if (OrvMusicController::HasInstance()) {
            musicAudioSource.Reset();
            Engine::Object::Destroy(music);
        } else if (!firstMusicStopped_) {
            music->Play();
        }
    }
}

// Outside the asset-loader scene the device is asked only when more than one whole second has
// passed since the last check. After a check at second 100, calls at 100 and 101 return the stored
// value and a call at 102 asks again. In the asset-loader scene each call asks the device.
int QFAssetBundleDownloader::GetNetReachability() {
    // The server clock's UTC second, as the rest of the game's timers count.
    const auto second = static_cast<std::uint32_t>(
        (RJUtils::ServerTimeUtc().Ticks() - RJUtils::EPOCH.Ticks()) / Engine::TimeSpan::TicksPerSecond);
    if (!ActiveSceneIs("AssetLoaderScene") && lastNetworkCheckTS != 0 && second <= lastNetworkCheckTS + 1) {
        return networkReachability;
    }
    networkReachability = Engine::Device::Current().internetReachability;
    // Zero in lastNetworkCheckTS means "not checked yet", so a check that falls on second 0 is
    // stored as 1.
    lastNetworkCheckTS = second == 0 ? 1 : second;
    return networkReachability;
}

void QFAssetBundleDownloader::OnConnectionError() {
    // Update calls this on each offline frame once the limit has passed. The flag keeps that down
    // to one message until the player chooses to retry.
    if (mShowingErrorMessage) {
        return;
    }
    mShowingErrorMessage = true;
    Engine::Ref<QFAssetBundleDownloader> self(this);
    ShowMessage(Loc("!!WARNING_CONNECTIONERROR"), Loc("!!WARNING_CONNECTIONERROR_DESC"),
                [self] {
                    if (self) {
                        self->RetryConnectionCallback();
                    }
                },
                Loc("!!BUTTON_RETRY"));
}

// Both values are reset together: the flag allows a new message, and the cleared time gives the
// connection a full waiting period before that message can come.
void QFAssetBundleDownloader::RetryConnectionCallback() {
    mShowingErrorMessage = false;
    mConnectionWaitTime = 0.0f;
}

// Acts on the first scene load only. The flag is set before the prefab is looked up, so an empty
// name or a prefab that cannot be loaded is not tried again, and the screen made in Awake stays.
void QFAssetBundleDownloader::OnLevelLoaded(Engine::Scene*, Engine::LoadSceneMode) {
    if (reloadedUI) {
        return;
    }
    reloadedUI = true;
    if (assetBundleDownloaderUIPrefabName.empty()) {
        return;
    }
    Engine::GameObject* prefab = Engine::Resources::Load(assetBundleDownloaderUIPrefabName);
    if (!prefab) {
        return;
    }
    // The old screen is taken down before the new one is made, and only once the new prefab is
    // known to exist, so a failed lookup does not leave the player without a screen.
    if (QFAssetBundleDownloaderUI* old = ui.Get()) {
        old->DestroyUI();
    }
    Engine::GameObject* copy = Engine::Instantiate(prefab, transform());
    ui.Reset(copy->GetComponentInChildren<QFAssetBundleDownloaderUI>());
}

// ---- content addresses ---------------------------------------------------------------------------

std::string QFAssetBundleDownloader::ResolvePackedAddress(const std::string& address) {
    if (address.empty() || address.find("://") != std::string::npos || address.front() == '/') {
        return address;
    }
    std::string base = RJUtils::GetStreamingAssetsPath();
    if (!base.empty() && base.back() != '/') {
        base += '/';
    }
    return base + address;
}

void QFAssetBundleDownloader::GetAssetBundleURLFromLocal() {
    const Engine::Json::Object settings = ReadPackedSettings();
    OrvAssetBundleManager* bundles = Bundles();
    // The start-up bundles always come from the packed data, whatever the file names.
    m_CachedAssetBundleBaseURL = RJUtils::GetStreamingAssetsPath() + "/";
    // Here and below, a value the bundle manager already has wins over the packed one. The copies
    // cached in this class are overwritten regardless, which is why the ODL and ODB getters read
    // from the manager and not from those copies.
    if (bundles->AssetBundleURL.empty()) {
        bundles->AssetBundleURL = m_CachedAssetBundleBaseURL;
    }
    m_CachedODLAssetBundleBaseURL = ResolvePackedAddress(TextMember(settings, "odl_asset_bundle_url").value_or(""));
    if (bundles->ODLAssetBundleURL().empty()) {
        bundles->SetODLAssetBundleURL(m_CachedODLAssetBundleBaseURL);
    }
    m_CachedODBAssetBundleBaseURL = ResolvePackedAddress(TextMember(settings, "odb_asset_bundle_url").value_or(""));
    if (bundles->ODBAssetBundleURL().empty()) {
        bundles->SetODBAssetBundleURL(m_CachedODBAssetBundleBaseURL);
    }
    m_ODLBundlefileURL = HXSettings::ODL_VERSION_URL;
    m_ODBBundlefileURL = HXSettings::ODB_VERSION_URL;
    if (bundles->ODLVersionFileURL.empty()) {
        bundles->ODLVersionFileURL = m_ODLBundlefileURL;
    }
    if (bundles->ODBVersionFileURL.empty()) {
        bundles->ODBVersionFileURL = m_ODBBundlefileURL;
    }
    if (auto devices = TextMember(settings, "device_list_url_base"); devices && bundles->s3BaseURL.empty()) {
        bundles->s3BaseURL = ResolvePackedAddress(*devices);
    }
}

Engine::Routine QFAssetBundleDownloader::GetAssetBundleURLCoroutine() {
    OrvAssetBundleManager* bundles = Bundles();
    // GetAssetBundleURLFromLocal leaves this address non-empty, as it ends in a slash at the
    // least. The packed settings are therefore not applied a second time if the routine runs
    // again.
    if (bundles->AssetBundleURL.empty()) {
        GetAssetBundleURLFromLocal();
    }
    Engine::Ref<QFAssetBundleDownloader> self(this);
    // Named, not temporaries of the co_await: a routine stopped while it waits must not destroy
    // them twice.
    Engine::Routine versionFile = bundles->GetODLUrlFromS3([self](const std::string& error) {
        if (self) {
            self->ErrorVersionCallback(error);
        }
    });
    co_await std::move(versionFile);
    // This wait holds the start-up back when the version file brought no address:
    // ErrorVersionCallback shows its message, and the routine goes on only after a retry has
    // filled the address in. The ODB address is not waited for and may be empty when the addresses
    // are handed over.
    Engine::WaitUntil addresses{[this] {
        return !GetAssetBundleBaseURL().empty() && !GetODLAssetBundleBaseURL().empty();
    }};
    co_await std::move(addresses);
    HandAddressesToResourceManager();
    // Set after the hand-over, so that whoever waits for the flag finds the addresses already in
    // place.
    OrvResourceManager::Instance()->areBaseURLsLoaded = true;
}

// Copies the addresses as they are now. It is called again after each start-up bundle, because the
// resource manager keeps values of its own that do not follow later changes here.
void QFAssetBundleDownloader::HandAddressesToResourceManager() {
    OrvResourceManager* resources = OrvResourceManager::Instance();
    resources->assetBundleBaseURL = GetAssetBundleBaseURL();
    resources->ODLassetBundleBaseURL = GetODLAssetBundleBaseURL();
    resources->ODBassetBundleBaseURL = GetODBAssetBundleBaseURL();
}

void QFAssetBundleDownloader::ErrorVersionCallback(const std::string& error) {
    // An error does not matter if an ODL address is known anyway, from the packed settings for
    // instance. Only without one is the start-up stuck and the player asked to retry.
    if (error.empty() || !GetODLAssetBundleBaseURL().empty()) {
        return;
    }
    Engine::Ref<QFAssetBundleDownloader> self(this);
    ShowMessage(Loc(kErrorTitle) + "80", Loc(kErrorBody) + "\n",
                [self] {
                    if (!self) {
                        return;
                    }
                    // The version file again, with the same verdict afterwards.
                    self->StartRoutine(Bundles()->GetODLUrlFromS3([self](const std::string& e) {
                        if (self) {
                            self->ErrorVersionCallback(e);
                        }
                    }),
                                       "ErrorVersionRetryCallback");
                },
                Loc("!!Btn_Retry"));
}

// Takes the manager's address on the first call that finds the cache empty and keeps it from then
// on. While both are empty it returns an empty string, which GetAssetBundleURLCoroutine waits on.
std::string QFAssetBundleDownloader::GetAssetBundleBaseURL() {
    if (m_CachedAssetBundleBaseURL.empty()) {
        m_CachedAssetBundleBaseURL = Bundles()->AssetBundleURL;
    }
    return m_CachedAssetBundleBaseURL;
}

std::string QFAssetBundleDownloader::GetODLAssetBundleBaseURL() const {
    return OrvAssetBundleManager::Instance()->ODLAssetBundleURL();
}

std::string QFAssetBundleDownloader::GetODBAssetBundleBaseURL() const {
    return OrvAssetBundleManager::Instance()->ODBAssetBundleURL();
}

// Loose and packaged on-demand bundles have addresses of their own; other types, the streaming
// start-up bundles among them, use the packed base address.
std::string QFAssetBundleDownloader::GetAssetBundleURL(AssetBundleType type) {
    switch (type) {
    case AssetBundleType::OnDemandLoose:
        return GetODLAssetBundleBaseURL();
    case AssetBundleType::OnDemandBundle:
        return GetODBAssetBundleBaseURL();
    default:
        return GetAssetBundleBaseURL();
    }
}

// ---- the start-up download -----------------------------------------------------------------------

void QFAssetBundleDownloader::StartAssetBundleDownload() {
    startTime = Engine::Time::realtimeSinceStartup();
    startupTime = -1.0f;
    // Bundles are already in use, so nothing is left to load. Equal counters of one meet the
    // finish test in Update, which goes on to the next scene if one is set.
    if (OrvResourceManager::Instance()->m_UsingAssetBundles) {
        loadCount = 1;
        doneCount = 1;
        return;
    }
    StartRoutine(GetClientVersionFromS3(), "GetClientVersionFromS3");
}

Engine::Routine QFAssetBundleDownloader::GetClientVersionFromS3() {
    Engine::Routine addresses = GetAssetBundleURLCoroutine();
    co_await std::move(addresses);
    if (!InBattle() && Engine::Runtime::Current()) {
        if (QFAnalyticsManager* analytics = Engine::FindObjectOfType<QFAnalyticsManager>()) {
            QFAnalyticsManager::ReportStartupTime("BUNDLE_DL_READY", true, LoadTimerReportType::Initial);
            if (const OrvLODConfig* config = OrvLODConfigManager::Entity()->GetCurrentLODConfig()) {
                analytics->SetProperty("asset_bundle", config->ConfigName);
            }
        }
    }
    // This routine ends once the first bundle has been asked for, not when the list is through.
    // The manifest load below is started on the bundle manager without being waited for, and so
    // can run beside the start-up loads.
    Engine::Routine list = StartAssetBundleDownloadCoroutine();
    co_await std::move(list);
    Bundles()->StartRoutine(Bundles()->LoadODBManifest(GetODBAssetBundleBaseURL() + "Android/"), "LoadODBManifest");
}

Engine::Routine QFAssetBundleDownloader::StartAssetBundleDownloadCoroutine() {
    OrvAssetBundleManager* bundles = Bundles();
    bundles->CurrentLoadStep = 0;
    bundles->TotalLoadSteps = 4;
    // Without a screen there is nothing to wait for. The screen is looked up anew at each test, so
    // it may be replaced by OnLevelLoaded in the meantime.
    Engine::WaitUntil screenReady{[this] { return !ui || ui->IsReadyToDownload(); }};
    co_await std::move(screenReady);
    const Engine::Json::Object settings = ReadPackedSettings();
    // Read before the first load, because FirstMusicPath decides both the name of the music bundle
    // and the clip taken from it. An empty or missing setting keeps the path that is already
    // there.
    if (auto music = TextMember(settings, "first_music_path"); music && !music->empty()) {
        FirstMusicPath = *music;
    }
    // Steps over the version entry in slot 0. With loadCount at 0 before, the first load uses
    // index 1. The matching count in doneCount comes last, in LoadStartupAssetBundleDoneCallback.
    ++loadCount;
    CalculateDownloadSize();
}

// An exception from the size request becomes a plain failure with size 0, so callers need to check
// only the result.
bool QFAssetBundleDownloader::GetDownloadSize(const std::string& baseURL, const std::string& name,
                                              int& size) {
    try {
        return OrvUtils::GetWebFileSize(baseURL + "Android/" + name, size);
    } catch (const std::exception&) {
        size = 0;
        return false;
    }
}

void QFAssetBundleDownloader::CalculateDownloadSize() {
    Engine::BundleCache::SetMaximumAvailableDiskSpace(CACHE_MAXIMUM_DISK_SPACE);
    totalDownloadSize = 0;
    for (auto& entry : StartUpAssetBundleList) {
        if (entry) {
            // Each bundle weighs the same, so the progress bar counts bundles and not bytes. Five
            // bundles give a total of 5, and each finished one is worth a fifth.
            entry->Size = 1;
            totalDownloadSize += entry->Size;
        }
    }
    if (LoadingAnimPanelController::HasInstance()) {
        LoadingAnimPanelController::Instance()->ShowAnimPanel();
    }
    StartUpBundleDownload();
}

void QFAssetBundleDownloader::StartUpBundleDownload() {
    // loadCount is the index of the next entry. Past the end of the list, or on the empty version
    // slot, nothing is loaded and no callback follows.
    if (loadCount < 0 || loadCount >= static_cast<int>(StartUpAssetBundleList.size()) ||
        !StartUpAssetBundleList[std::size_t(loadCount)]) {
        return;
    }
    const BundleConfig& entry = *StartUpAssetBundleList[std::size_t(loadCount)];
    OrvAssetBundleManager* bundles = Bundles();
    Engine::Ref<QFAssetBundleDownloader> self(this);
    // Checked before loadCount goes up, so the retry can call this method again directly and meet
    // the same entry. A load that fails later has to go through ErrorRetryCallback, which takes
    // the count back first.
    if (bundles->IsDiskSpaceFull()) {
        ShowMessage(Loc(kErrorTitle), Loc("!!ERROR_LOADING_ASSETS_BODY_NO_SPACE") + "\n",
                    [self] {
                        if (self) {
                            self->StartUpBundleDownload();
                        }
                    },
                    Loc("!!Btn_Retry"));
        return;
    }
    // Raised before the request, so that the count is already right if the callback should come
    // before LoadAssetBundle returns. The entry travels along as a copy inside the std::any and
    // does not depend on the list staying as it is.
    ++loadCount;
    currentAssetBundleSize = entry.Size;
    bundles->LoadAssetBundle(
        {.baseURL = GetAssetBundleURL(entry.BundleType),
         .name = entry.AssetBundleName(),
         .type = entry.BundleType,
         .isODL = entry.BundleType == AssetBundleType::OnDemandLoose,
         .cache = true,
         .showProgressBar = true},
        [self](bool ok, const std::string& error, std::shared_ptr<Engine::AssetBundle> bundle,
               const std::any& param) {
            if (self) {
                self->LoadStartupAssetBundleDoneCallback(ok, error, bundle, param);
            }
        },
        std::any(entry));
}

void QFAssetBundleDownloader::LoadStartupAssetBundleDoneCallback(bool success, const std::string& error,
                                                                 const std::shared_ptr<Engine::AssetBundle>& bundle,
                                                                 const std::any& param) {
    // The pointer form of any_cast gives null instead of throwing when param holds something else.
    // In that case the counters stay untouched.
    const BundleConfig* entry = std::any_cast<BundleConfig>(&param);
    if (!entry) {
        return;
    }
    const std::string name = entry->AssetBundleName();
    if (!success) {
        Engine::Debug::LogError("start-up bundle " + name + " failed: " + error);
        Engine::Ref<QFAssetBundleDownloader> self(this);
        ShowMessage(Loc(kErrorTitle) + "1", Loc(kErrorBody) + "\n" + entry->Name + "\n" + name,
                    [self] {
                        if (self) {
                            self->ErrorRetryCallback();
                        }
                    },
                    Loc("!!Btn_Retry"));
        return;
    }
    // Goes up only on success, so a failed bundle keeps doneCount behind loadCount and Update
    // cannot leave the scene while the message waits for an answer.
    ++doneCount;
    QFAnalyticsManager::ReportStartupTime("BUNDLE_DL_DONE : " + name, true, LoadTimerReportType::Initial);
    currentLoadProgress += 1.0f;
    downloadedSize += entry->Size;
    ++Bundles()->CurrentLoadStep;
    if (entry->DoneCallback) {
        entry->DoneCallback(bundle);
    }
    // The addresses are handed over before the resource manager is told to use bundles. A load
    // that succeeded without a bundle object switches that use off.
    HandAddressesToResourceManager();
    OrvResourceManager::Instance()->SetUsingAssetBundles(bundle != nullptr, false);
    // With six entries and both counters started at zero, the fifth bundle brings doneCount to 5.
    // Since 5 + 1 is not below 6, the chain ends and the placeholder raises it to 6, equal to
    // loadCount. Raising it earlier would let the two counters meet before the last bundle is in.
    if (doneCount + 1 < static_cast<int>(StartUpAssetBundleList.size())) {
        StartUpBundleDownload();
    } else {
        ++doneCount; // the version step's placeholder
    }
}

void QFAssetBundleDownloader::ErrorRetryCallbackCalc() {
    StartRoutine(RunWhenNoPopup([this] { CalculateDownloadSize(); }), "ErrorRetryCallbackCalc");
}

Engine::Routine QFAssetBundleDownloader::FatalError() {
    // The loop has no exit: each answer brings the same message up again. The flag is shared with
    // the popup's callback, which may outlive one round, and each round gets a new one so that an
    // old press does not count. Waiting for the popup to close as well keeps two messages from
    // overlapping.
    for (;;) {
        auto pressed = std::make_shared<bool>(false);
        ShowMessage(
            Loc(kErrorTitle), Loc("!!ERROR_LOADING_ASSETS_BODY_NO_SPACE"), [pressed] { *pressed = true; },
            Loc("!!Btn_Retry"));
        Engine::WaitUntil answered{[pressed] { return *pressed && !IsAnyPopupShowing(); }};
        co_await std::move(answered);
    }
}

void QFAssetBundleDownloader::SpawnSharedRosterPackage() {
    const char* path = "RosterPackages/_RosterSharedPackage";
    OrvResourceManager::Asset asset = OrvResourceManager::_LoadResource(
        path, Engine::AssetKind::Template, nullptr, AssetBundleType::OnDemandBundle);
    auto* tmpl = dynamic_cast<Engine::TemplateAsset*>(asset.get());
    // Covers both a failed load and an asset that is not a template, since dynamic_cast gives null
    // for each.
    if (!tmpl || !tmpl->root) {
        return;
    }
    // The copy is made before the bundle is released below, as the template comes from that
    // bundle. It is kept across scene changes.
    Engine::DontDestroyOnLoad(Engine::Instantiate(tmpl->root.Get()));
    OrvAssetBundleManager* bundles = Bundles();
    if (auto bundle = bundles->GetAssetBundleForResource(
            OrvResourceManager::FixPath(path, false, AssetBundleType::OnDemandBundle))) {
        bundles->UnloadAssetBundle(bundle, false, false);
    }
}

void QFAssetBundleDownloader::ErrorRetryCallback() {
    // The failed load had raised loadCount. Taking it back makes StartUpBundleDownload pick the
    // same entry: if index 3 failed, the count stood at 4 and returns to 3.
    --loadCount;
    StartRoutine(RunWhenNoPopup([this] { StartUpBundleDownload(); }), "ErrorRetryCallback");
}

// A retry is chosen from a popup that may still be on screen. Holding the action back until it has
// closed means that a new failure does not raise its message over the old one.
Engine::Routine QFAssetBundleDownloader::RunWhenNoPopup(std::function<void()> action) {
    Engine::WaitUntil noPopup{[] { return !IsAnyPopupShowing(); }};
    co_await std::move(noPopup);
    action();
}

// Sees only popups of SimplePopupController. For a platform alert, or without a controller, it
// answers no and RunWhenNoPopup does not hold its action back.
bool QFAssetBundleDownloader::IsAnyPopupShowing() {
    return SimplePopupController::HasInstance() &&
           SimplePopupController::Instance()->GetPopupPriority() != PopupPriority::None;
}

// The value shown only grows, because currProgress is replaced by larger candidates alone; a retry
// does not move the bar backwards. With a total of 5, two bundles done and the third half loaded,
// the result is (2 + 0.5) / 5 = 0.5. A total of zero is kept out of both divisions.
bool QFAssetBundleDownloader::GetProgressCallback(std::string& message, float& progress) {
    progress = currProgress;
    // Looks for the bundle manager without insisting on one, so that drawing progress also works
    // when there is none; the finished sizes alone then count.
    OrvAssetBundleManager* bundles = OrvAssetBundleManager::FindInstance();
    const bool busy = bundles && bundles->IsBusy();
    if (busy) {
        const float current = bundles->GetLoadProgress(true, false) * float(currentAssetBundleSize);
        const float candidate =
            totalDownloadSize > 0 ? (float(downloadedSize) + current) / float(totalDownloadSize) : 0.0f;
        if (static_cast<int>(current) >= 0 && candidate > currProgress) {
            progress = currProgress = candidate;
        }
    } else if (totalDownloadSize > 0) {
        const float candidate = float(downloadedSize) / float(totalDownloadSize);
        if (candidate > currProgress) {
            progress = currProgress = candidate;
        }
    }
    message = Loc("!!LOADING");
    return true;
}

bool QFAssetBundleDownloader::IsMusicPlaying() const {
    const Engine::AudioSource* music = musicAudioSource.Get();
    return music && music->isPlaying();
}

void QFAssetBundleDownloader::StopMusic() {
    // Without the flag, Update would see a clip that is not playing and start it again on the next
    // frame.
    firstMusicStopped_ = true;
    if (Engine::AudioSource* music = musicAudioSource.Get()) {
        music->Stop();
    }
}

void QFAssetBundleDownloader::FinishLoadMusicAssetBundle(const std::shared_ptr<Engine::AssetBundle>& bundle) {
    // The clip is taken out of the bundle before the bundle is released. The bundle may be null,
    // in which case there is nothing to release.
    PlayMusic(bundle, false);
    if (bundle) {
        Bundles()->UnloadAssetBundle(bundle, false, false);
    }
}

void QFAssetBundleDownloader::PlayMusic(const std::shared_ptr<Engine::AssetBundle>& bundle, bool bIgnoreCacheCheck) {
    OrvAssetBundleManager* bundles = Bundles();
    // Skips the music only if the manifest is loaded and the three large bundles are all cached.
    // bIgnoreCacheCheck plays it regardless. This early return also leaves the mixer's volume
    // untouched.
    if (!bIgnoreCacheCheck && bundles->mainManifest && bundles->IsBundleCached(COMMON_ASSET_BUNDLE_NAME) &&
        bundles->IsBundleCached(RESOURCE_ASSET_BUNDLE_NAME) && bundles->IsBundleCached(SCENE_ASSET_BUNDLE_NAME)) {
        return; // a returning device: the start-up goes by too fast for music
    }
    auto clip = std::dynamic_pointer_cast<Engine::AudioClipAsset>(
        OrvResourceManager::LoadResource(bundle, FirstMusicPath, AssetBundleType::OnDemandLoose));
    // A missing clip or source leaves things silent without stopping the start-up: the volume is
    // still set, and the caller goes on to the next bundle.
    if (clip && clip->clip && musicAudioSource) {
        musicAudioSource->clip = clip->clip;
        // Update repeats the clip itself and uses the end of a play to hand over to
        // OrvMusicController. A looping source would not reach that end.
        musicAudioSource->loop = false;
        musicAudioSource->Play();
        firstMusicStopped_ = false;
    }
    if (masterMixer) {
        // The player's level from the first note on: silent when music is off.
        masterMixer->SetFloat("musicVol", OrvMusicController::LinearToDecibel(
                                              OrvMusicController::IsMusicDisabled()
                                                  ? 0.0f
                                                  : OrvMusicController::GetVolumeInSetting()));
    }
}

void QFAssetBundleDownloader::FinishLoadFontAssetBundle(const std::shared_ptr<Engine::AssetBundle>& bundle) {
    (void)bundle;
    // The language code finds the font itself; the bundle passed in only signals that its load is
    // over.
    Language::LoadFontAsset(Language::currentLanguage());
}

// ---- character bundles ---------------------------------------------------------------------------

void QFAssetBundleDownloader::LoadCharacterAssetBundles() {
    // Resets the pass completely, so it can be run again. The list is filled before the slide show
    // is considered, because tips are shown only if there is something to load and the first
    // tutorial is still open.
    characterAssetBundleIndex = 0;
    loadedCharacterAssetBundles.clear();
    loadingCharacterAssetBundle = false;
    SetCharacterBundleList();
    if (!characterAssetBundlesToLoad.empty() && !GetContentHost().IsFirstRunTutorialComplete()) {
        StartSlideShow(static_cast<int>(TipsType::BeforeFTUE));
    }
    // Stands for the pass as a whole and is matched by doneCount in FinishCharacterPass. It keeps
    // the counters apart until the last bundle is in; with an empty list both go up at once and
    // the pass is over straight away.
    ++loadCount;
    LoadNextCharacterAssetBundle();
}

// Both lists are filled in the host's order, one entry per bundle, duplicates included.
// LoadNextCharacterAssetBundle is the one that skips repeated names.
void QFAssetBundleDownloader::SetCharacterBundleList() {
    characterAssetBundleNamesToLoad.clear();
    characterAssetBundlesToLoad.clear();
    for (const ContentHost::CharacterBundle& bundle : GetContentHost().CharacterBundlesToPreload()) {
        characterAssetBundleNamesToLoad.push_back(bundle.name);
        AddTotalCharLoadProgress();
        characterAssetBundlesToLoad.push_back(
            {bundle.name, bundle.groupID, bundle.assetType, PackageTypeOf(bundle.assetType)});
    }
}

void QFAssetBundleDownloader::LoadNextCharacterAssetBundle(bool loadSceneAssetBundle) {
    (void)loadSceneAssetBundle;
    while (characterAssetBundleIndex < static_cast<int>(characterAssetBundlesToLoad.size())) {
        // A copy, not a reference: should the load finish at once, its callback can reach
        // FinishCharacterPass, which clears the list while this entry is still in use.
        const AssetBundleInfo info = characterAssetBundlesToLoad[std::size_t(characterAssetBundleIndex)];
        // The name was already asked for in this pass. Both counters go up together, so the
        // skipped entry leaves the distance between them unchanged.
        if (loadedCharacterAssetBundles.contains(info.name)) {
            ++characterAssetBundleIndex;
            ++loadCount;
            ++doneCount;
            continue;
        }
        Engine::Debug::Log("loading character asset bundle: " + info.name);
        loadedCharacterAssetBundles.insert(info.name);
        // A weight of zero keeps character loads out of GetProgressCallback, whose total covers
        // only the start-up bundles.
        currentAssetBundleSize = 0;
        // The index moves on before the load begins and so points one past the bundle in flight.
        // ErrorRetryCallback1a relies on this when it steps back by one.
        ++characterAssetBundleIndex;
        StartCharacterBundle(info);
        return;
    }
    FinishCharacterPass();
}

void QFAssetBundleDownloader::StartCharacterBundle(const AssetBundleInfo& info) {
    OrvResourceManager* resources = OrvResourceManager::Instance();
    const std::string base =
        resources->m_UsingAssetBundles ? GetODBAssetBundleBaseURL() : GetAssetBundleBaseURL();
    Engine::Ref<QFAssetBundleDownloader> self(this);
    // Set before the request and cleared first thing in the callback, so that
    // IsBusyDownloadingCharacterAssetBundles also covers the last bundle, for which the index has
    // already reached the end of the list.
    loadingCharacterAssetBundle = true;
    Bundles()->LoadAssetBundle(
        {.baseURL = base,
         .name = info.name,
         .type = AssetBundleType::OnDemandBundle,
         .cache = true,
         .showProgressBar = true},
        [self](bool ok, const std::string& error, std::shared_ptr<Engine::AssetBundle> bundle,
               const std::any& param) {
            if (self) {
                self->LoadCharacterAssetBundleDoneCallback(ok, error, bundle, param);
            }
        },
        std::any(info));
}

void QFAssetBundleDownloader::FinishCharacterPass() {
    doneDownloadingCharacters = true;
    characterAssetBundlesToLoad.clear();
    loadedCharacterAssetBundles.clear();
    characterAssetBundleNamesToLoad.clear();
    // Until the first tutorial is complete, the character bundles stay with the host.
    if (GetContentHost().IsFirstRunTutorialComplete()) {
        GetContentHost().UnloadAllCharacterBundles();
    }
    StopSlideShow();
    ++doneCount;
}

void QFAssetBundleDownloader::LoadCharacterAssetBundleDoneCallback(bool success, const std::string& error,
                                                                   const std::shared_ptr<Engine::AssetBundle>& bundle,
                                                                   const std::any& param) {
    loadingCharacterAssetBundle = false;
    const AssetBundleInfo* info = std::any_cast<AssetBundleInfo>(&param);
    if (!success) {
        const std::string name = info ? info->name : std::string();
        // A param of another type gives an empty name here and skips the caching below; success or
        // failure is still handled.
        Engine::Debug::LogError("character bundle " + name + " failed: " + error);
        Engine::Ref<QFAssetBundleDownloader> self(this);
        ShowMessage(Loc(kErrorTitle) + "3", Loc(kErrorBody) + "\n" + LastSegment(name) + "\n is missing",
                    [self] {
                        if (self) {
                            self->ErrorRetryCallback1a();
                        }
                    },
                    Loc("!!Btn_Retry"));
        return;
    }
    OrvResourceManager::Instance()->SetUsingAssetBundles(bundle != nullptr, false);
    if (info) {
        GetContentHost().CacheCharacterBundle(info->groupID, info->odbType, bundle);
    }
    // The bundle just loaded is counted on both sides, with loadCount first and doneCount after
    // the next step. Raising doneCount first would close the gap of one that marks the pass as
    // running. For a single bundle, 1 and 0 become 2 and 0, then 2 and 1 in FinishCharacterPass,
    // and finally 2 and 2.
    ++loadCount;
    LoadNextCharacterAssetBundle();
    ++doneCount;
}

void QFAssetBundleDownloader::ErrorRetryCallback1a() {
    // What counts for the pass is the distance of one between the two values, which marks a load
    // as outstanding. The usual counting in the callback carries on from there.
    loadCount = 4;
    doneCount = 3;
    StartRoutine(RunWhenNoPopup([this] {
                     // The failed bundle is started directly and not through
                     // LoadNextCharacterAssetBundle, which would skip it: its name went into
                     // loadedCharacterAssetBundles before the load was tried. The range check
                     // covers a list that was emptied while the popup was closing.
                     const int failed = characterAssetBundleIndex - 1;
                     if (failed >= 0 && failed < static_cast<int>(characterAssetBundlesToLoad.size())) {
                         StartCharacterBundle(characterAssetBundlesToLoad[std::size_t(failed)]);
                     }
                 }),
                 "ErrorRetryCallback1a");
}

bool QFAssetBundleDownloader::IsDone() const {
    // The first test keeps the time before the start from counting as done. The list is empty both
    // before a character pass and after a finished one, so the index matters only during a pass.
    return loadCount >= 1 && doneCount >= loadCount &&
           (characterAssetBundlesToLoad.empty() ||
            characterAssetBundleIndex >= static_cast<int>(characterAssetBundlesToLoad.size()));
}

bool QFAssetBundleDownloader::IsBusyDownloadingCharacterAssetBundles() const {
    return (!characterAssetBundlesToLoad.empty() &&
            characterAssetBundleIndex < static_cast<int>(characterAssetBundlesToLoad.size())) ||
           loadingCharacterAssetBundle;
}

// An empty list counts as complete, which also avoids dividing by zero. The index goes up when a
// load starts, so with four bundles and the second one loading the result is 2 / 4 = 0.5.
float QFAssetBundleDownloader::GetCharacterAssetBundleProgress() const {
    if (characterAssetBundlesToLoad.empty()) {
        return 1.0f;
    }
    return float(characterAssetBundleIndex) / float(characterAssetBundlesToLoad.size());
}

void QFAssetBundleDownloader::StartSlideShow(int tipsType) {
    ContentHost& host = GetContentHost();
    // The slide show is created only if the host has none. The host is then asked again, as the
    // prefab may be missing or may not have registered itself; without a slide show the tips are
    // left out.
    if (!host.HasSlideShow()) {
        if (Engine::GameObject* prefab = OrvResourceManager::LoadResource("UI/All/UI_All_Slide_Show")) {
            Engine::Instantiate(prefab);
        }
    }
    if (host.HasSlideShow()) {
        host.TriggerSlideShow(static_cast<TipsType>(tipsType));
    }
}

void QFAssetBundleDownloader::StopSlideShow() {
    GetContentHost().StopSlideShow();
}

// ---- messages ------------------------------------------------------------------------------------

void QFAssetBundleDownloader::ShowMessage(const std::string& titleText, const std::string& bodyText,
                                          std::function<void()> retryCallback,
                                          const std::string& retryButtonText) {
    // Printed once on both roads: the run's log tells what went wrong (the popup road also
    // reports it as a critical error below).
    Engine::Debug::LogError(titleText + " - " + bodyText);
    // Despite its name, simplePopupPrefab holds a live object: the existing controller's, or else
    // a copy made here from the named prefab. Later messages use it again while it exists.
    if (!simplePopupPrefab && SimplePopupController::HasInstance()) {
        simplePopupPrefab.Reset(SimplePopupController::Instance()->gameObject());
    }
    if (!simplePopupPrefab && !simplePopupPrefabName.empty()) {
        if (Engine::GameObject* prefab = Engine::Resources::Load(simplePopupPrefabName)) {
            simplePopupPrefab.Reset(Engine::Instantiate(prefab));
        }
    }
    // Both are required, since the copy made above might not bring a controller with it. Otherwise
    // the message takes the platform alert road below.
    if (simplePopupPrefab && SimplePopupController::HasInstance()) {
        SimplePopupController::Instance()->ShowMessage(titleText, bodyText, std::move(retryCallback), retryButtonText,
                                                       PopupPriority::Normal, !BackButtonManager::HasInstance());
        OrvDebug::LogCriticalError(titleText + " - " + bodyText);
        return;
    }
    // The newest callback goes to the front, where RunNewestAlertCallback takes it. This must be a
    // copy, because the original is moved into messages_ further down.
    alertRetryCallbackStack.insert(alertRetryCallbackStack.begin(), retryCallback);
    Engine::Platform::ShowAlert(titleText, bodyText, retryButtonText);
    Engine::Journey::Log("popup \"" + titleText + "\"");
    messages_.push_back({titleText, bodyText, retryButtonText, std::move(retryCallback)});
}

void QFAssetBundleDownloader::OnEnable() {
    // The alert events are followed only while the component is enabled, and OnDisable gives both
    // tokens back. An alert answered in between does not run its callback.
    alertButtonToken_ = Engine::Platform::alertButtonPressed().Subscribe(
        this, &QFAssetBundleDownloader::AlertButtonClickedEvent);
    alertCancelToken_ =
        Engine::Platform::alertCancelled().Subscribe(this, &QFAssetBundleDownloader::AlertCancelledEvent);
}

void QFAssetBundleDownloader::OnDisable() {
    Engine::Platform::alertButtonPressed().Unsubscribe(alertButtonToken_);
    Engine::Platform::alertCancelled().Unsubscribe(alertCancelToken_);
    alertButtonToken_ = alertCancelToken_ = 0;
}

void QFAssetBundleDownloader::AlertButtonClickedEvent() {
    RunNewestAlertCallback();
}

// Dismissing the alert counts as pressing its button: the start-up cannot go on without the retry,
// so both ways lead to it.
void QFAssetBundleDownloader::AlertCancelledEvent() {
    RunNewestAlertCallback();
}

void QFAssetBundleDownloader::RunNewestAlertCallback() {
    if (alertRetryCallbackStack.empty()) {
        return;
    }
    // The callback is taken off the stack before it runs. It may fail again and call ShowMessage,
    // which puts a new entry in front; erasing afterwards would remove that one and leave the old
    // one behind.
    std::function<void()> callback = std::move(alertRetryCallbackStack.front());
    alertRetryCallbackStack.erase(alertRetryCallbackStack.begin());
    // A message may come without a callback. Its entry is removed all the same, so the next answer
    // reaches the right message.
    if (callback) {
        callback();
    }
}

void QFAssetBundleDownloader::PressButton() {
    Engine::Platform::PressAlertButton();
}

void QFAssetBundleDownloader::SetStepProgression(const std::string& text, bool append) {
    if (append) {
        StepProgressionString += text;
    } else {
        StepProgressionString = text;
    }
}

Engine::AudioMixer* QFAssetBundleDownloader::BundleMasterMixer() {
    // Looks both objects up without creating them, so this can be asked at any time. The result is
    // null unless bundles are in use and a downloader exists, and callers must expect that.
    const OrvResourceManager* resources = OrvResourceManager::FindInstance();
    const QFAssetBundleDownloader* downloader =
        resources && resources->m_UsingAssetBundles ? FindInstance() : nullptr;
    return downloader ? downloader->masterMixer : nullptr;
}

} // namespace OrvCore
