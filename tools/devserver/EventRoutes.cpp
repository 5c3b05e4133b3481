#include "devserver/EventRoutes.h"

#include <map>
#include <string>

#include "devserver/SignedPost.h"
#include "server/bus/WireVocabulary.h"

namespace Devserver {

namespace {

void AddEmptyListPost(httplib::Server& http, const std::string& path, OrvCore::KQMPMessageType type,
                      const ServerOptions& options, Store& store, ReplayCache& replay) {
    AddSignedPost(http, path, type, options, store, replay,
                  [type](const std::string&, const std::map<std::string, std::string>&) {
                      return R"({"success": true, "data": [[)" + std::to_string(OrvCore::Number(type)) +
                             ", 0, []]]}";
                  });
}

} // namespace

void AddEventRoutes(httplib::Server& http, const ServerOptions& options, Store& store, ReplayCache& replay) {
    using OrvCore::KQMPMessageType;
    AddEmptyListPost(http, "/qf_tournament/r6/get_tournaments/", KQMPMessageType::GET_TOURNAMENTS, options,
                     store, replay);
    AddEmptyListPost(http, "/qf_rules_events/get_active_events/", KQMPMessageType::GET_RULES_BASED_EVENTS,
                     options, store, replay);
    AddEmptyListPost(http, "/qf_rules_events/get_progress/", KQMPMessageType::GET_RULES_BASED_EVENTS_PROGRESS,
                     options, store, replay);
}

} // namespace Devserver
