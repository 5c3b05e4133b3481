/*
 * Fills a skin's visual row from its table data, derives bundle names and resource paths from the
 * row and its group, and loads, holds and releases the bundles. The Async methods start a routine
 * on the resource manager; it works out the names and awaits CacheBundleCo, which leaves its
 * outcome in CachedODB. Callbacks are then given what that cache holds, which may be null. Loading
 * and unloading share the cache, keyed by package type, so a row holds at most one bundle of a
 * type.
 */
#include "characters/visuals/packages/SkinVisualDataManager.h"

#include "core/data/TableInstance.h"

// Explicit instantiation: the table templates' member definitions are compiled for this manager in
// this source file.
template class OrvCore::DataManagerCore<SkinVisualDataManager, SkinVisualData>;
template class OrvCore::DataManager<SkinVisualDataManager, SkinVisualData>;

#include <array>
#include <optional>
#include <utility>

#include "characters/CharacterModelHooks.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/OrvAssetBundleManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/ColumnSet.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/util/Text.h"

using OrvCore::ODBPackageType;
using OrvCore::QFAssetBundleDownloader;

namespace {
constexpr std::string_view kSkinIconPrefix = "SkinIcon";

std::string Lower(std::string text) {
    return Engine::AsciiLower(std::move(text));
}

} // namespace

// Sets fields only for the keys the row carries; a field whose key is absent keeps its value, and
// a null row changes nothing.
void SkinVisualData::Populate(const Engine::Json::Object* row) {
    if (!row) {
        return;
    }
    // The keys that set a text as it stands first, in the order of their fields; then the
    // keys read otherwise.
    static constexpr std::array<std::optional<std::string> SkinVisualData::*, 16> kTextFields{
        &SkinVisualData::entrancePrefab_,
        &SkinVisualData::prefab_,
        &SkinVisualData::skinVariant_,
        &SkinVisualData::portraitTexture_,
        &SkinVisualData::skinName_,
        &SkinVisualData::portraitAbilityTexture_,
        &SkinVisualData::portraitCriticalTexture_,
        &SkinVisualData::tankAnimPackage_,
        &SkinVisualData::tankPropPackage_,
        &SkinVisualData::portraitTextureAltCombined_,
        &SkinVisualData::carPrefab_,
        &SkinVisualData::charPrefab_,
        &SkinVisualData::portraitIcon_,
        &SkinVisualData::introProp_,
        &SkinVisualData::introCharacterAnimator_,
        &SkinVisualData::introFX_,
    };
    // Positions tie the two arrays together: "a3" is 0 and sets entrancePrefab_, "b0" is 13 and
    // sets introProp_. The last four keys, from kId = 16 on, have branches of their own. A new
    // plain text key must go in at the same place in both arrays, with the sizes and kId raised to
    // match.
    static const OrvCore::ColumnSet<20> keys(
        std::array<std::string_view, 20>{"a3",  "a4",  "a5",  "a6", "a8", "a11", "a12", "a13", "a14", "a15",
                                         "a16", "a17", "a18", "b0", "b1", "b2",  "a0",  "a7",  "a9",  "a10"});
    constexpr int kId = 16;
    for (const auto& member : *row) {
        const std::string_view key = member.key();
        const std::string_view text = OrvCore::DataTables::ValueText(member.value(), key);
        const int column = keys.IndexOf(key);
        if (column >= 0 && column < kId) {
            this->*kTextFields[static_cast<std::size_t>(column)] = std::string(text);
        } else if (column == kId) {
            SetID(std::string(text));
        } else if (column == kId + 1) {
            portraitTextureBig_ = GetPortraitBigTextureResourceName(text);
        } else if (column == kId + 2) {
            int rarity = 0;
            // A text that is not a whole number throws, so the members after it are not read.
            if (!Engine::TryParseInt(text, rarity)) {
                throw OrvCore::FormatException("\"a9\" of skin visual " + ID() +
                                               " is not a whole number: " + std::string(text));
            }
            rarity_ = static_cast<SkinRarity>(rarity);
        } else if (column == kId + 3) {
            skinIcon_ = GetSkinIconTextureResourceName(text);
        }
        // Runs after each member, so an absent or empty variant becomes "Base" as soon as one
        // member has been read, and a later "a5" with text still replaces it.
        // GetSSVariantAssetBundleName builds its suffix from this value.
        if (!skinVariant_ || skinVariant_->empty()) {
            skinVariant_ = "Base";
        }
    }
}

std::string SkinVisualData::SkinName() const {
    return OrvCore::OrvLocalization::Get(skinName_);
}

// The skin is reached through a hook, which must be installed before it is tested. Without one
// there is no skin, and the callers below treat that like a look that belongs to no skin.
SkinData* SkinVisualData::GetSkinData() const {
    CharacterModelHooks::EnsureInstalled();
    return CharacterModelHooks::SkinOfLook ? CharacterModelHooks::SkinOfLook(*this) : nullptr;
}

