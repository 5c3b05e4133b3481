// The message bus's handlers of a match's server messages: its start and end, the simulated
// match, resurrection, the day's map template, the PVP record, match start and result, and the
// character messages that come with matches (a move upgrade, added characters, skins). The last
// PVP result and record they keep are also reached under the bus's own names
// (KQMultiplayer::lastPVPBattleReward, ::lastTournamentPlayerData, ::ParseMatchResults).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/JsonFwd.h"

class QFBattleReward;
class QFTournamentPlayerData;

namespace OrvCore {

class KQMultiplayer;

class MatchMessages {
public:
    // The result of the last PVP match.
    static inline std::shared_ptr<QFBattleReward> lastPVPBattleReward;
    // The player's PVP record of the last GET_PVP; none after a refusal.
    static inline std::shared_ptr<QFTournamentPlayerData> lastTournamentPlayerData;

    // A match-result record; raises ReaderErrors for a missing or unreadable required key.
    static std::shared_ptr<QFBattleReward> ParseMatchResults(const Engine::Json::Object& dict);
    // The PVP error popup for a refused match start (and other PVP refusals).
    static void ProcessPVPMatchStartError(int errorCode, std::function<void()> callback);
    // The match's push channel "pvpmatch_<player id>": nothing subscribes it, and nothing read on
    // it is handled; every result, cancel and match end leaves it.
    static void MatchChannelSubscribe();
    static void MatchChannelUnsubscribe();
    // An ability upgrade the client asked for; its reply raises the level once.
    static void ExpectAbilityUpgrade(const std::string& characterId, const std::string& abilityId);
    // Each owned character as its row id -> one trainer id (or "") per trainer slot, as the start
    // of a match sends them.
    static std::string StartingCharacters(const std::vector<std::string>& wrestlerIds);
    // Whether the player's faction can still gain XP (it has a positive XP to its next level);
    // the factions fill it. Unset, no faction XP is kept.
    static inline std::function<bool()> playerFactionCanLevel;
    // Keeps a match's earned faction XP (a number) in the campaign progress when the player's
    // faction can still gain XP; anything else keeps what was there.
    static void KeepEarnedFactionXP(const Engine::Json::Value* factionXP);
};

} // namespace OrvCore

void RegisterMatchHandlers(OrvCore::KQMultiplayer& bus);
