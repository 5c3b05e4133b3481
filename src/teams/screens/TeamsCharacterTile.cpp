/*
 * Fills one tile for a character or an empty slot in three settings: a court slot, a list entry or
 * a turn-order entry. Each populate method stores its mode and character, runs the shared
 * PopulateCharacter, writes the texts of its own mode and ends in ChangeDisplayMode, which decides
 * from the stored mode, character and slot what is visible. Callers therefore set displayMode
 * before they populate. A click goes out through the callback that fits the mode, and a turn-order
 * tile passes it on to the court tile it echoes.
 */
#include "teams/screens/TeamsCharacterTile.h"

#include <algorithm>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "fightcard/formations/FormationLayoutDataManager.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "teams/court/SportsCharacterItem.h"
#include "teams/prematch/CharacterZoneFlyout.h"
#include "teams/screens/TeamRatings.h"
#include "teams/screens/TeamsController.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"
#include "ui/widgets/SharedSpritesHolder.h"

namespace {

const std::string kEmptyState = "--";

// A missing slot counts as a two-pointer, so the tile reads "2pt".
std::string PointsText(const FormationSlotData* slot) {
    return std::to_string(slot ? slot->GetPointsValue() : 2) + "pt";
}

std::string RoleShortName(const CharacterData* row) {
    const CharacterCategoryData* role = row ? row->GetCategory(Link_Category::Role) : nullptr;
    return role ? role->ShortName() : std::string();
}

// The localised game name of a court character; a character of another kind has the same short
// name on its row.
std::string GameName(const CharacterItem* character) {
    if (!character) {
        return std::string();
    }
    const auto* sports = dynamic_cast<const SportsCharacterItem*>(character);
    const std::string key = sports            ? sports->GetGameName()
                            : character->Form ? character->Form->ShortName()
                                              : "";
    // An empty key is handed back as it is and not looked up.
    return key.empty() ? key : OrvCore::OrvLocalization::Get(key);
}

} // namespace

// Walks the row's own labels, so a name that the boosts ask for twice still comes out once: labels
// A, B, C against asked C, A, C give A, C.
std::vector<std::string> TeamsCharacterTile::LabelsOf(const CharacterData& row, const std::vector<std::string>& asked) {
    std::vector<std::string> out;
    for (const CharacterCategoryData* category : row.GetCategories(Link_Category::Label)) {
        if (category && std::find(asked.begin(), asked.end(), category->Name()) != asked.end()) {
            out.push_back(category->Name());
        }
    }
    return out;
}

void TeamsCharacterTile::PopulateCharacter() {
    // Undo the darkening before anything is repainted. Colours remembered for the last character
    // would otherwise be put back later, over the class colour set below.
    SetDarkened(false);
    UIUtils::SetShown(arrow_Buff, false);
    UIUtils::SetShown(arrow_Debuff, false);
    // A reused tile drops the last character's portrait: an empty slot or a character without a
    // portrait must not show someone else's face.
    if (img_Portrait) {
        img_Portrait->SetSprite(nullptr);
    }
    // An empty tile stops here with its old rating text untouched; ChangeDisplayMode hides the
    // rating and phase roots when there is no character.
    if (!character) {
        if (colorizer) {
            colorizer->SetColor(Engine::Color::white());
        }
        return;
    }
    if (colorizer && SharedSpritesHolder::HasInstance()) {
        colorizer->SetColor(SharedSpritesHolder::Instance()->GetGemColor(character->GetMainGemType()));
    }
    // Portraits are UI art: their on-demand bundle is found under the UI folder.
    if (img_Portrait && !character->PortraitTexture().empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            character->PortraitTextureODL(), img_Portrait.Get(), {}, {}, false, true, {}, 0.25f, true);
    }
    if (const auto* sports = dynamic_cast<const SportsCharacterItem*>(character.get())) {
        // A character with both phases lights both arrows, and one of another kind lights neither.
        const SportsCharacterPhaseType phase = sports->GetPhaseType();
        UIUtils::SetShown(offensePhaseArrow, phase == SportsCharacterPhaseType::offense ||
                                                 phase == SportsCharacterPhaseType::both);
        UIUtils::SetShown(defensePhaseArrow, phase == SportsCharacterPhaseType::defense ||
                                                 phase == SportsCharacterPhaseType::both);
    } else {
        UIUtils::SetShown(offensePhaseArrow, false);
        UIUtils::SetShown(defensePhaseArrow, false);
    }
    const int plain = TeamRatings::RateCharacter(*character, false);
    // A court tile shows the boosted rating and an arrow for the direction: plain 80 and boosted
    // 84 show 84 with the buff arrow, and equal ratings show no arrow. The other modes show the
    // plain rating, and both arrows stay hidden from the reset above.
    if (teamsCharacterTileMode == TeamsCharacterTileMode::Map) {
        const int boosted = TeamRatings::RateCharacter(*character, true);
        UIUtils::SetText(val_OVR, std::to_string(boosted));
        UIUtils::SetShown(arrow_Buff, boosted > plain);
        UIUtils::SetShown(arrow_Debuff, boosted < plain);
    } else {
        UIUtils::SetText(val_OVR, std::to_string(plain));
    }
}

