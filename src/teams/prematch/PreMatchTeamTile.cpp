/*
 * Fills a team's card and keeps the formation and team index that later calls need. Populate has
 * to run before SetFormationComparison, which reads the stored formation, sets the arrow and
 * builds the tip that OnClickRPS displays. Start connects the selector, so a pick runs through
 * ChangeTeamIndex to OnActionChangeTeamIndex; apart from the selector's label, the card changes
 * when Populate is called again.
 */
#include "teams/prematch/PreMatchTeamTile.h"

#include <optional>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Math.h"
#include "engine/util/Text.h"
#include "teams/court/SportsCharacterTeam.h"
#include "fightcard/formations/FormationDataManager.h"
#include "teams/screens/TeamsSelectorWidget.h"
#include "ui/lists/UIUtils.h"
#include "ui/widgets/ColorizeImageAdjuster.h"
#include "ui/popups/SimplePopupController.h"

namespace {

std::string Loc(const std::string& key) {
    return OrvCore::OrvLocalization::Get(key);
}

Engine::Color Blend(Engine::Color from, Engine::Color to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t, from.a};
}

} // namespace

void PreMatchTeamTile::StatInfo::SetValue(int statValue, int statBuff) {
    UIUtils::SetText(StatValue, std::to_string(statValue));
    UpdateBuffDebuff(statBuff);
}

// Just the sign counts: -3 shows the root with the debuff arrow, 3 the root with the buff arrow,
// and 0 hides all three.
void PreMatchTeamTile::StatInfo::UpdateBuffDebuff(int statBuff) {
    UIUtils::SetShown(BuffDebuffRoot, statBuff != 0);
    UIUtils::SetShown(BuffArrow, statBuff > 0);
    UIUtils::SetShown(DebuffArrow, statBuff < 0);
}

std::string PreMatchTeamTile::TeamName(int index) {
    std::string name = Loc("!!TEAM_NAME");
    Engine::ReplaceAll(name, "<index>", std::to_string(index + 1));
    return name;
}

void PreMatchTeamTile::Populate(const SportsCharacterTeam& teamInfo, bool showTeamSelector, int teamCount,
                                int teamIndex, const std::string& userName) {
    const CharacterCategoryData* team = teamInfo.TeamData;
    UIUtils::SetText(val_TeamCode, team ? team->ShortName() : std::string());
    // A name that starts with "!!" is looked up as a localization key; any other is shown as
    // given.
    UIUtils::SetText(val_UserName, userName.starts_with("!!") ? Loc(userName) : userName);
    if (teamLogo && team && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(team->LogoTexture(), teamLogo.Get());
    }
    OVRStat.SetValue(teamInfo.OverallRating, teamInfo.OverallRatingBoostDiff);
    // A team without a colour of its own leaves its strips undrawn.
    const bool coloured = team && team->HasColor(0);
    const Engine::Color colour = coloured ? team->GetColor(0) : Engine::Color::white();
    for (const auto& image : mainColorImages) {
        UIUtils::ShowTint(image, coloured ? std::optional(Blend(colour, Engine::Color::black(), 0.2f))
                                          : std::nullopt);
    }
    for (const auto& image : accentColorImages) {
        UIUtils::ShowTint(image, coloured ? std::optional(Blend(colour, Engine::Color::white(), 0.8f))
                                          : std::nullopt);
    }
    if (imageColorizer && coloured) {
        imageColorizer->Colorize(colour);
    }
    // The loadout's formation wins over the team's own, which stays as the fallback when the
    // loadout has none. With neither, the name is blank and SetFormationComparison finds no
    // advantage.
    formation_ = teamInfo.Formation;
    formationLoadoutItem = teamInfo.GetLoadout();
    if (const FormationData* formation = formationLoadoutItem.GetFormationData()) {
        formation_ = formation;
    }
    UIUtils::SetText(val_FormationName, formation_ ? formation_->LocalizedName() : std::string());
    currentTeamIndex = teamIndex;
    if (teamsSelectorWidget) {
        UIUtils::SetShown(teamsSelectorWidget, showTeamSelector && teamCount > 1);
        teamsSelectorWidget->Populate(teamCount, teamIndex);
        teamsSelectorWidget->SetName(TeamName(teamIndex));
    }
}

void PreMatchTeamTile::ChangeTeamIndex(int index) {
    // Stored before the callback runs, so a listener that reads currentTeamIndex gets the new
    // value.
    currentTeamIndex = index;
    if (teamsSelectorWidget) {
        teamsSelectorWidget->SetName(TeamName(index));
    }
    if (OnActionChangeTeamIndex) {
        OnActionChangeTeamIndex(index);
    }
}

void PreMatchTeamTile::SetFormationComparison(const std::string& compareFormationID) {
    // Emptied first, because OnClickRPS takes an empty string as nothing to show. Populate leaves
    // tip and arrow alone, so the comparison has to be made again after a refill.
    rpsTipString.clear();
    const FormationData* strong = formation_ ? formation_->StrongAgainstFormation() : nullptr;
    // The test runs one way: it asks whether this formation beats the other, so a disadvantage
    // looks the same as an even match. An empty id counts as no advantage.
    const bool advantage = strong && !compareFormationID.empty() && strong->ID() == compareFormationID;
    if (advantage) {
        std::string tip = Loc("!!TEAM_ADVANTAGE_TIP");
        Engine::ReplaceAll(tip, "<formation>", strong->LocalizedName());
        rpsTipString = "<b>" + Loc("!!TEAM_ADVANTAGE_VS") + " " + strong->LocalizedName() + "</b><br>" + tip;
    }
    UIUtils::SetShown(rpsArrow, advantage);
}

void PreMatchTeamTile::OnClickRPS() {
    if (rpsTipString.empty()) {
        return;
    }
    // The tooltip is preferred; the notice popup stands in when there is no tooltip controller.
    if (UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(rpsToolTipRoot ? rpsToolTipRoot.Get() : gameObject(), rpsToolTipConfig,
                                              rpsTipString, -1);
    } else if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowNotice(rpsTipString, 2.0f);
    }
}

void PreMatchTeamTile::Start() {
    if (teamsSelectorWidget) {
        // The callback holds a Ref that it tests on each call, instead of a bare this.
        Engine::Ref<PreMatchTeamTile> self(this);
        teamsSelectorWidget->OnActionSelectTeam = [self](int index) {
            if (self) {
                self->ChangeTeamIndex(index);
            }
        };
    }
}

void PreMatchTeamTile::OnDestroy() {
    if (teamsSelectorWidget) {
        teamsSelectorWidget->OnActionSelectTeam = nullptr;
    }
}
