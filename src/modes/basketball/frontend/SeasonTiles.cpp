/*
 * Fills the basketball season's standings rows, bracket matchups, reward tiles and jersey tiles
 * with the values handed to them, and opens and closes the playoffs notice popup. Widget
 * references are tested before use, so a tile that lacks a label, image or tween still fills the
 * rest. A matchup tile passes each team on to its own team tile, and a standings row sets name and
 * logo, then leaves the record to an update that can also be called alone. The reward track first
 * hands out its tiers, then takes the last one placed as the scale for both its bars and its
 * nodes.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "characters/tables/CharacterCategoryDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "events/rewards/MilestoneRewardTrack.h"
#include "modes/basketball/frontend/SeasonScreens.h"
#include "gear/economy/RewardEntry.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/DarkenAndRestoreColors.h"

namespace {

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// An empty path or an absent manager leaves the image showing what it had, so a caller that wants
// a blank must set one itself, as the bracket team tile does with emptyLogo.
void LoadLogo(const std::string& path, Engine::Image* image) {
    if (image && !path.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(path, image);
    }
}

// Middle-left, or middle-right.
void Align(Engine::TextLabel* label, bool left) {
    // The label's real class decides which alignment enum applies, as the two text classes do not
    // share one. A null label fails both casts and is left alone.
    if (auto* rich = dynamic_cast<Engine::RichLabel*>(label)) {
        rich->alignment = left ? Engine::TextAlignmentOptions::MidlineLeft : Engine::TextAlignmentOptions::MidlineRight;
    } else if (auto* text = dynamic_cast<Engine::Text*>(label)) {
        text->alignment = left ? Engine::TextAnchor::MiddleLeft : Engine::TextAnchor::MiddleRight;
    }
}

// A missing rect measures 0, which gives the reward bars no length and puts the nodes at x = 0.
float Width(const Engine::Ref<Engine::RectTransform>& rect) {
    return rect ? rect->rect().width : 0.0f;
}

} // namespace

// ---- standings row ---------------------------------------------------------------------------------

void StandingsRankTeamTile::Populate(int rank, const std::string& teamName, const std::string& logoPath, int wins,
                                     int losses, bool highlight) {
    LoadLogo(logoPath, img_TeamLogo.Get());
    SetText(val_Rank, std::to_string(rank));
    SetText(val_TeamName, teamName);
    if (bg_Highlight) {
        bg_Highlight->SetActive(highlight);
    }
    UpdateRecord(rank, wins, losses);
}

// -1 means "leave as it is": a rank of -1 keeps the shown rank and stripe, and -1 for either wins
// or losses keeps all three record texts, so half a record is never written. UpdateRecord(-1, 10,
// 5) changes the record alone.
void StandingsRankTeamTile::UpdateRecord(int newRank, int wins, int losses) {
    if (newRank != -1) {
        SetText(val_Rank, std::to_string(newRank));
        if (bb_Alt) {
            bb_Alt->SetActive(newRank % 2 != 0);
        }
    }
    if (wins == -1 || losses == -1) {
        return;
    }
    SetText(val_Wins, std::to_string(wins));
    SetText(val_Losses, std::to_string(losses));
    SetText(val_WinLoss, WinLossText(wins, losses));
}

// Ten wins and five losses give 10 / 15, "0.667". With no games played the result is "0.000",
// which avoids dividing 0 by 0. The casts matter: whole-number division would give 0 for a record
// with any loss in it.
std::string StandingsRankTeamTile::WinLossText(int wins, int losses) {
    const int games = wins + losses;
    char text[16];
    std::snprintf(text, sizeof text, "%.3f", games > 0 ? double(wins) / double(games) : 0.0);
    return text;
}

// A reset wins over the direction, so isUp counts only when isReset is false. The two unnamed
// flags have no effect.
void StandingsRankTeamTile::SwapPos(bool isReset, bool isUp, bool, bool) {
    UITweenController* tween = isReset ? resetPosTween.Get() : isUp ? swapUpLinearTween.Get() : swapDownLinearTween.Get();
    if (tween) {
        tween->Play(true);
    }
}

// ---- bracket ---------------------------------------------------------------------------------------

void StandingsMatchupTeamTile::Populate(const CharacterCategoryData* team, int score, bool isEastern, bool isLoser) {
    // A null team, or one without a logo, is drawn as an open slot: grey bar and dashes, whatever
    // score was passed. With no emptyLogo to show, the logo image is switched off.
    if (!team || team->LogoTexture().empty()) {
        if (img_Logo) {
            img_Logo->SetSprite(emptyLogo);
            img_Logo->SetEnabled(emptyLogo != nullptr);
        }
        if (img_Bar) {
            img_Bar->SetColor(Engine::Color(0.5f, 0.5f, 0.5f));
        }
        SetText(val_TeamCode, "---");
        SetText(val_Score, "--");
    } else {
        LoadLogo(team->LogoTexture(), img_Logo.Get());
        SetText(val_TeamCode, team->ShortName());
        if (img_Bar) {
            img_Bar->SetColor(team->GetColor(0));
        }
        // A score of 0 shows the same dashes as an open slot, so numbers start at 1.
        SetText(val_Score, score < 1 ? std::string("--") : std::to_string(score));
    }
    // The mirrored side flips its art back so that its texts read the right way.
    const float side = isEastern ? 1.0f : -1.0f;
    // On the mirrored side the tile's -1 times a child's -1 gives +1, so logo and texts read
    // normally while the bar, which is not in this list, stays mirrored. Taking the absolute value
    // first makes repeated calls agree: an x scale left at -1 becomes 1 for an eastern team
    // instead of flipping back and forth.
    for (Engine::Transform* part : {transform(), img_Logo ? img_Logo->transform() : nullptr,
                                    val_TeamCode ? val_TeamCode->transform() : nullptr,
                                    val_Score ? val_Score->transform() : nullptr}) {
        if (part) {
            const Engine::Vector3 scale = part->localScale();
            part->SetLocalScale({side * std::abs(scale.x), scale.y, scale.z});
        }
    }
    Align(val_TeamCode.Get(), isEastern);
    Align(val_Score.Get(), !isEastern);
    if (isLoser) {
        auto* darkener = gameObject()->GetOrAddComponent<DarkenAndRestoreColors>();
        darkener->DarkenColors(0.5f);
    }
}

void StandingsMatchupTile::Populate(const std::vector<const CharacterCategoryData*>& teams,
                                    const std::vector<int>& scores, bool isEastern, bool isNextMatch, bool isFinal) {
    // Both lists must hold exactly two entries, paired by index. Otherwise the team tiles keep
    // what they showed and only the next-match marker is updated.
    if (teams.size() == 2 && scores.size() == 2) {
        for (std::size_t i = 0; i < 2 && i < teamTiles.size(); ++i) {
            if (teamTiles[i]) {
                // The final's second team is drawn as the western side even when isEastern is
                // true, so the two finalists face each other within one tile.
                teamTiles[i]->Populate(teams[i], scores[i], isEastern && !(isFinal && i == 1), false);
            }
        }
    }
    if (nextMatchObj) {
        nextMatchObj->SetActive(isNextMatch);
    }
}

// ---- reward tiles ----------------------------------------------------------------------------------

void ConferenceRewardsTile::PopulateConferenceRewardsTile(const std::vector<std::shared_ptr<RewardEntry>>& rewards,
                                                          const std::vector<int>& winsRequired, int winsEarned,
                                                          int winsClaimed) {
    int span = 0;
    std::vector<int> placed;
    // The shortest of the three lists ends the loop. A missing tile is skipped without shifting
    // the others, since milestoneIndex is the position in the list and not a count of placed
    // tiles.
    for (std::size_t i = 0; i < trackTiles.size() && i < rewards.size() && i < winsRequired.size(); ++i) {
        if (!trackTiles[i]) {
            continue;
        }
        auto node = std::make_shared<MilestoneRewardTrackNodeData>();
        node->milestoneIndex = int(i);
        node->rewardEntry = rewards[i];
        node->pointValue = winsRequired[i];
        node->isClaimed = winsRequired[i] < winsClaimed;
        node->isClaimable = !node->isClaimed && winsEarned >= winsRequired[i];
        trackTiles[i]->Populate(node);
        // Ends up as the wins of the last tier placed, so the tiers have to come in rising order
        // for it to be the track's full length: 5, 10 and 20 give 20.
        span = winsRequired[i];
        placed.push_back(int(i));
    }
    const float width = Width(barTrack);
    // A last tier of 0 wins has no length to share out: the bars stay empty and the nodes at the start.
    // Wins beyond the last tier (a season goes on after its last reward) fill the bar and stop
    // there: a share above 1 would draw the fill past the track's end.
    const auto share = [span](int wins) { return span > 0 ? std::clamp(float(wins) / float(span), 0.0f, 1.0f) : 0.0f; };
    // With a span of 20 and a track 400 wide, 12 wins earned fill 0.6 * 400 = 240, and 25 wins
    // stop at 400.
    if (barFillEarned) {
        barFillEarned->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, share(winsEarned) * width);
    }
    if (barFillClaimed) {
        barFillClaimed->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, share(winsClaimed) * width);
    }
    // The nodes hang from the centre of the box the track spans: a node at share x of the track
    // stands x * width from its left end, which is width / 2 left of the centre.
    for (const int i : placed) {
        // The nodes use the same scale as the bars, so a fill reaches a node just as the wins
        // reach its tier. On that 400 wide track the 5-win node stands at 0.25 * 400 - 200 = -100.
        // Its height is kept.
        if (auto* rect = dynamic_cast<Engine::RectTransform*>(trackTiles[std::size_t(i)]->transform())) {
            const Engine::Vector2 at = rect->anchoredPosition();
            rect->SetAnchoredPosition({share(winsRequired[std::size_t(i)]) * width - width / 2, at.y});
        }
    }
}

void PlayoffsRewardTile::PopulatePlayoffsRewardTile(const std::shared_ptr<RewardEntry>& reward) {
    if (!reward) {
        return;
    }
    if (itemAttachPoint) {
        if (ItemTileScript* tile = ItemTileScript::CreateItemTile(itemAttachPoint.Get())) {
            tile->Populate(reward, ItemNumberOrientation::RewardFrame);
        }
    }
    // Boost, poster and weapon rows name their item by a text key.
    SetText(val_RewardName, OrvCore::OrvLocalization::Get(reward->GetItemName()));
}

// ---- jersey tile and playoffs notice -----------------------------------------------------------------

void JerseyTile::Populate() {
    // Starts the tile unselected and unlocked. JerseyID is not touched, and a caller that locks
    // the jersey must do so after this call or the lock is lost.
    if (SelectFrame) {
        SelectFrame->SetActive(false);
    }
    isLocked = false;
}

// A locked jersey reports its click too; the flag goes along so that the listener can decide what
// to do.
void JerseyTile::OnClickTile() {
    if (OnActionClickTile) {
        OnActionClickTile(JerseyID, isLocked);
    }
}

void SpecialNoticePlayoffsPopup::RaiseSpecialNoticePlayoffsPopup() {
    PlaySeasonScreen::RegisterTemplates();
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(prefabName, std::make_shared<ScreenInfo>());
    }
}

// The extra tween runs beside the base intro and is not awaited, so this routine ends when the
// base one does.
Engine::Routine SpecialNoticePlayoffsPopup::PushRoutine(InfoPtr info) {
    if (AlsoOnIntroTween) {
        AlsoOnIntroTween->Play(true);
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

// Back closes through CloseScreen, which plays the outro: playing it here as well would fade the
// frame out while the screen stack is busy and the popup stays open.
void SpecialNoticePlayoffsPopup::Back() {
    PopupContentScreen::Back();
}

// The extra outro starts before the base close so that the two run together, including when the
// popup is closed by something other than Back.
void SpecialNoticePlayoffsPopup::CloseScreen() {
    if (AlsoOnOutroTween) {
        AlsoOnOutroTween->Play(true);
    }
    PopupContentScreen::CloseScreen();
}
