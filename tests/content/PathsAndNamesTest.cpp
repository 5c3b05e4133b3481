/*
 * Pins the content code's naming rules with tables of inputs and expected strings: resource path
 * to folder, bundle name to address, package type to bundle name, configuration to variant suffix.
 * Where a name depends on the level of detail, the test first takes the manager from LodReady()
 * and forces "Low" or "High" on it, because the static naming functions take no device argument
 * and read that shared configuration. Two tests step outside the tables: one follows the bundle
 * switch of the resource manager singleton, the other looks for the produced names among the
 * content folders on disk.
 */
#include "content/ContentTesting.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "engine/util/Uri.h"

#include <filesystem>
#include <string>
#include <utility>

using OrvCore::AssetBundleType;
using OrvCore::ODBPackageType;
using OrvCore::OrvResourceManager;
using OrvCore::QFAssetBundleDownloader;

namespace {

class PathsAndNames : public ContentTesting::ContentTest {};

// One call of FixPath with the device it runs on; lowDevice is not an argument of the call but
// picks the configuration forced before it.
struct FixPathCase {
    const char* path;
    bool forceHigh;
    AssetBundleType type;
    bool lowDevice;
    const char* expected;
};

TEST_F(PathsAndNames, FixPathPicksTheFolderOfTheLevelOfDetail) {
    // The folder depends on the path as well as on the device. On a low device "UI/Icons/a" of
    // type None still goes to _hirez, while "UI/Gems/b" goes to _lowrez even with forceHigh set;
    // for the OnDemandLoose icon the same flag does move it from _lowrez to _hirez. A path already
    // under Assets/Resources gets just the resolution folder inserted, and "Assets/Art/z" comes
    // back unchanged.
    const FixPathCase cases[] = {
        {"UI/Icons/a", false, AssetBundleType::None, false, "Assets/_hirez/Resources/UI/Icons/a"},
        {"UI/Icons/a", false, AssetBundleType::None, true, "Assets/_hirez/Resources/UI/Icons/a"},
        {"UI/Icons/a", false, AssetBundleType::OnDemandLoose, true,
         "Assets/_lowrez/OnDemandLoose/Resources/UI/Icons/a"},
        {"UI/Icons/a", false, AssetBundleType::OnDemandLoose, false,
         "Assets/_hirez/OnDemandLoose/Resources/UI/Icons/a"},
        {"UI/Icons/a", true, AssetBundleType::OnDemandLoose, true,
         "Assets/_hirez/OnDemandLoose/Resources/UI/Icons/a"},
        {"UI/Gems/b", false, AssetBundleType::None, true, "Assets/_lowrez/Resources/UI/Gems/b"},
        {"UI/Gems/b", true, AssetBundleType::None, true, "Assets/_lowrez/Resources/UI/Gems/b"},
        {"RosterPackages/_RosterSharedPackage", true, AssetBundleType::OnDemandBundle, true,
         "Assets/_hirez/ODB/Resources/RosterPackages/_RosterSharedPackage"},
        {"Assets/Resources/X/y", false, AssetBundleType::None, true, "Assets/_hirez/Resources/X/y"},
        {"Assets/Art/z", false, AssetBundleType::OnDemandLoose, true, "Assets/Art/z"},
        {"Music/m", false, AssetBundleType::Streaming, true, "Assets/_lowrez/Resources/Music/m"},
    };
    for (const auto& c : cases) {
        // Forcing the configuration again for each row keeps the rows independent of their order.
        auto* lod = LodReady();
        lod->ForceLODConfig(c.lowDevice ? "Low" : "High");
        EXPECT_EQ(OrvResourceManager::FixPath(c.path, c.forceHigh, c.type), c.expected)
            << c.path << " low device " << c.lowDevice;
    }
}

// The prefix is added at most once: "a/b/low_c" stays as it is, so a name may pass through twice.
// A name without a slash is its own last segment, so "c" becomes "low_c".
TEST_F(PathsAndNames, GetResourceNamePutsLowBeforeTheLastSegment) {
    struct Case {
        const char* name;
        bool lowRes;
        const char* expected;
    } cases[] = {
        {"UI/a", true, "UI/low_a"},
        {"a/b/low_c", true, "a/b/low_c"},
        {"c", true, "low_c"},
        {"low_c", true, "low_c"},
        {"UI/a", false, "UI/a"},
        {"a/b/c", false, "a/b/c"},
        {"UI/Portraits/xyz", true, "UI/Portraits/low_xyz"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrvResourceManager::GetResourceName(c.name, c.lowRes), c.expected) << c.name;
    }
}

// A bundle's address encodes each segment of its name for a web or file address; a plain path to
// the packed files is the name itself.
TEST_F(PathsAndNames, BundleAddressesEncodeEachSegment) {
    // Slashes separate segments and stay, as do '-', '_', '.' and '~'. The percent sign must be
    // encoded itself, or "odd#name%?" could not be told from an already encoded name; it becomes
    // "odd%23name%25%3F".
    const struct {
        const char* folder;
        const char* name;
        const char* expected;
    } cases[] = {
        {"http://cdn/odl/1001/Android/", "ondemandloose/ui/big banner.high",
         "http://cdn/odl/1001/Android/ondemandloose/ui/big%20banner.high"},
        {"https://cdn/odb/7/Android/", "odb/chars/a_b-c.x~y",
         "https://cdn/odb/7/Android/odb/chars/a_b-c.x~y"},
        {"http://cdn/Android/", "odd#name%?", "http://cdn/Android/odd%23name%25%3F"},
        {"file:///data/Android/", "big banner", "file:///data/Android/big%20banner"},
        {"data/content/Android/", "ondemandloose/ui/big banner.high",
         "data/content/Android/ondemandloose/ui/big banner.high"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OrvCore::OrvAssetBundleManager::BundleURL(c.folder, c.name), c.expected) << c.name;
    }
    // Decoding is lenient: "%2F" turns into a slash, but "%zz" has no hex digits and "%4" is cut
    // short, so both are kept letter for letter.
    EXPECT_EQ(Engine::UnescapeUriPath("a/big%20banner%2Fx%zz%4"), "a/big banner/x%zz%4");
}

TEST_F(PathsAndNames, UsingBundlesOnceOnStaysOnUnlessForced) {
    auto* rm = OrvResourceManager::Instance();
    rm->SetUsingAssetBundles(true);
    // Without the second argument a request to switch off is ignored once bundles are on; the
    // forced call below gets through.
    rm->SetUsingAssetBundles(false);
    EXPECT_TRUE(rm->IsUsingAssetBundles());
    rm->SetUsingAssetBundles(false, true);
    EXPECT_FALSE(rm->IsUsingAssetBundles());
    // The local-resources flag outranks even a forced switch-on, so it has to be set before the
    // call to show that.
    rm->useLocalResources = true;
    rm->SetUsingAssetBundles(true, true);
    EXPECT_FALSE(rm->IsUsingAssetBundles()) << "local resources ignore the switch";
}

// Asset names are lower-cased and put behind their type's folder, so WEAPON "E1" gives
// "odb/parts_engines/e1". SKIN_VARIANT and TEX_VARIANT have no folder and give the bare lower-case
// name.
TEST_F(PathsAndNames, PackageNamesCarryTheirFolderPrefix) {
    struct Case {
        ODBPackageType type;
        const char* asset;
        const char* expected;
    } cases[] = {
        {ODBPackageType::ALLINONE, "Foo_Bar", "odb/chars/foo_bar"},
        {ODBPackageType::SKIN_VARIANT, "Foo", "foo"},
        {ODBPackageType::CHARACTER_ANIM, "Kart", "odb/cars/kart"},
        {ODBPackageType::WEAPON_MODEL, "Bg", "odb/rosterbg/bg"},
        {ODBPackageType::WEAPON, "E1", "odb/parts_engines/e1"},
        {ODBPackageType::GENERIC_ANIM, "W", "odb/parts_wheels/w"},
        {ODBPackageType::LEAFNODE, "X", "odb/parts_exhausts/x"},
        {ODBPackageType::FONT_ASSET, "JA", "odb/fontassets/ja"},
        {ODBPackageType::MAP, "Arena", "odb/map/arena"},
        {ODBPackageType::CITY, "C", "odb/citypackage/c"},
        {ODBPackageType::BATTLEBG, "B", "odb/battlebg/b"},
        {ODBPackageType::PROP, "P", "odb/props/p"},
        {ODBPackageType::TEX_VARIANT, "T", "t"},
    };
    // Emptying the shared prefix table makes the first pass start from nothing; the second runs on
    // whatever the first left there and must give the same names.
    QFAssetBundleDownloader::ODBAssetBundlePrefix.clear();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first names" : "names asked again");
        for (const auto& c : cases) {
            EXPECT_EQ(QFAssetBundleDownloader::GetBundleNameByPackageType(c.type, c.asset), c.expected);
        }
    }
}

