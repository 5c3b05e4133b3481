// Where a bundle comes from, the kind of an on-demand package, and the kind of asset a data row
// asks for.
#pragma once

#include <string_view>

#include "core/data/LoadableData.h" // AssetBundleType

namespace OrvCore {

// The values run from 0 without gaps because ODBPackageTypeName uses them as indexes into its
// table. A member added here needs its name at the same place there: BATTLEBG is 9 and its name is
// entry 9.
enum class ODBPackageType {
    NONE = 0,
    MAP = 1,
    CHARACTER = 2,
    SKIN_VARIANT = 3,
    LEAFNODE = 4,
    GENERIC_ANIM = 5,
    FONT_ASSET = 6,
    ALLINONE = 7,
    ALLINONE_TEX_VARIANT = 8,
    BATTLEBG = 9,
    TEX_VARIANT = 10,
    WEAPON = 11,
    WEAPON_TEX_VARIANT = 12,
    WEAPON_MODEL = 13,
    WEAPON_MODEL_TEX_VARIANT = 14,
    CHARACTER_ANIM = 15,
    PROP = 16,
    PROP_TEX = 17,
    CITY = 18,
};

// AssetBundleAssetTypeFromName turns a table index straight into a member, so its table must keep
// this order; "Weapon" is entry 8 and Weapon is 8.
enum class AssetBundleAssetType {
    None = 0,
    Character = 1,
    Poster = 2,
    PortraitBig = 3,
    Ability = 4,
    AllInOne = 5,
    Character_Tex = 6,
    AllInOne_Tex = 7,
    Weapon = 8,
    Weapon_Tex = 9,
    Weapon_Model = 10,
    Weapon_Model_Tex = 11,
};

// The member's name, as the logs print it.
constexpr const char* ODBPackageTypeName(ODBPackageType type) {
    constexpr const char* names[] = {"NONE",
                                     "MAP",
                                     "CHARACTER",
                                     "SKIN_VARIANT",
                                     "LEAFNODE",
                                     "GENERIC_ANIM",
                                     "FONT_ASSET",
                                     "ALLINONE",
                                     "ALLINONE_TEX_VARIANT",
                                     "BATTLEBG",
                                     "TEX_VARIANT",
                                     "WEAPON",
                                     "WEAPON_TEX_VARIANT",
                                     "WEAPON_MODEL",
                                     "WEAPON_MODEL_TEX_VARIANT",
                                     "CHARACTER_ANIM",
                                     "PROP",
                                     "PROP_TEX",
                                     "CITY"};
    int i = static_cast<int>(type);
    // Values outside the table give an empty text, not null, so the result can be joined to a
    // string: 18 gives "CITY", while 19 and -1 give "".
    return i >= 0 && i < int(sizeof(names) / sizeof(names[0])) ? names[i] : "";
}

// The member of that name; None for any other text.
inline AssetBundleAssetType AssetBundleAssetTypeFromName(std::string_view name) {
    constexpr const char* names[] = {"None",         "Character", "Poster",    "PortraitBig",
                                     "Ability",      "AllInOne",  "Character_Tex", "AllInOne_Tex",
                                     "Weapon",       "Weapon_Tex", "Weapon_Model", "Weapon_Model_Tex"};
    for (int i = 0; i < int(sizeof(names) / sizeof(names[0])); ++i) {
        // The match is exact and minds case: "Weapon" is found, "weapon" is not.
        if (name == names[i]) {
            return static_cast<AssetBundleAssetType>(i);
        }
    }
    return AssetBundleAssetType::None;
}

// The package type a data row's asset type is packed as.
constexpr ODBPackageType PackageTypeOf(AssetBundleAssetType type) {
    // The two enums number their members differently, so a cast would pick the wrong type:
    // Character is 1, but CHARACTER is 2 and 1 is MAP.
    switch (type) {
    case AssetBundleAssetType::Character:
        return ODBPackageType::CHARACTER;
    case AssetBundleAssetType::AllInOne:
        return ODBPackageType::ALLINONE;
    // The texture kind of a character goes by the general name TEX_VARIANT, without the character
    // in it.
    case AssetBundleAssetType::Character_Tex:
        return ODBPackageType::TEX_VARIANT;
    case AssetBundleAssetType::AllInOne_Tex:
        return ODBPackageType::ALLINONE_TEX_VARIANT;
    case AssetBundleAssetType::Weapon:
        return ODBPackageType::WEAPON;
    case AssetBundleAssetType::Weapon_Model:
        return ODBPackageType::WEAPON_MODEL;
    case AssetBundleAssetType::Weapon_Model_Tex:
        return ODBPackageType::WEAPON_MODEL_TEX_VARIANT;
    // Kinds without a package of their own, such as Poster or Ability, end here, so callers must
    // be ready for NONE.
    default:
        return ODBPackageType::NONE;
    }
}

} // namespace OrvCore
