/*
 * Runs a one-against-one match on a gem board, from the typed request to the end screen.
 * RequestMatch checks the request and loads the scene, Awake takes the request over and installs
 * the hooks scripts call, and Start builds the two fighters and starts the board driver. From then
 * on Update opens a move whenever the driver rests, a person or ComputerMove plays it, and
 * OnFinishGemCascade settles damage, healing and meters. side_, moveOpened_ and stepStage_ carry
 * the turn between these calls, so their order matters. Journey log lines record each step.
 */
#include "classic/ClassicBattleGame.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/CalculatedNumberComposite.h"
#include "battle/model/BattleTargetingController.h"
#include "battle/model/PlayerState.h"
#include "battle/scripts/AbilityTriggerScript.h"
#include "battle/scripts/ConsumableDataManager.h"
#include "battle/scripts/TriggerScriptDataManager.h"
#include "battle/effects/StatusEffectOwner.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "campaign/tables/AILevelDataManager.h"
#include "crew/boosts/BoostController.h"
#include "classic/scripts/ClassicSelection.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/GemMatch.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/effects/BattleHudVFXController.h"
#include "classic/board/grid/PZGameBoard.h"
#include "classic/scripts/ClassicScriptRules.h"
#include "engine/objects/Scene.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "teams/LinkBonusController.h"
#include "teams/ResurrectionPopup.h"
#include "ui/screens/UIManager.h"
#include "session/tutorial/TutorialHooks.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "session/PlayerInfoScript.h"

namespace {
// Splits on any run of whitespace, so "  map1   auto " gives "map1" and "auto", and an empty or
// blank text gives an empty list.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The fighters a map names must exist in the tables.
std::optional<std::string> CheckFighter(const ClassicMap::Fighter& fighter, const char* side) {
    // A table that is not loaded counts as not knowing the character, so the request is refused
    // here instead of failing once the scene is up. The text returned names the first problem
    // found; nullopt means the fighter can be built.
    if (!CharacterDataManager::HasInstance() || !CharacterDataManager::Instance().GetData(fighter.character, true)) {
        return std::string(side) + " names the unknown character " + fighter.character;
    }
    for (const ClassicMap::Ability& ability : fighter.abilities) {
        if (!AbilityDataManager::HasInstance() || !AbilityDataManager::Instance().GetData(ability.id, true)) {
            return std::string(side) + " names the unknown ability " + ability.id;
        }
    }
    return std::nullopt;
}

// Gives "column,row", column first, the form cells take in the log lines: column 3 of row 5
// becomes "3,5".
std::string ColumnRow(const PZGameGridCell& cell) {
    return std::to_string(cell.gridColumn) + "," + std::to_string(cell.gridRow);
}
} // namespace

// The one request waiting for the battle scene. It is static because it has to outlive the scene
// change: RequestMatch writes it before any game object of the new scene exists, and Awake empties
// it, so that each request starts one match.
std::optional<ClassicBattleGame::Request>& ClassicBattleGame::Requested() {
    static std::optional<Request> request;
    return request;
}

// Returns nullopt when the match is on its way and otherwise a text saying why it was refused.
// Everything that can be checked is checked before the scene is loaded, because afterwards there
// is no caller left to tell.
std::optional<std::string> ClassicBattleGame::RequestMatch(const std::string& arguments) {
    const std::vector<std::string> words = Words(arguments);
    if (words.empty()) {
        return std::string("classic needs a map or quest id");
    }
    const std::string& id = words[0];
    // Accepts "map1" and "map1 auto". "map1 fast" and "map1 auto now" are both refused, the first
    // for its second word and the second for its third.
    if (words.size() > 2 || (words.size() == 2 && words[1] != "auto")) {
        return "classic " + id + " takes at most \"auto\" after the id, not \"" + arguments + "\"";
    }
    // The test applies only to a table that is already loaded; one not loaded yet cannot be judged
    // here and does not block the request.
    if (GemDataManager::Instance().IsLoaded() && !GemDataManager::Instance().CanGiveGem()) {
        // The board would run out of gems and shuffle for ever.
        return "classic " + id + " cannot start: the gem table " + GemDataManager::Instance().FilePath() +
               " can give no gem";
    }
    Request request;
    request.id = id;
    request.autoMode = words.size() == 2;
    // A map takes precedence over a quest of the same id. The loaded map travels inside the
    // request, and its presence is what later tells BuildFighters to take the fighters from the
    // map and not from the quest and the player's save.
    if (ClassicMap::Exists(id)) {
        std::string error;
        request.map = ClassicMap::Load(id, error);
        if (!request.map) {
            return "classic " + id + " " + error;
        }
        for (const auto& [fighter, side] : {std::pair{&request.map->user, "user"}, std::pair{&request.map->opponent, "opponent"}}) {
            if (std::optional<std::string> bad = CheckFighter(*fighter, side)) {
                return "classic " + id + " map " + id + " " + *bad;
            }
        }
    } else {
        // The id must pass the map's own id test before the quest table is asked, even though it
        // is used as a quest id here.
        const QuestData* quest = ClassicMap::IsValidId(id) && QuestDataManager::HasInstance()
                                     ? QuestDataManager::Instance().GetData(id, true)
                                     : nullptr;
        if (!quest) {
            return "classic " + id + " is neither a classic map nor a quest";
        }
        const PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        if (!info || info->SaveData.ResourceData.Characters.empty()) {
            return "classic " + id + " has no character of the player to fight with";
        }
        // The characters made here serve only to learn whether one exists and are dropped again.
        // BuildFighters makes its own set and takes the first that is not null, so a single
        // non-null entry is enough.
        bool opponent = false;
        for (const auto& character : quest->CreateCharactersFromSetLoadouts()) {
            opponent = opponent || character != nullptr;
        }
        if (!opponent) {
            return "classic " + id + " has no opponent in its first wave";
        }
    }
    // Stored last, so a refused request leaves an earlier waiting one untouched, and stored before
    // LoadScene, so that Awake finds it.
    Requested() = std::move(request);
    Engine::SceneManager::LoadScene(kSceneName);
    return std::nullopt;
}

// Mixes the run's seed with a 32-bit FNV-1a hash of the id, so one run seed and one id give the
// same board on each play while two maps of one run normally differ. The sums are unsigned and
// wrap on overflow by design. With a run seed of 0 the result is the hash alone.
int ClassicBattleGame::MatchSeed(int runSeed, const std::string& id) {
    std::uint32_t hash = 2166136261u;
    // Read as unsigned char so that bytes above 127 hash alike whether or not plain char is signed
    // on the platform.
    for (unsigned char c : id) {
        hash = (hash ^ c) * 16777619u;
    }
    return int((std::uint32_t(runSeed) * 1000003u) ^ hash);
}

