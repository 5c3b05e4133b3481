#include "characters/tables/SSGroupDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SSGroupDataManager, SSGroupData>;
template class OrvCore::DataManager<SSGroupDataManager, SSGroupData>;

#include "content/OrvLODManager.h"
#include "content/OrvResourceManager.h"
#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/util/Format.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace {

bool ParseTrueFalse(std::string_view text) {
    return Engine::EqualsIgnoreCase(text, "true");
}

} // namespace

int SSGroupData::GetIntValue(std::string_view text) {
    int value = 0;
    return Engine::TryParseInt(text, value) ? value : 0;
}

void SSGroupData::ApplyKey(std::string_view key, const Engine::Json::Value& value) {
    using OrvCore::DataTables::EnumByName;
    using OrvCore::DataTables::FindEnumByName;
    if (key == "wpn") {
        if (!value.is_array()) {
            throw OrvCore::InvalidCastException("\"wpn\" of superstar group " + ID() + " must be a list");
        }
        for (const Engine::Json::Value& part : value.get_array()) {
            _StockWeapons.emplace_back(OrvCore::DataTables::ValueText(part, key));
        }
        if (!_StockWeapons.empty()) {
            _StockWeapon = _StockWeapons.front();
        }
        return;
    }
    const std::string text(OrvCore::DataTables::ValueText(value, key));
    if (key == "ID") {
        SetID(text);
    } else if (key == "a0") {
        _Name = text;
    } else if (key == "sn") {
        _ShortName = text;
    } else if (key == "nn") {
        _NickName = text;
    } else if (key == "a1") {
        _Title = text;
    } else if (key == "nm2") {
        _NameAlt = text;
    } else if (key == "nj") {
        _CostumeID = text;
    } else if (key == "pic2") {
        _PortraitTextureAlt = text;
    } else if (key == "b0") {
        _BodyGroup = EnumByName<::BodyGroup>(text, "b0", true);
    } else if (key == "bt") {
        _BodyType = EnumByName<BodyThicknessType>(text, "bt", true);
    } else if (key == "a2") {
        CharacterType = FindEnumByName<::CharacterType>(text).value_or(CharacterType);
    } else if (key == "b1") {
        _CharacterGroup = text;
    } else if (key == "b2") {
        _IntroP1Trigger = text;
    } else if (key == "b3") {
        _IntroP2Trigger = text;
    } else if (key == "b4") {
        _SizeScale = text;
    } else if (key == "b5") {
        _Bio = text;
    } else if (key == "b6") {
        _StockWeapon = text;
    } else if (key == "c4") {
        _InventoryPortraitState = FindEnumByName<PortraitState>(text).value_or(_InventoryPortraitState);
    } else if (key == "c5") {
        _CollectionID = GetIntValue(text);
    } else if (key == "c6") {
        _SuperstarStyle = text;
    } else if (key == "c7") {
        _CanBeTrainer = ParseTrueFalse(text);
    } else if (key == "c8") {
        _RosterBG = text;
    } else if (key == "c9") {
        dialogueIntro = OrvCore::OrvLocalization::Get(text);
    } else if (key == "d0") {
        dialogueVictory = OrvCore::OrvLocalization::Get(text);
    } else if (key == "d1") {
        DefaultSkinVisualID = text;
    } else if (key == "d2") {
        SkinBoostGroupID = text;
    } else if (key == "d3") {
        StrikePackageName = text;
    } else if (key == "d4") {
        BaseRarity = GetIntValue(text);
    } else if (key == "d5") {
        AllInOnePackageName = text;
    } else if (key == "d6") {
        RotatableTurret = ParseTrueFalse(text);
    } else if (key == "fp1" || key == "fp2" || key == "fp3" || key == "fp4") {
        if (!text.empty()) {
            RosterFidgets.push_back(text);
        }
    }
}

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
    SkinVisuals.push_back(defaultSkin);
    if (SkinDataManager::HasInstance()) {
        for (const SkinData* skin : SkinDataManager::Instance().FindAll(ID())) {
            SkinVisualData* visual = skin->FindSkinVisual();
            if (!visual) {
                throw OrvCore::ArgumentException("skin " + skin->ID() + " of superstar group " + ID() +
                                                 " names a skin visual the table lacks: \"" +
                                                 skin->SkinVisualID + "\"");
            }
            SkinVisuals.push_back(visual);
        }
    }
    _Name = OrvCore::OrvLocalization::Get(_Name);
    _ShortName = OrvCore::OrvLocalization::Get(_ShortName);
    _NickName = OrvCore::OrvLocalization::Get(_NickName);
    _Title = OrvCore::OrvLocalization::Get(_Title);
}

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
    if (rarity > static_cast<int>(CharactersByRarity.size())) {
        CharactersByRarity.resize(static_cast<std::size_t>(rarity), nullptr);
    }
    CharactersByRarity[static_cast<std::size_t>(rarity - 1)] = character;
}

SkinVisualData* SSGroupData::DefaultSkinData() const {
    return GetSkinVisualData(DefaultSkinVisualID);
}

SkinVisualData* SSGroupData::GetSkinVisualData(std::string_view visualId) const {
    const std::string_view id = visualId.empty() ? std::string_view(DefaultSkinVisualID) : visualId;
    for (SkinVisualData* visual : SkinVisuals) {
        if (visual && visual->ID() == id) {
            return visual;
        }
    }
    return nullptr;
}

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

std::string SSGroupData::GetODBAssetBundleName(OrvCore::ODBPackageType type) const {
    return type == OrvCore::ODBPackageType::ALLINONE ? GetAllInONeAssetBundleName() : std::string();
}

std::string SSGroupData::GetAllInONeAssetBundleName() const {
    return OrvCore::QFAssetBundleDownloader::GetBundleNameByPackageType(OrvCore::ODBPackageType::ALLINONE,
                                                                        AllInOnePackageName);
}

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
        if (SkinVisualData* skin = group ? group->GetSkinVisualData("") : nullptr) {
            skin->UnloadCachedBundles();
        }
    }
}
