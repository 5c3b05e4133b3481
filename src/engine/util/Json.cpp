#include "engine/util/Json.h"

#include "engine/util/JsonFast.h"

#include <boost/json/basic_parser_impl.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

#if defined(__has_include)
#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#endif
#endif
#ifndef ASAN_POISON_MEMORY_REGION
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace Engine::Json {

namespace {

// Hands the elements of a top-level list over one by one, each built in the same reused arena
// (see ReadRows).
class RowSink;

// Builds the value tree like the library's own parser, except that doubles are read again from
// their text with std::from_chars: the library's fast path is off by one unit in the last place
// for a few percent of long doubles, and a saved state must read back exactly what was written.
// With a row sink, the elements of a top-level list are built and handed over one at a time.
struct Builder {
    static constexpr std::size_t max_object_size = Object::max_size();
    static constexpr std::size_t max_array_size = Array::max_size();
    static constexpr std::size_t max_key_size = String::max_size();
    static constexpr std::size_t max_string_size = String::max_size();

    boost::json::value_stack st;
    std::string numberText; // the parts of a number split across input chunks
    bool outOfRange = false;
    RowSink* rows = nullptr;
    // Row reading only: the containers open, and whether values are built at all (not for a top
    // level that is no list, nor after a row was refused).
    std::size_t depth = 0;
    bool building = true;

    // Before a value starts: true when it is to be built.
    bool Begin();
    // After a value or container ended at depth (the containers still open around it).
    void End();

    bool on_document_begin(boost::json::error_code&) { return true; }
    bool on_document_end(boost::json::error_code&) { return true; }
    bool on_object_begin(boost::json::error_code&) {
        Begin();
        ++depth;
        return true;
    }
    bool on_object_end(std::size_t n, boost::json::error_code&) {
        --depth;
        if (building) {
            st.push_object(n);
            End();
        }
        return true;
    }
    bool on_array_begin(boost::json::error_code&) {
        if (rows && depth == 0) {
            depth = 1; // the list itself is never built
            return true;
        }
        Begin();
        ++depth;
        return true;
    }
    bool on_array_end(std::size_t n, boost::json::error_code&) {
        --depth;
        if (rows && depth == 0) {
            return true;
        }
        if (building) {
            st.push_array(n);
            End();
        }
        return true;
    }
    bool on_key_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
        if (building) {
            st.push_chars(s);
        }
        return true;
    }
    bool on_key(boost::json::string_view s, std::size_t, boost::json::error_code&) {
        if (building) {
            st.push_key(s);
        }
        return true;
    }
    bool on_string_part(boost::json::string_view s, std::size_t, boost::json::error_code&) {
        if (Begin()) {
            st.push_chars(s);
        }
        return true;
    }
    bool on_string(boost::json::string_view s, std::size_t, boost::json::error_code&) {
        if (Begin()) {
            st.push_string(s);
            End();
        }
        return true;
    }
    bool on_number_part(boost::json::string_view s, boost::json::error_code&) {
        numberText.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, boost::json::string_view, boost::json::error_code&) {
        numberText.clear();
        if (Begin()) {
            st.push_int64(i);
            End();
        }
        return true;
    }
    bool on_uint64(std::uint64_t u, boost::json::string_view, boost::json::error_code&) {
        numberText.clear();
        if (Begin()) {
            st.push_uint64(u);
            End();
        }
        return true;
    }
    bool on_double(double d, boost::json::string_view s, boost::json::error_code& ec) {
        const char* first = s.data();
        const char* last = s.data() + s.size();
        if (!numberText.empty()) {
            numberText.append(s.data(), s.size());
            first = numberText.data();
            last = numberText.data() + numberText.size();
        }
        double exact = 0;
        auto r = std::from_chars(first, last, exact);
        numberText.clear();
        if (r.ec == std::errc::result_out_of_range) {
            if (std::isinf(d)) {
                outOfRange = true;
                ec = boost::json::error::exponent_overflow;
                return false;
            }
            exact = d; // below the smallest double: the library's zero or subnormal
        } else if (r.ec != std::errc()) {
            exact = d;
        }
        if (Begin()) {
            st.push_double(exact);
            End();
        }
        return true;
    }
    bool on_bool(bool b, boost::json::error_code&) {
        if (Begin()) {
            st.push_bool(b);
            End();
        }
        return true;
    }
    bool on_null(boost::json::error_code&) {
        if (Begin()) {
            st.push_null();
            End();
        }
        return true;
    }
    bool on_comment_part(boost::json::string_view, boost::json::error_code&) { return true; }
    bool on_comment(boost::json::string_view, boost::json::error_code&) { return true; }
};

boost::json::parse_options Options() {
    boost::json::parse_options opt;
    // Tables nest a few levels; the library's default of 32 is too tight for saved states.
    opt.max_depth = 512;
    return opt;
}

struct Position {
    std::size_t line = 1;
    std::size_t column = 1;
};

Position PositionOf(std::string_view text, std::size_t offset) {
    Position p;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

// Runs parser over the whole text; on failure fills reason and offset.
bool Run(boost::json::basic_parser<Builder>& parser, std::string_view text, std::string& reason,
         std::size_t& offset) {
    boost::json::error_code ec;
    std::size_t n = parser.write_some(false, text.data(), text.size(), ec);
    if (!ec && n < text.size()) {
        ec = boost::json::error::extra_data;
    }
    if (ec) {
        reason = parser.handler().outOfRange ? std::string("number out of range") : ec.message();
        offset = n;
        return false;
    }
    return true;
}

void Prepare(boost::json::basic_parser<Builder>& parser, RowSink* rows) {
    parser.reset();
    Builder& builder = parser.handler();
    builder.numberText.clear();
    builder.outOfRange = false;
    builder.rows = rows;
    builder.depth = 0;
    builder.building = true;
}

// Parses text with parser; on failure fills reason and offset.
std::optional<Value> ParseWith(boost::json::basic_parser<Builder>& parser, std::string_view text,
                               std::string& reason, std::size_t& offset, boost::json::storage_ptr storage) {
    Prepare(parser, nullptr);
    Builder& builder = parser.handler();
    builder.st.reset(std::move(storage));
    if (!Run(parser, text, reason, offset)) {
        builder.st.reset(); // the values read so far, and so their arena, go now
        return std::nullopt;
    }
    return builder.st.release();
}

// Set once this thread's kept parser is gone (at the thread's end), for texts parsed after it.
thread_local bool keptParserGone = false;

// One parser per thread, kept between texts: its stack of unfinished values keeps the room it grew
// to, which a table of many rows would otherwise grow again, copy by copy, for every text.
struct KeptParser {
    boost::json::basic_parser<Builder> parser{Options()};
    ~KeptParser() { keptParserGone = true; }
};

std::optional<Value> ParseImpl(std::string_view text, std::string& reason, std::size_t& offset,
                               boost::json::storage_ptr storage = {}) {
    if (keptParserGone) {
        boost::json::basic_parser<Builder> parser(Options());
        return ParseWith(parser, text, reason, offset, std::move(storage));
    }
    static thread_local KeptParser kept;
    return ParseWith(kept.parser, text, reason, offset, std::move(storage));
}

// The room one row is built in. Reset gives all of it back at once and keeps the blocks for the
// next row, so a table of many rows asks the heap for memory only while its rows grow. Nothing is
// released value by value (the storage is marked so, and is not shared), so a row's tree is
// dropped without a walk. Under the address sanitizer the room given back is poisoned, so that a
// part of a row kept past its row is caught where it is read.
class RowArena final : public boost::json::memory_resource {
public:
    RowArena() = default;
    RowArena(const RowArena&) = delete;
    RowArena& operator=(const RowArena&) = delete;
    ~RowArena() override {
        for (Block& block : blocks_) {
            ASAN_UNPOISON_MEMORY_REGION(block.data.get(), block.size);
        }
    }

    void Reset() {
        for (std::size_t i = 0; i < blocks_.size() && i <= current_; ++i) {
            ASAN_POISON_MEMORY_REGION(blocks_[i].data.get(), blocks_[i].size);
        }
        // A row far larger than the rest keeps no room past it.
        if (blocks_.size() > 1 && Total() > kKeptLimit) {
            blocks_.resize(1);
        }
        Use(0);
    }

private:
    struct Block {
        std::unique_ptr<unsigned char[]> data;
        std::size_t size = 0;
    };
    static constexpr std::size_t kFirstBlock = std::size_t(64) << 10;
    static constexpr std::size_t kKeptLimit = std::size_t(4) << 20;

    std::size_t Total() const {
        std::size_t total = 0;
        for (const Block& block : blocks_) {
            total += block.size;
        }
        return total;
    }

    // Allocations come from that block (none yet when there is no block).
    void Use(std::size_t block) {
        current_ = block;
        if (block < blocks_.size()) {
            at_ = reinterpret_cast<std::uintptr_t>(blocks_[block].data.get());
            end_ = at_ + blocks_[block].size;
        } else {
            at_ = end_ = 0;
        }
    }

    void* do_allocate(std::size_t n, std::size_t align) override {
        const std::uintptr_t p = (at_ + align - 1) & ~std::uintptr_t(align - 1);
        if (at_ != 0 && p <= end_ && n <= end_ - p) {
            at_ = p + n;
            ASAN_UNPOISON_MEMORY_REGION(reinterpret_cast<void*>(p), n);
            return reinterpret_cast<void*>(p);
        }
        return AllocateFurther(n, align);
    }

    // From the next kept block that holds n, or a new one.
    void* AllocateFurther(std::size_t n, std::size_t align) {
        while (current_ + 1 < blocks_.size()) {
            Use(current_ + 1);
            const std::uintptr_t p = (at_ + align - 1) & ~std::uintptr_t(align - 1);
            if (p <= end_ && n <= end_ - p) {
                return do_allocate(n, align);
            }
        }
        const std::size_t last = blocks_.empty() ? kFirstBlock / 2 : blocks_.back().size;
        const std::size_t size = std::max(last * 2, n + align);
        blocks_.push_back(Block{std::unique_ptr<unsigned char[]>(new unsigned char[size]), size});
        ASAN_POISON_MEMORY_REGION(blocks_.back().data.get(), size);
        Use(blocks_.size() - 1);
        return do_allocate(n, align);
    }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const boost::json::memory_resource& other) const noexcept override { return this == &other; }

    std::vector<Block> blocks_;
    std::size_t current_ = 0; // the block allocations come from
    std::uintptr_t at_ = 0;   // its first free byte
    std::uintptr_t end_ = 0;
};

} // namespace
} // namespace Engine::Json

