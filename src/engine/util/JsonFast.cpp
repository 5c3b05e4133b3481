#include "engine/util/JsonFast.h"

#include <simdjson.h>

#include <cstring>
#include <memory>
#include <optional>

namespace Engine::Json::fast {

namespace {

// One parser per thread, kept between texts for the room it grew to, with the padded copy of the
// text it reads (simdjson reads a little past a text's end). A text read while the thread's
// parser is in use (from within a row's callback) gets a parser of its own.
struct Kept {
    simdjson::dom::parser parser{simdjson::SIMDJSON_MAXSIZE_BYTES};
    std::unique_ptr<char[]> padded;
    std::size_t room = 0;
    bool busy = false;
};

struct Lease {
    Kept* kept;
    std::optional<Kept> own;
    Lease() {
        static thread_local Kept threadKept;
        kept = &threadKept;
        if (kept->busy) {
            kept = &own.emplace();
        }
        kept->busy = true;
    }
    ~Lease() { kept->busy = false; }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
};

// The parsed document, or none for a fault or a text nested too deep.
std::optional<simdjson::dom::element> Parse(Kept& k, std::string_view text) {
    const std::size_t need = text.size() + simdjson::SIMDJSON_PADDING;
    if (k.room < need) {
        k.padded.reset(new char[need]);
        k.room = need;
    }
    std::memcpy(k.padded.get(), text.data(), text.size());
    std::memset(k.padded.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    if (k.parser.max_depth() != kMaxDepth || k.parser.capacity() < text.size()) {
        if (k.parser.allocate(std::max<std::size_t>(text.size(), 4096), kMaxDepth) != simdjson::SUCCESS) {
            return std::nullopt;
        }
    }
    simdjson::dom::element root;
    if (k.parser.parse(k.padded.get(), text.size(), false).get(root) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    return root;
}

// Whether a double read as zero appears anywhere in the document. simdjson reads an exponent of
// any length (1e-99999999999 is 0), while the exact reader refuses one beyond the int range; only
// a zero can come from such an exponent (a huge positive one with a non-zero mantissa is a fault
// to simdjson too). Read straight off the parsed tape, one word after another: a walk through the
// elements cost as much as a tenth of what building the rows does.
bool HasZeroDouble(const simdjson::dom::document& doc) {
    const std::uint64_t* tape = doc.tape.get();
    // The root word holds the place of the closing root word.
    const std::size_t end = std::size_t(tape[0] & simdjson::internal::JSON_VALUE_MASK);
    for (std::size_t i = 1; i < end; ++i) {
        switch (char(tape[i] >> 56)) {
        case 'd': {
            double d;
            std::memcpy(&d, &tape[i + 1], sizeof d);
            if (d == 0.0) {
                return true;
            }
            ++i; // the number's own word
            break;
        }
        case 'l':
        case 'u':
            ++i;
            break;
        default:
            break;
        }
    }
    return false;
}

// Whether a number of the (valid) text has an exponent of ten or more significant digits, the
// range where the exact reader may refuse it. Strings are skipped.
bool HasLongExponent(std::string_view text) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\') {
                    ++i;
                }
            }
            continue;
        }
        if (c != 'e' && c != 'E') {
            continue;
        }
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        while (j < n && text[j] == '0') {
            ++j;
        }
        std::size_t digits = 0;
        while (j < n && text[j] >= '0' && text[j] <= '9') {
            ++digits;
            ++j;
        }
        if (digits >= 10) {
            return true;
        }
        i = j - 1;
    }
    return false;
}

// Whether the exact reader could judge the text otherwise than simdjson did.
bool MayDisagree(const simdjson::dom::document& doc, std::string_view text) {
    return HasZeroDouble(doc) && HasLongExponent(text);
}

void Build(simdjson::dom::element e, boost::json::value_stack& st) {
    switch (e.type()) {
    case simdjson::dom::element_type::ARRAY: {
        std::size_t n = 0;
        for (simdjson::dom::element item : simdjson::dom::array(e)) {
            Build(item, st);
            ++n;
        }
        st.push_array(n);
        return;
    }
    case simdjson::dom::element_type::OBJECT: {
        std::size_t n = 0;
        for (simdjson::dom::key_value_pair member : simdjson::dom::object(e)) {
            st.push_key(boost::json::string_view(member.key.data(), member.key.size()));
            Build(member.value, st);
            ++n;
        }
        st.push_object(n);
        return;
    }
    case simdjson::dom::element_type::INT64:
        st.push_int64(std::int64_t(e));
        return;
    case simdjson::dom::element_type::UINT64:
        st.push_uint64(std::uint64_t(e));
        return;
    case simdjson::dom::element_type::DOUBLE:
        st.push_double(double(e));
        return;
    case simdjson::dom::element_type::STRING: {
        const std::string_view s(e);
        st.push_string(boost::json::string_view(s.data(), s.size()));
        return;
    }
    case simdjson::dom::element_type::BOOL:
        st.push_bool(bool(e));
        return;
    case simdjson::dom::element_type::NULL_VALUE:
        st.push_null();
        return;
    }
}

} // namespace

Outcome ReadRows(std::string_view text, boost::json::value_stack& st, RowSink& sink) {
    Lease lease;
    const std::optional<simdjson::dom::element> root = Parse(*lease.kept, text);
    if (!root || MayDisagree(lease.kept->parser.doc, text)) {
        return Outcome::Unsure;
    }
    if (root->type() != simdjson::dom::element_type::ARRAY) {
        return Outcome::NotAList;
    }
    for (simdjson::dom::element row : simdjson::dom::array(*root)) {
        st.reset(sink.BeginRow());
        Build(row, st);
        if (!sink.Hand(st.release())) {
            break;
        }
    }
    return Outcome::Read;
}

Outcome Read(std::string_view text, boost::json::value_stack& st, boost::json::storage_ptr storage,
             boost::json::value& out) {
    Lease lease;
    const std::optional<simdjson::dom::element> root = Parse(*lease.kept, text);
    if (!root || MayDisagree(lease.kept->parser.doc, text)) {
        return Outcome::Unsure;
    }
    st.reset(std::move(storage));
    Build(*root, st);
    out = st.release();
    return Outcome::Read;
}

} // namespace Engine::Json::fast
