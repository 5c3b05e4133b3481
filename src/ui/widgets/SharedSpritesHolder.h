// The small art every screen shares: card and rarity frames and stars, gem icons and colours,
// class icons, colours and font materials, section and state icons, portraits, faction milestone
// art and the effect templates of gem modifiers. The tables are authored on the object and fixed
// for the run; callers ask for an entry by gem colour, class, index, state or name. Reward icons,
// era class icons and arena textures are loaded on demand instead.
#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Singleton.h"
#include "core/data/GemModifier.h"
#include "core/data/GemType.h"
#include "engine/util/Math.h"
#include "engine/objects/Object.h"

namespace Engine {
class GameObject;
class Image;
class Material;
class Sprite;
class Texture;
} // namespace Engine
class CharacterData;
class CharacterItem;
class RewardEntry;

class SharedSpritesHolder : public OrvCore::Singleton<SharedSpritesHolder> {
public:
    using SpritePtr = std::shared_ptr<Engine::Sprite>;
    using Sprites = std::vector<SpritePtr>;
    using Template = Engine::Ref<Engine::GameObject>;
    // (texture name, texture or null, parameter), as the on-demand loader calls back.
    using LoadTextureCallback =
        std::function<void(const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&)>;

    Sprites CardFrames;
    SpritePtr NoTierContainerIcon;
    std::shared_ptr<Engine::Texture> NoTierContainerPrefabTexture;
    Sprites RarityFrames, RarityBlades;
    SpritePtr NoTierRarityStarSprite;
    Sprites RarityStarSprite;
    Sprites BlankRarityStarSprite;
    // The star grids that do not swap sprites colour their stars instead.
    static inline const Engine::Color kRarityStarFill = Engine::Color(1.0f, 0.85f, 0.2f);
    static inline const Engine::Color kRarityStarEmpty = Engine::Color(0.25f, 0.25f, 0.28f);
    Engine::Color RarityStarFillColor = kRarityStarFill;
    Engine::Color RarityStarEmptyColor = kRarityStarEmpty;
    // The icon of rarity r is RarityIconSprites[r - 1], or BlankRarityIconSprite past the end.
    Sprites RarityIconSprites;
    SpritePtr BlankRarityIconSprite;
    // By gem index (GetGemTypeIndex).
    Sprites GemIcons, GemSpritesBlank, GemSpritesIcon, GemSpritesFXMask, GemSpritesOutline, GemSpritesFill;
    std::vector<Engine::Color> GemColors;
    // 0: a completed quest star; 1: any other.
    std::vector<Engine::Color> QuestStarColors;
    Sprites FactionMileStoneIcons; // by chat entry kind
    Template gemModifierIconPrefab;
    std::vector<Template> gemModifierInitiateFXPrefabs; // by gem modifier
    std::vector<Template> gemTypeIdleFXPrefabs;
    // The spinner the on-demand picture loader lays over an image while its picture comes.
    Template LoadingIconPrefab;
    Sprites WrestlerPortraits; // found by name
    Sprites FactionMileStones; // found by name
    SpritePtr IconMissionMenu;
    Sprites SSEnhanceIcons;     // by enhancement kind
    Sprites RosterSectionIcons; // by roster section
    Sprites GearSlotStateIcons; // by gear slot state
    // By class index (GetClassIndex).
    Sprites ClassIcons, ClassIconsSmall;
    std::vector<std::shared_ptr<Engine::Material>> ClassFontMaterials;
    Sprites TierIcons; // by tier number
    // By class name: "Acrobat", "Powerhouse", "Showboat", "Striker", "Technician", "Trickster".
    std::vector<Engine::Color> classColors;

    // Black 0, Red 1, Blue 2, Green 3, Yellow 4, Purple 5, Loot 6, any other 7.
    static int GetGemTypeIndex(GemType gem);
    // The colours in alphabetical order: Black 0, Blue 1, Green 2, Purple 3, Red 4, Yellow 5;
    // -1 for the gem types without a class.
    static int GetClassIndex(GemType gem);

    SpritePtr GetGemSprite(GemType gem) const { return At(GemIcons, GetGemTypeIndex(gem)); }
    SpritePtr GetBlankGemSprite(GemType gem) const { return At(GemSpritesBlank, GetGemTypeIndex(gem)); }
    SpritePtr GetIconGemSprite(GemType gem) const { return At(GemSpritesIcon, GetGemTypeIndex(gem)); }
    SpritePtr GetGemOutlineIconSprite(GemType gem) const { return At(GemSpritesOutline, GetGemTypeIndex(gem)); }
    SpritePtr GetGemFillIconSprite(GemType gem) const { return At(GemSpritesFill, GetGemTypeIndex(gem)); }
    SpritePtr GetGemFXMaskSprite(GemType gem) const { return At(GemSpritesFXMask, GetGemTypeIndex(gem)); }
    SpritePtr GetHardcoreGemSprite(GemType) const { return nullptr; }
    // White for None and the unlisted values; Loot and Rainbow share entry 6.
    Engine::Color GetGemColor(GemType gemType) const;
    // The placed holder's gem colour, else the built-in palette's (a gem the holder has no colour
    // for takes the palette's too), so that a move's or a racer's colour shows without a holder;
    // a cost of several colours takes the blend of theirs.
    static Engine::Color GemColorFor(GemType gemType);
    // "gem" followed by the enumeration name: the sprite name used inside rich text.
    static std::string GetGemTMPSpriteName(GemType gemType);

    static int GetGemModifierIndex(GemModifier modifier) { return int(modifier); }
    Engine::GameObject* GetGemModifierIconPrefab(GemModifier) const { return gemModifierIconPrefab.Get(); }
    Engine::GameObject* GetGemModifierInitiateFXPrefab(GemModifier modifier) const;
    Engine::GameObject* GetGemModifierIdleFXPrefab(GemType) const;