template <> struct boost::json::is_deallocate_trivial<Engine::Json::RowArena> : std::true_type {};

namespace Engine::Json {
namespace {

class RowSink {
public:
    RowSink(const std::function<void(const Value&, std::size_t)>& onRow, RowArena& arena)
        : arena(arena), onRow_(onRow) {}

    RowArena& arena;
    bool inRow = false;
    bool notAList = false;
    std::exception_ptr refused; // what the callback raised

    void Hand(Value row) {
        try {
            onRow_(row, index_++);
        } catch (...) {
            refused = std::current_exception();
        }
    }

private:
    const std::function<void(const Value&, std::size_t)>& onRow_;
    std::size_t index_ = 0;
};

// One row reader per thread, kept between texts for the room its parser and arena grew to; a text
// read from within a row's callback gets a reader of its own.
struct KeptRowReader {
    RowArena arena;
    boost::json::basic_parser<Builder> parser{Options()};
    bool busy = false;
};

} // namespace

bool Builder::Begin() {
    if (!rows) {
        return true;
    }
    if (!building) {
        return false;
    }
    if (depth == 0) {
        rows->notAList = true;
        building = false;
        return false;
    }
    if (depth == 1 && !rows->inRow) {
        rows->inRow = true;
        st.reset(boost::json::storage_ptr(&rows->arena));
    }
    return true;
}

void Builder::End() {
    if (!rows || depth != 1) {
        return;
    }
    rows->inRow = false;
    rows->Hand(st.release());
    rows->arena.Reset();
    if (rows->refused) {
        building = false;
    }
}

RowsRead ReadRows(std::string_view text, const std::function<void(const Value& row, std::size_t index)>& onRow,
                  std::string* error) {
    static thread_local KeptRowReader kept;
    std::optional<KeptRowReader> own;
    KeptRowReader* reader = &kept;
    if (kept.busy) {
        reader = &own.emplace();
    }
    RowSink sink(onRow, reader->arena);
    reader->busy = true;
    // The values of a row cut short by a fault are dropped, and their room given back.
    struct Free {
        KeptRowReader* reader;
        ~Free() {
            reader->parser.handler().rows = nullptr;
            reader->parser.handler().st.reset();
            reader->arena.Reset();
            reader->busy = false;
        }
    } free{reader};

    // The fast reader first; a text it cannot vouch for (a fault among them) is read again here.
    using Rows = RowSink;
    struct FastRows final : fast::RowSink {
        explicit FastRows(Rows& rows) : sink(rows) {}
        Rows& sink;
        boost::json::storage_ptr BeginRow() override { return boost::json::storage_ptr(&sink.arena); }
        bool Hand(Value row) override {
            sink.Hand(std::move(row));
            sink.arena.Reset();
            return !sink.refused;
        }
    } fastRows(sink);
    switch (fast::ReadRows(text, reader->parser.handler().st, fastRows)) {
    case fast::Outcome::Read:
        if (sink.refused) {
            std::rethrow_exception(sink.refused);
        }
        return RowsRead::List;
    case fast::Outcome::NotAList:
        return RowsRead::NotAList;
    case fast::Outcome::Unsure:
        break;
    }

    Prepare(reader->parser, &sink);
    std::string reason;
    std::size_t offset = 0;
    if (!Run(reader->parser, text, reason, offset)) {
        if (error) {
            Position p = PositionOf(text, offset);
            *error = ParseError(reason, offset, p.line, p.column).what();
        }
        return RowsRead::Invalid;
    }
    if (sink.refused) {
        std::rethrow_exception(sink.refused);
    }
    return sink.notAList ? RowsRead::NotAList : RowsRead::List;
}

Value DeepCopy(const Value& value) {
    return Value(value, boost::json::storage_ptr());
}

namespace {

constexpr char kHex[] = "0123456789abcdef";

void AppendUnit(std::string& out, unsigned unit) {
    char buf[6] = {'\\',
                   'u',
                   kHex[(unit >> 12) & 0xF],
                   kHex[(unit >> 8) & 0xF],
                   kHex[(unit >> 4) & 0xF],
                   kHex[unit & 0xF]};
    out.append(buf, 6);
}

// Decodes one UTF-8 sequence at s[i]; answers the code point and advances i, or -1 (one byte
// consumed) when the bytes are not valid UTF-8.
long DecodeUtf8(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    int len = 0;
    unsigned long cp = 0;
    unsigned long min = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return -1;
    }
    if (i + len > s.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += len;
    return static_cast<long>(cp);
}

void WriteString(std::string_view s, std::string& out) {
    out.push_back('"');
    std::size_t i = 0;
    while (i < s.size()) {
        // Copy the run of plain printable ASCII in one go.
        std::size_t run = i;
        while (run < s.size()) {
            unsigned char c = static_cast<unsigned char>(s[run]);
            if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') {
                break;
            }
            ++run;
        }
        out.append(s.data() + i, run - i);
        i = run;
        if (i >= s.size()) {
            break;
        }
        unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '"':
            out += "\\\"";
            ++i;
            continue;
        case '\\':
            out += "\\\\";
            ++i;
            continue;
        case '\b':
            out += "\\b";
            ++i;
            continue;
        case '\f':
            out += "\\f";
            ++i;
            continue;
        case '\n':
            out += "\\n";
            ++i;
            continue;
        case '\r':
            out += "\\r";
            ++i;
            continue;
        case '\t':
            out += "\\t";
            ++i;
            continue;
        default:
            break;
        }
        long cp = DecodeUtf8(s, i);
        if (cp < 0) {
            AppendUnit(out, 0xFFFD);
        } else if (cp >= 0x10000) {
            unsigned long v = static_cast<unsigned long>(cp) - 0x10000;
            AppendUnit(out, static_cast<unsigned>(0xD800 + (v >> 10)));
            AppendUnit(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
        } else {
            AppendUnit(out, static_cast<unsigned>(cp));
        }
    }
    out.push_back('"');
}

template <class T> void AppendNumber(std::string& out, T v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendDouble(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    AppendNumber(out, d);
}

void Indent(std::string& out, int depth) {
    out.push_back('\n');
    out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

void WriteValue(const Value& v, std::string& out, bool pretty, int depth) {
    switch (v.kind()) {
    case Kind::null:
        out += "null";
        return;
    case Kind::bool_:
        out += v.get_bool() ? "true" : "false";
        return;
    case Kind::int64:
        AppendNumber(out, v.get_int64());
        return;
    case Kind::uint64:
        AppendNumber(out, v.get_uint64());
        return;
    case Kind::double_:
        AppendDouble(out, v.get_double());
        return;
    case Kind::string:
        WriteString(v.get_string(), out);
        return;
    case Kind::array: {
        const Array& a = v.get_array();
        out.push_back('[');
        bool first = true;
        for (const Value& item : a) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            if (pretty) {
                Indent(out, depth + 1);
            }
            WriteValue(item, out, pretty, depth + 1);
        }
        if (pretty && !a.empty()) {
            Indent(out, depth);
        }
        out.push_back(']');
        return;
    }
    case Kind::object: {
        const Object& o = v.get_object();
        out.push_back('{');
        bool first = true;
        for (const auto& member : o) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            if (pretty) {
                Indent(out, depth + 1);
            }
            WriteString(member.key(), out);
            out += pretty ? ": " : ":";
            WriteValue(member.value(), out, pretty, depth + 1);
        }
        if (pretty && !o.empty()) {
            Indent(out, depth);
        }
        out.push_back('}');
        return;
    }
    }
}

} // namespace