void ClassicBattleGame::Awake() {
    OrvCore::Singleton<ClassicBattleGame>::Awake();
    AILevelDataManager::ConnectToPlayers();
    // The request is moved out and the slot reset, so loading the scene again without a new
    // request does not replay the old one. Without a request request_ keeps its default value.
    if (Requested()) {
        request_ = std::move(*Requested());
        Requested().reset();
    }
    if (BattleSceneRegistry::HasInstance()) {
        // The cast picks the battle game base explicitly, so the registry receives the pointer to
        // that base and not to another one of this class.
        BattleSceneRegistry::Instance()->Register(static_cast<IBattleGame*>(this));
    }
    ClassicScripts::RegisterAll();
    // Ability scripts deal their damage through the match: HP less the damage (a negative one
    // heals), kept in 0..max; the change is what was dealt. The journey is told of each.
    AbilityTriggerScript::ApplyDamageHook = [this](PlayerState* attacker, PlayerState* target, int damage) -> std::optional<int> {
        // A hit without a target deals 0 but still returns a value, so the caller gets an answer
        // from the match.
        if (!target) {
            return 0;
        }
        const int before = target->HP();
        // The change is measured after the clamp. At 20 of 100 HP a damage of 37 leaves 0 and
        // returns 20; at 90 of 100 a damage of -15 leaves 100 and returns -10, logged as
        // healed=10.
        target->SetHP(std::clamp(before - damage, 0, target->MaxHP()));
        const int dealt = before - target->HP();
        // Testing the HP from before the hit limits the knockout work to the hit that causes it; a
        // further hit on a fighter already at 0 does not repeat it.
        if (before > 0 && target->Eliminated()) {
            // A knockout also empties the fallen fighter's meters.
            target->Eliminate();
        }
        // Damage without an attacker, or with one that has no side, is logged under the side whose
        // turn it is.
        const int side = attacker && attacker->Type() ? attacker->Type()->Index() : side_;
        const std::string id = target->Character() ? target->Character()->ID : std::string();
        const std::string hp = std::to_string(target->HP()) + "/" + std::to_string(target->MaxHP());
        if (damage >= 0) {
            Engine::Journey::Log("classic damage side=" + std::to_string(side) + " source=ability target=" + id +
                                 " dealt=" + std::to_string(dealt) + " hp=" + hp);
            // Damage a fighter does to itself is logged but earns nothing. The rest is gathered in
            // abilityDealt_, which OnFinishGemCascade adds to the move's total once the board has
            // settled.
            if (target != attacker) {
                abilityDealt_ += dealt;
                if (attacker) {
                    attacker->totalDamageDealt += dealt;
                }
            }
        } else {
            Engine::Journey::Log("classic heal side=" + std::to_string(side) + " id=" + id + " healed=" +
                                 std::to_string(-dealt) + " hp=" + hp);
        }
        return dealt;
    };
    // A script that ended early still hands the board back.
    AbilityTriggerScript::HandBackHook = [](ScriptTriggerType type) { ClassicScripts::ChangeGameState(type); };
    // Null means the HUD shows no meter for the ability, or that nobody has set meterTarget. The
    // hook reads meterTarget at each call, so it may be set after Awake.
    AbilityTriggerScript::MeterTargetHook = [this](const AbilityState* ability) -> Engine::Component* {
        const PlayerState* owner = ability ? ability->OwnerPlayer() : nullptr;
        return owner && meterTarget ? meterTarget(owner->GetPlayerIndex(), ability) : nullptr;
    };
    // A consumable's in-match usefulness asks the board this match plays on.
    ConsumableData::BoardHasGemColour() = [](GemType colour) {
        const PZGameBoard* board = PZGameBoard::Instance();
        return board && board->HasGemColorOnBoard(colour);
    };
    ConsumableData::BoardHasGemModifier() = [](GemModifier modifier) {
        const PZGameBoard* board = PZGameBoard::Instance();
        return board && board->HasGemModifierOnBoard(modifier, 0);
    };
}

void ClassicBattleGame::OnDestroy() {
    // A selection left open by a match that ended takes no pick in the next.
    ClassicSelection::Reset();
    // The damage and meter hooks captured this. Left in place they would be called on a destroyed
    // game by the next script that deals damage or asks for a meter.
    AbilityTriggerScript::ApplyDamageHook = nullptr;
    AbilityTriggerScript::HandBackHook = nullptr;
    AbilityTriggerScript::MeterTargetHook = nullptr;
    // With the match gone no board holds anything.
    ConsumableData::BoardHasGemColour() = [](GemType) { return false; };
    ConsumableData::BoardHasGemModifier() = [](GemModifier) { return false; };
    OrvCore::Singleton<ClassicBattleGame>::OnDestroy();
}

void ClassicBattleGame::Start() {
    // Comes before BuildFighters, because each fighter is handed a pointer to the rule stream that
    // this seeds, and before any board gem is queued.
    PZGameBoard::SetRuleSeed(MatchSeed(Engine::Random::RunSeed(), request_.id));
    if (PlayerControlTypeManager::HasInstance()) {
        // Through SetAIvsAI so that whatever shows the auto mode hears of it.
        PlayerControlTypeManager::Instance()->SetAIvsAI(request_.autoMode);
    }
    // Leaving here, or at the missing board below, keeps started_ false, and Update then does
    // nothing for the rest of the scene.
    if (!BuildFighters()) {
        return;
    }
    // Needs the finished fighters, since the boosts are worked out from their characters.
    InitializeBoosts();
    PZGameBoard* board = PZGameBoard::Instance();
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (!board || !driver) {
        Engine::Debug::LogError("the classic battle scene has no board or no driver");
        return;
    }
    if (const ClassicMap* map = Map()) {
        board->gridWidth = map->Width();
        board->gridHeight = map->Height();
        const int w = std::clamp(map->Width(), PZGameBoard::MIN_GRID_WIDTH, PZGameBoard::MAX_GRID_WIDTH);
        const int h = std::clamp(map->Height(), PZGameBoard::MIN_GRID_HEIGHT, PZGameBoard::MAX_GRID_HEIGHT);
        // Reports a map whose size lies outside the board's limits. The match still goes on, and
        // QueueMapGems clamps to the same limits so that its queue fits the board actually played.
        if (w != map->Width() || h != map->Height()) {
            Engine::Journey::Log("board classic error level=" + request_.id + " map " + request_.id + " is " +
                                 std::to_string(map->Width()) + "x" + std::to_string(map->Height()) +
                                 ", played as " + std::to_string(w) + "x" + std::to_string(h));
        }
        QueueMapGems(*board);
    }
    // From here on Update may drive the board. Any return above this line leaves the match idle.
    started_ = true;
    driver->onMoveSwap = [this](PZGameGridCell* a, PZGameGridCell* b, bool valid) {
        Engine::Journey::Log("classic swap side=" + std::to_string(side_) + " " + ColumnRow(*a) + " " + ColumnRow(*b) +
                             (valid ? " valid" : " invalid"));
    };
    // A trap set off by a destruction, and the countdown gems that ran out: their damage reaches
    // the target and their script runs, as the board hands them over.
    driver->onTrap = [this](PZGameBlock* gem, AbilityState* ability, const TriggerScriptData* row, int damage) {
        const PZGameGridCell* cell = gem ? gem->gridCell.Get() : nullptr;
        Engine::Journey::Log("classic trap " + (cell ? ColumnRow(*cell) : std::string("?")) + " script=" +
                             (row ? row->ID() : std::string()) + " damage=" + std::to_string(damage));
        if (!ability) {
            return;
        }
        // The damage lands before the script runs, so the script finds the target's HP already
        // lowered. A trap without damage still runs its script, and one without an ability was
        // only logged.
        if (damage > 0) {
            AbilityTriggerScript::BattleGame_ApplyDamage(ability->OwnerPlayer(), GetTeamTarget(ability->Owner().Index()), damage,
                                                         true, true, false);
        }
        TriggerAbilityScript(ability, row, ScriptTriggerType::Trap, nullptr);
    };
    board->onCountdownExpired = [this](const std::vector<PZGameBoard::CountdownHit>& hits) {
        for (const PZGameBoard::CountdownHit& hit : hits) {
            Engine::Journey::Log("classic countdown " + std::to_string(hit.column) + "," + std::to_string(hit.row) +
                                 " damage=" + std::to_string(hit.damage));
            // A countdown gem that no ability placed has nothing to deal or run beyond its log
            // line; the remaining hits of the list are still handled.
            if (!hit.abilityState || !hit.triggerScript) {
                continue;
            }
            if (hit.damage > 0) {
                AbilityTriggerScript::BattleGame_ApplyDamage(hit.abilityState->OwnerPlayer(), GetTeamTarget(side_), hit.damage,
                                                             true, true, false);
            }
            TriggerAbilityScript(hit.abilityState, hit.triggerScript, ScriptTriggerType::Countdown, nullptr);
        }
    };
    // Subscribed before StartGame so that no effect is missed, and once per fighter: each call
    // adds another subscription, and a second one would add a second record to search.
    for (const std::unique_ptr<PlayerState>& fighter : fighters) {
        if (fighter) {
            WatchStatusEffects(*fighter);
        }
    }
    driver->onShuffle = [this](bool reshuffle) {
        Engine::Journey::Log("classic shuffle side=" + std::to_string(side_) + " kind=" + (reshuffle ? "reshuffle" : "shuffle"));
    };
    driver->onShufflesExhausted = [this] {
        // The match may already have ended in this turn. Without the test an exhausted board would
        // end it again, as abandoned, after a win or loss was reported.
        if (matchOver) {
            return;
        }
        Engine::Debug::LogError("DATA ERROR: classic " + request_.id + ": no possible move after " +
                                std::to_string(PZGame::MAX_SHUFFLES_WITHOUT_MOVE) +
                                " shuffles; the match ends without a winner");
        EndMatch(MatchEnd::Abandoned);
    };
    // Last on purpose: the driver can call the handlers set above as soon as it starts, and the
    // gem queue has to be full before the first fill draws from it.
    driver->StartGame();
}

