// The callback shapes shared by the server client's layers.
#pragma once
#include <functional>

#include "engine/util/JsonFwd.h"

namespace OrvCore {

// A request caller's completion: whether the reply succeeded, and the data meant for the caller
// (none unless the reply carried it).
using MessageCallback = std::function<void(bool success, const Engine::Json::Object* data)>;

// A work item queued for the main thread.
using ResponseCallback = std::function<void()>;

} // namespace OrvCore
