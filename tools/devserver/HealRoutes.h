// Healing with health packs, decided by the server: a character's HP regenerates on the server's
// clock from its stamp (in the character's base units, as the client stores it), an injury lasts
// its rarity's minutes, and a heal to full costs one pack per "HealthPackHealAmount" missing HP,
// rounded up, plus "HealthPackRemoveInjuryCost" at 0 HP. A heal sets the HP, clears the injury and
// stamps the time; the balance comes first in the inventory update, then the healed records. A
// refusal (not owned, already full, short of packs) charges nothing, and a repeated nonce gets the
// first reply.
#pragma once
#include <cstdint>

#include "engine/util/JsonFwd.h"

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddHealRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

// A character record's health at the Unix second now: its HP in base units (0 while injured) and
// its base HP stat. A record of no known row has no HP stat (0).
struct CharacterHealth {
    int hp = 0;
    int maximum = 0;
    bool injured = false;
};
CharacterHealth HealthAt(const ServerOptions& options, const Engine::Json::Object& record, std::int64_t now);
// The Unix second the record's injury ends by itself; 0 when it is not injured at `now`.
std::int64_t InjuryEndsAt(const ServerOptions& options, const Engine::Json::Object& record, std::int64_t now);
// The record healed to full at `now`: its HP, no injury, stamped.
void HealRecordToFull(const ServerOptions& options, Engine::Json::Object& record, std::int64_t now);
// The packs a full heal takes.
int PacksForFullHeal(const ServerOptions& options, const CharacterHealth& health);

} // namespace Devserver