void ClassicBattleGame::InitializeBoosts() {
    PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    // Without player info the boosts are worked out as for a PVE match.
    const MatchMode mode = info ? info->StateData.GetMatchMode() : MatchMode::PVE;
    std::vector<BoostController::Team> teams;
    // The teams are listed in side order, one character each, the person's side first. The
    // pointers are borrowed from the fighters, which keep the characters alive.
    for (const std::unique_ptr<PlayerState>& fighter : fighters) {
        teams.push_back({fighter ? fighter->Character().get() : nullptr});
    }
    const auto [playerLink, opponentLink] = LinkBonusController::ActiveLinkBonuses();
    BoostController::Instance().UpdateFightBoosts(mode, teams, playerLink, opponentLink);
}

// Builds both sides or returns false. A quest can fail here when the save has no current character
// or the loadouts give no opponent. The work runs in passes: create each fighter, then preset the
// meters, then choose targets, which needs both fighters in place.
bool ClassicBattleGame::BuildFighters() {
    std::array<std::shared_ptr<CharacterItem>, 2> characters;
    const ClassicMap* map = Map();
    if (map) {
        const ClassicMap::Fighter* sides[2] = {&map->user, &map->opponent};
        for (int s = 0; s < 2; ++s) {
            characters[std::size_t(s)] = CharacterItem::Create();
            characters[std::size_t(s)]->Populate(sides[s]->character, sides[s]->aiLevel);
        }
    } else {
        const QuestData* quest = QuestDataManager::Instance().GetData(request_.id, true);
        PlayerInfoScript* info = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
        characters[0] = info ? info->SaveData.ResourceData.GetCurrentCharacter() : nullptr;
        // Only the first character that is not null fights; later entries of the quest's loadouts
        // are passed over.
        for (const auto& character : quest ? quest->CreateCharactersFromSetLoadouts() : std::vector<std::shared_ptr<CharacterItem>>{}) {
            if (character && !characters[1]) {
                characters[1] = character;
            }
        }
    }
    for (int s = 0; s < 2; ++s) {
        if (!characters[std::size_t(s)]) {
            Engine::Debug::LogError("the classic match " + request_.id + " has no fighter for side " + std::to_string(s));
            return false;
        }
        auto player = PlayerState::Create(s);
        player->Init(OrvCore::PlayerType::FromIndex(s), characters[std::size_t(s)]);
        player->SetRulesRandom(&PZGameBoard::RuleStream());
        if (map) {
            const ClassicMap::Fighter& f = s == 0 ? map->user : map->opponent;
            // The maximum is raised before the current HP, so that the fighter starts full at the
            // map's figure and not at the one its character brings.
            player->SetMaxHP(f.hp);
            player->SetHP(f.hp);
            // The map gives its stats by gem colour; each is written to the character stat that
            // belongs to that colour. Colours the map leaves out keep the character's own value.
            for (const auto& [colour, value] : f.stats) {
                player->SetStat(PlayerState::GetCharacterStatForGemType(colour), value);
            }
            // The map's abilities replace the character's active and passive ones.
            player->AbilitySet.clear();
            player->PassiveAbilitySet.clear();
            for (const ClassicMap::Ability& a : f.abilities) {
                player->AbilitySet.push_back(
                    AbilityState::Create(player.get(), std::make_shared<AbilityItem>(a.id, false), false));
            }
        }
        PlayerState* raw = player.get();
        // Runs after the map's abilities have replaced the character's, because the priorities
        // must rank the set that is really played.
        raw->CalcAbilityPriorityOrdinals();
        for (const std::unique_ptr<AbilityState>& ability : raw->AbilitySet) {
            if (!ability) {
                continue;
            }
            AbilityState* state = ability.get();
            // Combined with the existing handlers, not assigned over them, so others listening to
            // the meter keep hearing it. The raw pointer in the handler points to the very ability
            // that holds the event.
            state->CostFilledEvent = OrvCore::Delegate<>::Combine(state->CostFilledEvent, OrvCore::Delegate<>([state] {
                Engine::Journey::Log("power charge " + (state->Item ? state->Item->AbilityID : std::string()) + " " +
                                     std::to_string(int(state->CostFilled)) + "/" + std::to_string(state->GetMaxFillAmount()));
            }));
        }
        fighters[std::size_t(s)] = std::move(player);
    }
    if (map) {
        for (int s = 0; s < 2; ++s) {
            const ClassicMap::Fighter& f = s == 0 ? map->user : map->opponent;
            // The map's list and the fighter's set match by index, because the set was filled from
            // that list in order. Both lengths are tested, and a meter of 0 leaves the ability as
            // it was created.
            for (std::size_t i = 0; i < f.abilities.size() && i < fighters[std::size_t(s)]->AbilitySet.size(); ++i) {
                if (AbilityState* state = fighters[std::size_t(s)]->AbilitySet[i].get(); state && f.abilities[i].meter != 0) {
                    state->SetAbilityMeter(float(f.abilities[i].meter), true);
                }
            }
        }
    }
    // Untold, because UpdateDropRate writes the starting targets to the log after the match's
    // start line.
    for (int s = 0; s < 2; ++s) {
        ChooseTarget(*fighters[std::size_t(s)], false);
    }
    return true;
}

// Queues gems in the order the board draws them, so that the opening fill reproduces the map. On
// an 8 by 8 map the first entry is row 7, column 0 and the last is row 0, column 7. The map must
// exist: the caller tests Map() first.
void ClassicBattleGame::QueueMapGems(PZGameBoard& board) {
    const ClassicMap& map = *Map();
    const int w = std::clamp(map.Width(), PZGameBoard::MIN_GRID_WIDTH, PZGameBoard::MAX_GRID_WIDTH);
    const int h = std::clamp(map.Height(), PZGameBoard::MIN_GRID_HEIGHT, PZGameBoard::MAX_GRID_HEIGHT);
    // Fill order: the bottom row first, each from column 0. A "." cell, or a cell the map does
    // not cover once its size is clamped, takes a drawn gem.
    for (int row = h - 1; row >= 0; --row) {
        for (int col = 0; col < w; ++col) {
            std::optional<GemType> gem;
            if (row < map.Height() && col < map.Width()) {
                gem = map.board[std::size_t(row)][std::size_t(col)];
            }
            // Even a free cell must put one gem in the queue. Leaving it out would shift each
            // later gem of the map by one place.
            board.QueueSpawnedGemType(gem ? *gem : PZGame::GetRandomGemType({}));
        }
    }
    // These follow the opening board in the queue and so feed the first gems that drop in after a
    // match, in the map's order.
    for (GemType gem : map.refill) {
        board.QueueSpawnedGemType(gem);
    }
    board.tellSpawnQueueEnd = true;
}

// Has two jobs, split by the driver's state: when the board is at rest it tries to open the next
// move, and while a move is open it starts the computer's play if the side is the computer's.
void ClassicBattleGame::Update() {
    // While the revive popup is up the board rests: no move opens until it is answered.
    PZGame* driver =
        started_ && !matchOver && !awaitingRevive_ && PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (!driver) {
        return;
    }
    if (driver->IsReady()) {
        // The move's meter fills are still flying to the HUD: the next move waits for them.
        if (BattleHudVFXController::HasInstance() && !BattleHudVFXController::Instance()->isFlyDone()) {
            return;
        }
        // holdNextMove may be left unset. While it returns true the board stays at rest, and it is
        // asked again each frame.
        if (!holdNextMove || !holdNextMove()) {
            OpenMove(*driver);
        }
        return;
    }
    // Without a control manager side 0 is the person's and side 1 the computer's, the same
    // fallback used wherever this question comes up.
    const bool computer = PlayerControlTypeManager::HasInstance() ? PlayerControlTypeManager::Instance()->IsCPU(side_)
                                                                  : side_ != 0;
    // This runs each frame, so computerMove_ remembers the last move handed to the computer. With
    // moveOpened_ at 3 and computerMove_ at 2 the routine starts once; both are 3 afterwards and
    // later frames do nothing.
    if (computer && driver->IsInPuzzleGameplay() && computerMove_ < moveOpened_) {
        computerMove_ = moveOpened_;
        StartRoutine(ComputerMove(driver, moveOpened_));
    }
}

