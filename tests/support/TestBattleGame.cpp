/*
 * Plays a scripted battle from Update in three states: waiting for a match, counting frames, and
 * ended. The wait lasts until a test has armed a plan and any loading screen is ready to move on;
 * SetUpMatch then builds the racers, and EndMatch later applies the result. The plan is copied at
 * set-up, so changing the static one afterwards affects only battles that have not started.
 * Nothing here disarms it, so a later battle scene starts without waiting for a test.
 */
#include "support/TestBattleGame.h"

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "engine/objects/GameObject.h"
#include "navigation/loading/LoadingScreenController.h"
#include "session/PlayerInfoScript.h"
#include "teams/BattleServerController.h"
#include "teams/postmatch/PostMatchScreens.h"

namespace Testing {

namespace {

std::shared_ptr<CharacterItem> Fixture(const std::string& id) {
    auto character = CharacterItem::Create();
    character->Populate(id, 0);
    return character;
}

// The race statistics the end request carries; the match picks no coins up.
const char* kStats =
    R"({"playerScore":2,"opponentScore":-1,"bestTime":50.0,"trackDrops":"{\"SoftCurrency\":\"[0,12]\"}","perfectJumps":0,"perfectDrifts":0,"slimeBoosts":0})";

} // namespace

void TestBattleGame::BuildScene() {
    Engine::GameObject::Create("BattleSceneRegistry")->AddComponent<BattleSceneRegistry>();
    Engine::GameObject::Create("TestBattleGame")->AddComponent<TestBattleGame>();
}

void TestBattleGame::SetUpMatch() {
    plan_ = next;
    match_ = std::make_unique<ModelMatch>(7);
    std::shared_ptr<CharacterItem> own;
    // Uses the player's saved racer when there is one, so the match works on the save's own
    // object; a fixture fills in when the session or the character is absent.
    if (PlayerInfoScript::HasInstance()) {
        own = PlayerInfoScript::Instance()->SaveData.ResourceData.GetCharacter("Character_1");
    }
    match_->AddFighter(0, own ? own : Fixture("Character_1"));
    match_->AddFighter(0, Fixture("Character_2"));
    match_->AddFighter(0, Fixture("Character_3"));
    match_->AddFighter(1, Fixture("Character_4"));
}

void TestBattleGame::Update() {
    if (ended_) {
        return;
    }
    LoadingScreenController* loading = LoadingScreenController::HasInstance() ? LoadingScreenController::Instance() : nullptr;
    if (!match_) {
        if ((loading && !loading->ReadyToMoveForward) || !armed) {
            return;
        }
        LoadingScreenController::HideWaitIndicator();
        SetUpMatch();
    }
    // The update that builds the match already counts as a frame: with 10 frames the match ends on
    // the tenth update, and with 0 or 1 in the set-up update itself.
    if (++frame_ < plan_.frames) {
        return;
    }
    EndMatch();
}

void TestBattleGame::EndMatch() {
    ended_ = true;
    // A win with 3 stars knocks out nobody, with 1 star two racers (indexes 2 and 1); a loss takes
    // all three. The loop's second bound keeps the index from going below 0 if stars is negative.
    const int userOut = plan_.win ? 3 - plan_.stars : 3;
    for (int i = 0; i < userOut && i < 3; ++i) {
        // The player's own racer is the last to go down.
        match_->Fighter(0, 2 - i).SetHP(0);
    }
    if (plan_.win) {
        match_->Fighter(1, 0).SetHP(0);
    }
    const QuestData* quest = QuestDataManager::GetDataWithDifficulty(plan_.questId, plan_.difficulty);
    // A loss reports 0 stars whatever the plan holds, as its default is 3.
    BattleServerController::OnMatchOver(plan_.win ? GameEndType::win : GameEndType::lose,
                                        plan_.win ? plan_.stars : 0, kStats,
                                        {quest, {"Character_1", "Character_4"}, "test-battle", std::nullopt});
    plan_.win ? PostMatchVictoryController::StartPostMatch() : PostMatchDefeatController::StartPostMatch();
}

} // namespace Testing
