/*
 * Fills the view that closes a match and plays its timed sequence. Populate takes the season
 * records, starts the background load, sets texts and colours, and ends by starting Sequence, a
 * routine that runs across frames. Sequence waits for the background, plays the tweens at fixed
 * intervals, then waits for the match result held in PostMatchUtils before it shows rewards and
 * the standing change. The input lock is shared state: Sequence takes it, and either Sequence or
 * Update drops it. Without an answer, rewards and standings are skipped, but the continue button
 * still appears.
 */
#include "modes/basketball/hud/BattleHudControllerVRN.h"

#include <functional>
#include <type_traits>
#include <memory>
#include <string>
#include <vector>

#include "battle/ui/BattleIconPreloader.h"
#include "campaign/tables/LeagueData.h"
#include "campaign/tables/QuestDataManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GradientEffects.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "session/tiles/ItemTileScript.h"
#include "ui/input/InputLock.h"
#include "ui/screens/SetCanvasBounds.h"
#include "modes/basketball/data/SportsQuestData.h"
#include "session/PlayerInfoScript.h"
#include "gear/economy/RewardEntry.h"
#include "session/economy/RewardManager.h"
#include "teams/PostMatchUtils.h"
#include "teams/QuestTeamMatchupFeature.h"

namespace {

// The match's own quest comes first; the save's current active quest is the fallback. Null when
// neither is there, and the caller must test for that.
const QuestData* PlayedQuest() {
    if (const QuestData* quest = PostMatchUtils::MatchQuest()) {
        return quest;
    }
    const PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    return info ? info->StateData.CurrentActiveQuest() : nullptr;
}

Engine::Color Toward(Engine::Color from, Engine::Color to, float share) {
    return Engine::Color(from.r + (to.r - from.r) * share, from.g + (to.g - from.g) * share,
                         from.b + (to.b - from.b) * share, from.a);
}

void Tint(const Engine::Ref<Engine::Image>& image, Engine::Color color) {
    if (image) {
        image->SetColor(color);
    }
}

// The sound does not depend on the tween, so a template without the tween still sounds. Nothing
// here waits for the tween to finish: the pauses in Sequence set the pace.
void Play(const Engine::Ref<UITweenController>& tween, const OrvCore::OrvSoundPlayer::Clip& sound) {
    if (tween) {
        tween->Play(true);
    }
    OrvCore::OrvSoundPlayer::PlayGUISound(sound, true, false, 1.0f, 20);
}

} // namespace

void BattleHudGameEndView::TeamTile::Populate(const TeamEntry& team, Engine::Color textColor) {
    // Only a colour with all four channels at zero counts as no tint; opaque black still tints,
    // because its alpha is not zero.
    const bool tinted = textColor.r != 0 || textColor.g != 0 || textColor.b != 0 || textColor.a != 0;
    for (const auto& label : val_Scores) {
        if (!label) {
            continue;
        }
        label->SetText(std::to_string(team.score));
        if (tinted) {
            // An existing gradient is reused, so filling the tile again does not stack a second
            // one on the label.
            auto* gradient = label->gameObject()->GetOrAddComponent<Engine::UICornersGradient>();
            gradient->topLeft = gradient->topRight = Engine::Color::white();
            gradient->bottomLeft = gradient->bottomRight = textColor;
            // The gradient's corners are plain fields, so the label has to be told to rebuild its
            // vertices or it could keep the old colours.
            label->SetVerticesDirty();
        }
    }
    if (val_TeamCode) {
        val_TeamCode->SetText(team.shortName);
    }
    if (val_Username) {
        val_Username->SetText(team.name);
    }
    if (TeamLogo && !team.logoTexturePath.empty() && OrvCore::OrvResourceManager::HasInstance()) {
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(team.logoTexturePath, TeamLogo.Get());
    }
}

