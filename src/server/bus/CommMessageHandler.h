// How server-controller methods are bound to message types. Methods are found through an explicit
// table that each controller fills (the marker and the method side by side), in place of looking
// for annotated methods at run time.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "server/bus/MessageCursor.h"

namespace OrvCore {

// The handler signature of the message bus: the message type as text and a cursor at the
// message's first payload item.
using CommMessageHandlerAction = std::function<void(const std::string& messageType, MessageCursor payload)>;
// The same for a handler that takes its type as a number.
using CommMessageHandlerActionLegacy = std::function<void(int messageType, MessageCursor payload)>;

} // namespace OrvCore

// The marker on a handler method: the message type names it handles. Built from numbers, the
// names are their decimal texts and isLegacyIntType is set.
struct CommMessageHandler {
    std::vector<std::string> messageTypes;
    bool isLegacyIntType = false;

    CommMessageHandler(std::initializer_list<const char*> types) {
        for (const char* t : types) {
            messageTypes.emplace_back(t);
        }
    }
    CommMessageHandler(std::initializer_list<int> types) : CommMessageHandler(std::vector<int>(types)) {}
    explicit CommMessageHandler(const std::vector<int>& types) : isLegacyIntType(true) {
        for (int t : types) {
            messageTypes.push_back(std::to_string(t));
        }
    }
};

namespace OrvCore {

// One handler method of a controller's table: its name (for the log), its markers, and the method
// itself in one of the two handler shapes, or neither when its parameters are of another shape.
struct CommMessageHandlerMethod {
    std::string name;
    std::vector<CommMessageHandler> declarations;
    std::variant<std::monostate, CommMessageHandlerAction, CommMessageHandlerActionLegacy> action;
};

} // namespace OrvCore
