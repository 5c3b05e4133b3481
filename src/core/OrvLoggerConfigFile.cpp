/*
 * Keeps one optional setting, the channel filter text, in a JSON file and derives from it the list
 * of channel names in _ChannelFilters. Construction reads the file and builds the list. Setting a
 * different value replaces the text, rebuilds the list and writes the file, in that order, while
 * setting an equal value touches neither list nor disk.
 */
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/OrvLogger.h"
#include "engine/util/Json.h"

OrvLoggerConfigFile::OrvLoggerConfigFile(std::string filePath) : path(std::move(filePath)) { Load(); }

void OrvLoggerConfigFile::Load() {
    // Starting from the defaults lets a missing file, unparsable JSON, a root that is no object or
    // a value that is no string pass quietly.
    config = OrvLoggerConfig{};
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::stringstream buffer;
        buffer << in.rdbuf();
        auto parsed = Engine::Json::TryParse(buffer.str());
        if (parsed && parsed->is_object()) {
            if (auto* v = parsed->as_object().if_contains("channelFilter"); v && v->is_string()) {
                config.channelFilter = std::string(v->as_string());
            }
        }
    }
    UpdateChannelFilters();
}

void OrvLoggerConfigFile::UpdateChannelFilters() {
    if (!config.channelFilter) {
        _ChannelFilters.reset();
        return;
    }
    // The text "net, ui,,net" gives "net", "ui" and an empty name: blanks around a piece are cut,
    // repeats are dropped, and first appearances keep their order.
    std::vector<std::string> names;
    const std::string& text = *config.channelFilter;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        auto first = piece.find_first_not_of(" \t\r\n");
        auto last = piece.find_last_not_of(" \t\r\n");
        piece = first == std::string::npos ? std::string() : piece.substr(first, last - first + 1);
        if (std::find(names.begin(), names.end(), piece) == names.end()) {
            names.push_back(piece);
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    _ChannelFilters = std::move(names);
}

void OrvLoggerConfigFile::SetChannelFilterStr(std::optional<std::string> value) {
    if (value == config.channelFilter) {
        return;
    }
    config.channelFilter = std::move(value);
    UpdateChannelFilters();
    Save();
}

void OrvLoggerConfigFile::Save() {
    Engine::Json::Object o;
    if (config.channelFilter) {
        o["channelFilter"] = *config.channelFilter;
    } else {
        // Load accepts only strings, so a null reads back as the default.
        o["channelFilter"] = nullptr;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("Could not write " + path);
    }
    out << Engine::Json::Write(o);
    if (!out) {
        throw std::runtime_error("Could not write " + path);
    }
}