// Tries a charged ability first and otherwise searches for a swap. The move number is passed in so
// that the routine can tell, after waiting, whether the move it was started for is still the open
// one.
Engine::Routine ClassicBattleGame::ComputerMove(PZGame* driver, int move) {
    PZGameBoard* board = PZGameBoard::Instance();
    const std::vector<PlayerState*> active = GetActivePlayers(side_);
    PlayerState* fighter = active.empty() ? nullptr : active.front();
    if (!board || !fighter) {
        co_return;
    }
    // A charged ability is the computer's move when one can be used.
    for (PlayerState* candidate : active) {
        // A negative slot means nothing can be used now. The upper bound and the null test guard
        // the set, whose entries may be empty.
        const int slot = candidate->GetUseableAbilitySlot(true);
        if (slot >= 0 && slot < int(candidate->AbilitySet.size()) && candidate->AbilitySet[std::size_t(slot)]) {
            // UseAbility returns nullopt on success and a reason on refusal, so "not" here means
            // the ability was used, and the routine leaves without a swap. A refusal falls through
            // to the next candidate and then to the search.
            if (!UseAbility(candidate->AbilitySet[std::size_t(slot)].get(), false)) {
                co_return;
            }
        }
    }
    co_await ChooseComputerMove(*board, *fighter, true);
    // The search can take several frames, during which the match may end or the board leave play.
    // Playing a stale choice would act on a board that has moved on.
    if (matchOver || moveOpened_ != move || !driver->IsInPuzzleGameplay()) {
        co_return;
    }
    const auto& moves = board->GetPossibleMatchList();
    // The list is sorted into groups with the best ranked one first, so the first entry of the
    // first group is the choice. Either level can be empty.
    const std::shared_ptr<GemMatch> choice = !moves.empty() && !moves.front().empty() ? moves.front().front() : nullptr;
    const PZGameGridCell* a = choice ? choice->SwappedGridCells()[0].Get() : nullptr;
    const PZGameGridCell* b = choice ? choice->SwappedGridCells()[1].Get() : nullptr;
    if (choice && a && b) {
        Engine::Journey::Log("classic computer move " + ColumnRow(*a) + " " + ColumnRow(*b) + " priority=" +
                             std::to_string(choice->CachedAIPriority) + " candidates=" + std::to_string(moves.size()));
    } else {
        Engine::Journey::Log("classic computer move none candidates=0");
    }
    // The driver is called even without a choice, with null, so that it learns the computer has no
    // swap to make.
    driver->PlayMove(choice && a && b ? choice : nullptr);
}

// The coroutine keeps references to the board and the fighter across its waits, so both have to
// outlive it.
Engine::Routine ClassicBattleGame::ChooseComputerMove(PZGameBoard& board, PlayerState& fighter, bool runAsCoroutine) {
    // Every swap that makes a match, ranked by the computer's priorities at the fighter's
    // look-ahead; ties keep the scan order.
    co_await board.AreThereAnyPotentialMatchesCoroutine(true, true, runAsCoroutine, nullptr, fighter.GetAILookaheadLevel(),
                                                        fighter.pinned(), fighter.inSubmission(), 3, &fighter, nullptr);
}

// The same choice without waiting: with runAsCoroutine false the search is meant to be finished
// when StartRoutine returns, which is why the list is read straight away. Returns null when no
// swap makes a match.
std::shared_ptr<GemMatch> ClassicBattleGame::ChooseComputerMoveNow(PZGameBoard& board, PlayerState& fighter) {
    board.StartRoutine(ChooseComputerMove(board, fighter, false));
    const auto& moves = board.GetPossibleMatchList();
    return !moves.empty() && !moves.front().empty() ? moves.front().front() : nullptr;
}

// Picks whom the fighter attacks from now on. The computer weighs the candidates through
// AITargeting, while a person's fighter gets the first one open. With nobody open the target
// becomes null and nothing is logged.
void ClassicBattleGame::ChooseTarget(PlayerState& fighter, bool tell) {
    // An ability in use may hold its target until it is done (its script says so).
    if (usingAbilityState_ && !usingAbilityState_->CanSwitchTargets()) {
        return;
    }
    const OrvCore::PlayerType* type = fighter.Type();
    const int side = type ? type->Index() : 0;
    // Only those the side's taunts and stealth leave open (each once).
    std::vector<PlayerState*> others;
    for (PlayerState* open : BattleTargetingController::GetTargetableCharacters(*this, 1 - side, nullptr)) {
        if (std::find(others.begin(), others.end(), open) == others.end()) {
            others.push_back(open);
        }
    }
    const bool computer = PlayerControlTypeManager::HasInstance() ? PlayerControlTypeManager::Instance()->IsCPU(side)
                                                                  : side != 0;
    PlayerState* target = computer ? AITargeting::SelectTarget(&fighter, others) : (others.empty() ? nullptr : others.front());
    fighter.SetTargetCharacter(target, false);
    if (tell && target) {
        Engine::Journey::Log("classic target side=" + std::to_string(side) + " slot=" + std::to_string(GetTeammateIndex(&fighter)) +
                             " id=" + (target->Character() ? target->Character()->ID : std::string()));
    }
}

// Gems cleared by a plain swap fill meters. While an ability is in use they do so only if its data
// row has GenerateMP, and an ability without a row fills nothing.
bool ClassicBattleGame::MoveFillsMeters() const {
    const AbilityData* row = usingAbilityState_ && usingAbilityState_->Item ? usingAbilityState_->Item->Form() : nullptr;
    return !usingAbilityState_ || (row && row->GenerateMP);
}

void ClassicBattleGame::OnDestroyBlock(PZGameBlock* block, GemMatch* match, int matchIndex) {
    ++cleared_;
    // Gems up to origMatchCount are the match proper and are paid for in OnDestroyMatch; only gems
    // added to it are handled here. In a match of 3 that also takes 2 others, indexes 0 to 2
    // return and 3 and 4 go on. moveOpened_ is 0 during the opening fill, which fills nothing. The
    // gem was counted before these tests, so cleared_ includes it either way.
    if (!block || !match || matchIndex < match->origMatchCount || moveOpened_ == 0 || !MoveFillsMeters()) {
        return;
    }
    const GemType type = match->GetGemType(matchIndex);
    if (type == GemType::Rainbow || type == GemType::None) {
        return;
    }
    // A meter the HUD shows takes this gem's fill from the flight of the gem's own effect.
    for (PlayerState* fighter : GetActivePlayers(side_)) {
        for (const std::unique_ptr<AbilityState>& ability : fighter->AbilitySet) {
            if (ability && ability->IsFilledBy(type) && !(meterTarget && meterTarget(side_, ability.get()))) {
                pendingFills_.emplace_back(ability.get(), match->CalcAbilityFillAmount(matchIndex, type));
            }
        }
    }
}

