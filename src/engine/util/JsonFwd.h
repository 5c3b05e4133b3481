// The JSON record's types, declared only: for headers that pass a value by reference or pointer.
// Sources and the headers that hold a value by value include engine/Json.h, the whole model.
#pragma once
#include <boost/json/fwd.hpp>

namespace Engine::Json {

using Value = boost::json::value;
using Object = boost::json::object;
using Array = boost::json::array;
using String = boost::json::string;

enum class RowsRead;

} // namespace Engine::Json
