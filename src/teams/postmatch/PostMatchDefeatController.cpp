/*
 * Runs the screen shown after a lost battle, from queueing it to leaving it. PushRoutine notes the
 * match mode, fills the titles and the character tiles, and starts DefeatSequence, which runs
 * beside the base class's push. The sequence plays the show tweens in turn, waits for the match
 * result, adds the war score rewards (FF) or the lost prize progress (PVP), and only then brings
 * up the buttons and the back action. The three button handlers go through Leave, which takes the
 * back action off again, before they call PostMatchUtils::Exit.
 */
#include <string>
#include <utility>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/GameStateData.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "content/OrvResourceManager.h"
#include "core/SceneFlowManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "gear/economy/CurrencyDataManager.h"
#include "gear/economy/RewardEntry.h"
#include "session/PlayerInfoScript.h"
#include "session/economy/RewardManager.h"
#include "session/tutorial/TutorialHooks.h"
#include "teams/PostMatchDefeatCharacterTileScript.h"
#include "teams/PostMatchUtils.h"
#include "teams/postmatch/PostMatchScreens.h"
#include "teams/postmatch/PostMatchWarScoreRewardsScript.h"
#include "ui/input/InputLock.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIManager.h"

namespace {

// Without a PlayerInfoScript the match counts as PVE, which adds neither war scores nor a stat
// loss.
MatchMode Mode() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->StateData.matchMode : MatchMode::PVE;
}

// Only its address matters: it identifies this screen's back call, so adding and removing must
// both pass it.
const int kBackTarget = 0;

using PostMatchScreens::Play;

} // namespace

// A reward whose item is not a known currency returns early. PopulatePVPStatLoss makes its tiles
// hidden and this method switches them on, so such a tile stays out of sight and out of the row.
void PostMatchDefeatStatLossTileScript::Populate(const RewardEntry& reward) {
    CurrencyData* row = CurrencyDataManager::HasInstance()
                            ? CurrencyDataManager::Instance().GetData(reward.GetItemID(), true)
                            : nullptr;
    if (!row) {
        return;
    }
    gameObject()->SetActive(true);
    // A currency without art keeps its icon hidden rather than drawn blank.
    if (val_StatLossIcon && OrvCore::OrvResourceManager::HasInstance()) {
        row->LoadTextureToImage(val_StatLossIcon.Get(), 0.25f, {});
    }
    if (val_StatLossName) {
        val_StatLossName->SetText(row->CurrencyName());
    }
    if (val_StatLossQty) {
        val_StatLossQty->SetText(std::to_string(reward.Amount));
    }
}

void PostMatchDefeatController::StartPostMatch() {
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush(PREFAB_NAME, std::make_shared<ScreenInfo>());
    }
}

// Null when the current screen is missing or of another type, so callers have to test the result.
PostMatchDefeatController* PostMatchDefeatController::Open() {
    return dynamic_cast<PostMatchDefeatController*>(PostMatchUtils::GetScreen());
}