void ClassicBattleGame::OnDestroyMatch(GemMatch* match) {
    if (!match) {
        return;
    }
    // The logged colour is that of the first gem with one of its own, as a rainbow gem takes part
    // in a match of any colour. A match of rainbow gems alone falls back to its first gem's type.
    GemType colour = GemType::None;
    for (const GemMatch::GemInfo& gem : match->gems) {
        if (gem.gemType != GemType::Rainbow && gem.gemType != GemType::None) {
            colour = gem.gemType;
            break;
        }
    }
    if (colour == GemType::None && !match->gems.empty()) {
        colour = match->gems.front().gemType;
    }
    Engine::Journey::Log("classic match move=" + std::to_string(moveOpened_) + " wave=" + std::to_string(match->cascadeLevel) +
                         " color=" + Engine::EnumToString(colour) + " cells=" + std::to_string(match->origMatchCount));
    // A meter the HUD shows fills as the match's flight to it lands; any other is worked out now
    // (its draws belong to the wave) and lands with the move's end.
    for (GemType type : MoveFillsMeters() ? match->GetUniqueGemTypes() : std::vector<GemType>{}) {
        if (type == GemType::Rainbow) {
            continue;
        }
        for (const auto& [ability, target] : FilledBy(type)) {
            if (!target) {
                pendingFills_.emplace_back(ability, match->CalcAbilityFillAmount(type));
            }
        }
    }
}

// Lists the mover's abilities that a gem type charges, each with its HUD meter or null.
// OnDestroyMatch takes those with null and GetGemBreakTargets those with a meter, so that a
// match's fill is counted by one of the two and not by both.
std::vector<std::pair<AbilityState*, Engine::Component*>> ClassicBattleGame::FilledBy(GemType type) const {
    std::vector<std::pair<AbilityState*, Engine::Component*>> out;
    for (PlayerState* fighter : GetActivePlayers(side_)) {
        for (const std::unique_ptr<AbilityState>& ability : fighter->AbilitySet) {
            // Types are compared as bit masks: an ability whose cost type were 6 would be charged
            // by gems of type 2 and of type 4, and by no gem of type 1.
            if (ability && ability->Item && ability->Item->Form() &&
                (int(ability->Item->Form()->CostType()) & int(type)) != 0) {
                out.emplace_back(ability.get(), meterTarget ? meterTarget(side_, ability.get()) : nullptr);
            }
        }
    }
    return out;
}

std::vector<FlyFXTargetData> ClassicBattleGame::GetGemBreakTargets(GemType gemType) {
    std::vector<FlyFXTargetData> targets;
    if (moveOpened_ == 0 || !MoveFillsMeters() || gemType == GemType::Rainbow) {
        return targets;
    }
    for (const auto& [ability, target] : FilledBy(gemType)) {
        if (!target) {
            continue;
        }
        // A flight lands on a later frame: only a match still on takes its fill.
        targets.emplace_back(target, [game = Engine::Ref<ClassicBattleGame>(this), ability](const OnFlyFXDoneCallbackData& landed) {
            if (game && !game->matchOver && landed.amount > 0) {
                ability->FillAbilityMeter(landed.amount, true);
            }
        });
    }
    return targets;
}

// Runs when the board has settled, and tells three cases apart: the end of a board step, the
// opening fill, and a real move. Only a real move deals gem damage, raises the turn counts and
// adds to the score.
void ClassicBattleGame::OnFinishGemCascade(int cascadeCount) {
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    const int move = moveOpened_;
    if (boardStep_) {
        // A board step's road ends: it took a turn of the board and is no move.
        boardStep_ = false;
        // The driver counts the step as a turn. boardTurns_ lets OpenMove subtract it again, so
        // the number of the next move and the side to play stay as they were.
        ++boardTurns_;
        cleared_ = 0;
        pendingFills_.clear();
        // Damage done during a step, by a countdown for example, is dropped from the running sum
        // and so does not count toward the next move's score. The HP it took stays gone, hence the
        // check for fallen sides below.
        abilityDealt_ = 0;
        if (GetActivePlayers(1).empty()) {
            EndMatch(MatchEnd::Win);
        } else if (GetActivePlayers(0).empty()) {
            LoseOrOfferRevive();
        }
        return;
    }
    if (move == 0 || !driver) {
        // The opening fill's silent removals count for nothing.
        cleared_ = 0;
        pendingFills_.clear();
        return;
    }
    int dealtThisMove = 0;
    std::vector<std::string> amounts;
    const std::vector<PlayerState*> team = GetTeamPlayers(side_);
    for (int i = 0; i < int(team.size()); ++i) {
        PlayerState* fighter = team[std::size_t(i)];
        if (!fighter || fighter->Eliminated()) {
            continue;
        }
        const CalculatedNumberComposite* damage = driver->GetTotalGemDamage(i);
        const CalculatedNumberComposite* healing = driver->GetTotalGemHealing(i);
        // Fractions are cut off, not rounded: 37.9 deals 37, and anything below 1 deals nothing.
        const int dealt = damage ? int(std::trunc(damage->Value())) : 0;
        const int healed = healing ? int(std::trunc(healing->Value())) : 0;
        PlayerState* target = GetCurrentTarget(fighter);
        if (dealt > 0 && target) {
            const int before = target->HP();
            target->SetHP(std::clamp(before - dealt, 0, target->MaxHP()));
            if (before > 0 && target->Eliminated()) {
                target->Eliminate();
            }
            // The score counts the damage dealt, a killing blow's excess too.
            dealtThisMove += dealt;
            fighter->totalDamageDealt += dealt;
            // The lines are kept back so that they follow the move's own summary lines in the log,
            // although the HP has already changed by then.
            amounts.push_back("classic damage side=" + std::to_string(side_) + " source=gems target=" +
                                 (target->Character() ? target->Character()->ID : std::string()) + " dealt=" +
                                 std::to_string(dealt) + " hp=" + std::to_string(target->HP()) + "/" +
                                 std::to_string(target->MaxHP()));
        }
        if (healed > 0) {
            fighter->SetHP(std::clamp(fighter->HP() + healed, 0, fighter->MaxHP()));
            amounts.push_back("classic heal side=" + std::to_string(side_) + " id=" +
                                 (fighter->Character() ? fighter->Character()->ID : std::string()) + " healed=" +
                                 std::to_string(healed) + " hp=" + std::to_string(fighter->HP()) + "/" +
                                 std::to_string(fighter->MaxHP()));
        }
    }
    for (PlayerState* fighter : GetActivePlayers(side_)) {
        ++fighter->TurnCount;
    }
    // A computer fighter whose target fell, or hides behind a taunt or stealth, picks another
    // while one stands.
    for (int s = 0; s < 2; ++s) {
        // Both sides are looked at, since taunts and stealth can change on either. A person's
        // target is left alone, and the test for a standing opponent avoids a choice when the
        // match is about to end.
        for (PlayerState* fighter : GetActivePlayers(s)) {
            const bool computer = PlayerControlTypeManager::HasInstance() ? PlayerControlTypeManager::Instance()->IsCPU(s) : s != 0;
            PlayerState* target = fighter->targetCharacter();
            if (computer && target && !GetActivePlayers(1 - s).empty() &&
                BattleTargetingController::CanTargetCharacter(*this, target) !=
                    BattleTargetingController::TargetAttemptResponse::allowed) {
                ChooseTarget(*fighter, true);
            }
        }
    }
    // The abilities' damage of the move counts with its gems'.
    dealtThisMove += abilityDealt_;
    abilityDealt_ = 0;
    // Cleared only now, after the retargeting above, so that an ability that holds its target
    // keeps it to the end of the move. From here the next ability can be used.
    usingAbilityState_ = nullptr;
    // The score is the person's alone. The log line below still shows what side 1 dealt in its own
    // moves.
    if (side_ == 0) {
        score += dealtThisMove;
    }
    Engine::Journey::Log("board classic move " + std::to_string(move) + " cleared=" + std::to_string(cleared_) +
                         " score=" + std::to_string(dealtThisMove) + " moves_left=-1");
    Engine::Journey::Log("classic turn " + std::to_string(move) + " side=" + std::to_string(side_) +
                         " cascades=" + std::to_string(cascadeCount));
    for (const std::string& line : amounts) {
        Engine::Journey::Log(line);
    }
    // Paid out after the damage. Eliminate has emptied the meters of the fighters that fell by
    // then, and the list is cleared afterwards so that nothing carries over to the next move.
    for (const auto& [ability, amount] : pendingFills_) {
        if (amount > 0) {
            ability->FillAbilityMeter(float(amount), true);
        }
    }
    pendingFills_.clear();
    cleared_ = 0;
    // The opponent's side is tested first, so a move that fells both fighters is a win.
    if (GetActivePlayers(1).empty()) {
        EndMatch(MatchEnd::Win);
    } else if (GetActivePlayers(0).empty()) {
        LoseOrOfferRevive();
    }
}