void BattleHudGameEndView::Populate(const TeamEntry& user, const TeamEntry& opponent) {
    // Must run before the team IDs are settled below: within a season it sets playerTeamID from
    // the save, and that value takes precedence.
    RememberStoreStandings();
    FitToNearestCanvas(canvasBounds.Get(), transform());
    // A tie is a defeat.
    isVictory = user.score > opponent.score;
    // The user's entry supplies the ID only when none is set yet, for example when the save names
    // no favourite category.
    playerTeamID = playerTeamID.empty() ? user.teamID : playerTeamID;
    opponentTeamID = opponent.teamID;
    background.Reset();
    // The load is only started here. Sequence holds the transition back until it is over, so this
    // has to come before ShowIntroAnimation.
    background.Load(isVictory ? kVictoryBackground : kDefeatBackground, img_ODLBackground.Get(), this);
    if (img_TransitionLogo) {
        if (isVictory) {
            if (!user.logoTexturePath.empty() && OrvCore::OrvResourceManager::HasInstance()) {
                OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
                    user.logoTexturePath, img_TransitionLogo.Get(), {}, {}, false, true, {}, 0.01f);
            }
        } else if (Engine::Transform* parent = img_TransitionLogo->transform()->parent()) {
            // On a defeat or tie the logo's whole parent is switched off, so the transition runs
            // without a team logo.
            parent->gameObject()->SetActive(false);
        }
    }
    const Engine::Color textColor = isVictory ? TextColorVictory : TextColorDefeat;
    if (titleText) {
        titleText->SetText(isVictory ? OrvCore::OrvLocalization::Get("!!BATTLE_VICTORY", "VICTORY")
                                     : OrvCore::OrvLocalization::Get("!!BATTLE_DEFEAT", "DEFEAT"));
        titleText->SetColor(textColor);
    }
    // Both tiles take the outcome's colour: the opponent's tile has none of its own.
    PlayerTile.Populate(user, textColor);
    OpponentTile.Populate(opponent, textColor);
    Tint(img_TransitionSlash, textColor);
    Tint(img_LightSlash, Toward(textColor, Engine::Color::white(), 0.75f));
    Tint(img_DarkSlash, Toward(textColor, Engine::Color::white(), 0.25f));
    Tint(img_SimpleBackground, Toward(textColor, Engine::Color(0, 0, 0), 0.75f));
    Engine::Journey::Log("basketball end view " + std::to_string(user.score) + "-" + std::to_string(opponent.score));
    ShowIntroAnimation(user.score - opponent.score);
}

// Checked each frame because Sequence may be in the middle of a pause when the refusal arrives.
// Sequence itself runs on to the continue button, and its later resets of the empty lock do
// nothing.
void BattleHudGameEndView::Update() {
    if (lock_ && PostMatchUtils::resultErrorCode) {
        lock_.reset();
    }
}

void BattleHudGameEndView::ShowIntroAnimation(int scoreDelta) {
    // The earlier run is stopped first, so that two sequences never drive the same tweens and
    // lock.
    StopRoutine(sequence_);
    sequence_ = StartRoutine(Sequence(scoreDelta), "EndSequence");
}

// Tiles are returned with their main root switched off; Sequence reveals them one by one. Without
// a grid the list is empty, which makes Sequence fall back to the text line. Null entries and
// tiles that could not be created are left out, so the list can be shorter than the entries plus
// one.
std::vector<Engine::GameObject*> BattleHudGameEndView::BuildRewardTiles(
    int xp, const std::vector<std::shared_ptr<RewardEntry>>& entries) {
    std::vector<Engine::GameObject*> tiles;
    if (!RewardGrid) {
        return tiles;
    }
    const auto add = [&](const std::function<void(ItemTileScript&)>& fill) {
        ItemTileScript* tile = ItemTileScript::CreateItemTile(RewardGrid.Get());
        if (!tile) {
            return;
        }
        fill(*tile);
        tile->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
        if (tile->mainRoot) {
            tile->mainRoot->SetActive(false);
        }
        tiles.push_back(tile->gameObject());
    };
    add([xp](ItemTileScript& tile) { tile.Populate("PlayerRankXP", ItemNumberOrientation::RewardFrame, xp); });
    BattleIconPreloader* preloader = BattleIconPreloader::Instance();
    for (const std::shared_ptr<RewardEntry>& entry : entries) {
        if (entry) {
            // Capturing the entry by reference is fine here because add calls the function before
            // it returns. Without a cached icon the tile gets a null sprite.
            add([&entry, preloader](ItemTileScript& tile) {
                tile.Populate(entry, ItemNumberOrientation::RewardFrame, -1, nullptr, false, false, -1, false,
                              preloader ? preloader->GetCachedRewardEntrySprite(entry.get()) : nullptr);
            });
        }
    }
    return tiles;
}

