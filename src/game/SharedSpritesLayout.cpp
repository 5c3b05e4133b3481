#include "game/SharedSpritesLayout.h"

#include <array>
#include <memory>
#include <string>

#include "core/data/GemType.h"
#include "engine/components/Render.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "gear/gearslots/CharacterGearDataManager.h"
#include "roster/inventory/RosterInventoryCells.h"
#include "roster/promote/RosterSuperstarEnhancePopupController.h"
#include "social/ChatEntryInfo.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace SharedSpritesLayout {

namespace {
using SpritePtr = SharedSpritesHolder::SpritePtr;

// The enumerations whose numbers index the state and section icons: one past the last value.
constexpr int kRosterSections = int(RosterInventorySection::sectionType::Section) + 1;
constexpr int kChatEntryKinds = int(ChatEntryInfo::EType::AllianceHelpUpdate) + 1;
constexpr int kEnhanceKinds = int(EnhanceInfo::InfoType::UpHealth) + 1;
constexpr int kGearSlotStates = int(GearSlotState::GEAR_INIT) + 1;

// Each picture carries the colour it mostly shows, as the content's art does.
SpritePtr Art(const std::string& name, Engine::Color color) {
    SpritePtr sprite = Engine::Sprite::Create(name, {64, 64});
    sprite->color = color;
    sprite->colorGiven = true;
    return sprite;
}

// The rarity hues, 1 to 5: grey, green, blue, purple, gold.
constexpr std::array<Engine::Color, 5> kRarityHues = {
    Engine::Color(0.6f, 0.6f, 0.65f), Engine::Color(0.3f, 0.75f, 0.35f), Engine::Color(0.25f, 0.5f, 0.95f),
    Engine::Color(0.65f, 0.35f, 0.9f), Engine::Color(1.0f, 0.78f, 0.2f)};
constexpr Engine::Color kGold(1.0f, 0.82f, 0.2f);
constexpr Engine::Color kGrey(0.45f, 0.45f, 0.5f);
constexpr Engine::Color kIconBlue(0.55f, 0.7f, 0.9f);

SharedSpritesHolder::Sprites ByRarity(const std::string& stem) {
    SharedSpritesHolder::Sprites sprites;
    for (std::size_t i = 0; i < kRarityHues.size(); ++i) {
        sprites.push_back(Art(stem + std::to_string(i + 1), kRarityHues[i]));
    }
    return sprites;
}

SharedSpritesHolder::Sprites Numbered(const std::string& stem, int count, Engine::Color color) {
    SharedSpritesHolder::Sprites sprites;
    for (int i = 0; i < count; ++i) {
        sprites.push_back(Art(stem + std::to_string(i), color));
    }
    return sprites;
}

// The gem colours by gem index (the names of the gem art, as the gem table names its textures),
// the last standing for None, Rainbow and any other value.
constexpr std::array<GemType, 8> kGemsByIndex = {GemType::Black, GemType::Red,    GemType::Blue,
                                                 GemType::Green, GemType::Yellow, GemType::Purple,
                                                 GemType::Loot,  GemType::Rainbow};
// The six class colours by class index (alphabetical).
constexpr std::array<GemType, 6> kClassesByIndex = {GemType::Black,  GemType::Blue, GemType::Green,
                                                    GemType::Purple, GemType::Red,  GemType::Yellow};
constexpr std::array<const char*, 6> kClassNames = {"Acrobat", "Powerhouse", "Showboat",
                                                    "Striker", "Technician", "Trickster"};
} // namespace