ParseError::ParseError(const std::string& reason, std::size_t offset_, std::size_t line_, std::size_t column_)
    : std::runtime_error("JSON parse error at line " + std::to_string(line_) + ", column " +
                         std::to_string(column_) + ": " + reason),
      offset(offset_), line(line_), column(column_) {}

Value Parse(std::string_view text) {
    std::string reason;
    std::size_t offset = 0;
    auto v = ParseImpl(text, reason, offset);
    if (!v) {
        Position p = PositionOf(text, offset);
        throw ParseError(reason, offset, p.line, p.column);
    }
    return std::move(*v);
}

namespace {
std::optional<Value> TryParseWith(std::string_view text, std::string* error, boost::json::storage_ptr storage) {
    std::string reason;
    std::size_t offset = 0;
    auto v = ParseImpl(text, reason, offset, std::move(storage));
    if (!v && error) {
        Position p = PositionOf(text, offset);
        *error = ParseError(reason, offset, p.line, p.column).what();
    }
    return v;
}
} // namespace

std::optional<Value> TryParse(std::string_view text, std::string* error) {
    return TryParseWith(text, error, {});
}

namespace {
// A monotonic arena whose first block is kept for the next parse on the same thread. The block
// goes back only when the arena itself is destroyed, that is when the last value made in it (or
// copied out of it) is gone, so nothing still in use is ever written over.
class ReusedArena final : public boost::json::memory_resource {
public:
    explicit ReusedArena(std::size_t size) : block_(Take(size)), arena_(block_.data.get(), block_.size) {}
    ~ReusedArena() override { GiveBack(std::move(block_)); }

private:
    struct Block {
        std::unique_ptr<unsigned char[]> data;
        std::size_t size = 0;
    };
    // The largest block kept between parses; a bigger one is released.
    static constexpr std::size_t kKeptLimit = std::size_t(1) << 24;