void BattleHudGameEndView::PreloadRewardIcons(const std::vector<std::shared_ptr<RewardEntry>>& entries) {
    BattleIconPreloader* preloader = BattleIconPreloader::Instance();
    for (const std::shared_ptr<RewardEntry>& entry : entries) {
        if (preloader && entry) {
            preloader->CacheRewardEntrySprite(entry.get());
        }
    }
}

// The records are cleared first and filled only when every condition holds. Sequence reads an
// empty list as "no standings to show", so each early return also switches that step off.
void BattleHudGameEndView::RememberStoreStandings() {
    records.clear();
    isLeadingQuest = true;
    const QuestData* quest = PlayedQuest();
    const LeagueData* league = quest ? quest->League() : nullptr;
    PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (!quest || !league || league->IsFightCard || !info || !info->SaveData.PlayerData ||
        !Orv::GameFeatures::QuestTeamMatchupFeature::HasInstance()) {
        return;
    }
    const int difficulty = quest->Difficulty();
    int total = 0;
    int completed = 0;
    info->SaveData.PVEProgressionData.GetLeagueQuestCompletedRate(difficulty, league, total, completed);
    std::vector<bool> playerWins;
    for (const int stars : info->SaveData.PVEProgressionData.GetLeagueStarCounts(difficulty, league)) {
        // Any star makes the game a win: star counts of 3, 0 and 2 become win, loss, win.
        playerWins.push_back(stars > 0);
    }
    playerTeamID = info->SaveData.PlayerData->FavoriteCharacterCategoryId.value_or("");
    const int bits = Orv::GameFeatures::QuestTeamMatchupFeature::Instance()->GetOrCreateWinnerBits(league->ID());
    records = QuestTeamMatchupDataManager::Instance().GetTeamWinLossRecords(league->ID(), playerTeamID, completed,
                                                                             &playerWins, bits);
    // A replay of an earlier game changes its result instead of adding a game.
    const SportsQuestData* current = SportsQuestDataManager::Instance().GetCurrentSeasonData();
    // With no current season game the match counts as a first play.
    isLeadingQuest = !current || current->ID() == quest->ID();
}

