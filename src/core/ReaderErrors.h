// The errors the JSON readers and their helpers raise to the caller. Everything a reader does
// not raise it logs, as each reader's rules say.
#pragma once
#include <stdexcept>
#include <string>

namespace OrvCore {

// A general error: failed assertions, unexpected code paths, and the base of the others.
class RJException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A key that the reader needs is not in the record.
class KeyNotFoundException : public RJException {
public:
    using RJException::RJException;
};

// The value is of a kind the reader cannot take (a list where a number is wanted, a number
// where a text is wanted, a null where a value is required...).
class InvalidCastException : public RJException {
public:
    using RJException::RJException;
};

// A text that does not read as the wanted number, date or enumeration member.
class FormatException : public RJException {
public:
    using RJException::RJException;
};

// A number outside the range of the wanted type.
class OverflowException : public RJException {
public:
    using RJException::RJException;
};

// A bad argument: no record given to a reader, a clashing key, an unknown culture name, a text
// that names no member.
class ArgumentException : public RJException {
public:
    using RJException::RJException;
};

} // namespace OrvCore
