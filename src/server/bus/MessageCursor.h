// A handler's view of one server message: a cursor over the message's elements. Each handler
// gets its own copy; what it does with the cursor does not affect the bus.
#pragma once
#include <cstddef>
#include <memory>

#include "engine/util/JsonFwd.h"

namespace OrvCore {

class MessageCursor {
public:
    MessageCursor() = default;
    MessageCursor(std::shared_ptr<const Engine::Json::Array> message, std::size_t index)
        : message_(std::move(message)), index_(index) {}

    // The element under the cursor; none past the end.
    const Engine::Json::Value* Current() const;
    // Moves to the next element; false when that is past the end.
    bool MoveNext();
    bool AtEnd() const { return Current() == nullptr; }

private:
    std::shared_ptr<const Engine::Json::Array> message_;
    std::size_t index_ = 0;
};

} // namespace OrvCore