SharedSpritesHolder* Build(Engine::Transform* parent) {
    // The colours are those the screens fall back on while no holder is placed, so that a gem
    // or a class looks the same before and after the holder wakes.
    std::vector<Engine::Color> gemColors;
    for (std::size_t i = 0; i < 7; ++i) {
        gemColors.push_back(SharedSpritesHolder::GemColorFor(kGemsByIndex[i]));
    }
    std::vector<Engine::Color> classColors;
    for (const char* name : kClassNames) {
        classColors.push_back(SharedSpritesHolder::ClassColorFor(name));
    }

    Engine::GameObject* object = Engine::GameObject::Create("SharedSpritesHolder", parent);
    auto* holder = object->AddComponent<SharedSpritesHolder>();
    holder->GemColors = gemColors;
    holder->classColors = classColors;

    for (std::size_t i = 0; i < kGemsByIndex.size(); ++i) {
        const std::string colour = Engine::EnumToString(kGemsByIndex[i]);
        // Named as the gem table names its textures; the last entry is the rainbow's.
        const Engine::Color tint = i < gemColors.size() ? gemColors[i] : Engine::Color(0.95f, 0.6f, 0.95f);
        holder->GemIcons.push_back(Art("Gem_" + colour, tint));
        holder->GemSpritesBlank.push_back(Art("Gem_" + colour, tint));
        holder->GemSpritesIcon.push_back(Art("Gem_" + colour + "_Icon", tint));
        holder->GemSpritesFXMask.push_back(Art("Gem_FXMask", Engine::Color(0.8f, 0.8f, 0.85f)));
        holder->GemSpritesOutline.push_back(Art("Gem_" + colour + "_Outline", tint));
        holder->GemSpritesFill.push_back(Art("Gem_" + colour + "_Fill", tint));
    }
    for (GemType gem : kClassesByIndex) {
        const std::string colour = Engine::EnumToString(gem);
        const Engine::Color tint = SharedSpritesHolder::GemColorFor(gem);
        holder->ClassIcons.push_back(Art("Icon_Class_" + colour, tint));
        holder->ClassIconsSmall.push_back(Art("Icon_Class_" + colour + "_Small", tint));
        auto material = Engine::Material::Shared("Font_Class_" + colour);
        material->SetColor("_FaceColor", tint);
        holder->ClassFontMaterials.push_back(material);
    }
    // A completed quest star is gold; any other is grey.
    holder->QuestStarColors = {kGold, kGrey};

    holder->CardFrames = ByRarity("UI_CardFrame_");
    holder->RarityFrames = {Art("UI_TileFrame", Engine::Color(0.2f, 0.22f, 0.3f))};
    holder->RarityBlades = {Art("UI_TileBlade", Engine::Color(0.3f, 0.32f, 0.4f))};
    holder->RarityStarSprite = {};
    for (int i = 1; i <= int(kRarityHues.size()); ++i) {
        holder->RarityStarSprite.push_back(Art("Icon_RarityStar_" + std::to_string(i), kGold));
    }
    holder->NoTierRarityStarSprite = Art("Icon_RarityStar_NoTier", Engine::Color(0.75f, 0.75f, 0.8f));
    holder->BlankRarityStarSprite = {Art("Icon_RarityStar_Blank", kGrey)};
    holder->RarityIconSprites = ByRarity("Icon_Rarity_");
    holder->BlankRarityIconSprite = Art("Icon_Rarity_Blank", kGrey);
    holder->TierIcons = ByRarity("Icon_Tier_");
    holder->NoTierContainerIcon = Art("Icon_Container_NoTier", Engine::Color(0.6f, 0.5f, 0.35f));
    auto containerTexture = std::make_shared<Engine::Texture>();
    containerTexture->name = "UI/Gacha/Container_NoTier";
    containerTexture->width = containerTexture->height = 256;
    containerTexture->color = Engine::Color(0.6f, 0.5f, 0.35f);
    containerTexture->colorGiven = true;
    holder->NoTierContainerPrefabTexture = containerTexture;
    holder->IconMissionMenu = Art("Icon_MissionMenu", kIconBlue);

    holder->RosterSectionIcons = Numbered("Icon_RosterSection_", kRosterSections, kIconBlue);
    holder->FactionMileStoneIcons = Numbered("Icon_FactionMilestone_", kChatEntryKinds, kGold);
    holder->SSEnhanceIcons = Numbered("Icon_Enhance_", kEnhanceKinds, kIconBlue);
    holder->GearSlotStateIcons = Numbered("Icon_GearSlot_", kGearSlotStates, kIconBlue);

    // The spinner the on-demand picture loader lays over an image while its picture comes.
    holder->LoadingIconPrefab.Reset(SharedSpritesHolder::LoadingIconTemplate());
    return holder;
}

} // namespace SharedSpritesLayout
