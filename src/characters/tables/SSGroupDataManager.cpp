/*
 * Builds superstar groups from their rows and answers questions about their looks, rarities and
 * bundle names. ApplyKey turns one key of a row into a field; Populate runs it over the row, then
 * resolves the default look, links the further looks and translates the names. SkinVisuals ties
 * the parts together: slot 0 holds the default look or null, LinkSkins fills the rest, and the
 * prefab, portrait and intro getters read through it. CharactersByRarity starts empty on each
 * Populate and is filled from outside through SetCharacterByRarity.
 */
#include "characters/tables/SSGroupDataManager.h"

#include "core/data/TableInstance.h"

// The header declares these instantiations extern, so other sources that use the table link
// against the code built here.
template class OrvCore::DataManagerCore<SSGroupDataManager, SSGroupData>;
template class OrvCore::DataManager<SSGroupDataManager, SSGroupData>;

#include <array>

#include "characters/CharacterModelHooks.h"
#include "content/OrvLODManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/ColumnSet.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace {

// Whatever is not "true", in upper or lower case, reads as false without an error, an empty text
// or "1" included.
bool ParseTrueFalse(std::string_view text) {
    return Engine::EqualsIgnoreCase(text, "true");
}

} // namespace

// "12" gives 12 and "abc" gives 0; nothing is reported, so a caller cannot tell a malformed cell
// from a real 0.
int SSGroupData::GetIntValue(std::string_view text) {
    int value = 0;
    return Engine::TryParseInt(text, value) ? value : 0;
}

// Finds the key's position in one fixed list and lets that position choose the treatment: below
// kWpn a plain text copied through kTextFields, at kWpn a list, above it a case of the switch.
// Keys outside the list are ignored.
void SSGroupData::ApplyKey(std::string_view key, const Engine::Json::Value& value) {
    using OrvCore::DataTables::EnumByName;
    using OrvCore::DataTables::FindEnumByName;
    // The keys that set a text as it stands first, in the order of their fields; then the
    // keys read otherwise, in the order of the cases below.
    static constexpr std::array<std::string SSGroupData::*, 19> kTextFields{
        &SSGroupData::_Name,
        &SSGroupData::_ShortName,
        &SSGroupData::_NickName,
        &SSGroupData::_Title,
        &SSGroupData::_NameAlt,
        &SSGroupData::_CostumeID,
        &SSGroupData::_PortraitTextureAlt,
        &SSGroupData::_CharacterGroup,
        &SSGroupData::_IntroP1Trigger,
        &SSGroupData::_IntroP2Trigger,
        &SSGroupData::_SizeScale,
        &SSGroupData::_Bio,
        &SSGroupData::_StockWeapon,
        &SSGroupData::_SuperstarStyle,
        &SSGroupData::_RosterBG,
        &SSGroupData::DefaultSkinVisualID,
        &SSGroupData::SkinBoostGroupID,
        &SSGroupData::StrikePackageName,
        &SSGroupData::AllInOnePackageName,
    };
    // The first 19 names pair by position with kTextFields: "sn" is at index 1 and so sets
    // _ShortName. A key added or moved here needs the same change in the field array or in the
    // enum below, or values land in the wrong fields.
    static const OrvCore::ColumnSet<35> keys(std::array<std::string_view, 35>{
        "a0", "sn", "nn", "a1", "nm2", "nj", "pic2", "b1",  "b2",  "b3",  "b4", "b5",
        "b6", "c6", "c8", "d1", "d2",  "d3", "d5",   "wpn", "ID",  "b0",  "bt", "a2",
        "c4", "c5", "c7", "c9", "d0",  "d4", "d6",   "fp1", "fp2", "fp3", "fp4"});
    // Positions in the key list, counted on from 19: kId is 20 and kFp1 is 31, which puts "fp4" at
    // kFp1 + 3, or 34.
    enum : int { kWpn = 19, kId, kB0, kBt, kA2, kC4, kC5, kC7, kC9, kD0, kD4, kD6, kFp1 };
    const int column = keys.IndexOf(key);
    // Handled before the value is read as a single text, because this key holds a list.
    if (column == kWpn) {
        if (!value.is_array()) {
            throw OrvCore::InvalidCastException("\"wpn\" of superstar group " + ID() + " must be a list");
        }
        for (const Engine::Json::Value& part : value.get_array()) {
            _StockWeapons.emplace_back(OrvCore::DataTables::ValueText(part, key));
        }
        // The first weapon of the list also becomes the single stock weapon. Key "b6" writes the
        // same field, so when a row has both, the one that comes later in the row wins; an empty
        // list changes nothing.
        if (!_StockWeapons.empty()) {
            _StockWeapon = _StockWeapons.front();
        }
        return;
    }
    const std::string_view text = OrvCore::DataTables::ValueText(value, key);
    if (column >= 0 && column < kWpn) {
        this->*kTextFields[static_cast<std::size_t>(column)] = text;
        return;
    }
    switch (column) {
    case kId:
        SetID(std::string(text));
        break;
    case kB0:
        _BodyGroup = EnumByName<::BodyGroup>(text, "b0", true);
        break;
    case kBt:
        _BodyType = EnumByName<BodyThicknessType>(text, "bt", true);
        break;
    case kA2:
        // A name the enum lacks leaves the field as it was, so a fresh row keeps None; "c4" below
        // treats its state the same way.
        CharacterType = FindEnumByName<::CharacterType>(text).value_or(CharacterType);
        break;
    case kC4:
        _InventoryPortraitState = FindEnumByName<PortraitState>(text).value_or(_InventoryPortraitState);
        break;
    case kC5:
        _CollectionID = GetIntValue(text);
        break;
    case kC7:
        _CanBeTrainer = ParseTrueFalse(text);
        break;
    case kC9:
        dialogueIntro = OrvCore::OrvLocalization::Get(text);
        break;
    case kD0:
        dialogueVictory = OrvCore::OrvLocalization::Get(text);
        break;
    case kD4:
        BaseRarity = GetIntValue(text);
        break;
    case kD6:
        RotatableTurret = ParseTrueFalse(text);
        break;
    case kFp1:
    case kFp1 + 1:
    case kFp1 + 2:
    case kFp1 + 3:
        // Blank fidgets are skipped, so the list has no gaps: "fp1" and "fp3" filled with "fp2"
        // blank give two entries. Their order is that of the row's members, not of the key
        // numbers.
        if (!text.empty()) {
            RosterFidgets.emplace_back(text);
        }
        break;
    default:
        break;
    }
}

