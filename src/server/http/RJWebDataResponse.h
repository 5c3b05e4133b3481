// The raw reply record the web file clients fill.
#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/WebRequest.h"

namespace OrvCore {

struct RJWebDataResponse {
    int StatusCode = 0;
    std::vector<std::uint8_t> Data;
    std::string URI;
    std::any UserData;
    Engine::Http::Headers headers;
    bool NetworkDown = false; // no reply arrived
};

} // namespace OrvCore