namespace {
std::optional<CharacterModelHooks::SkinLook> LookOf(const SkinData* skin) {
    if (!skin || !CharacterModelHooks::LookOf) {
        return std::nullopt;
    }
    return CharacterModelHooks::LookOf(*skin);
}
} // namespace

std::string SkinVisualData::GetSkinDataID() const {
    const std::optional<CharacterModelHooks::SkinLook> skin = LookOf(GetSkinData());
    return skin ? skin->id : std::string();
}

// Two ways to the group: first the group that names this look as its default, which needs no skin;
// otherwise the group whose ID the look's skin gives. Null when the group table has not been made
// or neither way finds one.
SSGroupData* SkinVisualData::GetSSGroupData() const {
    if (!SSGroupDataManager::HasInstance()) {
        return nullptr;
    }
    SSGroupDataManager& groups = SSGroupDataManager::Instance();
    if (SSGroupData* group =
            groups.Find([this](const SSGroupData& g) { return g.DefaultSkinVisualID == ID(); })) {
        return group;
    }
    const std::optional<CharacterModelHooks::SkinLook> skin = LookOf(GetSkinData());
    return skin ? groups.Find([&skin](const SSGroupData& g) { return g.ID() == skin->groupId; }) : nullptr;
}

std::string SkinVisualData::GetPortraitBigTextureResourceName(std::string_view name) {
    return "UI/WrestlersPortraitBig/" + std::string(name);
}

// The name must be longer than the prefix: "SkinIcon_07" gives "UI/SkinIcons/SkinIcon_07", while a
// bare "SkinIcon" falls through to the portrait folder, like any other name.
std::string SkinVisualData::GetSkinIconTextureResourceName(std::string_view name) {
    if (name.size() > kSkinIconPrefix.size() && name.substr(0, kSkinIconPrefix.size()) == kSkinIconPrefix) {
        return "UI/SkinIcons/" + std::string(name);
    }
    return "UI/WrestlersPortraitBig/" + std::string(name);
}

// Empty without a group. The names built on this one and the load routines take an empty name to
// mean that there is nothing to load.
std::string SkinVisualData::GetCharacterAssetBundleName() const {
    const SSGroupData* group = GetSSGroupData();
    if (!group) {
        return {};
    }
    return QFAssetBundleDownloader::GetCharacterAssetBundleName(group->CharacterGroup(),
                                                                OrvCore::DataTables::TextOr(prefab_));
}

// A base "abc" with the variant "Gold" gives "abc_tex.gold"; an empty base stays empty, so no name
// is made of the suffix alone.
std::string SkinVisualData::GetSSVariantAssetBundleName() const {
    const std::string base = GetCharacterAssetBundleName();
    return base.empty() ? base : base + "_tex." + Lower(OrvCore::DataTables::TextOr(skinVariant_));
}

std::string SkinVisualData::GetAllInOneAssetBundleName() const {
    const SSGroupData* group = GetSSGroupData();
    if (!group) {
        return {};
    }
    return Lower(QFAssetBundleDownloader::GetBundleNameByPackageType(ODBPackageType::ALLINONE,
                                                                     group->AllInOnePackageName));
}

std::string SkinVisualData::GetCharAnimAssetBundleName() const {
    return Lower(QFAssetBundleDownloader::GetBundleNameByPackageType(
        ODBPackageType::CHARACTER_ANIM, OrvCore::DataTables::TextOr(tankAnimPackage_)));
}

std::string SkinVisualData::GetPropAssetBundleName() const {
    return Lower(QFAssetBundleDownloader::GetBundleNameByPackageType(
        ODBPackageType::PROP, OrvCore::DataTables::TextOr(tankPropPackage_)));
}

// The texture variants are derived from the main bundle's name, so both follow the same group and
// prefab. A type without a case gives an empty name, which LoadODBCo does not try to load.
std::string SkinVisualData::GetODBAssetBundleName(ODBPackageType type) const {
    switch (type) {
    case ODBPackageType::CHARACTER:
        return GetCharacterAssetBundleName();
    case ODBPackageType::TEX_VARIANT: {
        const std::string base = GetCharacterAssetBundleName();
        return base.empty() ? base : QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(base);
    }
    case ODBPackageType::ALLINONE:
        return GetAllInOneAssetBundleName();
    case ODBPackageType::ALLINONE_TEX_VARIANT: {
        const std::string base = GetAllInOneAssetBundleName();
        return base.empty() ? base : QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(base);
    }
    case ODBPackageType::CHARACTER_ANIM:
        return GetCharAnimAssetBundleName();
    case ODBPackageType::PROP:
        return GetPropAssetBundleName();
    default:
        return {};
    }
}

