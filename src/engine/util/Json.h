// The JSON record: the value model every table row, server reply and saved state is read in, and
// the writers for text the server or a file receives.
//
// A value is null, a boolean, a 64-bit integer (a number written without a decimal point or an
// exponent; an integer above the int64 range is kept as uint64), a double (a number with a
// decimal point or an exponent), a text, a list or a record. Records keep insertion order and
// compare keys exactly; a key written twice keeps its first position and its last value.
//
// There is no separate single-precision kind: a float is kept as the double nearest its shortest
// decimal text (see Float), so the writer's shortest double form is the float's shortest form
// and narrowing it back gives the same float.
#pragma once
#include <boost/json.hpp>
#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/util/JsonFwd.h"

namespace Engine::Json {

using Kind = boost::json::kind;

class ParseError : public std::runtime_error {
public:
    ParseError(const std::string& reason, std::size_t offset, std::size_t line, std::size_t column);
    std::size_t offset; // bytes read before the fault
    std::size_t line;   // 1-based
    std::size_t column; // 1-based, in bytes
};

// Parses one JSON text (white space around it allowed, nothing else). Doubles are read correctly
// rounded; a number beyond the double range is an error. Throws ParseError.
Value Parse(std::string_view text);
// As Parse, without throwing: none on failure, with the reason in *error when given.
std::optional<Value> TryParse(std::string_view text, std::string* error = nullptr);
// As TryParse, with the whole tree in one arena that lives as long as the value or any part
// copied out of it: quick to build and to drop, for a text that is read once and let go.
std::optional<Value> TryParseInArena(std::string_view text, std::string* error = nullptr);

// What ReadRows found.
enum class RowsRead {
    List,     // one list: every element was handed over
    NotAList, // valid JSON whose top level is no list: nothing was handed over
    Invalid,  // not one valid JSON text
};
// Reads a text as Parse does, but hands each element of a top-level list to onRow (with its
// position) as soon as the element is complete, instead of building the whole tree. An element
// is built in an arena that the next one reuses: it and every part of it live only until onRow
// returns, so whatever must stay is copied out with DeepCopy. A fault anywhere in the text answers
// Invalid, with TryParse's error text in *error, even after rows were handed over: the caller
// drops those. When onRow raises, no further element is handed over, the rest of the text is still
// read, and the error is raised again at the end unless the text proved Invalid.
RowsRead ReadRows(std::string_view text, const std::function<void(const Value& row, std::size_t index)>& onRow,
                  std::string* error = nullptr);

// A copy of value in the default storage, that outlives the arena value was read into. (A copy
// made by the copy constructor shares its source's arena.)
Value DeepCopy(const Value& value);

// The member of record named key, or null, as the library's lookup answers. Tried first at the
// member after the one this thread found last in the same record (fields are mostly read in the
// order they were written), and in a large record where this thread last found that key in one
// (the rows of a table mostly share their layout); each such place is checked against the key
// held there.
const Value* Member(const Object& record, std::string_view key);

// The compact wire form: no blanks, members in insertion order, '"' and '\' escaped, \b \f \n \r
// \t, every other UTF-16 unit outside 0x20..0x7E as \u and four lower-case hex digits (invalid
// UTF-8 bytes as \ufffd), integers in decimal, doubles in their shortest round-trip form with "."
// (a double that is not finite is written null).
std::string Write(const Value& value);
void Write(const Value& value, std::string& out);
// The same text laid out for people: one member or item per line, four blanks per level.
std::string WritePretty(const Value& value);

// A single-precision number as the record keeps it.
Value Float(float value);
double FloatAsDouble(float value);

// Shortest round-trip texts with "." as the decimal point (invariant, never the locale).
std::string DoubleText(double value);
std::string FloatText(float value);

// The default text of a value in messages and diagnostics: a text as it is, True or False,
// numbers as above, null as the empty text, lists and records in the compact form.
std::string ToText(const Value& value);

// The name of a value's kind ("null", "bool", "int64", "uint64", "double", "string", "array",
// "object"), for error messages.
const char* KindName(Kind kind);

} // namespace Engine::Json
