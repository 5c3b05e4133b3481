// A character's gear tiers and the crafting of gear items, checked and charged from the server's
// copies of the client's tables (db_CharacterGear, db_Recipes, db_Character, db_Currency,
// db_MiscParams): a slot is equipped with the item it asks for, the tier is raised once every slot
// is equipped, and a recipe turns its inputs into its outputs. The character keeps "GearLevel" and
// "GearSlots"; the items are balances of the holdings' "currency". Each request is answered once
// per nonce, every reply carries the balances it changed, and a refusal changes nothing.
#pragma once

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddGearRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

} // namespace Devserver
