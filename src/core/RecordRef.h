// The record a reader is given (a JSON record, or none), as every RJUtils reader takes it.
#pragma once
#include <cstddef>

#include "engine/util/JsonFwd.h"

namespace OrvCore {

// The record a reader is given: a record, or none. Readers raise ArgumentException for none
// unless their rules say otherwise.
class RecordRef {
public:
    RecordRef(const Engine::Json::Object& record) : p_(&record) {}
    RecordRef(const Engine::Json::Object* record) : p_(record) {}
    RecordRef(std::nullptr_t) {}
    const Engine::Json::Object* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    const Engine::Json::Object* p_ = nullptr;
};

} // namespace OrvCore