// The path of the local counterpart, for use without bundles. A character's prefab name appears
// three times: "Foo" gives "Characters/Foo/Foo/Foo".
std::string SkinVisualData::GetODBResourcePath(ODBPackageType type) const {
    switch (type) {
    case ODBPackageType::CHARACTER: {
        const std::string& prefab = OrvCore::DataTables::TextOr(prefab_);
        return "Characters/" + prefab + "/" + prefab + "/" + prefab;
    }
    case ODBPackageType::ALLINONE: {
        const SSGroupData* group = GetSSGroupData();
        return group ? "AllInOne/" + group->AllInOnePackageName : std::string();
    }
    case ODBPackageType::CHARACTER_ANIM:
        return "AnimationPackages/" + OrvCore::DataTables::TextOr(tankAnimPackage_);
    case ODBPackageType::PROP:
        return "Props/" + OrvCore::DataTables::TextOr(tankPropPackage_);
    default:
        return {};
    }
}

// Replaces what is held for the type without unloading it through the manager. The bundle may be
// null after a failed load.
void SkinVisualData::CacheBundleToDict(ODBPackageType type, std::shared_ptr<Engine::AssetBundle> bundle) {
    CachedODB[type] = std::move(bundle);
}

// A null entry and a missing one look the same to callers, so a load that failed is tried again at
// the next request.
std::shared_ptr<Engine::AssetBundle> SkinVisualData::GetODBPackage(ODBPackageType type) const {
    auto it = CachedODB.find(type);
    return it == CachedODB.end() ? nullptr : it->second;
}

void SkinVisualData::UnloadOne(ODBPackageType type) {
    auto it = CachedODB.find(type);
    if (it == CachedODB.end() || !it->second) {
        return;
    }
    // The bundle is taken out and its entry erased before the manager is called, so the cache no
    // longer offers it during the unload; the local share keeps it alive until then. Without a
    // manager this share is simply dropped.
    std::shared_ptr<Engine::AssetBundle> bundle = std::move(it->second);
    CachedODB.erase(it);
    if (OrvCore::OrvAssetBundleManager* manager = OrvCore::OrvAssetBundleManager::FindInstance()) {
        manager->UnloadAssetBundle(bundle, false, false);
    }
}

// A model or all-in-one package takes its texture variant with it. The skin's own texture, held as
// SKIN_VARIANT, stays when the character goes; UnloadCachedBundles releases it too.
void SkinVisualData::UnloadODBAssetBundle(ODBPackageType type) {
    UnloadOne(type);
    if (type == ODBPackageType::ALLINONE) {
        UnloadOne(ODBPackageType::ALLINONE_TEX_VARIANT);
    } else if (type == ODBPackageType::CHARACTER) {
        UnloadOne(ODBPackageType::TEX_VARIANT);
    }
}

void SkinVisualData::UnloadCachedBundles() {
    // The cache is emptied first and the loop walks the detached map, so a change to CachedODB
    // during an unload cannot disturb the iteration.
    auto held = std::exchange(CachedODB, {});
    OrvCore::OrvAssetBundleManager* manager = OrvCore::OrvAssetBundleManager::FindInstance();
    for (auto& [type, bundle] : held) {
        (void)type;
        if (manager && bundle) {
            manager->UnloadAssetBundle(bundle, false, false);
        }
    }
}

void SkinVisualDataManager::UnloadAllSkinVisualAssetBundles(ODBPackageType type) {
    for (SkinVisualData* row : GetDatabase()) {
        row->UnloadODBAssetBundle(type);
    }
}

void SkinVisualData::LoadAssetBundleCallback(const std::shared_ptr<Engine::AssetBundle>& bundle,
                                             const std::any& param) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The param
    // must hold exactly this shared_ptr type, or the bundle is not passed on.
    if (const auto* holder = std::any_cast<std::shared_ptr<LoadAssetBundleCallbackParam>>(&param)) {
        if (*holder) {
            (*holder)->assetBundle = bundle;
        }
    }
}

// The routine runs on the resource manager but works on this row, so the row must outlive it. The
// unnamed string is ignored.
Engine::RoutineHandle SkinVisualData::LoadCharacterAssetBundleAsync(LoadCallback callback, std::any param,
                                                                    const std::string&) {
    return OrvCore::OrvResourceManager::Instance()->StartRoutine(LoadCharacterCo(std::move(callback), std::move(param)),
                                                                 "SkinVisual.LoadCharacter");
}

Engine::RoutineHandle SkinVisualData::LoadSSTextureAssetBundleAsync(LoadCallback callback, std::any param) {
    return OrvCore::OrvResourceManager::Instance()->StartRoutine(LoadSSTextureCo(std::move(callback), std::move(param)),
                                                                 "SkinVisual.LoadSSTexture");
}