    // None for the gem types without a class.
    SpritePtr GetClassIcon(GemType gemType, bool isSmallVersion) const;
    std::shared_ptr<Engine::Material> GetClassFontMaterial(GemType gemType) const;
    // The name of the large class icon, or "" when there is none.
    std::string GetTMPClassIconName(GemType gemType) const;
    // Transparent black for a name outside the six classes.
    void ClassColorAssign(const std::string& wrestlerClassName, Engine::Color& classColor) const;
    // The placed holder's class colour, else the built-in palette's (a class the holder has no
    // colour for takes the palette's too); transparent black for a name outside the six classes.
    static Engine::Color ClassColorFor(const std::string& wrestlerClassName);
    // The logo texture of the n-th colour category (Black, Red, Blue, Green, Yellow, Purple),
    // with "_" and the style's first letter when a style is given; "" for n outside 0..5.
    static std::string GetClassIconNameFromEra(int n, const std::string& style);
    // The logo texture of a character category ("Color_Red"); none for a category the table
    // lacks. Set by the characters' table at start-up; unset, no category is known.
    using CategoryLogoLookup = std::function<std::optional<std::string>(const std::string& categoryId)>;
    static void SetCategoryLogoLookup(CategoryLogoLookup lookup);
    // Whether a template is a gem-modifier icon (the icon component lives with the boards, above
    // this layer); without a check every template is taken as one.
    using GemModifierIconCheck = std::function<bool(Engine::GameObject* prefab)>;
    static void SetGemModifierIconCheck(GemModifierIconCheck check);
    static void SetClassGemSpriteODL(Engine::Image* image, int n, const std::string& style);

    // None past the end of the array.
    SpritePtr GetRarityStarSprite(int index) const { return Bounded(RarityStarSprite, index); }
    SpritePtr GetBlankRarityStarSprite() const { return Bounded(BlankRarityStarSprite, 0); }
    SpritePtr GetWrestlerTileFrameSprite() const { return Bounded(RarityFrames, 0); }
    SpritePtr GetWrestlerTileBradeSprite() const { return Bounded(RarityBlades, 0); }
    template <class E> SpritePtr GetGearStateIcon(E state) const { return Bounded(GearSlotStateIcons, Number(state)); }
    template <class E> SpritePtr GetInventorySectionIcon(E section) const { return At(RosterSectionIcons, Number(section)); }
    template <class E> SpritePtr GetFactionMileStoneIconSprite(E kind) const {
        return At(FactionMileStoneIcons, Number(kind));
    }
    template <class E> SpritePtr GetSSEnhanceTypeIcon(E kind) const { return At(SSEnhanceIcons, Number(kind)); }
    // Entry 0 for "complete" (exactly), else entry 1.
    Engine::Color GetQuestStarColor(const std::string& type) const;

    // The first sprite of the list with that name; none otherwise.
    SpritePtr GetWrestlerPortrait(const std::string& textureName) const;
    // The character's portrait: its equipped skin's, else its group's. Defined beside the
    // characters (src/characters/SharedSpritesCharacters.cpp), which this layer cannot name.
    SpritePtr GetWrestlerPortrait(const CharacterItem& character) const;
    // The portrait of the row's superstar group.
    SpritePtr GetWrestlerPortrait(const CharacterData& row) const;
    SpritePtr GetFactionMileStoneSprite(const std::string& textureName) const;

    SpritePtr GetTierContainerIconSprite() const { return NoTierContainerIcon; }
    std::shared_ptr<Engine::Texture> GetBigContainerPrefabTexture() const { return NoTierContainerPrefabTexture; }
    // A reward's icon texture into the image, on demand: a currency's icon texture, a poster's
    // texture; any other reward only tells the callback, with no texture. Defined beside the
    // characters, as the poster rows live there.
    static void LoadMapRewardSpriteToImage(Engine::Image* image, const RewardEntry* entry,
                                           const LoadTextureCallback& loadTextureCallback = {},
                                           const std::any& loadTextureCallbackParam = {});
    // A named texture into the image, on demand; without a name the callback is told at once,
    // with no texture.
    static void LoadMapRewardSpriteToImage(Engine::Image* image, const std::string& textureName,
                                           const LoadTextureCallback& loadTextureCallback = {},
                                           const std::any& loadTextureCallbackParam = {});
    // "3D/Arena/" + the name ("Arena_Default_D" when empty) into the material, on demand; the path.
    static std::string LoadArenaTexture(const std::string& arena_texture_name, Engine::Material* mat);

    // The loading icon for the picture loader: the placed holder's, else the shared loading-icon
    // template (a faded spinner carrying LoadingODLScript), so that a scene opened without the
    // run's holder (a viewer, a test's scene) still shows its pictures loading under it.
    static Engine::GameObject* LoadingIconTemplate();

    void Awake() override;

private:
    template <class E> static int Number(E value) {
        if constexpr (std::is_enum_v<E>) {
            return int(value);
        } else {
            return value;
        }
    }
    // An index every authored array must cover; a gap in the data answers none (and is logged).
    template <class T> static T At(const std::vector<T>& list, int index);
    template <class T> static T Bounded(const std::vector<T>& list, int index) {
        return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)] : T{};
    }
    static void ReportGap(int index, std::size_t size);
};

template <class T> T SharedSpritesHolder::At(const std::vector<T>& list, int index) {
    if (index < 0 || std::size_t(index) >= list.size()) {
        ReportGap(index, list.size());
        return T{};
    }
    return list[std::size_t(index)];
}
