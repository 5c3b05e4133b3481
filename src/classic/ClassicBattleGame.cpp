#include "classic/ClassicBattleGame.h"

#include <sstream>

#include "battle/BattleSceneRegistry.h"
#include "battle/abilities/AbilityDataManager.h"
#include "battle/abilities/AbilityItem.h"
#include "battle/abilities/AbilityState.h"
#include "battle/model/PlayerState.h"
#include "battle/ui/PlayerControlTypeManager.h"
#include "campaign/tables/QuestDataManager.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "classic/board/GemDataManager.h"
#include "classic/board/blocks/PZGameBlock.h"
#include "classic/board/cells/PZGameGridCell.h"
#include "classic/board/driver/PZGame.h"
#include "classic/board/grid/PZGameBoard.h"
#include "engine/objects/Scene.h"
#include "engine/util/Enum.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "session/PlayerInfoScript.h"

namespace {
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

std::string ColumnRow(const PZGameGridCell& cell) {
    return std::to_string(cell.gridColumn) + "," + std::to_string(cell.gridRow);
}
} // namespace

std::optional<ClassicBattleGame::Request>& ClassicBattleGame::Requested() {
    static std::optional<Request> request;
    return request;
}

std::optional<std::string> ClassicBattleGame::RequestMatch(const std::string& arguments) {
    const std::vector<std::string> words = Words(arguments);
    if (words.empty()) {
        return std::string("classic needs a map or quest id");
    }
    const std::string& id = words[0];
    if (words.size() > 2 || (words.size() == 2 && words[1] != "auto")) {
        return "classic " + id + " takes at most \"auto\" after the id, not \"" + arguments + "\"";
    }
    Request request;
    request.id = id;
    request.autoMode = words.size() == 2;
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
        bool opponent = false;
        for (const auto& character : quest->CreateCharactersFromSetLoadouts()) {
            opponent = opponent || character != nullptr;
        }
        if (!opponent) {
            return "classic " + id + " has no opponent in its first wave";
        }
    }
    Requested() = std::move(request);
    Engine::SceneManager::LoadScene(kSceneName);
    return std::nullopt;
}

int ClassicBattleGame::MatchSeed(int runSeed, const std::string& id) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : id) {
        hash = (hash ^ c) * 16777619u;
    }
    return int((std::uint32_t(runSeed) * 1000003u) ^ hash);
}

void ClassicBattleGame::Awake() {
    OrvCore::Singleton<ClassicBattleGame>::Awake();
    if (Requested()) {
        request_ = std::move(*Requested());
        Requested().reset();
    }
    if (BattleSceneRegistry::HasInstance()) {
        BattleSceneRegistry::Instance()->Register(static_cast<IBattleGame*>(this));
    }
}

void ClassicBattleGame::Start() {
    PZGameBoard::SetRuleSeed(MatchSeed(Engine::Random::RunSeed(), request_.id));
    if (PlayerControlTypeManager::HasInstance()) {
        PlayerControlTypeManager* control = PlayerControlTypeManager::Instance();
        control->SetPlayerControlType(0, request_.autoMode ? PlayerControlType::CPU : PlayerControlType::Human);
        control->SetPlayerControlType(1, PlayerControlType::CPU);
    }
    if (!BuildFighters()) {
        return;
    }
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
        if (w != map->Width() || h != map->Height()) {
            Engine::Journey::Log("board classic error level=" + request_.id + " map " + request_.id + " is " +
                                 std::to_string(map->Width()) + "x" + std::to_string(map->Height()) +
                                 ", played as " + std::to_string(w) + "x" + std::to_string(h));
        }
        QueueMapGems(*board);
    }
    started_ = true;
    driver->StartGame();
}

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
            player->SetMaxHP(f.hp);
            player->SetHP(f.hp);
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
        for (const std::unique_ptr<AbilityState>& ability : raw->AbilitySet) {
            if (!ability) {
                continue;
            }
            AbilityState* state = ability.get();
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
            for (std::size_t i = 0; i < f.abilities.size() && i < fighters[std::size_t(s)]->AbilitySet.size(); ++i) {
                if (AbilityState* state = fighters[std::size_t(s)]->AbilitySet[i].get(); state && f.abilities[i].meter != 0) {
                    state->SetAbilityMeter(float(f.abilities[i].meter), true);
                }
            }
        }
    }
    fighters[0]->SetTargetCharacter(fighters[1].get(), false);
    fighters[1]->SetTargetCharacter(fighters[0].get(), false);
    return true;
}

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
            board.QueueSpawnedGemType(gem ? *gem : PZGame::GetRandomGemType({}));
        }
    }
    for (GemType gem : map.refill) {
        board.QueueSpawnedGemType(gem);
    }
    board.tellSpawnQueueEnd = true;
}

void ClassicBattleGame::Update() {
    PZGame* driver = started_ && PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    if (!driver || !driver->IsReady()) {
        return;
    }
    OpenMove(*driver);
}

void ClassicBattleGame::OpenMove(PZGame& driver) {
    const int played = driver.GetTurnCount() - 1;
    if (played < moveOpened_) {
        return;
    }
    if (const PZGameBoard* board = PZGameBoard::Instance()) {
        Engine::Journey::Log("board classic grid turn=" + std::to_string(played) + " " + board->Picture());
        Engine::Journey::Log("classic mods " + ModifierList(*board));
    }
    if (played > 0) {
        side_ = 1 - side_;
    }
    moveOpened_ = played + 1;
    if (fighters[std::size_t(side_)]) {
        ++fighters[std::size_t(side_)]->TurnCount;
    }
    driver.UpdateUserActiveTurnColor(side_ == 0);
    driver.OnBeginTurn();
    driver.BeginPuzzleGameplay(true);
    Engine::Journey::Log("classic ready turn=" + std::to_string(moveOpened_) + " side=" + std::to_string(side_));
}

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
}

// ---- the battle game ---------------------------------------------------------------------------

const OrvCore::PlayerType& ClassicBattleGame::CurrentTeam() const { return OrvCore::PlayerType::FromIndex(side_); }

std::vector<PlayerState*> ClassicBattleGame::GetTeamPlayers(int teamIndex) const {
    if (!TeamExists(teamIndex) || !fighters[std::size_t(teamIndex)]) {
        return {};
    }
    return {fighters[std::size_t(teamIndex)].get()};
}

PlayerState* ClassicBattleGame::GetTeammate(int teamIndex, int teammateIndex) const {
    return TeamExists(teamIndex) && teammateIndex == 0 ? fighters[std::size_t(teamIndex)].get() : nullptr;
}

int ClassicBattleGame::GetTeammateIndex(const PlayerState* player) const {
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
    const OrvCore::PlayerType* side = attacker ? attacker->Type() : nullptr;
    return side ? GetTeamTarget(side->Index()) : nullptr;
}

PlayerState* ClassicBattleGame::GetTeamTarget(int attackerTeam) const {
    const std::vector<PlayerState*> active = GetActivePlayers(1 - attackerTeam);
    return active.empty() ? nullptr : active.front();
}

bool ClassicBattleGame::OKToAcceptInputForMoveSimple() const {
    const PZGame* driver = PZGame::HasInstance() ? PZGame::Instance() : nullptr;
    const bool human = PlayerControlTypeManager::HasInstance() ? PlayerControlTypeManager::Instance()->IsHuman(side_)
                                                               : side_ == 0;
    return driver && driver->IsInPuzzleGameplay() && human;
}
