/*
 * Steps through a shared JSON message by index, where a null message or an index past the end
 * yields no element.
 */
#include "server/bus/MessageCursor.h"

#include "engine/util/Json.h"

namespace OrvCore {

const Engine::Json::Value* MessageCursor::Current() const {
    return message_ && index_ < message_->size() ? &(*message_)[index_] : nullptr;
}

bool MessageCursor::MoveNext() {
    if (!message_ || index_ >= message_->size()) {
        return false;
    }
    // The index stops at size(), so further calls return false without advancing. With two
    // elements and index 0, the first call returns true at 1 and the second returns false at 2.
    ++index_;
    return index_ < message_->size();
}

} // namespace OrvCore