Engine::Routine PostMatchDefeatController::PushRoutine(InfoPtr info) {
    // Both flags are set before the sequence starts, because it branches on them after its waits.
    isModePVP = Mode() == MatchMode::PVP;
    isModeFF = Mode() == MatchMode::FF;
    InitializeScreen();
    // A push that arrives while the sequence still runs leaves it running rather than starting a
    // second one.
    if (!defeatSequenceCo_.IsRunning()) {
        StopRoutine(defeatSequenceCo_);
        defeatSequenceCo_ = StartRoutine(DefeatSequence());
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

// Has to finish before DefeatSequence starts, since that walks the charTiles filled here.
void PostMatchDefeatController::InitializeScreen() {
    PostMatchScreens::LoadBackground(ODLBackground, kBackgroundPath);
    PostMatchUtils::GetTitles(val_NodeTitle.Get(), val_NodeSubTitle.Get());
    if (val_DefeatTitle) {
        val_DefeatTitle->SetText(OrvCore::OrvLocalization::Get("!!LOST_BATTLE"));
    }
    if (val_DefeatMessage) {
        val_DefeatMessage->SetText(OrvCore::OrvLocalization::Get("!!MATCH_DEFEAT_DESC"));
    }
    PopulateCharacters();
}

void PostMatchDefeatController::PopulateCharacters() {
    // Cleared ahead of the checks, so a screen filled again without a battle doesn't keep the
    // tiles of the last one.
    charTiles.clear();
    Engine::GameObject* tileTemplate = Engine::Resources::Load(kCharacterTemplatePath);
    if (!character_Grid || !tileTemplate || !BattleSceneRegistry::HasInstance() ||
        !BattleSceneRegistry::Instance()->BattleGame()) {
        return;
    }
    for (const PlayerState* player :
         IBattleGameExtensions::GetUserPlayers(*BattleSceneRegistry::Instance()->BattleGame())) {
        if (!player || !player->Character()) {
            continue;
        }
        Engine::GameObject* made = Engine::Instantiate(tileTemplate, character_Grid->transform());
        auto* tile = made->GetComponent<PostMatchDefeatCharacterTileScript>();
        if (!tile) {
            continue;
        }
        tile->Populate(player->Character(), player->Character()->Level, player->Character()->Xp);
        charTiles.emplace_back(tile);
    }
    // The tiles are 280 wide, so a step of 300 leaves 20 between them: three tiles stand at -300,
    // 0 and 300.
    PostMatchScreens::LayOutRow(character_Grid->transform(), 300.0f);
}

Engine::Routine PostMatchDefeatController::DefeatSequence() {
    // Lives in the coroutine's frame, so it is held across all the waits below, including the one
    // for the match result, and goes when the routine ends.
    InputLock::Scope lock;
    if (buttons_Root) {
        buttons_Root->SetActive(false);
    }
    if (ResetTween) {
        ResetTween->Play();
        // The reset is waited out in full so that it can't undo the shows that follow. Those are
        // only spaced by fixed waits and may overlap.
        co_await PostMatchScreens::WhilePlaying(ResetTween);
    }
    co_await Engine::WaitForSeconds{0.2f};
    Play(ShowBackgroundTween);
    co_await Engine::WaitForSeconds{0.25f};
    Play(ShowNodeInfoTween);
    co_await Engine::WaitForSeconds{0.1f};
    Play(ShowCharactersTween);
    co_await Engine::WaitForSeconds{0.25f};
    // The tiles appear one after another, 0.1 seconds apart; three tiles take 0.3 seconds.
    for (const auto& tile : charTiles) {
        if (tile) {
            Play(tile->RevealDefeatTween);
        }
        co_await Engine::WaitForSeconds{0.1f};
    }
    co_await Engine::WaitForSeconds{0.25f};
    // Without a delivered result there is nothing to add and no buttons: a refused end reply's
    // error popup takes the player home.
    while (!PostMatchUtils::resultReceived) {
        co_await Engine::NextFrame{};
    }
    // Modes other than FF and PVP have nothing to add and go straight to the buttons.
    if (isModeFF) {
        PopulateWarScoreRewards();
        Play(ShowWarScoreRewardsTween);
        co_await Engine::WaitForSeconds{0.25f};
        if (warsScoreRewards) {
            // Awaited, so the buttons come up only after the war score reveal has ended.
            co_await StartRoutine(warsScoreRewards->RevealSequence());
        }
    } else if (isModePVP) {
        PopulatePVPStatLoss();
        Play(ShowStatLossTween);
        co_await Engine::WaitForSeconds{0.25f};
    }
    TutorialHooks::CheckTrigger(PREFAB_NAME);
    if (buttons_Root) {
        buttons_Root->SetActive(true);
    }
    Play(ShowButtonsTween);
    // Added only now, so the back action can't leave the screen before the result has arrived. It
    // looks the screen up when called instead of capturing this, so it does nothing once another
    // screen is current.
    BackButtonManager::AddBackCall({&kBackTarget, "OnTapExit", [] {
                                        if (auto* screen = Open()) {
                                            screen->OnTapExit();
                                        }
                                    }});
    buttonsShown = true;
    Engine::Journey::Log("postmatch defeat tiles=" + std::to_string(charTiles.size()));
}

void PostMatchDefeatController::PopulatePVPStatLoss() {
    if (val_StatLossTitle) {
        val_StatLossTitle->SetText(OrvCore::OrvLocalization::Get("!!LOST_PVP_PRIZE_PROGRESS"));
    }
    Engine::GameObject* tileTemplate = Engine::Resources::Load(kStatLossTemplatePath);
    const auto& rewards = RewardManager::CurrentQuestRewards();
    if (!rewards || !tileTemplate || !statLoss_Grid) {
        return;
    }
    for (const auto& reward : rewards->BaseRewards) {
        if (!reward) {
            continue;
        }
        Engine::GameObject* made = Engine::Instantiate(tileTemplate, statLoss_Grid->transform());
        // Starts hidden; Populate shows the tile once it has found the currency. LayOutRow then
        // spaces the visible ones only, so a hidden tile leaves no gap.
        made->SetActive(false);
        if (auto* tile = made->GetComponent<PostMatchDefeatStatLossTileScript>()) {
            tile->Populate(*reward);
        }
    }
    // Side by side: the tiles were made on one spot and lay one over the other.
    PostMatchScreens::LayOutRow(statLoss_Grid->transform(), 320.0f);
}

void PostMatchDefeatController::PopulateWarScoreRewards() {
    // The panel is made once: a second call finds warsScoreRewards set and returns.
    if (!isModeFF || warsScoreRewards || !warscoreRewards_Root) {
        return;
    }
    warsScoreRewards.Reset(
        PostMatchWarScoreRewardsScript::CreatePostMatchWarScoreRewards(warscoreRewards_Root->transform()));
    if (warsScoreRewards) {
        warsScoreRewards->Populate(PostMatchUtils::matchWarScore, PostMatchUtils::ScoreBreakdown());
    }
}

// Called first by the exit handlers, so that the back action can't trigger a second exit while the
// screen is closing.
void PostMatchDefeatController::Leave(const char* why) {
    BackButtonManager::RemoveBackCall(&kBackTarget, "OnTapExit");
    Engine::Journey::Log(std::string("postmatch leave ") + why);
}

void PostMatchDefeatController::OnTapExit() {
    Leave("exit");
    PostMatchUtils::Exit();
}

void PostMatchDefeatController::OnTapTryAgain() {
    Leave("tryagain");
    // Read afresh because the two stored flags don't tell FC apart. The retry mark is set before
    // Exit, and only outside PVP, FC and FF.
    const MatchMode mode = Mode();
    if (mode != MatchMode::PVP && mode != MatchMode::FC && mode != MatchMode::FF) {
        if (PlayerInfoScript::HasInstance()) {
            PlayerInfoScript::Instance()->StateData.IsPVERetry = true;
        }
    }
    PostMatchUtils::Exit();
}

void PostMatchDefeatController::OnTapManageTeam() {
    Leave("manageteam");
    PostMatchUtils::Exit(OrvCore::SceneFlowManager::ReturnLocation::Roster);
}
