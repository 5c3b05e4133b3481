// What a character card shows of a character's tier, country and rarity: the tier's icon, index
// and name, the country's name and the lit rarity stars. The loot screens show these without the
// roster's card; WrestlerTileScript's statics of the same names answer from here.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"

namespace Engine {
class Sprite;
}
class CharacterItem;

class CharacterTierLabels {
public:
    // The form's rarity; 0 without a character or form.
    static int StarCount(const CharacterItem* character);
    // Lights the first count stars and hides the rest.
    static void SetRarityStars(int count, const std::vector<Engine::Ref<Engine::GameObject>>& stars);
    static void SetRarityStars(const CharacterItem* character, const std::vector<Engine::Ref<Engine::GameObject>>& stars);
    // Fills the grid up to the game's highest rarity with shown copies of the (hidden) star
    // template after the stars already shown there; the first `rarity` stars are filled, by the
    // holder's star sprites when swapping sprites, else by its star colours.
    static void PopulateRarityStars(Engine::GameObject* grid, Engine::GameObject* star, int rarity,
                                    bool useSpriteSwap);
    static std::string GetTierID(const CharacterItem* character);
    // 1..10 for "Tier_1".."Tier_10" (the sprite entry is this minus one), 1 for anything else.
    static int GetTierSpriteNumber(const std::string& tierID);
    static std::shared_ptr<Engine::Sprite> GetTierSprite(const std::string& tierID);
    static std::shared_ptr<Engine::Sprite> GetTierSprite(const CharacterItem* character);
    // 0..4 for "Tier_1".."Tier_5", 0 for anything else.
    static int GetTierIndex(const std::string& tierID);
    static int GetTierIndex(const CharacterItem* character);
    static std::string GetLocalizedTierName(const std::string& tierID, bool isVerbose);
    static std::string GetLocalizedTierName(const CharacterItem* character, bool isVerbose);
    // The localisation key of a country by its logo path ("" for any other).
    static std::string CountryKey(const std::string& logoPath, bool isAbbreviated);
    static std::string GetLocalizedCountryName(const CharacterItem* character, bool isAbbreviated);
};