    static Block& Spare() {
        static thread_local Block spare;
        return spare;
    }
    static Block Take(std::size_t size) {
        Block& spare = Spare();
        if (spare.data && spare.size >= size) {
            return std::exchange(spare, Block{});
        }
        const std::size_t rounded = std::max<std::size_t>(size, 4096);
        return Block{std::unique_ptr<unsigned char[]>(new unsigned char[rounded]), rounded};
    }
    static void GiveBack(Block block) {
        Block& spare = Spare();
        if (block.size <= kKeptLimit && block.size > spare.size) {
            spare = std::move(block);
        }
    }

    void* do_allocate(std::size_t n, std::size_t align) override { return arena_.allocate(n, align); }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const boost::json::memory_resource& other) const noexcept override { return this == &other; }

    Block block_;
    boost::json::monotonic_resource arena_;
};
} // namespace
} // namespace Engine::Json

// Values in the arena need no element-by-element release.
template <> struct boost::json::is_deallocate_trivial<Engine::Json::ReusedArena> : std::true_type {};

namespace Engine::Json {

std::optional<Value> TryParseInArena(std::string_view text, std::string* error) {
    // Nodes take about as much room again as their text; the arena grows past that when needed.
    boost::json::storage_ptr storage = boost::json::make_shared_resource<ReusedArena>(text.size() * 2 + 256);
    // The fast reader first; a text it cannot vouch for (a fault among them) is read again here.
    {
        boost::json::value_stack st;
        Value out;
        if (fast::Read(text, st, storage, out) == fast::Outcome::Read) {
            return out;
        }
    }
    return TryParseWith(text, error, std::move(storage));
}

namespace {
// Key equality without a call into memcmp for the short keys of table rows: most keys of a row
// differ from the asked one in length or in their last or first byte.
inline bool SameKey(std::string_view member, std::string_view key) {
    const std::size_t n = key.size();
    if (member.size() != n) {
        return false;
    }
    if (n == 0) {
        return true;
    }
    if (member[n - 1] != key[n - 1] || member[0] != key[0]) {
        return false;
    }
    return n <= 2 || std::memcmp(member.data() + 1, key.data() + 1, n - 2) == 0;
}

// Records up to this size are searched in order, which costs about what a hint would; larger ones
// (the wide rows of a few tables) through the hints, then the library's hash table.
constexpr std::size_t kScannedRecordSize = 16;

// Where a key was last found in a large record, per thread: the rows of one table mostly share
// their layout, so the place a key had in the previous row is tried first in the next one. An
// entry is only a place to try, checked against the record's own key there.
struct PlaceMemo {
    static constexpr std::size_t kSlots = 256;
    static constexpr std::size_t kKeptKey = 23;
    struct Slot {
        char key[kKeptKey] = {};
        std::uint8_t size = 0; // 0: none kept (an empty key is never kept)
        std::uint32_t place = 0;
    };
    Slot slots[kSlots];