// The names the loaders ask for are the bundles the content packs: each kind's folder holds the
// bundle of an asset named as the game names it.
TEST_F(PathsAndNames, PackageNamesAreTheBundlesTheContentPacks) {
    const std::filesystem::path packed =
        std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data/content/bundles/odb";
    const std::pair<ODBPackageType, const char*> assets[] = {
        {ODBPackageType::ALLINONE, "Brawlers_Kit"},
        {ODBPackageType::BATTLEBG, "Track_Loop"},
        {ODBPackageType::FONT_ASSET, "JA"},
    };
    for (const auto& [type, asset] : assets) {
        const std::string name = QFAssetBundleDownloader::GetBundleNameByPackageType(type, asset);
        // The name brings its own "odb/" part, so ALLINONE "Brawlers_Kit" is looked for under
        // bundles/odb/odb/chars/brawlers_kit. A path that does not exist counts as no directory
        // and fails the row.
        EXPECT_TRUE(std::filesystem::is_directory(packed / name)) << asset << " -> " << name;
    }
}

TEST_F(PathsAndNames, VariantNamesFollowTheCurrentConfiguration) {
    auto* lod = LodReady();
    lod->ForceLODConfig("Low");
    EXPECT_EQ(QFAssetBundleDownloader::GetHiLoVariantAssetBundleName("odb/chars/x"), "odb/chars/x_tex.low");
    EXPECT_EQ(QFAssetBundleDownloader::GetHiLoVariantAssetBundleName("odb/chars/x", true),
              "odb/chars/x_tex.low");
    EXPECT_EQ(QFAssetBundleDownloader::GetResourceAssetBundleNameTex(), "qf_resources_tex.low");
    // A variant named in the call wins over the forced "Low" and is lower-cased: "HIGH" ends in
    // ".high". Group and model are joined by an underscore.
    EXPECT_EQ(QFAssetBundleDownloader::GetSSVariantAssetBundleName("Grp", "Model", false, "HIGH"),
              "odb/chars/grp_model_tex.high");
    lod->ForceLODConfig("High");
    // The last argument decides whether the configuration's suffix is added; case is folded in
    // both calls, while the slash and the space stay.
    EXPECT_EQ(QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName("UI/Big Banner", false, true),
              "ondemandloose/ui/big banner.high");
    EXPECT_EQ(QFAssetBundleDownloader::GetOnDemandLooseAssetBundleName("UI/Big Banner", false, false),
              "ondemandloose/ui/big banner");
}

TEST_F(PathsAndNames, StartUpEntriesMapToTheirBundles) {
    LodReady()->ForceLODConfig("High");
    // Of the qf_ entries here just the texture one takes the configuration's suffix. An unknown
    // entry gives an empty name instead of being passed through.
    struct Case {
        const char* entry;
        const char* expected;
    } cases[] = {
        {"MUSIC", "ondemandloose/bgm/music_12.high"},
        {"qf_common", "qf_common"},
        {"qf_resources_tex", "qf_resources_tex.high"},
        {"qf_resources", "qf_resources"},
        {"qf_scenes", "qf_scenes"},
        {"odb/rosters/_rostersharedpackage", "odb/rosters/_rostersharedpackage"},
        {"qf_unknown", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QFAssetBundleDownloader::GetAssetBundleName(c.entry), c.expected) << c.entry;
    }
    // Searching backwards from position 0 is a prefix test: the font bundle's folder is fixed here
    // and the rest of its name is left open.
    EXPECT_EQ(QFAssetBundleDownloader::GetAssetBundleName("FONT").rfind("odb/fontassets/", 0), 0u);
}

} // namespace
