/*
 * Answers questions about a player id from the store and the data set's ban file. The file is
 * keyed by device login name, so a ban is found by resolving its names to player ids through the
 * store; it is read on each call, so an edit takes effect at the next question.
 */
#include "devserver/Players.h"

#include <string>

#include "devserver/Server.h"
#include "devserver/StaticFiles.h"
#include "devserver/Store.h"
#include "engine/util/Json.h"

namespace Devserver {

// The empty check keeps a blank id from looking up the bare "token:" key.
bool PlayerExists(Store& store, const std::string& player) {
    return !player.empty() && store.Get("token:" + player).has_value();
}

std::optional<Engine::Json::Object> PlayerBan(const ServerOptions& options, Store& store, const std::string& player) {
    std::string text;
    const auto file = ContentFile::Open(options.dataDir / "devserver", "kq_multiplayer/bans.json");
    if (!file || !file->Read(text)) {
        return std::nullopt;
    }
    const auto bans = Engine::Json::TryParse(text);
    if (!bans || !bans->is_object()) {
        return std::nullopt;
    }
    for (const auto& entry : bans->as_object()) {
        // A login name without an account yields no value, which equals no player id, so its entry
        // is passed over.
        if (entry.value().is_object() && store.Get("account:" + std::string(entry.key())) == player) {
            return entry.value().as_object();
        }
    }
    return std::nullopt;
}

// An entry alone is no ban: "BanHammer" must be present, a boolean and true.
bool PlayerBanned(const ServerOptions& options, Store& store, const std::string& player) {
    const auto ban = PlayerBan(options, store, player);
    const auto* hammer = ban ? ban->if_contains("BanHammer") : nullptr;
    return hammer && hammer->is_bool() && hammer->as_bool();
}

} // namespace Devserver