// Returns nullopt when the ability was used, or the reason it was not. All tests come before the
// first change, so a refusal alters nothing. The computer's routine passes byPerson as false,
// which is what lets it use its own side's abilities.
std::optional<std::string> ClassicBattleGame::UseAbility(AbilityState* ability, bool byPerson) {
    PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (!ability || !ability->OwnerPlayer() || !ability->Item) {
        return std::string("no such ability");
    }
    if (matchOver || !driver || !driver->IsInPuzzleGameplay()) {
        return std::string("the board is not in play");
    }
    const int side = ability->Owner().Index();
    if (side != side_) {
        return std::string("it is not the mover's");
    }
    const bool computer = PlayerControlTypeManager::HasInstance() ? PlayerControlTypeManager::Instance()->IsCPU(side)
                                                                  : side != 0;
    if (byPerson && computer) {
        return std::string("the move is the computer's");
    }
    if (usingAbilityState_) {
        return std::string("an ability is in use");
    }
    if (!ability->CanBeUsed()) {
        return std::string("it is not charged");
    }
    const TriggerScriptData* row = ability->Item->TriggerScriptRow();
    if (!ability->GetTriggerScript()) {
        return std::string("it has no script");
    }
    // Set before Use and the script, because MoveFillsMeters and ChooseTarget consult it for
    // whatever the script does to the board.
    usingAbilityState_ = ability;
    ability->Use();
    TriggerAbilityScript(ability, row, ability->GetScriptTriggerType(), nullptr, [ability] {
        // The spent meter is told once the use is.
        ability->CostFilledEvent();
    });
    return std::nullopt;
}

// Runs one script of an ability and returns false if there is no script or no row. The announced
// callback runs between the log line and the script, so that what it reports appears after the use
// and before the script's effects.
bool ClassicBattleGame::TriggerAbilityScript(AbilityState* ability, const TriggerScriptData* row, ScriptTriggerType type,
                                             const std::map<std::string, std::any, std::less<>>* extra,
                                             const std::function<void()>& announced) {
    AbilityTriggerScript* script = ability ? ability->GetTriggerScript(row) : nullptr;
    if (!script || !row) {
        return false;
    }
    const int side = ability->Owner().Index();
    Engine::Journey::Log("classic ability side=" + std::to_string(side) + " id=" + ability->Item->AbilityID + " script=" +
                         row->TriggerScript() + " trigger=" + Engine::EnumToString(type));
    if (announced) {
        announced();
    }
    // Stays empty for an ability without a data row; the parameters are then built without a name.
    std::optional<std::string> name;
    if (ability->Item->Form()) {
        name = ability->Item->Form()->NameKey();
    }
    AbilityTriggerScript::ParameterValues values =
        ability->BuildParameterValues(type, row, extra, name, row->Instructions(), nullptr);
    script->TriggerWithCallback(values);
    return true;
}

// Finds an ability by id and says whether a person could use it now. An empty reason means yes.
// Waiting true means the obstacle can pass, such as a missing charge or the other side's move, so
// asking again later makes sense; it is false for the lasting ones. Side 0 is searched first and
// wins if both fighters have the id.
AbilityState* ClassicBattleGame::FindPersonAbility(const std::string& id, std::string& reason, bool& waiting) const {
    waiting = false;
    AbilityState* found = nullptr;
    int owner = -1;
    for (int s = 0; s < 2 && !found; ++s) {
        if (!fighters[std::size_t(s)]) {
            continue;
        }
        for (const std::unique_ptr<AbilityState>& a : fighters[std::size_t(s)]->AbilitySet) {
            if (a && a->Item && a->Item->AbilityID == id) {
                found = a.get();
                owner = s;
                break;
            }
        }
    }
    if (!found) {
        reason = "no fighter of the match has it";
        return nullptr;
    }
    const bool computer = PlayerControlTypeManager::HasInstance() ? PlayerControlTypeManager::Instance()->IsCPU(owner)
                                                                  : owner != 0;
    if (computer) {
        reason = "it is the computer's";
        return found;
    }
    // Assumed to be temporary from here on; the finished match and the missing script below take
    // that back.
    waiting = true;
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (matchOver) {
        waiting = false;
        reason = "the match is over";
    } else if (owner != side_) {
        reason = "the move is the computer's";
    } else if (!driver || !driver->IsInPuzzleGameplay()) {
        reason = "the board is in " + (driver ? Engine::EnumToString(driver->GetPuzzleState()) : std::string("no state"));
    } else if (usingAbilityState_) {
        reason = "an ability is in use";
    } else if (!found->CanBeUsed()) {
        reason = "it is not charged (" + std::to_string(int(found->CostFilled)) + "/" +
                 std::to_string(found->GetMaxFillAmount()) + ")";
    } else if (!found->GetTriggerScript()) {
        waiting = false;
        reason = "it has no script";
    } else {
        reason.clear();
    }
    return found;
}

// Offers a revive only if a person plays side 0 and there is a UI to show it; otherwise the match
// is lost at once. It returns while an offer is open, so one defeat brings up one popup.
void ClassicBattleGame::LoseOrOfferRevive() {
    if (matchOver || awaitingRevive_) {
        return;
    }
    const bool personsSide =
        PlayerControlTypeManager::HasInstance() ? !PlayerControlTypeManager::Instance()->IsCPU(0) : true;
    if (!personsSide || !UIManager::HasInstance()) {
        EndMatch(MatchEnd::Lose);
        return;
    }
    // Set before the popup opens, since Update stops opening moves on this flag and both answers
    // test it.
    awaitingRevive_ = true;
    Engine::Journey::Log("classic revive offered count=" + std::to_string(resurrectCount_));
    const Engine::Ref<ClassicBattleGame> self(this);
    ResurrectionPopup::ShowPopup(
        resurrectCount_,
        [self] {
            // The popup may outlive the scene, hence the reference that is tested first. The flag
            // makes the first answer count and any later one do nothing.
            if (!self || !self->awaitingRevive_) {
                return;
            }
            self->awaitingRevive_ = false;
            ++self->resurrectCount_;
            for (PlayerState* fighter : self->GetTeamPlayers(0)) {
                fighter->Resurrect();
                Engine::Journey::Log("classic revived side=0 id=" +
                                     (fighter->Character() ? fighter->Character()->ID : std::string()) +
                                     " hp=" + std::to_string(fighter->HP()) + "/" +
                                     std::to_string(fighter->MaxHP()) +
                                     " count=" + std::to_string(self->resurrectCount_));
            }
        },
        [self] {
            if (!self || !self->awaitingRevive_) {
                return;
            }
            self->awaitingRevive_ = false;
            self->EndMatch(MatchEnd::Lose);
        });
}

// Settles the result, logs it and leaves the scene later. matchOver is set first, which stops
// Update, ability use and meter flights right away while the board finishes its turn.
void ClassicBattleGame::EndMatch(MatchEnd end) {
    matchOver = true;
    const bool won = end == MatchEnd::Win;
    int stars = 0;
    if (won) {
        int hp = 0;
        int maxHp = 0;
        for (PlayerState* fighter : GetTeamPlayers(0)) {
            hp += fighter->HP();
            maxHp += fighter->MaxHP();
        }
        // Stars go by the HP left, in whole numbers to avoid fractions: of 100 HP, 67 gives 201
        // against 200 and so three stars, 40 gives 120 against 100 and two, and 20 gives one. A
        // match not won has none.
        stars = 3 * hp >= 2 * maxHp ? 3 : (3 * hp >= maxHp ? 2 : 1);
    }
    const char* result = won ? "win" : (end == MatchEnd::Lose ? "lose" : "abandoned");
    Engine::Journey::Log(std::string("board classic end ") + result + " score=" + std::to_string(score) +
                         " stars=" + std::to_string(stars));
    // The flag is a parameter and not a capture: a parameter is copied into the coroutine's frame,
    // while captures would vanish with the temporary lambda at the first wait.
    StartRoutine([](bool gameOver) -> Engine::Routine {
        // The turn's end runs on after this report; the board stops once it has.
        co_await Engine::NextFrame{};
        if (PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr) {
            driver->StopGame();
        }
        co_await Engine::WaitForSeconds{2.0f};
        // A classic match is one map or quest on its own: no further level follows its game over.
        // A match given up (it could not go on) leaves at once.
        if (gameOver && UIManager::HasInstance()) {
            GameOver_NoMoreLevels();
        } else {
            Engine::SceneManager::LoadScene("FrontEndScene");
        }
    }(end != MatchEnd::Abandoned));
}