Engine::Routine BattleHudGameEndView::Sequence(int scoreDelta) {
    // Input waits for the sequence, but never across the server's answer when that answer is a
    // refusal or does not come: the way out must stay open.
    lock_ = std::make_shared<InputLock::Scope>();
    // Worked out again from the difference, since this routine can be started without Populate. A
    // difference of 0 is a defeat here too.
    isVictory = scoreDelta > 0;
    while (!background.Over()) {
        co_await Engine::NextFrame{};
    }
    if (TransitionRoot) {
        TransitionRoot->SetActive(true);
    }
    co_await Engine::WaitForSeconds{0.25f};
    Play(ShowTransitionTween, transitionSound);
    co_await Engine::WaitForSeconds{0.5f};
    Play(isVictory ? ShowVictoryTween : ShowDefeatTween, showVictorySound);
    co_await Engine::WaitForSeconds{1.0f};
    Play(ShowScoreTween, showScoreSound);
    co_await Engine::WaitForSeconds{1.0f};
    Play(isVictory ? ShowScorePunchAsWinnerTween : ShowScorePunchAsLoserTween,
         isVictory ? scorePunchWinSound : scorePunchLoseSound);
    co_await Engine::WaitForSeconds{0.5f};
    float waited = 0.0f;
    bool answered = true;
    // Ends at once if the result came during the tweens. Otherwise a refusal or 30 seconds of
    // waiting ends it unanswered. The wait counts unscaled time, so a changed time scale neither
    // stretches nor shortens it.
    while (!PostMatchUtils::resultReceived) {
        if (PostMatchUtils::resultErrorCode || waited >= kResultPatienceSeconds) {
            answered = false;
            break;
        }
        waited += Engine::Time::unscaledDeltaTime();
        co_await Engine::NextFrame{};
    }
    if (!answered) {
        // Input is freed right away, and the flow drops through to the continue button.
        lock_.reset();
    } else if (!isVictory && !isPVP) {
        // Only a lost match that is not PVP comes here; a lost PVP match takes the rewards branch
        // below.
        Play(ShowAdviceTween, nullptr);
        co_await Engine::WaitForSeconds{0.5f};
        if (rewardsText) {
            rewardsText->SetText("");
        }
    } else {
        if (const auto& rewards = RewardManager::CurrentQuestRewards()) {
            std::vector<std::shared_ptr<RewardEntry>> entries;
            for (const std::shared_ptr<RewardEntry>& entry : rewards->GetAllRewards()) {
                entries.push_back(entry);
            }
            // Started before the rewards tween, so the icons have its 0.2 seconds to load before
            // the tiles ask the cache for them.
            PreloadRewardIcons(entries);
        }
        Play(ShowRewardsTween, showRewardsSound);
        co_await Engine::WaitForSeconds{0.2f};
        if (isPVP && WinLoss_Root) {
            WinLoss_Root->SetActive(true);
            if (val_PVPWin) {
                val_PVPWin->SetText("+10");
            }
            if (val_PVPLoss) {
                val_PVPLoss->SetText("-10");
            }
        }
        std::string shown;
        std::vector<Engine::GameObject*> tiles;
        if (const auto& rewards = RewardManager::CurrentQuestRewards()) {
            std::string line = "basketball end rewards xp=" + std::to_string(rewards->XP);
            shown = "XP " + std::to_string(rewards->XP);
            std::string entries;
            std::vector<std::shared_ptr<RewardEntry>> all;
            for (const std::shared_ptr<RewardEntry>& entry : rewards->GetAllRewards()) {
                if (!entry) {
                    continue;
                }
                all.push_back(entry);
                // Builds the log's list as ID and count pairs, such as "a:1,b:2"; the comma is
                // added only from the second entry on.
                entries += (entries.empty() ? "" : ",") + entry->GetItemID() + ":" + std::to_string(entry->GetItemCount());
                shown += "   " + entry->GetItemName() + " " + std::to_string(entry->GetItemCount());
            }
            if (!entries.empty()) {
                line += " " + entries;
            }
            Engine::Journey::Log(line);
            tiles = BuildRewardTiles(rewards->XP, all);
        }
        // Without tiles to show them the rewards are one line of text.
        if (rewardsText) {
            rewardsText->SetText(tiles.empty() ? shown : std::string());
            // Tiles and text exclude each other: the label is active only when no tile was made.
            rewardsText->gameObject()->SetActive(tiles.empty());
        }
        co_await Engine::WaitForSeconds{0.05f};
        // The tiles come 0.1 s apart; the last stands 0.5 s before the standings.
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (auto* item = tiles[i] ? tiles[i]->GetComponent<ItemTileScript>() : nullptr) {
                if (item->mainRoot) {
                    item->mainRoot->SetActive(true);
                }
                if (item->RevealRewardFrameTween) {
                    item->RevealRewardFrameTween->Play(true);
                }
            }
            co_await Engine::WaitForSeconds{i + 1 < tiles.size() ? 0.1f : 0.5f};
        }
    }
    // A game outside a season (a fight card's) has no standings to move.
    if (answered && standingChangeDisplay && !records.empty()) {
        // The flag lives on the heap and is shared with the callback, so a callback that comes
        // after this routine was stopped still writes to valid memory.
        auto shown = std::make_shared<bool>(false);
        standingChangeDisplay->ShowChange(isVictory, isLeadingQuest, records, playerTeamID, opponentTeamID,
                                          [shown] { *shown = true; });
        while (!*shown) {
            co_await Engine::NextFrame{};
        }
    }
    // All branches meet here, so the way out appears after a win, a defeat, a refusal or a
    // timeout.
    Play(ShowVictoryButtonsTween, nullptr);
    if (continueButton) {
        continueButton->gameObject()->SetActive(true);
    }
    lock_.reset();
    Engine::Journey::Log("basketball end buttons");
}

// Stops the build if a member that cannot be copied, such as a unique_ptr, is added. This is why
// lock_ is a shared_ptr; a copied view shares the same lock scope.
static_assert(std::is_copy_constructible_v<BattleHudGameEndView>, "the end view is copied with the HUD's template");
