/*
 * Colours a basketball character's court zones and writes their percentages. Populate hands the
 * flyout's own fills and labels to the static PopulateZoneEfficiencies, which other callers can
 * use with their own widgets. That method maps each fill to a zone and a label through the
 * header's tables and takes the colour from GetZoneEfficiencyColor.
 */
#include "teams/prematch/CharacterZoneFlyout.h"

#include <cstdlib>
#include <string>

#include "characters/CharacterItem.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "teams/court/SportsCharacterData.h"
#include "fightcard/loadouts/LoadoutParamsDataManager.h"

void CharacterZoneFlyout::Populate(const std::shared_ptr<CharacterItem>& character) {
    std::vector<Engine::Image*> images;
    for (const auto& fill : zoneFills) {
        // Null references are passed on as null, since skipping them would shift later fills onto
        // the wrong zones.
        images.push_back(fill.Get());
    }
    std::vector<Engine::TextLabel*> labels;
    for (const auto& label : zoneLabels) {
        labels.push_back(label.Get());
    }
    PopulateZoneEfficiencies(character.get(), images, labels);
}

void CharacterZoneFlyout::PopulateZoneEfficiencies(const CharacterItem* character,
                                                   const std::vector<Engine::Image*>& images,
                                                   const std::vector<Engine::TextLabel*>& labels) {
    const auto* row = character ? dynamic_cast<const SportsCharacterData*>(character->Form) : nullptr;
    if (!row) {
        // The widgets keep whatever they showed before.
        return;
    }
    for (std::size_t i = 0; i < images.size() && i < kFillZones.size(); ++i) {
        const BasketballSubZoneEnum zone = kFillZones[i];
        const std::size_t labelIndex = std::size_t(kFillLabels[i]);
        // Two fills can share a label: fills 3 and 4 both write label 3, with the same zone and so
        // the same text.
        Engine::TextLabel* label = labelIndex < labels.size() ? labels[labelIndex] : nullptr;
        int efficiency = 0;
        if (row->IsAllowedInZone(BasketballSubZoneEnumExtensions::GetParentZone(zone))) {
            efficiency = row->GetZoneEfficiency(zone);
        } else if (label) {
            label->SetText("");
        }
        Engine::Color colour = excludedColor;
        // A zone the character may not play in keeps efficiency 0 and so ends up here too, with
        // the excluded colour and no text.
        if (efficiency < 1) {
            if (label) {
                label->SetText("");
            }
        } else {
            colour = GetZoneEfficiencyColor(efficiency);
            if (label) {
                // The tags raise and shrink only the percent sign that follows the number.
                label->SetText(std::to_string(efficiency) + "<voffset=0.2em><size=66%>%");
            }
        }
        if (Engine::Image* image = images[i]) {
            image->SetColor(colour);
            image->gameObject()->SetActive(true);
        }
    }
}

Engine::Color CharacterZoneFlyout::GetZoneEfficiencyColor(int efficiency) {
    const int good = EvergreenLoadoutParamDataManager::Instance().ZoneEfficiencyGoodPercent();
    // Splits the range from good to 100 in two. With good at 75, half is 12: below 75 is
    // inefficient, 75 to 86 efficient, 87 and up excellent.
    const int half = std::abs(100 - good) / 2;
    if (efficiency < good) {
        return inefficientColor;
    }
    return efficiency < good + half ? efficientColor : excellentColor;
}