    static std::size_t SlotOf(std::string_view key) {
        const std::size_t n = key.size();
        const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(key[i])); };
        return (n * 61 + byte(0) * 7 + byte(n / 2) * 131 + byte(n - 1) * 31) & (kSlots - 1);
    }
};

constinit thread_local PlaceMemo placeMemo;
constinit thread_local const Object* lastRecord = nullptr;
constinit thread_local std::size_t nextPlace = 0;
} // namespace

const Value* Member(const Object& record, std::string_view key) {
    // Only hints: the member at a hinted place is taken only when its key is the one asked for,
    // and keys are unique in a record, so a stale hint (even one from a record since gone or
    // changed in place) costs one comparison and never gives a wrong member.
    const std::size_t size = record.size();
    const boost::json::key_value_pair* const members = record.begin();
    if (&record == lastRecord && nextPlace < size && SameKey(members[nextPlace].key(), key)) {
        return &members[nextPlace++].value();
    }
    std::size_t found = size;
    if (size <= kScannedRecordSize) {
        for (std::size_t i = 0; i < size; ++i) {
            if (SameKey(members[i].key(), key)) {
                found = i;
                break;
            }
        }
    } else {
        PlaceMemo::Slot* slot = nullptr;
        if (!key.empty() && key.size() <= PlaceMemo::kKeptKey) {
            slot = &placeMemo.slots[PlaceMemo::SlotOf(key)];
            if (SameKey(std::string_view(slot->key, slot->size), key) && slot->place < size &&
                SameKey(members[slot->place].key(), key)) {
                found = slot->place;
            }
        }
        if (found == size) {
            auto it = record.find(key);
            if (it == record.end()) {
                return nullptr;
            }
            found = std::size_t(it - members);
            if (slot) {
                // A slot keeping another key is taken over by this one.
                std::memcpy(slot->key, key.data(), key.size());
                slot->size = static_cast<std::uint8_t>(key.size());
                slot->place = static_cast<std::uint32_t>(found);
            }
        }
    }
    if (found == size) {
        return nullptr;
    }
    lastRecord = &record;
    nextPlace = found + 1;
    return &members[found].value();
}

