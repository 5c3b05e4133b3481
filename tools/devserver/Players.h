// What the server knows of a player id on its own: whether an account was made for it, and the
// ban the data set gives that account.
#pragma once
#include <optional>
#include <string>

#include "engine/util/JsonFwd.h"

namespace Devserver {

class Store;
struct ServerOptions;

// An account was made for the id (it has a session token).
bool PlayerExists(Store& store, const std::string& player);
// The ban fields of the player record ("BanHammer", "BanHammerType", "BanHammerLength",
// "BanHammerReason") that devserver/kq_multiplayer/bans.json gives the account: the file maps
// device login names to them. None when the account has no entry.
std::optional<Engine::Json::Object> PlayerBan(const ServerOptions& options, Store& store, const std::string& player);
// The account is under a ban ("BanHammer" true).
bool PlayerBanned(const ServerOptions& options, Store& store, const std::string& player);

} // namespace Devserver
