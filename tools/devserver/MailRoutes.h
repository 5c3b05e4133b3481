// The players' mail and server notifications. Mails live per player in the store, each with its
// mailbox ("Inbox", "PVP", "FACTIONFEUD"), sender, subject, body, server date (seconds on the
// server clock), custom data and the read, flagged and claimed marks; a new player's mail is seeded
// from data/devserver/mail/seed.json (rows with "only_with" only under that switch). Mail
// ids are unique across players. A delivered mail is announced with NEW_MAIL on the player's
// channel "user_<id>". A claim grants the attachment's "rewards" into the balances once; a mail
// sent by a player never carries claimable rewards. Notifications are per-player records and
// broadcasts, each with its "ts", answered newer than the timestamps the client sends.
#pragma once
#include <optional>
#include <string>

#include "engine/util/Json.h"

namespace httplib {
class Server;
}

namespace Devserver {

class PushHub;
class ReplayCache;
class Store;
struct ServerOptions;

void AddMailRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay,
                   PushHub& push);

// One mail to deliver.
struct MailDraft {
    std::string mailbox = "Inbox";
    std::string srcId = "System";
    std::string srcName = "System";
    std::string subject;
    std::string body;
    // None: a plain message.
    std::optional<Engine::Json::Object> customData;
};

// Puts the mail into the player's mailbox, dated now on the server clock, and announces it on the
// player's channel. Returns the new mail's id. Safe to call from any route, also one holding the
// holdings lock (the mail store has its own lock, always taken after that one).
std::string DeliverMail(Store& store, const ServerOptions& options, PushHub& push, const std::string& player,
                        const MailDraft& draft);

// Adds a notification record for the player (or, for an empty player, a broadcast), stamped with
// "ts" = now on the server clock unless it has one.
void AddNotification(Store& store, const ServerOptions& options, const std::string& player,
                     Engine::Json::Object record);

// The player's mails as kept (seeded first when the player has none yet); for tests.
Engine::Json::Array MailsOf(Store& store, const ServerOptions& options, const std::string& player);

} // namespace Devserver
