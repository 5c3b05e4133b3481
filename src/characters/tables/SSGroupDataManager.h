// The table "db_SSGroup.json": a superstar across all its rarities. A group holds what does not
// change with rarity (names, body, models, intro triggers, stock parts, roster presentation,
// trainer eligibility, skins, packages) and, once the character table has loaded, the character
// row that stands for the superstar at each rarity.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "characters/visuals/packages/SkinVisualDataManager.h"
#include "content/bundles/BundleTypes.h"
#include "core/data/DataManager.h"
#include "engine/platform/Bundle.h"
#include "engine/util/Enum.h"

class CharacterData;

enum class BodyGroup { Small = 0, Medium = 1, Large = 2 };
enum class BodyThicknessType { Normal = 0, Thin = 1, Big = 2, Unknown = 3 };
enum class CharacterType { None = 0, Human = 1, Zombie = 2 };

template <> struct Engine::EnumTraits<BodyGroup> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<BodyGroup> members[] = {
        {"Small", BodyGroup::Small}, {"Medium", BodyGroup::Medium}, {"Large", BodyGroup::Large}};
};
template <> struct Engine::EnumTraits<BodyThicknessType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<BodyThicknessType> members[] = {
        {"Normal", BodyThicknessType::Normal},
        {"Thin", BodyThicknessType::Thin},
        {"Big", BodyThicknessType::Big},
        {"Unknown", BodyThicknessType::Unknown}};
};
template <> struct Engine::EnumTraits<CharacterType> {
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<CharacterType> members[] = {
        {"None", CharacterType::None}, {"Human", CharacterType::Human}, {"Zombie", CharacterType::Zombie}};
};

class SSGroupData : public OrvCore::LoadableData {
public:
    // How the character lists show a superstar the player does not own.
    enum class PortraitState { Grey = 0, Unknown = 1, Excluded = 2 };
    enum class Style { Focused = 0, Chaotic = 1, Aggressive = 2, Defensive = 3, None = 4 };

    void Populate(const Engine::Json::Object* row) override;
    // Lists the looks of the group's skin rows after its default look, as the skin table holds
    // them now. Populate does it, where a skin whose look the visual table lacks fails the row;
    // the skin table, which loads after the groups, does it again once it has read its rows, and
    // there such a skin is a data error that leaves its look out.
    void LinkSkins(bool missingLookFailsTheRow);

    const std::string& Name() const { return _Name; }
    const std::string& ShortName() const { return _ShortName; }
    const std::string& NickName() const { return _ShortName; }
    const std::string& NameAlt() const { return _NameAlt; }
    const std::string& Title() const { return _Title; }
    const std::string& CostumeID() const { return _CostumeID; }
    const std::string& PortraitTextureAlt() const { return _PortraitTextureAlt; }
    ::BodyGroup BodyGroup() const { return _BodyGroup; }
    BodyThicknessType BodyType() const { return _BodyType; }
    const std::string& CharacterGroup() const { return _CharacterGroup; }
    const std::string& IntroP1Trigger() const { return _IntroP1Trigger; }
    const std::string& IntroP2Trigger() const { return _IntroP2Trigger; }
    const std::string& StockWeapon() const { return _StockWeapon; }
    const std::vector<std::string>& StockWeapons() const { return _StockWeapons; }
    const std::string& SizeScale() const { return _SizeScale; }
    const std::string& Bio() const { return _Bio; }
    const std::string& IntroProp() const { return _IntroProp; }
    int CollectionID() const { return _CollectionID; }
    const std::string& SuperstarStyle() const { return _SuperstarStyle; }
    bool CanBeTrainer() const { return _CanBeTrainer; }
    PortraitState InventoryPortraitState() const { return _InventoryPortraitState; }
    const std::string& RosterBG() const { return _RosterBG; }
    void DebugSetStrikePackageName(std::string name) { StrikePackageName = std::move(name); }

    // The row of that rarity; null below 1, past the list, or for a hole.
    CharacterData* GetCharacterByRarity(int rarity) const;
    // Registers a row at its rarity (the character table does while it loads); a rarity below 1
    // is ignored.
    void SetCharacterByRarity(int rarity, CharacterData* character);
    CharacterData* BaseCharacter() const { return GetCharacterByRarity(BaseRarity); }

