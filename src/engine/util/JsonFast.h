// The fast path of the JSON reader (Json.cpp): a text validated and indexed by simdjson, then
// built into the record model through the same value stack the exact reader builds with, so that
// a text it reads gives the very same values (kinds, member order, a key written twice, doubles
// correctly rounded). Whatever it cannot vouch for it leaves to the exact reader: any fault (whose
// error text the exact reader gives), and texts nested deeper than kMaxDepth.
#pragma once
#include <boost/json.hpp>
#include <cstddef>
#include <string_view>

namespace Engine::Json::fast {

inline constexpr std::size_t kMaxDepth = 256;

enum class Outcome {
    Read,     // read: the whole value, or every row
    NotAList, // valid, but its top level is no list (row reading only): nothing handed over
    Unsure,   // left to the exact reader: nothing was built or handed over
};

// Where the rows of a list go. BeginRow gives the storage a row is built in; Hand takes the row
// and answers whether to go on with the next.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual boost::json::storage_ptr BeginRow() = 0;
    virtual bool Hand(boost::json::value row) = 0;
};

// The elements of a top-level list, each built on st and handed over in order.
Outcome ReadRows(std::string_view text, boost::json::value_stack& st, RowSink& sink);
// The whole value, built on st in storage.
Outcome Read(std::string_view text, boost::json::value_stack& st, boost::json::storage_ptr storage,
             boost::json::value& out);

} // namespace Engine::Json::fast
