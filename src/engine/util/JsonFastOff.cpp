// The fast path of the JSON reader where a program goes without it: every text is left to the exact
// reader, which gives the very same values. A statically linked program uses this when the fast
// parser's library comes only as a shared library, whose loading (with a second C++ runtime) cost
// a start more than the fast path saved in reading the tables.
#include "engine/util/JsonFast.h"

namespace Engine::Json::fast {

Outcome ReadRows(std::string_view, boost::json::value_stack&, RowSink&) {
    return Outcome::Unsure;
}

Outcome Read(std::string_view, boost::json::value_stack&, boost::json::storage_ptr, boost::json::value&) {
    return Outcome::Unsure;
}

} // namespace Engine::Json::fast
