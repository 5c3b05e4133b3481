// The typed value of an ability, parameter or boost cell: an integer, a gem colour, a gem
// modifier, the player a modifier acts on, a gem selection, or the text itself.
#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "core/data/GemModifier.h"
#include "core/data/GemSelection.h"
#include "core/data/GemType.h"

using AbilityValue =
    std::variant<int, GemType, GemModifier, GemModifierAffectedPlayer, GemSelectionType, std::string>;

struct AbilityValueParser {
    // The text split at ':': when its first part, trimmed, is "Damage" the flag is set and the
    // second part is converted, else the flag is cleared and the whole text is converted. A text
    // converts to an integer when it is one, else (trimmed) to the first of GemType, GemModifier,
    // the affected player and the gem selection that has a member of exactly that name, else it
    // stays the text.
    static AbilityValue ParseValData(std::string_view input, bool& damage_flag);
    static AbilityValue ParseValData(std::string_view input);
    // A value as texts show it: a number in decimal, a member by its name, a text as it is.
    static std::string ValueText(const AbilityValue& value);
};
