// How server-controller methods are bound to message types. Methods are found through an explicit
// table that each controller fills (the marker and the method side by side), in place of looking
// for annotated methods at run time.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "server/bus/MessageCursor.h"

namespace OrvCore {

// The handler signature of the message bus: the message type as text and a cursor at the
// message's first payload item.
using CommMessageHandlerAction = std::function<void(const std::string& messageType, MessageCursor payload)>;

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
    CommMessageHandler(std::initializer_list<int> types) : isLegacyIntType(true) {
        for (int t : types) {
            messageTypes.push_back(std::to_string(t));
        }
    }
};
