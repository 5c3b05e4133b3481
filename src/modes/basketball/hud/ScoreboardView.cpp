/*
 * Puts match state on widgets that are wired up beforehand, skipping references that are empty. A
 * view collects its tiles once; callers then fetch a tile by team index and push names, colour,
 * logo and score into it. The turn banner works on its own: Show sets the text, fires the trigger
 * for the side and restarts a timer, which Update counts until the banner switches itself off.
 */
#include "modes/basketball/hud/ScoreboardView.h"

#include "battle/model/PlayerType.h"
#include "content/OrvResourceManager.h"
#include "engine/components/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "modes/basketball/hud/BattleHudActionBar.h"
#include "ui/widgets/ColorizeImageAdjuster.h"

void ScoreboardTile::Start() {
    if (!val_Score) {
        val_Score = gameObject()->GetComponentInChildren<VRNCountDownPlayer>(true);
    }
}

void ScoreboardTile::SetTeamInfo(const std::string& teamName, Engine::Color teamColor, const std::string& playerName,
                                 const std::string& logoTexturePath) {
    if (val_TeamName) {
        // An empty name hides the label, and a later call with a name shows it again.
        val_TeamName->gameObject()->SetActive(!teamName.empty());
        val_TeamName->SetText(teamName);
    }
    if (colorizeImages) {
        colorizeImages->Colorize(teamColor);
        for (const ColorizeImageData& entry : colorizeImages->ColorizeImageData) {
            if (entry.img) {
                entry.img->SetEnabled(true);
            }
        }
    }
    if (val_PlayerName) {
        val_PlayerName->SetText(playerName);
    }
    // An empty path leaves the logo that is already there.
    if (img_Logo && !logoTexturePath.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(logoTexturePath, img_Logo.Get());
    }
}

void ScoreboardTile::SetScore(int score, bool animate) {
    // SetScore may come before Start has run, so the lookup is repeated here; true also finds a
    // counter on an inactive child.
    if (!val_Score) {
        val_Score = gameObject()->GetComponentInChildren<VRNCountDownPlayer>(true);
    }
    if (val_Score) {
        val_Score->SetCountDown(score, animate);
    }
}

void ScoreboardView::Awake() {
    // Tiles assigned beforehand win. Otherwise the active tiles are taken in search order, and
    // that order decides their team index.
    if (!scoreboardTiles.empty()) {
        return;
    }
    for (ScoreboardTile* tile : gameObject()->GetComponentsInChildren<ScoreboardTile>(false)) {
        scoreboardTiles.emplace_back(tile);
    }
}

ScoreboardTile* ScoreboardView::GetScoreboardTile(const OrvCore::PlayerType& playerType) const {
    return GetScoreboardTile(playerType.Index());
}

ScoreboardTile* ScoreboardView::GetScoreboardTile(int teamIndex) const {
    if (teamIndex < 0 || teamIndex >= int(scoreboardTiles.size())) {
        return nullptr;
    }
    return scoreboardTiles[std::size_t(teamIndex)].Get();
}

void BattleHudPhaseTurnBanner::Show(const std::string& phase, bool rightOrLeft) {
    for (const auto& label : {val_PhaseText, val_PhaseText2}) {
        if (label) {
            label->SetText(phase);
        }
    }
    lastTrigger = rightOrLeft ? "right" : "left";
    // Restarting the count gives a banner that is shown again its full time.
    shownFor_ = 0;
    if (animator) {
        animator->SetTrigger(lastTrigger);
    }
}

void BattleHudPhaseTurnBanner::Update() {
    if (showSeconds <= 0) {
        return;
    }
    shownFor_ += Engine::Time::deltaTime();
    if (shownFor_ >= showSeconds) {
        gameObject()->SetActive(false);
    }
}