Engine::RoutineHandle SkinVisualData::LoadODBAssetBundleAsync(ODBPackageType type, LoadCallback callback,
                                                              std::any param) {
    return OrvCore::OrvResourceManager::Instance()->StartRoutine(
        LoadODBCo(type, std::move(callback), std::move(param)), "SkinVisual.LoadODB");
}

// Fills one cache entry by the cheapest way open: the entry itself, then a bundle the manager
// already has under the lower-cased name, then a load. The flag is a pointer to member, so that
// model, skin texture and other packages can pass loading flags of their own.
Engine::Routine SkinVisualData::CacheBundleCo(ODBPackageType type, std::string name, bool SkinVisualData::*flag,
                                              bool alwaysOnDemand) {
    if (GetODBPackage(type)) {
        co_return;
    }
    if (auto loaded = OrvCore::OrvAssetBundleManager::Instance()->GetAssetBundleByName(Lower(name))) {
        CacheBundleToDict(type, std::move(loaded));
        co_return;
    }
    // This local lives in the routine's frame, so the address passed below stays valid while the
    // load is suspended.
    std::shared_ptr<Engine::AssetBundle> bundle;
    co_await OrvCore::OrvResourceManager::Instance()->LoadRowPackageCo(std::move(name), &(this->*flag),
                                                                       alwaysOnDemand, &bundle);
    CacheBundleToDict(type, std::move(bundle));
}

Engine::Routine SkinVisualData::LoadCharacterCo(LoadCallback callback, std::any param) {
    // Read before the first wait. A model already held is not asked for again, but its texture
    // variant is still tried, since that one may be missing alone.
    const bool hadModel = GetODBPackage(ODBPackageType::CHARACTER) != nullptr;
    const std::string name = GetCharacterAssetBundleName();
    const std::string texture = name.empty() ? name : QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(name);
    if (!name.empty()) {
        // The texture variant is settled before the model.
        co_await CacheBundleCo(ODBPackageType::TEX_VARIANT, texture, &SkinVisualData::loadingSS, false);
        if (!hadModel) {
            co_await CacheBundleCo(ODBPackageType::CHARACTER, name, &SkinVisualData::loadingSS, false);
        }
    }
    std::shared_ptr<Engine::AssetBundle> model = GetODBPackage(ODBPackageType::CHARACTER);
    // Reported only when bundles are in use; with local resources a missing bundle is expected.
    // The callback runs either way, with null for a model that could not be had.
    if (!model && OrvCore::OrvResourceManager::Instance()->LoadSSFromODB()) {
        OrvCore::OrvAssetBundleManager::ODBLoadFailedCallback(ODBPackageType::CHARACTER, ID(), name);
    }
    if (callback) {
        callback(model, param);
    }
}

// Unlike the model's load, this one passes true for alwaysOnDemand and reports no failure; the
// callback receives null if there is no texture.
Engine::Routine SkinVisualData::LoadSSTextureCo(LoadCallback callback, std::any param) {
    const std::string name = GetSSVariantAssetBundleName();
    if (!name.empty()) {
        co_await CacheBundleCo(ODBPackageType::SKIN_VARIANT, name, &SkinVisualData::loadingSSTex, true);
    }
    if (callback) {
        callback(GetODBPackage(ODBPackageType::SKIN_VARIANT), param);
    }
}

Engine::Routine SkinVisualData::LoadODBCo(ODBPackageType type, LoadCallback callback, std::any param) {
    const std::string base = GetODBAssetBundleName(type);
    const ODBPackageType textureType = type == ODBPackageType::PROP ? ODBPackageType::PROP_TEX : ODBPackageType::NONE;
    const bool fromBundles = OrvCore::OrvResourceManager::Instance()->LoadSSFromODB();
    // A prop runs twice, PROP_TEX and then PROP, so its texture is tried before the prop itself.
    // For other types the first entry is NONE and is skipped.
    for (const ODBPackageType entry : {textureType, type}) {
        if (entry == ODBPackageType::NONE) {
            continue;
        }
        // With the base "abc", the texture entry gets the variant name made from "abc" and the
        // main entry gets "abc" itself.
        const std::string name = base.empty() || entry != textureType
                                     ? base
                                     : QFAssetBundleDownloader::GetHiLoVariantAssetBundleName(base);
        if (!name.empty()) {
            co_await CacheBundleCo(entry, name, &SkinVisualData::loadingODB, false);
        }
        // Checked per entry, so a prop can report its texture and itself separately. An empty name
        // is reported as well, since nothing was loaded for it.
        if (fromBundles && !GetODBPackage(entry)) {
            OrvCore::OrvAssetBundleManager::ODBLoadFailedCallback(entry, ID(), name);
        }
    }
    if (callback) {
        // The callback is given the requested type alone; a prop's texture has to be fetched from
        // the cache.
        callback(GetODBPackage(type), param);
    }
}
