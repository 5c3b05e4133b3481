/*
 * Derives the labels of a character card from the character's form: tier and country come from its
 * categories, the stars from its rarity. The overloads taking a character first reduce it to a
 * tier ID or a star count and then call the plain overload, so the matching rules live in one
 * place. A missing character, form or category becomes 0 or the empty text, which the lookups turn
 * into their fallback. Nothing is kept between calls; sprites, star colours and the highest rarity
 * are read from shared holders that may not exist yet.
 */
#include "loot/gacha/CharacterTierLabels.h"

#include <array>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/ui/Graphic.h"
#include "ui/widgets/SharedSpritesHolder.h"

int CharacterTierLabels::StarCount(const CharacterItem* character) {
    return character && character->Form ? character->Form->Rarity() : 0;
}

// A count of 0 or less hides every star and one above the list's size lights them all; null
// entries are skipped but still use up their position.
void CharacterTierLabels::SetRarityStars(int count, const std::vector<Engine::Ref<Engine::GameObject>>& stars) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (stars[i]) {
            stars[i]->SetActive(int(i) < count);
        }
    }
}

void CharacterTierLabels::SetRarityStars(const CharacterItem* character,
                                         const std::vector<Engine::Ref<Engine::GameObject>>& stars) {
    SetRarityStars(StarCount(character), stars);
}

void CharacterTierLabels::PopulateRarityStars(Engine::GameObject* grid, Engine::GameObject* star, int rarity,
                                              bool useSpriteSwap) {
    if (!grid || !star) {
        return;
    }
    // Hidden before the children are gathered, so the template is never shown as a star itself.
    star->SetActive(false);
    std::vector<Engine::GameObject*> stars;
    Engine::Transform* cells = grid->transform();
    for (int i = 0; i < cells->childCount(); ++i) {
        Engine::GameObject* child = cells->GetChild(i)->gameObject();
        // Only shown children count as stars. Copies made by an earlier call are shown, so they
        // are found here and a second call on the same grid adds no further ones.
        if (child != star && child->activeSelf()) {
            stars.push_back(child);
        }
    }
    // Without the parameters the grid grows only to the rarity itself, so no empty stars are
    // added. With a highest rarity of 6, a rarity of 4 and two stars already shown, four copies
    // are made, then stars 0 to 3 are filled and 4 and 5 are empty.
    const int most = MiscParams::HasInstance() ? MiscParams::CharacterRarityMax() : rarity;
    while (int(stars.size()) < most) {
        Engine::GameObject* copy = Engine::Instantiate(star, cells);
        // The template was hidden above, so each copy has to be shown explicitly.
        copy->SetActive(true);
        stars.push_back(copy);
    }
    const SharedSpritesHolder* holder =
        SharedSpritesHolder::HasInstance() ? SharedSpritesHolder::Instance() : nullptr;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        Engine::Image* image = stars[i]->GetComponent<Engine::Image>();
        if (!image) {
            continue;
        }
        const bool filled = int(i) < rarity;
        if (useSpriteSwap) {
            // Sprites come only from the holder, so without it the images stay as they are; the
            // colour branch below has built-in constants to fall back on.
            if (holder) {
                image->SetSprite(filled ? holder->GetRarityStarSprite(0)
                                        : holder->GetBlankRarityStarSprite());
            }
        } else {
            image->SetColor(holder ? (filled ? holder->RarityStarFillColor : holder->RarityStarEmptyColor)
                                   : (filled ? SharedSpritesHolder::kRarityStarFill
                                             : SharedSpritesHolder::kRarityStarEmpty));
        }
    }
}

std::string CharacterTierLabels::GetTierID(const CharacterItem* character) {
    const CharacterCategoryData* tier =
        character && character->Form ? character->Form->GetCategory(Link_Category::Tier) : nullptr;
    return tier ? tier->ID() : std::string();
}

// The whole ID has to match, so "Tier_01" or "tier_3" falls through to 1, the same answer as
// "Tier_1".
int CharacterTierLabels::GetTierSpriteNumber(const std::string& tierID) {
    for (int n = 1; n <= 10; ++n) {
        if (tierID == "Tier_" + std::to_string(n)) {
            return n;
        }
    }
    return 1;
}

