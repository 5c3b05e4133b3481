// The requests of a match: its start and end, the simulated match, resurrection, the day's map
// template, the in-match consumable, a move upgrade and the PVP record and start.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/data/MiscParams.h"
#include "core/features/FeatureGate.h"
#include "core/features/FeatureGateManager.h"
#include "engine/util/Json.h"
#include "server/bus/KQMultiplayer.h"
#include "server/requests/Multiplayer.h"

namespace Multiplayer {

namespace {

// Builds the requests around a match: start, end and simulation, healing and resurrection, the
// day's map, consumables, a move upgrade and PVP. Scalars go into the JSON form directly, while
// lists and maps are first written to JSON text and sent as string fields. Many of the methods
// also store an id in the static OnGoingTransactionSubType before Build; that slot is shared, so
// the latest request to write it wins. Two optional hooks connect to the rest of the game: one
// supplies the starting characters, the other is told of a coming ability upgrade.
std::string TextList(const std::vector<std::string>& ids) {
    Engine::Json::Array list;
    for (const auto& id : ids) {
        list.emplace_back(id.c_str());
    }
    return Engine::Json::Write(list);
}

// The start form's text of the starting characters: the roster's when one is set, else each id
// with empty trainer slots.
std::string StartingCharacters(const std::vector<std::string>& wrestlerIds) {
    // When set, the hook's text is used as it is, and the slot count below plays no part.
    if (Multiplayer::startingCharacters) {
        return Multiplayer::startingCharacters(wrestlerIds);
    }
    // A missing MiscParams instance counts as no slots. The clamp to zero matters because the
    // count is cast to std::size_t below, where a negative number would turn into an enormous
    // array size.
    const int slots = MiscParams::HasInstance() ? std::max(0, MiscParams::TrainerSlotsMax()) : 0;
    Engine::Json::Object characters;
    for (const auto& id : wrestlerIds) {
        // Keyed by id, so a repeated id yields one entry. With two slots each character maps to an
        // array of length two, with none to an empty array.
        characters[id] = Engine::Json::Array(std::size_t(slots), Engine::Json::Value(""));
    }
    return Engine::Json::Write(characters);
}

} // namespace

// Builds the start request, whose fields depend on the match type. The characters and the type are
// sent for every match; the campaign fields, the ad and the consumables are added only where the
// conditions below allow them.
std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::StartMatch(ServerSession& session, const std::vector<std::string>& wrestler_ids,
                        const std::string& match_type, const std::string& book_id, int difficulty,
                        const std::string& league_id, const std::string& quest_id,
                        const std::vector<std::string>& consumable_ids, OrvCore::MessageCallback callback,
                        const std::string& ad_id) {
    Engine::Json::Object form;
    // Despite the key, the fallback text is an object keyed by character id and not a plain list
    // like the wrestler_ids of EndMatch.
    form["wrestler_ids"] = StartingCharacters(wrestler_ids);
    form["match_type"] = match_type;
    // For any other type the book, difficulty, league and quest arguments are left out of the form
    // without notice.
    if (match_type == "pve") {
        form["book_id"] = book_id;
        form["difficulty"] = difficulty;
        form["league_id"] = league_id;
        form["quest_id"] = quest_id;
        // An empty ad_id means that no ad belongs to this start, so the field is omitted rather
        // than sent empty.
        if (!ad_id.empty()) {
            form["ad_id"] = ad_id;
        }
    }
    // Consumables are sent for pve and ff matches only; with another type, or an empty list, the
    // field is absent.
    if ((match_type == "pve" || match_type == "ff") && !consumable_ids.empty()) {
        form["consumable_ids"] = TextList(consumable_ids);
    }
    // Stored for every match type, including those whose form leaves quest_id out.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = quest_id;
    return Build(session, KQUrls::START_MATCH, std::move(form), std::move(callback));
}

// Reports a finished match. The damage collections are turned into JSON arrays and an object
// first, the outcome is reduced to its sign, and then everything is copied from the request into
// one form.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::EndMatch(ServerSession& session, const EndMatchRequest& request,
                                                           OrvCore::MessageCallback callback) {
    Engine::Json::Array damage;
    for (int d : request.damage_list) {
        damage.emplace_back(d);
    }
    Engine::Json::Object perCharacter;
    for (const auto& [id, d] : request.damageDealtByCharacterId) {
        perCharacter[id] = d;
    }
    Engine::Json::Array opponentDamage;
    for (float d : request.opponent_damage) {
        opponentDamage.push_back(Engine::Json::Float(d));
    }
    // Only the direction of the outcome is reported: 7 becomes 1, -3 becomes -1 and 0 stays 0.
    const int sign = request.match_outcome > 0 ? 1 : request.match_outcome < 0 ? -1 : 0;

    Engine::Json::Object form;
    form["match_type"] = request.match_type;
    form["wrestler_ids"] = TextList(request.wrestler_ids);
    form["damage_list"] = Engine::Json::Write(damage);
    form["damage_per_character"] = Engine::Json::Write(perCharacter);
    form["book_id"] = request.book_id;
    form["league_id"] = request.league_id;
    form["quest_id"] = request.quest_id;
    form["difficulty"] = request.difficulty;
    form["stars"] = request.stars;
    form["pins"] = request.pins;
    form["pinned"] = request.pinned;
    // Sent as text, so the values are the strings 1, 0 and -1, unlike EndBrawl, which sends its
    // win as a number.
    form["win"] = std::to_string(sign);
    form["loot_gems_destroyed"] = request.lootGemsDestroyed;
    form["total_player_talent"] = request.totalPlayerTalent;
    form["total_opponent_talent"] = request.totalOpponentTalent;
    // The stats are already JSON text and are not written again. An empty string would not be
    // valid JSON, so an empty object takes its place.
    form["battle_stats"] = request.battleStats.empty() ? std::string("{}") : request.battleStats;
    form["opponent_damage_list"] = Engine::Json::Write(opponentDamage);
    // The two counters go out only while the gate is active; otherwise the fields are absent and
    // not zero.
    if (FeatureGateManager::IsFeatureActive(FeatureGate::gate_faction_wars)) {
        form["four_match"] = request.four_match;
        form["five_match"] = request.five_match;
    }
    form["op_wrestler_ids"] = TextList(request.op_wrestler_ids);
    form["battle_id"] = request.battleId;
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = request.quest_id;
    return Build(session, KQUrls::END_MATCH, std::move(form), std::move(callback));
}