    SkinVisualData* DefaultSkinData() const;
    // The visual of that ID among the group's (the default for an empty ID), or null.
    SkinVisualData* GetSkinVisualData(std::string_view visualId) const;

    // From the default skin visual; empty texts without one.
    std::string Prefab() const;
    std::string EntrancePrefab() const;
    std::string PortraitTextureBig() const;
    std::string IntroCharacterAnimator() const;
    std::string IntroFX() const;
    std::string PortraitTexture() const;
    std::string PortraitTextureAltCombined() const;

    std::string GetODBAssetBundleName(OrvCore::ODBPackageType type) const;
    std::string GetAllInONeAssetBundleName() const;
    std::string GetCharacterAssetBundleName(const SkinVisualData* skinVisual) const;
    static std::string GetPortraitTextureResourceName(std::string name) { return name; }
    static std::string GetPortraitBigTextureResourceName(const std::string& name) {
        return "UI/WrestlersPortraitBig/" + name;
    }
    // The integer of text, 0 when it is not one.
    static int GetIntValue(std::string_view text);
    void UnloadSinglePackageAssetBundle() {}

    std::shared_ptr<Engine::AssetBundle> characterAssetBundle;
    std::map<OrvCore::ODBPackageType, std::shared_ptr<Engine::AssetBundle>> CachedODB;
    std::string dialogueVictory;
    std::string dialogueIntro;
    std::string DefaultSkinVisualID;
    std::string SkinBoostGroupID;
    // Default first; an entry is null for a visual the table lacks.
    std::vector<SkinVisualData*> SkinVisuals;
    ::CharacterType CharacterType = ::CharacterType::None;
    std::vector<std::string> RosterFidgets;
    std::string AllInOnePackageName;
    bool RotatableTurret = false;
    std::string StrikePackageName;
    int BaseRarity = 0;
    std::vector<CharacterData*> CharactersByRarity;

private:
    void ApplyKey(std::string_view key, const Engine::Json::Value& value);

    std::string _Name;
    std::string _ShortName;
    std::string _NickName;
    std::string _NameAlt;
    std::string _Title;
    std::string _CostumeID;
    std::string _PortraitTextureAlt;
    ::BodyGroup _BodyGroup = ::BodyGroup::Small;
    BodyThicknessType _BodyType = BodyThicknessType::Normal;
    std::string _CharacterGroup;
    std::string _IntroP1Trigger;
    std::string _IntroP2Trigger;
    std::string _StockWeapon;
    std::vector<std::string> _StockWeapons;
    std::string _SizeScale;
    std::string _Bio;
    std::string _IntroProp;
    int _CollectionID = 0;
    std::string _SuperstarStyle;
    bool _CanBeTrainer = false;
    PortraitState _InventoryPortraitState = PortraitState::Grey;
    std::string _RosterBG;
};

template <> struct Engine::EnumTraits<SSGroupData::PortraitState> {
    using T = SSGroupData::PortraitState;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {
        {"Grey", T::Grey}, {"Unknown", T::Unknown}, {"Excluded", T::Excluded}};
};

template <> struct Engine::EnumTraits<SSGroupData::Style> {
    using T = SSGroupData::Style;
    static constexpr bool flags = false;
    static constexpr Engine::EnumMember<T> members[] = {{"Focused", T::Focused},
                                                        {"Chaotic", T::Chaotic},
                                                        {"Aggressive", T::Aggressive},
                                                        {"Defensive", T::Defensive},
                                                        {"None", T::None}};
};

class SSGroupDataManager : public OrvCore::DataManager<SSGroupDataManager, SSGroupData> {
public:
    // The skin table loads later and links its looks to the groups (SSGroupData::LinkSkins).
    SSGroupDataManager() { AddDependency(SkinVisualDataManager::Instance()); }

    // Releases the character bundles the groups' skins hold; nothing while the resource manager
    // does not read from bundles.
    void UnloadAllCharacterAssetBundles();

protected:
    std::string BuildFilePath() override { return OrvCore::DataTables::BlueprintPath("db_SSGroup.json"); }
};

// Built in the table's own source file.
extern template class OrvCore::DataManagerCore<SSGroupDataManager, SSGroupData>;
extern template class OrvCore::DataManager<SSGroupDataManager, SSGroupData>;