std::shared_ptr<Engine::Sprite> CharacterTierLabels::GetTierSprite(const std::string& tierID) {
    if (!SharedSpritesHolder::HasInstance()) {
        return nullptr;
    }
    const auto& icons = SharedSpritesHolder::Instance()->TierIcons;
    // Sprite numbers start at 1 and the icon list at 0: "Tier_3" reads icons[2]. The bound check
    // gives null when the list holds fewer icons than the tier asks for.
    const std::size_t index = std::size_t(GetTierSpriteNumber(tierID) - 1);
    return index < icons.size() ? icons[index] : nullptr;
}

std::shared_ptr<Engine::Sprite> CharacterTierLabels::GetTierSprite(const CharacterItem* character) {
    return GetTierSprite(GetTierID(character));
}

// Covers five tiers where the sprite number covers ten, so "Tier_7" gives 0 here but 7 there.
int CharacterTierLabels::GetTierIndex(const std::string& tierID) {
    for (int n = 1; n <= 5; ++n) {
        if (tierID == "Tier_" + std::to_string(n)) {
            return n - 1;
        }
    }
    return 0;
}

int CharacterTierLabels::GetTierIndex(const CharacterItem* character) {
    return GetTierIndex(GetTierID(character));
}

std::string CharacterTierLabels::GetLocalizedTierName(const std::string& tierID, bool isVerbose) {
    static constexpr const char* kNames[] = {"!!GROUP_TIER_1", "!!GROUP_TIER_2", "!!GROUP_TIER_3", "!!GROUP_TIER_4",
                                             "!!GROUP_TIER_5"};
    static constexpr const char* kVerbose[] = {"!!GROUP_TIER_VERBOSE_1", "!!GROUP_TIER_VERBOSE_2",
                                               "!!GROUP_TIER_VERBOSE_3", "!!GROUP_TIER_VERBOSE_4",
                                               "!!GROUP_TIER_VERBOSE_5"};
    // Both key arrays hold five entries in tier order, and this bound must match their length.
    // Another ID, "Tier_6" included, gives the empty text rather than a first-tier name.
    for (int n = 1; n <= 5; ++n) {
        if (tierID == "Tier_" + std::to_string(n)) {
            return OrvCore::OrvLocalization::Get(isVerbose ? kVerbose[n - 1] : kNames[n - 1]);
        }
    }
    return {};
}

std::string CharacterTierLabels::GetLocalizedTierName(const CharacterItem* character, bool isVerbose) {
    return GetLocalizedTierName(GetTierID(character), isVerbose);
}

std::string CharacterTierLabels::CountryKey(const std::string& logoPath, bool isAbbreviated) {
    struct Country {
        const char* path;
        const char* key;
        const char* abbreviated;
    };
    // Countries without a shorter form repeat their full key, so the abbreviated lookup never
    // comes back empty for a listed path.
    static constexpr std::array<Country, 5> kCountries = {{
        {"UI/ErasAndStables/Country_France", "!!GROUP_COUNTRY_FRANCE", "!!GROUP_COUNTRY_FRANCE_ABBR"},
        {"UI/ErasAndStables/Country_Germany", "!!GROUP_COUNTRY_GERMANY", "!!GROUP_COUNTRY_GERMANY_ABBR"},
        {"UI/ErasAndStables/Country_UK", "!!GROUP_COUNTRY_UK", "!!GROUP_COUNTRY_UK"},
        {"UI/ErasAndStables/Country_USA", "!!GROUP_COUNTRY_USA", "!!GROUP_COUNTRY_USA"},
        {"UI/ErasAndStables/Country_USSR", "!!GROUP_COUNTRY_USSR", "!!GROUP_COUNTRY_USSR"},
    }};
    for (const Country& c : kCountries) {
        if (logoPath == c.path) {
            return isAbbreviated ? c.abbreviated : c.key;
        }
    }
    return {};
}

std::string CharacterTierLabels::GetLocalizedCountryName(const CharacterItem* character, bool isAbbreviated) {
    const CharacterCategoryData* country =
        character && character->Form ? character->Form->GetCategory(Link_Category::Country) : nullptr;
    // The country is recognised by its category's logo path, not by its ID, so a renamed logo
    // needs its entry in CountryKey changed too.
    const std::string key = country ? CountryKey(country->LogoTexture(), isAbbreviated) : std::string();
    return key.empty() ? std::string() : OrvCore::OrvLocalization::Get(key);
}
