// The store offers of each player: the offers list is the base list of the data set with the
// player's own "SeenTime" and "IsClicked" laid over it; the state post records them. A seen time
// is set once and kept; an offer once clicked stays clicked.
#pragma once
#include <string>

#include "engine/util/Json.h"

namespace httplib {
class Server;
}

namespace Devserver {

class ReplayCache;
class Store;
struct ServerOptions;

// The base list with the player's state (a record of offer id -> {"SeenTime", "IsClicked"}) laid
// over it; an element without an id, or an id already seen, passes unchanged.
Engine::Json::Array OffersWithState(const Engine::Json::Array& base, const Engine::Json::Object& state);

// Records the posted ids and clicked flags into state at the given time; false (state unchanged)
// when the two lists are unreadable or of different lengths.
bool RecordOfferState(Engine::Json::Object& state, const std::string& idsText, const std::string& clickedText,
                      long long nowSeconds);

void AddOfferRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay);

} // namespace Devserver
