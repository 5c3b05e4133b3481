// The simdjson floor of loading tables: the zip read and inflated as for the plain floor
// (PlainTables.h), each text parsed by simdjson's DOM parser (one parser kept for all, as the
// engine's fast reader keeps one).
#pragma once
#include <simdjson.h>

#include <stdexcept>
#include <string>

#include "PlainTables.h"

namespace SimdTables {

inline int InflateAndParse(const std::vector<std::uint8_t>& zip) {
    static simdjson::dom::parser parser;
    return PlainTables::ForEachInflated(zip, [&](const std::string& text) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS) {
            throw std::runtime_error("bad JSON");
        }
    });
}

// CPU seconds to read the zip file and inflate and parse all of it, once.
inline double Seconds(const std::string& path) {
    const double start = PlainTables::ThreadCpuSeconds();
    InflateAndParse(PlainTables::ReadFile(path));
    return PlainTables::ThreadCpuSeconds() - start;
}

} // namespace SimdTables