void TeamsCharacterTile::PopulateInMapMode(int index, const FormationSlotData* slotData, CharacterItemPtr shown,
                                           const std::string& posReqText) {
    // The mode has to be set before PopulateCharacter, which picks the boosted or the plain rating
    // by it.
    teamsCharacterTileMode = TeamsCharacterTileMode::Map;
    character = std::move(shown);
    slot = slotData;
    slotIndex = index;
    PopulateCharacter();
    if (character) {
        UIUtils::SetText(val_Position, RoleShortName(character->Form));
        // The efficiency needs a row, a slot and a character that plays on court; if one is
        // missing the text is "--", while a true 0 is still shown as 0%.
        const auto efficiency = character->Form && slot ? TeamRatings::ZoneEfficiency(*character->Form, slot->SubZone())
                                                        : std::nullopt;
        UIUtils::SetText(val_ZoneEfficiency, efficiency ? std::to_string(*efficiency) + "<voffset=0.2em><size=66%>%"
                                                        : kEmptyState);
        UIUtils::SetShown(positionRoot, true);
    } else {
        // An empty slot names the role it asks for, and a slot without a requirement hides the
        // whole position field.
        UIUtils::SetText(val_Position, posReqText);
        UIUtils::SetText(val_ZoneEfficiency, kEmptyState);
        UIUtils::SetShown(positionRoot, !posReqText.empty());
    }
    UIUtils::SetText(val_Points, PointsText(slot));
    ChangeDisplayMode(displayMode);
}

void TeamsCharacterTile::PopulateInSelectorMode(CharacterItemPtr shown, const FormationSlotData* slotData,
                                                std::vector<std::string> labels) {
    teamsCharacterTileMode = TeamsCharacterTileMode::Selector;
    character = std::move(shown);
    slot = slotData;
    boostLabels = std::move(labels);
    PopulateCharacter();
    UIUtils::SetShown(reflection, false);
    UIUtils::SetText(val_Name, GameName(character.get()));
    UIUtils::DestroyChildren(labelsGrid);
    if (character && character->Form && labelsGrid && labelPrefab) {
        // LabelsOf leaves the labels that some boost of the formation asks for, so the number of
        // label objects differs from character to character and the row is rebuilt each time.
        const auto labels = LabelsOf(*character->Form, boostLabels);
        int i = 0;
        for (Engine::GameObject* label : UIUtils::InstantiateChildren(labelsGrid.Get(), labelPrefab.Get(), int(labels.size()))) {
            // The labels row is still hidden here (the display mode shows it afterwards).
            if (auto* text = label ? label->GetComponentInChildren<Engine::TextLabel>(true) : nullptr) {
                text->SetText(OrvCore::OrvLocalization::Get(labels[std::size_t(i)]));
            }
            // Advances for a missing object too, so that texts and objects stay in step.
            ++i;
        }
    }
    std::vector<Engine::Image*> fills;
    for (const auto& image : zoneFillImages) {
        fills.push_back(image.Get());
    }
    // The zone map is painted when exactly ten images are wired, since the fills are matched to
    // zones by position.
    if (character && fills.size() == 10) {
        CharacterZoneFlyout::PopulateZoneEfficiencies(character.get(), fills, {});
    }
    UIUtils::SetShown(positionRoot, false);
    const auto efficiency = character && character->Form && slot
                                ? TeamRatings::ZoneEfficiency(*character->Form, slot->SubZone())
                                : std::nullopt;
    UIUtils::SetText(val_ZoneEfficiency, efficiency ? std::to_string(*efficiency) + "%" : kEmptyState);
    UIUtils::SetText(val_Points, PointsText(slot));
    ChangeDisplayMode(displayMode);
}

void TeamsCharacterTile::PopulateInTurnOrderMode(CharacterItemPtr shown, int turnNumber, TeamsCharacterTile* echo) {
    // The echo is kept for OnClickTile. Its position text is copied below, so the court tiles have
    // to be populated before the turn-order ones.
    echoTile.Reset(echo);
    teamsCharacterTileMode = TeamsCharacterTileMode::TurnOrder;
    character = std::move(shown);
    PopulateCharacter();
    UIUtils::SetShown(reflection, false);
    UIUtils::SetText(val_Turn, OrvCore::OrvLocalization::GetOrdinalNumber(turnNumber));
    if (echo && echo->val_Position && val_Position) {
        val_Position->SetText(echo->val_Position->text());
    }
    ChangeDisplayMode(displayMode);
}