void ClassicBattleGame::GameOver_NoMoreLevels() {
    // The screen's close button takes the player back to the front end.
    if (UIManager::HasInstance()) {
        UIManager::Instance()->QueuePush("battle_end_of_content");
    }
}

// Called each frame while the board rests, it goes through the steps due before a move and then
// opens it. A board step interrupts it; when the board is back at rest the next call carries on
// from stepStage_, so each stage runs once per turn.
void ClassicBattleGame::OpenMove(PZGame& driver) {
    // Counts the moves really played. With a driver count of 4 and one board step, 4 - 1 - 1 gives
    // 2 moves played, and move 3 is the one to open. If move 3 is open already, 2 is less than 3
    // and the call returns.
    const int played = driver.GetTurnCount() - 1 - boardTurns_;
    if (played < moveOpened_ || boardStep_) {
        return;
    }
    // Entered once per move, because a board step leaves played unchanged. Without this test the
    // side would change again after each step. Before the first move nothing has been played, so
    // side_ stays as it is.
    if (stepsForMove_ != played + 1) {
        // The first time the board rests after a move: its picture, then the next side's turn.
        stepsForMove_ = played + 1;
        stepStage_ = 0;
        if (const PZGameBoard* board = PZGameBoard::Instance()) {
            Engine::Journey::Log("board classic grid turn=" + std::to_string(played) + " " + board->Picture());
            Engine::Journey::Log("classic mods " + ModifierList(*board));
        }
        if (played > 0) {
            side_ = 1 - side_;
        }
    }
    if (StartBoardStep(driver)) {
        return;
    }
    // StartBoardStep also returns false when the match is over, so that case has to be told apart
    // from having no step left.
    if (matchOver) {
        return;
    }
    if (stepStage_ < 3) {
        stepStage_ = 3;
        // The steps start over for the other side, because a countdown may be due again. If none
        // starts, its status effects run at once and their answer is not used: within this call
        // the turn is not handed back, and a move does open.
        if (ProcessStatusEffects(side_)) {
            // Every fighter of the side sits this turn out: the other side moves next.
            Engine::Journey::Log("classic skip side=" + std::to_string(side_));
            side_ = 1 - side_;
            stepStage_ = 0;
            if (StartBoardStep(driver)) {
                return;
            }
            stepStage_ = 3;
            ProcessStatusEffects(side_);
        }
    }
    // The cooldowns run before play begins, so that an ability is ready by the time the board
    // accepts its use. Raising moveOpened_ is also what lets Update start the computer.
    moveOpened_ = played + 1;
    StartSideTurn(side_);
    driver.UpdateUserActiveTurnColor(side_ == 0);
    driver.OnBeginTurn();
    driver.BeginPuzzleGameplay(true);
    Engine::Journey::Log("classic ready turn=" + std::to_string(moveOpened_) + " side=" + std::to_string(side_));
    StartMapTutorial();
}

void ClassicBattleGame::StartSideTurn(int side) {
    // Once per turn of the side: cooldowns run down first, so an ability that comes off cooldown
    // this turn already counts as charged for it.
    for (PlayerState* fighter : GetActivePlayers(side)) {
        // Active and passive abilities cool down alike, so the loop goes over pointers to both
        // sets; copying the sets is not possible, as they own their abilities.
        for (auto* set : {&fighter->AbilitySet, &fighter->PassiveAbilitySet}) {
            for (const auto& ability : *set) {
                if (ability) {
                    ability->DecrementCooldown();
                }
            }
        }
        fighter->IncrementAbilityChargedTurnCount();
    }
}

void ClassicBattleGame::StartMapTutorial() {
    const ClassicMap* map = Map();
    if (tutorialStarted_ || !map || map->tutorial.empty()) {
        return;
    }
    // Set before the test for another lesson, so a map's lesson that finds the input taken is
    // given up for the match and not tried again at the next move.
    tutorialStarted_ = true;
    // Another lesson already running keeps the input: the map's own lesson is left out.
    if (TutorialHooks::IsAnyTutorialActive()) {
        Engine::Journey::Log("classic tutorial busy " + map->tutorial);
        return;
    }
    TutorialHooks::StartTutorialBlock(map->tutorial, false);
}

// Describes the board's special gems row by row for the log, each as
// column,row=modifier:counter:owner, for example 2,5=Countdown:3:1. A board without any gives
// "none", so the log field is never blank.
std::string ClassicBattleGame::ModifierList(const PZGameBoard& board) {
    std::string out;
    for (int row = 0; row < board.gridHeight; ++row) {
        for (int col = 0; col < board.gridWidth; ++col) {
            const PZGameGridCell* cell = board.GetGridCell(col, row);
            const PZGameBlock* block = cell ? cell->block.Get() : nullptr;
            if (!block || block->gemModifier() == GemModifier::None) {
                continue;
            }
            out += (out.empty() ? "" : " ") + ColumnRow(*cell) + "=" + Engine::EnumToString(block->gemModifier()) + ":" +
                   std::to_string(block->Counter()) + ":" + std::to_string(block->ownerPlayerIndex());
        }
    }
    return out.empty() ? "none" : out;
}

// Adjusts no rate here: the first call, marked initial, writes the match's opening lines to the
// log, with the board's size, both fighters and their targets. Later calls do nothing.
void ClassicBattleGame::UpdateDropRate(bool initial) {
    if (!initial) {
        return;
    }
    const PZGameBoard* board = PZGameBoard::Instance();
    Engine::Journey::Log("board classic start level=" + request_.id + " seed=" + std::to_string(Engine::Random::RunSeed()) +
                         " cols=" + std::to_string(board ? board->gridWidth : 0) +
                         " rows=" + std::to_string(board ? board->gridHeight : 0));
    for (int s = 0; s < 2; ++s) {
        const PlayerState* f = fighters[std::size_t(s)].get();
        if (f) {
            Engine::Journey::Log("classic fighter side=" + std::to_string(s) + " slot=0 id=" +
                                 (f->Character() ? f->Character()->ID : std::string()) + " hp=" + std::to_string(f->HP()) +
                                 "/" + std::to_string(f->MaxHP()));
        }
    }
    for (int s = 0; s < 2; ++s) {
        const PlayerState* f = fighters[std::size_t(s)].get();
        const PlayerState* target = f ? f->targetCharacter() : nullptr;
        if (target) {
            Engine::Journey::Log("classic target side=" + std::to_string(s) + " slot=0 id=" +
                                 (target->Character() ? target->Character()->ID : std::string()));
        }
    }
}

// ---- the battle game ---------------------------------------------------------------------------

const OrvCore::PlayerType& ClassicBattleGame::CurrentTeam() const { return OrvCore::PlayerType::FromIndex(side_); }

std::vector<PlayerState*> ClassicBattleGame::GetTeamPlayers(int teamIndex) const {
    // Each side has a single fighter, so the list holds one entry or none. An unknown side, or one
    // not built yet, gives an empty list, and callers need no null test for the entries.
    if (!TeamExists(teamIndex) || !fighters[std::size_t(teamIndex)]) {
        return {};
    }
    return {fighters[std::size_t(teamIndex)].get()};
}

PlayerState* ClassicBattleGame::GetTeammate(int teamIndex, int teammateIndex) const {
    return TeamExists(teamIndex) && teammateIndex == 0 ? fighters[std::size_t(teamIndex)].get() : nullptr;
}

