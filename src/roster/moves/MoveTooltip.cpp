/*
 * Fills the tooltip for a superstar's move or character gem, and the single lines of a moves
 * tooltip. MoveTooltip::Populate reads its subject from the screen info, then writes name,
 * description, icon, charge and phase in turn; PlayPhase sums up the superstar's whole move set
 * for the phase row. MovesTooltipItemScript draws a passive move as a plain icon and any other
 * move as a display-only move tile. The tooltip's template is built in code, which also connects
 * the parts that Populate fills.
 */
#include "roster/moves/MoveTooltip.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityUpgradeCostDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterGemDataManager.h"
#include "core/data/OrvLocalization.h"
#include "crew/boosts/BoostController.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Enum.h"
#include "engine/util/Log.h"
#include "roster/RosterFeatureHooks.h"
#include "roster/moves/MoveTileScript.h"
#include "ui/UIAssets.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"

namespace {

// At this level and above, the tooltip no longer looks for an upgrade to preview.
constexpr int kMaxMoveLevel = 10;

// The search resumes after the inserted value, so a value that contains the macro can't be
// replaced again without end: putting "aa" for "a" in "aba" gives "aabaa". The macro must not be
// empty, since an empty one matches at every position and the loop would never finish.
std::string Replace(std::string text, const std::string& macro, const std::string& value) {
    for (std::size_t at = text.find(macro); at != std::string::npos; at = text.find(macro, at + value.size())) {
        text.replace(at, macro.size(), value);
    }
    return text;
}

void SetLabel(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// An empty path leaves the image with whatever it showed before.
void LoadIcon(const std::string& path, const Engine::Ref<Engine::Image>& image) {
    if (!path.empty() && image) {
        UIAssets::Current().LoadLooseTextureToImage(path, image.Get(), nullptr, {});
    }
}

} // namespace

// One move of each kind is enough for Both, so three offensive moves and one defensive one give
// Both. A set that is empty or holds just null entries gives None.
MoveTooltip::Phase MoveTooltip::PlayPhase(const CharacterItem& character) {
    bool offense = false, defense = false;
    RosterFeatureHooks::EnsureInstalled();
    for (const auto& move : character.AbilitySet) {
        if (!move) {
            continue;
        }
        // The sports row's flag decides (a row worth under one point plays defense); a build
        // whose rows carry no sports columns falls back to the move's own type.
        std::optional<bool> defensive;
        if (move->Form() && RosterFeatureHooks::moveIsDefensive) {
            defensive = RosterFeatureHooks::moveIsDefensive(*move->Form());
        }
        (defensive.value_or(HasFlag(move->Type(), AbilityType::Defensive)) ? defense : offense) = true;
    }
    if (offense && defense) {
        return Phase::Both;
    }
    return offense ? Phase::Offense : defense ? Phase::Defense : Phase::None;
}

// Two-way wins over the single phases. With neither flag set the text is the defense one, which is
// what Populate gets for Phase::None.
void MoveTooltip::SetPhaseInfo(bool isOffensive, bool isDefensive) {
    const bool twoWay = isOffensive && isDefensive;
    SetLabel(val_Phase, OrvCore::OrvLocalization::Get(twoWay        ? "!!ABILITY_PHASE_TWO_WAY"
                                                      : isOffensive ? "!!ABILITY_PHASE_OFFENSE"
                                                                    : "!!ABILITY_PHASE_DEFENSE"));
    UIUtils::SetShown(phaseIcon_OffDef, !twoWay);
    if (phaseIcon_OffDef) {
        Engine::Vector3 scale = phaseIcon_OffDef->transform()->localScale();
        // One icon serves both phases by mirroring: x becomes -1 for offense and 1 for defense.
        // This overwrites any x scale from the template, while y and z are kept.
        scale.x = isOffensive ? -1.0f : 1.0f;
        phaseIcon_OffDef->transform()->SetLocalScale(scale);
    }
    UIUtils::SetShown(phaseIcon_TwoWay, twoWay);
}

// Without a superstar nothing can be shown, so an open tooltip is closed instead. The info may
// carry a move, a gem or both; with both, the gem supplies the description and charge text, the
// move's icon is preferred, and the alternate flag picks the title.
void MoveTooltip::Populate(UIScreen::InfoPtr info) {
    auto character = info ? info->TryGet<std::shared_ptr<CharacterItem>>(infoCharacterItem) : nullptr;
    if (!character) {
        if (UIToolTipController::HasInstance()) {
            UIToolTipController::Instance()->CloseIfOpen();
        }
        return;
    }
    auto move = info->TryGet<std::shared_ptr<AbilityItem>>(infoAbilityItem);
    // The alternate flag and the gem are optional, so each key is checked before it is read.
    const bool alternate = info->KeyExists(infoIsAlternateAbility) && info->Get<bool>(infoIsAlternateAbility);
    CharacterGemData* gem = info->KeyExists(infoCharacterGem) ? info->Get<CharacterGemData*>(infoCharacterGem) : nullptr;
    if (move && !alternate) {
        SetLabel(val_Name, OrvCore::OrvLocalization::Get("!!CHARACTER_ABILITY"));
    } else if (gem || (move && alternate)) {
        SetLabel(val_Name, OrvCore::OrvLocalization::Get("!!CHARACTER_GEM_ABILITY"));
    } else {
        // This branch means both move and gem are null. Returning here lets the code below use the
        // move without a check wherever there is no gem.
        Engine::Debug::LogError("move tool tip requires ability or character gem, but found neither.");
        return;
    }
    std::string description;
    if (gem) {
        description = gem->GetParsedDescription(true);
    } else {
        // The buffs have to be brought up to date before the list is taken from them, as the
        // description is worked out with that list.
        character->PopulatePersistentBuffs();
        const auto buffs = BoostController::GetBuffList(character->PersistentBuffs);
        // The upgrade preview needs a level below 10, a row, and a cost entry for the row's
        // pattern at the current level. A level 9 move with such an entry shows it; at level 10
        // the table isn't even asked.
        const bool showUpgrade =
            move->AbilityLevel() < kMaxMoveLevel && move->Form() &&
            AbilityUpgradeCostDataManager::Instance().GetEntry(move->Form()->Pattern(), move->AbilityLevel());
        description = move->GetParsedPreviewDescription(&buffs, showUpgrade).value_or("");
    }
    UIUtils::SetShown(locked_Root, false);
    UIUtils::SetShown(unlockReq_Root, false);
    UIUtils::SetShown(activation_Root, true);
    SetLabel(val_UnlockReq, "");
    SetLabel(val_Description, description);
    // The gem's icon is used when there is no move, or when the move has no row or no icon path of
    // its own.
    if (move && move->Form() && !move->Form()->MoveCardIconTexture().empty()) {
        LoadIcon(move->Form()->MoveCardIconTexture(), img_Icon);
    } else if (gem) {
        LoadIcon(gem->iconPath, img_Icon);
    }
    if (gem) {
        // The trigger's enum name doubles as the localization key, so renaming a trigger value
        // changes which text is looked up.
        SetLabel(val_Charge, OrvCore::OrvLocalization::Get("!!CHARACTER_GEM_ACTIVATES") + " " +
                                 OrvCore::OrvLocalization::Get(Engine::EnumToString(gem->trigger)));
    } else if (move->isPassive) {
        // A passive move states its cooldown and any other move its cost. The two texts use
        // different macros, so each call must name the one its own text contains.
        SetLabel(val_Charge, Replace(OrvCore::OrvLocalization::Get("!!CHARACTER_UI_PASSIVE_TURN"), "<value>",
                                     std::to_string(move->CoolDown())));
    } else {
        SetLabel(val_Charge, Replace(OrvCore::OrvLocalization::Get("!!PREMATCH_ABILITY_CHARGE"), "<total>",
                                     std::to_string(move->Cost1())));
    }
    // The phase row belongs to moves. A gem shown alone gets the explanatory tagline instead, and
    // with both present the tagline stays empty and hidden.
    UIUtils::SetShown(phase_Root, move != nullptr);
    std::string tagline;
    if (move) {
        const Phase phase = PlayPhase(*character);
        SetPhaseInfo(phase == Phase::Offense || phase == Phase::Both, phase == Phase::Defense || phase == Phase::Both);
    } else if (gem) {
        tagline = OrvCore::OrvLocalization::Get("!!CHARACTER_GEM_EXPLANATION");
    }
    SetLabel(val_Tagline, tagline);
    UIUtils::SetShown(val_Tagline, !tagline.empty());
}

// ---- moves tooltip line -------------------------------------------------------------------------

std::string MovesTooltipItemScript::LineText(AbilityItem& ability, bool isPassive) {
    // A move without a row still gets a line: its AbilityID is used as the name key and the
    // heading is white.
    AbilityData* row = ability.Form();
    const std::string name = OrvCore::OrvLocalization::Get(row ? row->Name() : ability.AbilityID);
    const std::string colour = row ? row->GetStringGemColorForText() : std::string("FFFFFF");
    // The heading, in bold and in the move's colour, joins name and level, and the preview
    // description follows. A passive move's description is drawn in white at alpha 80 hex, 128 of
    // 255, so about half transparent.
    return "<color=#" + colour + "><b>" + name + " " + OrvCore::OrvLocalization::Get("!!LV") +
           std::to_string(ability.AbilityLevel()) + "\\n</b></color>" + (isPassive ? "<color=#ffffff80>" : "") +
           ability.GetParsedPreviewDescription().value_or("");
}

// A null move leaves the line untouched.
void MovesTooltipItemScript::Populate(const std::shared_ptr<AbilityItem>& ability, bool isPassive) {
    if (!ability) {
        return;
    }
    AbilityData* row = ability->Form();
    if (isPassive) {
        if (row) {
            LoadIcon(row->MoveCardIconTexture(), PassiveIcon);
        }
        // Alpha 0 makes the fill invisible while its object stays active.
        if (bgFill) {
            bgFill->SetColor(Engine::Color(0, 0, 0, 0));
        }
    } else {
        if (moveTilePrefab && MoveAttachPoint) {
            Engine::GameObject* copy = Engine::Instantiate(moveTilePrefab.Get(), MoveAttachPoint->transform());
            copy->SetActive(true);
            if (auto* tile = copy->GetComponent<MoveTileScript>()) {
                // The type is set before Populate because the tile reads it while filling.
                // DisplayOnly accepts slot -1 without a warning and turns the tile's button off.
                tile->CardType = MoveCardType::DisplayOnly;
                tile->Populate(ability, -1);
            }
        }
        if (PassiveIcon) {
            PassiveIcon->SetColor(Engine::Color(0, 0, 0, 0));
        }
        // Without a row there is no cost colour, so the fill keeps the one it has.
        if (bgFill && row) {
            bgFill->SetColor(row->GetGemColor());
        }
    }
    SetLabel(val_Desc, LineText(*ability, isPassive));
}

// ---- template -----------------------------------------------------------------------------------

namespace {

// Builds the whole tooltip under one root and stores each part in the component's references. A
// part left unconnected here would stay out of Populate's reach.
Engine::GameObject* BuildTooltip() {
    using namespace ScreenLayout;
    Engine::GameObject* root = Box("MoveTooltip", nullptr, {0, 0}, {620, 420});
    Paint(root, Engine::Color(0.08f, 0.08f, 0.12f, 0.95f));
    auto* tip = root->AddComponent<MoveTooltip>();
    Engine::Transform* t = root->transform();
    tip->img_Icon.Reset(Paint(Box("Icon", t, {-230, 130}, {120, 120}), Engine::Color::white()));
    tip->val_Name.Reset(Label(Box("Name", t, {60, 160}, {440, 50}), "", 30));
    Engine::GameObject* activation = Box("Activation", t, {60, 110}, {440, 44});
    // The charge label sits on this same object, so hiding the activation root hides the text with
    // it.
    tip->activation_Root.Reset(activation);
    tip->val_Charge.Reset(Label(activation, "", 26));
    tip->val_Description.Reset(Label(Box("Description", t, {0, -20}, {580, 180}), "", 24));
    tip->val_Tagline.Reset(Label(Box("Tagline", t, {0, -150}, {580, 40}), "", 22));
    Engine::GameObject* phase = Box("Phase", t, {0, -185}, {580, 40});
    tip->phase_Root.Reset(phase);
    tip->val_Phase.Reset(Label(Box("PhaseText", phase->transform(), {40, 0}, {500, 40}), "", 22));
    // Both phase icons take the same place, which works because SetPhaseInfo shows one and hides
    // the other.
    tip->phaseIcon_OffDef.Reset(Box("PhaseOffDef", phase->transform(), {-260, 0}, {40, 40}));
    tip->phaseIcon_TwoWay.Reset(Box("PhaseTwoWay", phase->transform(), {-260, 0}, {40, 40}));
    Engine::GameObject* locked = Box("Locked", t, {0, 0}, {620, 420});
    // The locked overlay has the root's full size, so it starts hidden, as does the unlock
    // requirement below; Populate hides both again on each successful fill.
    locked->SetActive(false);
    tip->locked_Root.Reset(locked);
    Engine::GameObject* unlockReq = Box("UnlockReq", t, {0, -150}, {580, 40});
    unlockReq->SetActive(false);
    tip->unlockReq_Root.Reset(unlockReq);
    tip->val_UnlockReq.Reset(Label(unlockReq, "", 22));
    return root;
}

} // namespace

void MoveTooltip::RegisterTemplate() {
    // The check makes repeated calls harmless: a template already registered under this path is
    // kept.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildTooltip);
    }
}