// A null row applies no keys but still goes through the steps below. The order matters: the
// default look can be looked up only after the whole row is read, since its key may stand anywhere
// in it.
void SSGroupData::Populate(const Engine::Json::Object* row) {
    CharactersByRarity.clear();
    RosterFidgets.clear();
    if (row) {
        for (const auto& member : *row) {
            ApplyKey(member.key(), member.value());
        }
    }
    SkinVisualData* defaultSkin = DefaultSkinVisualID.empty() || !SkinVisualDataManager::HasInstance()
                                      ? nullptr
                                      : SkinVisualDataManager::Instance().GetData(DefaultSkinVisualID, true);
    if (!defaultSkin) {
        // The group's models, portraits and bundles all come from its default look.
        Engine::Debug::LogError("DATA ERROR: superstar group " + ID() +
                                " names a default skin visual the table lacks: \"" + DefaultSkinVisualID +
                                "\"");
    }
    // Slot 0 is kept even when the look is null, because LinkSkins takes an empty list as a group
    // not yet populated and returns at once.
    SkinVisuals.assign(1, defaultSkin);
    LinkSkins(true);
    // Until here these fields hold the text as the row gave it, and the translation replaces it in
    // place. It must therefore run once per reading of the row; a second pass would look up text
    // already translated.
    _Name = OrvCore::OrvLocalization::Get(_Name);
    _ShortName = OrvCore::OrvLocalization::Get(_ShortName);
    _NickName = OrvCore::OrvLocalization::Get(_NickName);
    _Title = OrvCore::OrvLocalization::Get(_Title);
}

// Can be run again at will: it first cuts the list back to slot 0 and then appends, so default, A,
// B becomes default before the skin rows are added anew, and no look is listed twice by a repeat.
void SSGroupData::LinkSkins(bool missingLookFailsTheRow) {
    SkinVisuals.resize(SkinVisuals.empty() ? 0 : 1);
    if (SkinVisuals.empty()) {
        return;
    }
    // The hook is tested right after this call, so the installation has to come first. Without a
    // hook, or when it has no answer for the group, the list stays at the default look alone.
    CharacterModelHooks::EnsureInstalled();
    const std::optional<std::vector<CharacterModelHooks::SkinLook>> skins =
        CharacterModelHooks::SkinsOfGroup ? CharacterModelHooks::SkinsOfGroup(ID()) : std::nullopt;
    if (!skins) {
        return;
    }
    for (const CharacterModelHooks::SkinLook& skin : *skins) {
        SkinVisualData* visual = skin.visual;
        if (!visual) {
            const std::string why = "skin " + skin.id + " of superstar group " + ID() +
                                    " names a skin visual the table lacks: \"" + skin.visualId + "\"";
            // The throw leaves the looks appended so far in the list and skips what Populate does
            // after linking.
            if (missingLookFailsTheRow) {
                throw OrvCore::ArgumentException(why);
            }
            Engine::Debug::LogError("DATA ERROR: " + why + "; the group goes without it");
            continue;
        }
        SkinVisuals.push_back(visual);
    }
}

