// Two superstars of groups G and H (the groups of the character tables' fixture) with no class
// advantage between them, each a fighter of its side in a running match that the boost
// controller reads. A fixture that loads the character tables starts and ends the duel.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/RPSDataManager.h"
#include "crew/boosts/BoostController.h"
#include "gear/boosts/BoostDataManager.h"
#include "support/TableRows.h"
#include "support/TwoFighters.h"

namespace CrewTest {

struct BoostDuel {
    // inBattle answers whether a battle scene is shown.
    void StartDuel(std::function<bool()> inBattle) {
        TableRows::Reload(RPSDataManager::Instance(), "[]");
        TableRows::Reload(BoostDataManager::Instance(), "[]");
        TableRows::Reload(CharacterDataManager::Instance(), R"([{"ID": "Mine", "e8": "G"}, {"ID": "Theirs", "e8": "H"}])");
        BoostController& boosts = BoostController::Instance();
        boosts.Reset();
        boosts.InBattleScene = std::move(inBattle);
        boosts.Calendar = [] { return nullptr; };
        mine = CharacterItem::Create();
        mine->Populate(std::string("Mine"), 1);
        theirs = CharacterItem::Create();
        theirs->Populate(std::string("Theirs"), 1);
        user.Init(OrvCore::PlayerType::User(), mine);
        opponent.Init(OrvCore::PlayerType::Opponent(), theirs);
        game.a = &user;
        game.b = &opponent;
        boosts.BattleGame = &game;
        boosts.buffs.resize(2);
    }
    void EndDuel() {
        BoostController::Instance().Reset();
        RPSDataManager::Instance().Unload();
        BoostDataManager::Instance().Unload();
    }

    std::shared_ptr<CharacterItem> mine, theirs;
    PlayerState user, opponent;
    Testing::TwoFighters game;
};

} // namespace CrewTest