std::string Write(const Value& value) {
    std::string out;
    Write(value, out);
    return out;
}

void Write(const Value& value, std::string& out) {
    WriteValue(value, out, false, 0);
}

std::string WritePretty(const Value& value) {
    std::string out;
    WriteValue(value, out, true, 0);
    return out;
}

double FloatAsDouble(float value) {
    if (!std::isfinite(value)) {
        return static_cast<double>(value);
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    // Reading the shortest text as a double and narrowing could in theory round twice; keep the
    // exact widening then, so the float always comes back.
    if (static_cast<float>(d) != value) {
        return static_cast<double>(value);
    }
    return d;
}

Value Float(float value) {
    return Value(FloatAsDouble(value));
}

std::string DoubleText(double value) {
    std::string out;
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    AppendNumber(out, value);
    return out;
}

std::string FloatText(float value) {
    std::string out;
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    AppendNumber(out, value);
    return out;
}

std::string ToText(const Value& value) {
    switch (value.kind()) {
    case Kind::null:
        return {};
    case Kind::bool_:
        return value.get_bool() ? "True" : "False";
    case Kind::int64:
        return std::to_string(value.get_int64());
    case Kind::uint64:
        return std::to_string(value.get_uint64());
    case Kind::double_:
        return DoubleText(value.get_double());
    case Kind::string:
        return std::string(value.get_string());
    case Kind::array:
    case Kind::object:
        return Write(value);
    }
    return {};
}

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::null:
        return "null";
    case Kind::bool_:
        return "bool";
    case Kind::int64:
        return "int64";
    case Kind::uint64:
        return "uint64";
    case Kind::double_:
        return "double";
    case Kind::string:
        return "string";
    case Kind::array:
        return "array";
    case Kind::object:
        return "object";
    }
    return "unknown";
}

} // namespace Engine::Json