// Rarities count from 1 and the list from 0, so rarity 3 is read from index 2.
CharacterData* SSGroupData::GetCharacterByRarity(int rarity) const {
    if (rarity < 1 || rarity > static_cast<int>(CharactersByRarity.size())) {
        return nullptr;
    }
    return CharactersByRarity[static_cast<std::size_t>(rarity - 1)];
}

void SSGroupData::SetCharacterByRarity(int rarity, CharacterData* character) {
    if (rarity < 1) {
        return;
    }
    // Rows may arrive in any order of rarity: with two slots and rarity 5 the list grows to five,
    // indexes 2 and 3 stay null as holes and index 4 takes the row. A later row of the same rarity
    // replaces the earlier one.
    if (rarity > static_cast<int>(CharactersByRarity.size())) {
        CharactersByRarity.resize(static_cast<std::size_t>(rarity), nullptr);
    }
    CharactersByRarity[static_cast<std::size_t>(rarity - 1)] = character;
}

SkinVisualData* SSGroupData::DefaultSkinData() const {
    return GetSkinVisualData(DefaultSkinVisualID);
}

// Searches the linked looks and not the visual table, so a look that exists but is not linked to
// this group gives null. Null entries, such as a missing default, are stepped over.
SkinVisualData* SSGroupData::GetSkinVisualData(std::string_view visualId) const {
    const std::string_view id = visualId.empty() ? std::string_view(DefaultSkinVisualID) : visualId;
    for (SkinVisualData* visual : SkinVisuals) {
        if (visual && visual->ID() == id) {
            return visual;
        }
    }
    return nullptr;
}

// This getter and the six after it look the default skin up on each call and return a copy, so
// they follow a change of SkinVisuals without any cache to refresh.
std::string SSGroupData::Prefab() const {
    const SkinVisualData* skin = DefaultSkinData();
    return skin ? OrvCore::DataTables::TextOr(skin->Prefab()) : std::string();
}
std::string SSGroupData::EntrancePrefab() const {
    const SkinVisualData* skin = DefaultSkinData();
    return skin ? OrvCore::DataTables::TextOr(skin->EntrancePrefab()) : std::string();
}
std::string SSGroupData::PortraitTextureBig() const {
    const SkinVisualData* skin = DefaultSkinData();
    return skin ? OrvCore::DataTables::TextOr(skin->PortraitTextureBig()) : std::string();
}
std::string SSGroupData::IntroCharacterAnimator() const {
    const SkinVisualData* skin = DefaultSkinData();
    return skin ? OrvCore::DataTables::TextOr(skin->IntroCharacterAnimator()) : std::string();
}
std::string SSGroupData::IntroFX() const {
    const SkinVisualData* skin = DefaultSkinData();
    return skin ? OrvCore::DataTables::TextOr(skin->IntroFX()) : std::string();
}
std::string SSGroupData::PortraitTexture() const {
    const SkinVisualData* skin = DefaultSkinData();
    return skin ? OrvCore::DataTables::TextOr(skin->PortraitTexture()) : std::string();
}
std::string SSGroupData::PortraitTextureAltCombined() const {
    const SkinVisualData* skin = DefaultSkinData();
    return skin ? OrvCore::DataTables::TextOr(skin->PortraitTextureAltCombined()) : std::string();
}

// Only ALLINONE has a name at group level; other package types give an empty text, which callers
// must expect.
std::string SSGroupData::GetODBAssetBundleName(OrvCore::ODBPackageType type) const {
    return type == OrvCore::ODBPackageType::ALLINONE ? GetAllInONeAssetBundleName() : std::string();
}

std::string SSGroupData::GetAllInONeAssetBundleName() const {
    return OrvCore::QFAssetBundleDownloader::GetBundleNameByPackageType(OrvCore::ODBPackageType::ALLINONE,
                                                                        AllInOnePackageName);
}

// A null skin does not stop the call: the name is then built from the character group and an empty
// prefab. The device class is asked on each call and takes part in the name.
std::string SSGroupData::GetCharacterAssetBundleName(const SkinVisualData* skinVisual) const {
    return OrvCore::QFAssetBundleDownloader::GetCharacterAssetBundleName(
        _CharacterGroup, skinVisual ? OrvCore::DataTables::TextOr(skinVisual->Prefab()) : std::string(),
        OrvCore::OrvLODManager::IsLowEndDevice());
}

void SSGroupDataManager::UnloadAllCharacterAssetBundles() {
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::FindInstance();
    if (!resources || !resources->m_UsingAssetBundles) {
        return;
    }
    for (const SSGroupData* group : GetDatabase()) {
        // The empty ID selects the group's default look; a null group or a group without that look
        // is passed over.
        if (SkinVisualData* skin = group ? group->GetSkinVisualData("") : nullptr) {
            skin->UnloadCachedBundles();
        }
    }
}
