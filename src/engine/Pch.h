// Precompiled header of the engine layer and the game: the standard headers nearly every file uses.
#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// Every table and reply goes through the JSON record.
#include <boost/json.hpp>
