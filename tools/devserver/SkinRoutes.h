// The looks a player owns for their racers, kept by the server. A skin is bought at the price of
// the server's own copy of the skin table ("Cost"), never the form's: a form naming another cost or
// currency is refused, as is a skin of a group the player holds no racer of, or one already owned.
// The bought skin joins the player's skins and the "SkinsOwned" of every racer of its group; the
// worn skin is the racer record's "SkinID" ("" for the default look), so every later record the
// server sends carries it. Each request is answered once per nonce; a refusal changes nothing.
#pragma once
#include <string>

#include "engine/util/JsonFwd.h"

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

void AddSkinRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

// Gives the player the skin: a new one joins the player's skins and its group's racers, a skin
// already owned is converted into its row's "DuplicateConversionCurrency" instead. Answers the
// inventory update's categories ({"Skins": {id: 1}} or {"Currency": {id: balance}}); an empty object
// when the skin is not a row of the table or a duplicate converts into nothing.
Engine::Json::Object GrantSkin(const ServerOptions& options, Engine::Json::Object& holdings, const std::string& skinId);

} // namespace Devserver
