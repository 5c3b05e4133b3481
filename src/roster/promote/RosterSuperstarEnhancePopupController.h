// The enhance popup "frontEnd_ss_enhance_info": what a superstar's next rarity brings. So far the
// description it shows; the tile list and the screen come with its template.
#pragma once
#include <string>

class CharacterItem;

class RosterSuperstarEnhancePopupController {
public:
    static constexpr const char* kShortName = "frontEnd_ss_enhance_info";

    // The description for the superstar, from its localised text.
    static std::string EnhanceDescription(const CharacterItem& character);
    // Fills the placeholders of text. "<enhance>" becomes evoText when the superstar can promote
    // and goes away otherwise, so no placeholder is ever shown.
    static std::string FillEnhanceDescription(std::string text, const std::string& name,
                                              const std::string& title, int levelCap, bool canEvo,
                                              const std::string& evoText);
};