// Asks for matchCount matches in one request, without characters or damage. The quest becomes the
// transaction's sub type, as it does for a played match.
std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::SimulateMatch(ServerSession& session, const std::optional<std::string>& bookId,
                           const std::string& leagueId, const std::string& questId, int difficulty,
                           int matchCount, int totalOpponentTalent, OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    // Only an absent book falls back to Default; a book that is present but empty is sent as it
    // is.
    form["book_id"] = bookId.value_or("Default");
    form["league_id"] = leagueId;
    form["quest_id"] = questId;
    form["difficulty"] = difficulty;
    form["match_count"] = matchCount;
    form["total_opponent_talent"] = totalOpponentTalent;
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = questId;
    return Build(session, KQUrls::SIMULATE_MATCH, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::Resurrect(ServerSession& session, const std::string& wrestlerId,
                                                            int resurrectCount, const std::string& battleId,
                                                            const std::optional<std::string>& stageId,
                                                            OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["wrestler_id"] = wrestlerId;
    form["resurrect_count"] = resurrectCount;
    form["battle_id"] = battleId;
    // No stage means no stage_id field, which keeps it distinct from a stage with an empty id.
    if (stageId) {
        form["stage_id"] = *stageId;
    }
    // The optional itself is assigned, so a request without a stage clears the slot and does not
    // leave the previous request's id in it.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = stageId;
    return Build(session, KQUrls::RESURRECT, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::HealWrestler(ServerSession& session, const std::string& wrestler_id,
                                                               OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["wrestler_id"] = wrestler_id;
    // HealWrestlerMax and HealWrestlerListMax do not make this assignment, so after them the slot
    // still holds an earlier value.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = wrestler_id;
    return Build(session, KQUrls::WRESTLER_HEAL_URL, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::HealWrestlerMax(ServerSession& session,
                                                                  const std::string& wrestler_id,
                                                                  OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["wrestler_id"] = wrestler_id;
    return Build(session, KQUrls::WRESTLER_HEAL_MAX_URL, std::move(form), std::move(callback));
}

// The batch form of HealWrestlerMax: all ids travel in one field as JSON text, through a separate
// endpoint.
std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::HealWrestlerListMax(ServerSession& session, const std::vector<std::string>& wrestler_ids,
                                 OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["wrestler_ids"] = TextList(wrestler_ids);
    return Build(session, KQUrls::WRESTLER_HEAL_MAX_BATCH_URL, std::move(form), std::move(callback));
}

// Resurrects a whole list with one request. The single resurrect_count applies to the request and
// not to a character, and the stage is handled as in Resurrect, including clearing the sub type
// when it is absent.
std::shared_ptr<OrvCore::RJServerOp>
Multiplayer::ResurrectAll(ServerSession& session, const std::vector<std::string>& wrestlerIds, int resurrectCount,
                          const std::string& battleId, const std::optional<std::string>& stageId,
                          OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["wrestler_ids"] = TextList(wrestlerIds);
    form["resurrect_count"] = resurrectCount;
    form["battle_id"] = battleId;
    if (stageId) {
        form["stage_id"] = *stageId;
    }
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = stageId;
    return Build(session, KQUrls::RESURRECT_ALL, std::move(form), std::move(callback));
}

// The day is not part of the form; only the league and the difficulty select the template.
std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetTodaysMapTemplate(ServerSession& session,
                                                                       const std::string& league_id,
                                                                       int difficulty,
                                                                       OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["league_id"] = league_id;
    form["difficulty"] = difficulty;
    return Build(session, KQUrls::GET_TODAYS_MAP_TEMPLATE_URL, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::UseConsumable(ServerSession& session,
                                                                const std::string& consumableId,
                                                                OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["consumable_id"] = consumableId;
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = consumableId;
    return Build(session, KQUrls::USE_CONSUMABLE, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::CharacterUpgradeAbility(ServerSession& session,
                                                                          const std::string& character_id,
                                                                          const std::string& ability_id,
                                                                          OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["character_id"] = character_id;
    form["ability_id"] = ability_id;
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = character_id;
    // The hook is optional, hence the test. It runs before Build, so the expected upgrade is known
    // before the caller has an op to execute.
    if (expectAbilityUpgrade) {
        expectAbilityUpgrade(character_id, ability_id);
    }
    return Build(session, KQUrls::WRESTLER_UPGRADE_MOVE_URL, std::move(form), std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::GetPVPData(ServerSession& session,
                                                             OrvCore::MessageCallback callback) {
    return Build(session, KQUrls::GET_PVP, {}, std::move(callback));
}

std::shared_ptr<OrvCore::RJServerOp> Multiplayer::MatchStart(ServerSession& session, const std::string& opponentId,
                                                             OrvCore::MessageCallback callback) {
    Engine::Json::Object form;
    form["opponent_id"] = opponentId;
    // A fixed text marks the transaction as PVP; the opponent's id goes only into the form,
    // whereas StartMatch stores its quest here.
    OrvCore::KQMultiplayer::OnGoingTransactionSubType = "PVP";
    return Build(session, KQUrls::MATCH_START, std::move(form), std::move(callback));
}

} // namespace Multiplayer