void TeamsCharacterTile::ChangeDisplayMode(DisplayMode mode) {
    displayMode = mode;
    const bool has = character != nullptr;
    const bool selector = teamsCharacterTileMode == TeamsCharacterTileMode::Selector;
    UIUtils::SetShown(emptyRoot, !has);
    UIUtils::SetShown(filledRoot, has);
    UIUtils::SetShown(ovrRoot, has);
    // The zone chip serves two modes: it carries the points in Score and the percentage in
    // Efficiency. A list entry likewise swaps its labels for the zone map in Efficiency.
    UIUtils::SetShown(abilityZoneRoot, mode == DisplayMode::Score || mode == DisplayMode::Efficiency);
    UIUtils::SetShown(val_ZoneEfficiency, mode == DisplayMode::Efficiency);
    UIUtils::SetShown(val_Points, mode == DisplayMode::Score);
    UIUtils::SetShown(phaseRoot, mode == DisplayMode::Skills && has);
    UIUtils::SetShown(turnOrderRoot,
                      mode == DisplayMode::TurnOrder && teamsCharacterTileMode == TeamsCharacterTileMode::TurnOrder);
    UIUtils::SetShown(informationRoot, mode != DisplayMode::Empty);
    UIUtils::SetShown(val_Name, selector);
    UIUtils::SetShown(labelsRoot, selector && mode != DisplayMode::Efficiency);
    UIUtils::SetShown(zoneMapRoot, selector && mode == DisplayMode::Efficiency);
    if (abilityZoneImage) {
        // Starting from white clears the efficiency colour when another mode is chosen. A
        // character without an efficiency is coloured as 0.
        Engine::Color tint = Engine::Color::white();
        if (mode == DisplayMode::Efficiency && has && teamsCharacterTileMode != TeamsCharacterTileMode::TurnOrder &&
            character->Form && slot) {
            const int efficiency = TeamRatings::ZoneEfficiency(*character->Form, slot->SubZone()).value_or(0);
            tint = CharacterZoneFlyout::GetZoneEfficiencyColor(efficiency);
        }
        tint.a = abilityZoneImage->color().a;
        abilityZoneImage->SetColor(tint);
    }
}

void TeamsCharacterTile::SetDarkened(bool value) {
    // Without this check a second darkening would remember the halved colours as the originals,
    // and restoring would leave the tile dark.
    if (value == isDarkened_) {
        return;
    }
    isDarkened_ = value;
    if (value) {
        remembered_.clear();
        for (Engine::Graphic* graphic : GetComponentsInChildren<Engine::Graphic>(true)) {
            const Engine::Color c = graphic->color();
            remembered_.emplace_back(Engine::Ref<Engine::Graphic>(graphic), c);
            graphic->SetColor(Engine::Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a));
        }
    } else {
        for (auto& [graphic, color] : remembered_) {
            // A graphic destroyed since the darkening is passed over.
            if (graphic) {
                graphic->SetColor(color);
            }
        }
        remembered_.clear();
    }
}

void TeamsCharacterTile::SetSelected(bool value) {
    // The flag is stored in every mode, but the art shows in Selector mode, so this has to be
    // called after populating.
    isSelected_ = value;
    UIUtils::SetShown(selectedArt, value && teamsCharacterTileMode == TeamsCharacterTileMode::Selector);
}

void TeamsCharacterTile::SetCurrentSlot(bool value) {
    isCurrentSlot_ = value;
    UIUtils::SetShown(currentSlotArt, value);
}

void TeamsCharacterTile::ShowDetailsButton(bool isShow, bool isUpgradable) {
    UIUtils::SetShown(detailsButton, isShow);
    UIUtils::SetShown(upgradeBubble, isShow && isUpgradable);
}

void TeamsCharacterTile::ReparentReflection(Engine::Transform* newParent) {
    if (reflection && newParent) {
        reflection->transform()->SetParent(newParent, true);
    }
}

void TeamsCharacterTile::OnClickTile() {
    TeamsCharacterTile* tile = this;
    // Follows the echo from a turn-order entry to its court tile, whose slotIndex and callback are
    // then used. An empty court tile reports its slot as well, which is how a free slot gets
    // picked.
    while (tile->teamsCharacterTileMode == TeamsCharacterTileMode::TurnOrder && tile->echoTile) {
        tile = tile->echoTile.Get();
    }
    if (tile->teamsCharacterTileMode == TeamsCharacterTileMode::Selector) {
        if (tile->OnActionSelectCharacter) {
            tile->OnActionSelectCharacter(tile->character);
        }
    } else if (tile->teamsCharacterTileMode == TeamsCharacterTileMode::Map && tile->OnActionSelectSlot) {
        tile->OnActionSelectSlot(tile->slotIndex);
    }
}

void TeamsCharacterTile::OnClickDetails() {
    // The teams screen is told first, so that its fade to black is in place before the hub opens.
    if (UIManager::HasInstance()) {
        if (auto* teams = dynamic_cast<TeamsController*>(UIManager::Instance()->TopScreen())) {
            teams->LosingFocusToManage();
        }
    }
    if (character) {
        RosterSuperstarHubController::OpenCharacterHub(character, nullptr);
    }
}