int ClassicBattleGame::GetTeammateIndex(const PlayerState* player) const {
    // A known fighter is in slot 0 of its side and anyone else gives -1. The null test matters: a
    // side not built yet is null as well and would match a null player.
    return player && (player == fighters[0].get() || player == fighters[1].get()) ? 0 : -1;
}

std::vector<PlayerState*> ClassicBattleGame::GetActivePlayers(int teamIndex) const {
    std::vector<PlayerState*> active;
    for (PlayerState* p : GetTeamPlayers(teamIndex)) {
        if (p && !p->Eliminated()) {
            active.push_back(p);
        }
    }
    return active;
}

PlayerState* ClassicBattleGame::GetCurrentTarget(const PlayerState* attacker) const {
    // A held target stands while the other side's taunts and stealth still allow it.
    PlayerState* held = attacker ? attacker->targetCharacter() : nullptr;
    // A target that fell or went out of reach is not replaced here, only passed over for this
    // answer; the fighter keeps it until ChooseTarget sets another.
    if (held && !held->Eliminated() &&
        BattleTargetingController::CanTargetCharacter(*this, held) == BattleTargetingController::TargetAttemptResponse::allowed) {
        return held;
    }
    const OrvCore::PlayerType* side = attacker ? attacker->Type() : nullptr;
    return side ? GetTeamTarget(side->Index()) : nullptr;
}

PlayerState* ClassicBattleGame::GetTeamTarget(int attackerTeam) const {
    const std::vector<PlayerState*> targetable = BattleTargetingController::GetTargetableCharacters(*this, 1 - attackerTeam, nullptr);
    return targetable.empty() ? nullptr : targetable.front();
}

bool ClassicBattleGame::OKToAcceptInputForMoveSimple() const {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    const bool human = PlayerControlTypeManager::HasInstance() ? PlayerControlTypeManager::Instance()->IsHuman(side_)
                                                               : side_ == 0;
    // A running board step also blocks input, since it puts the driver in its play state without
    // any move being open.
    return driver && driver->IsInPuzzleGameplay() && human && !boardStep_;
}

// Starts the next board step that is due and returns true, or returns false once none is left.
// Stage 0 is for countdown gems that have reached 0, stage 1 for gems of random colour.
bool ClassicBattleGame::StartBoardStep(PZGame& driver) {
    PZGameBoard* board = PZGameBoard::Instance();
    if (!board || matchOver) {
        return false;
    }
    auto any = [board](auto test) {
        for (const auto& ref : board->Blocks()) {
            if (const PZGameBlock* b = ref.Get(); b && test(*b)) {
                return true;
            }
        }
        return false;
    };
    while (stepStage_ < 2) {
        // The stage advances before the step runs, so the call made after the step goes on to the
        // next stage and does not start the same one again.
        const int stage = stepStage_++;
        const bool due = stage == 0 ? any([](const PZGameBlock& b) { return b.gemModifier() == GemModifier::Countdown && b.Counter() <= 0; })
                                    : any([](const PZGameBlock& b) { return b.GetGemModifier() == GemModifier::RandomColor; });
        if (!due) {
            continue;
        }
        // The step takes the board from Play, so that its ending runs the board's road to Ready.
        driver.SetPuzzleState(PZGame::PuzzleState::Play, false);
        // The board may find nothing to do after all. boardStep_ then stays false and the loop
        // tries the next stage; if it is true, OnFinishGemCascade clears it when the step has
        // settled.
        boardStep_ = stage == 0 ? board->ProcessNextCountdownGem() : board->ProcessRandomColorGems();
        if (boardStep_) {
            return true;
        }
    }
    return false;
}

// Applies the effects that fall due when a side's turn comes and returns true if every standing
// fighter of that side must sit it out. It must run once per turn, as each call counts a turn as
// passed.
bool ClassicBattleGame::ProcessStatusEffects(int side) {
    bool allSkip = true;
    bool anyActive = false;
    for (int s = 0; s < 2; ++s) {
        for (PlayerState* fighter : GetActivePlayers(s)) {
            if (s == side) {
                fighter->SetTurnPassedForHealthEffects();
                int total = 0;
                // All effects are summed before HP changes: a bleed of 8 and a healing of 3 give
                // -5. At 4 HP the clamp leaves 0 and the log shows dealt=4. Effects that cancel
                // out change and log nothing.
                for (const auto& [type, hp] : fighter->CalculateHealthEffects()) {
                    total += hp;
                }
                if (total != 0) {
                    // Bleeding, burning and healing over turns: the fighter's own effects, no side's
                    // score.
                    const int before = fighter->HP();
                    fighter->SetHP(std::clamp(before + total, 0, fighter->MaxHP()));
                    const std::string id = fighter->Character() ? fighter->Character()->ID : std::string();
                    const std::string hp = std::to_string(fighter->HP()) + "/" + std::to_string(fighter->MaxHP());
                    if (total < 0) {
                        Engine::Journey::Log("classic damage side=" + std::to_string(1 - s) + " source=status target=" + id +
                                             " dealt=" + std::to_string(before - fighter->HP()) + " hp=" + hp);
                    } else {
                        Engine::Journey::Log("classic heal side=" + std::to_string(s) + " id=" + id + " healed=" +
                                             std::to_string(fighter->HP() - before) + " hp=" + hp);
                    }
                }
            }
        }
    }
    for (PlayerState* fighter : GetActivePlayers(side)) {
        anyActive = true;
        allSkip = allSkip && fighter->ShouldSkipTurn();
    }
    for (int s = 0; s < 2; ++s) {
        for (PlayerState* fighter : GetTeamPlayers(s)) {
            fighter->ProcessDamageBoostEffects(s == side);
            fighter->ProcessRecurringEffects(s == side);
            fighter->ProcessTargetingEffects(s == side);
        }
    }
    // A side with nobody standing does not count as skipping, although allSkip is still true for
    // it.
    return anyActive && allSkip;
}

// Logs each effect a fighter gains. The event does not say what changed, so the handler compares
// the present effects with those it saw last time; one that ran out just drops off the list.
void ClassicBattleGame::WatchStatusEffects(PlayerState& fighter) {
    PlayerState* watched = &fighter;
    knownEffects_.emplace_back(watched, std::vector<const void*>{});
    fighter.OnStatusEffectAddOrRemove().Subscribe([this, watched](StatusEffectOwner*) {
        // The record is looked up by fighter at each event, as the list still grows while the
        // other fighter is added. The stored addresses are only compared and not followed, since
        // their effects may be gone.
        for (auto& [player, known] : knownEffects_) {
            if (player != watched) {
                continue;
            }
            std::vector<const void*> now;
            for (const auto& effect : watched->GetStatusEffects()) {
                now.push_back(effect.get());
                if (std::find(known.begin(), known.end(), effect.get()) == known.end()) {
                    const int side = watched->Type() ? watched->Type()->Index() : 0;
                    Engine::Journey::Log("classic status side=" + std::to_string(side) + " id=" +
                                         (watched->Character() ? watched->Character()->ID : std::string()) + " effect=" +
                                         effect->RowID() + " turns=" + std::to_string(effect->turnsLeft));
                }
            }
            known = std::move(now);
        }
    });
}

// Lets the mover's passive abilities react to a match as it breaks. Only those whose script is
// AddModifierOnMatch are run, and matches of the opening fill are left out.
void ClassicBattleGame::ProcessGemBreakExtraEffects(GemMatch* match) {
    if (!match || moveOpened_ == 0) {
        return;
    }
    for (PlayerState* fighter : GetActivePlayers(side_)) {
        for (const std::unique_ptr<AbilityState>& passive : fighter->PassiveAbilitySet) {
            const TriggerScriptData* row = passive && passive->Item ? passive->Item->TriggerScriptRow() : nullptr;
            if (row && row->TriggerScript() == "AddModifierOnMatch") {
                // The value is stored as a GemMatch pointer, and std::any gives it back only to a
                // reader that asks for exactly that type.
                const std::map<std::string, std::any, std::less<>> extra{{"GemMatch", match}};
                TriggerAbilityScript(passive.get(), row, ScriptTriggerType::PassiveAbility, &extra);
            }
        }
    }
}
