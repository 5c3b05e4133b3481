// What a pictured run showed the player, and the rule its texts keep. A run with --screenshots
// and --log writes one record per picture into the detailed log:
//   [Log] screen picture 012-push-frontEnd_mail.png: "Mail", "Claim All"
// A text may hold line breaks, so a record runs on until the next line that starts with "[".
// The rule: no text a player reads is a key, a row id (among them any one-word CamelCase id of a
// sample table's row, "MoveUpgradeToken"), a raw "Kind:amount" or "Kind xN" pair, a bare player
// id, an enumeration name followed by ":", or a countdown longer than a month.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/util/Json.h"

namespace E2e {

struct PictureRecord {
    std::string picture; // "012-push-frontEnd_mail.png"
    std::vector<std::string> texts;
};

// The picture records of a detailed log, in the order they were written.
inline std::vector<PictureRecord> ReadPictureRecords(const std::string& log) {
    const std::string marker = "screen picture ";
    std::vector<PictureRecord> records;
    std::istringstream in(log);
    std::string record;
    const auto finish = [&] {
        const std::size_t at = record.find(marker);
        const std::size_t colon = record.find(".png:", at);
        if (at == std::string::npos || colon == std::string::npos) {
            return;
        }
        PictureRecord out;
        out.picture = record.substr(at + marker.size(), colon + 4 - at - marker.size());
        // Texts are written as they stand, each in quotes, joined by ", ".
        for (std::size_t open = record.find('"', colon); open != std::string::npos;) {
            const std::size_t next = record.find("\", \"", open + 1);
            const std::size_t end = next == std::string::npos ? record.rfind('"') : next;
            if (end <= open) {
                break;
            }
            out.texts.push_back(record.substr(open + 1, end - open - 1));
            open = next == std::string::npos ? std::string::npos : next + 3;
        }
        records.push_back(std::move(out));
    };
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("[")) {
            finish();
            record = line;
        } else if (!record.empty()) {
            record += "\n" + line;
        }
    }
    finish();
    return records;
}

inline std::vector<PictureRecord> ReadPictureRecordsFrom(const std::string& logFile) {
    std::ifstream in(logFile);
    return ReadPictureRecords(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// One thing the player must never read, with a text it must catch and one it must let pass.
struct TextRule {
    const char* what;
    std::regex pattern;
    // For a pattern that alone says too much: whether the match breaks the rule.
    bool (*breaks)(const std::smatch&) = nullptr;
    const char* mustCatch;
    const char* mustPass;
};

// Hours of a countdown beyond a month (31 days) are no plausible timer.
inline bool OverAMonth(const std::smatch& match) {
    return std::strtoll(match[1].str().c_str(), nullptr, 10) > 31 * 24;
}

// The ids of the sample tables' rows (the values of their "...ID" and "...Id" columns) that are
// one CamelCase word: a player reads a currency's or an item's name, never these.
inline const std::set<std::string>& CamelCaseRowIds() {
    static const std::set<std::string> ids = [] {
        static const std::regex camel(R"([A-Z][a-z0-9]+([A-Z][a-z0-9]*)+)");
        std::set<std::string> out;
        const std::filesystem::path tables =
            std::filesystem::path(QUILLFEN_SOURCE_DIR) / "data" / "blueprints";
        for (const auto& file : std::filesystem::directory_iterator(tables)) {
            if (file.path().extension() != ".json") {
                continue;
            }
            std::ifstream in(file.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const std::optional<Engine::Json::Value> table = Engine::Json::TryParse(text);
            if (!table || !table->is_array()) {
                continue;
            }
            for (const auto& row : table->as_array()) {
                if (!row.is_object()) {
                    continue;
                }
                for (const auto& column : row.as_object()) {
                    const std::string_view key = column.key();
                    if ((key.ends_with("ID") || key.ends_with("Id")) && column.value().is_string()) {
                        std::string id(column.value().as_string());
                        if (std::regex_match(id, camel)) {
                            out.insert(std::move(id));
                        }
                    }
                }
            }
        }
        return out;
    }();
    return ids;
}

inline bool IsCamelCaseRowId(const std::smatch& match) {
    return CamelCaseRowIds().contains(match[0].str());
}

inline const std::vector<TextRule>& TextRules() {
    static const std::vector<TextRule> rules = {
        {"a text key", std::regex(R"(!![A-Za-z0-9_])"), nullptr, "!!BLD_HQ_DESC", "Ready!! Go"},
        {"a bare upper-case key", std::regex(R"(\b[A-Z][A-Z0-9]*(_[A-Z0-9]+)+\b)"), nullptr,
         "CURRENCY_CITY_WORKER", "10% OFF"},
        {"a row id",
         std::regex(R"(\b(Character|Ability|Poster|Skin|Quest)_[0-9]+\b|\b(BLD|SLOT)_[A-Za-z0-9_]+)"),
         nullptr, "Ability_1 Deal 20 damage", "Side Swipe"},
        {"a raw Kind:amount pair", std::regex(R"(\b[A-Za-z]+(_[A-Za-z0-9]+)*:[0-9]+\b)"), nullptr,
         "SoftCurrency:250", "User ID: P1"},
        {"a raw Kind xN pair",
         std::regex(R"(\b([A-Z][a-z0-9]+([A-Z][a-z0-9]*)+|[A-Za-z]+_[A-Za-z0-9_]+) x ?[0-9]+)"), nullptr,
         "HardCurrency x20", "Coins x500"},
        {"a row id of a sample table", std::regex(R"(\b[A-Z][a-z0-9]+([A-Z][a-z0-9]*)+\b)"), IsCamelCaseRowId,
         "MoveUpgradeToken 1 / 1", "FastLane 1 / 1"},
        {"a bare player id", std::regex(R"(^\s*P[0-9]+\s*$)"), nullptr, "P1", "Lv10"},
        {"an enumeration name and a colon", std::regex(R"(\b[A-Z][a-z]+([A-Z][a-z]+)+:)"), nullptr,
         "NoEffect: Power +5%", "Coins: 250"},
        {"a countdown of more than a month", std::regex(R"(\b([0-9]+):[0-5][0-9]:[0-5][0-9]\b)"), OverAMonth,
         "78850:56:46", "26:03:04"},
    };
    return rules;
}

// The text with its rich-text tags (<size=66%>, <sprite="Icon" index=0>, <color=#fff>) taken out.
inline std::string WithoutTags(const std::string& text) {
    static const std::regex tag(R"(<[^<>]*>)");
    return std::regex_replace(text, tag, "");
}

// What of the rule the text breaks; none when the player may read it.
inline std::optional<std::string> BrokenTextRule(const std::string& text) {
    const std::string plain = WithoutTags(text);
    for (const TextRule& rule : TextRules()) {
        for (std::sregex_iterator it(plain.begin(), plain.end(), rule.pattern), end; it != end; ++it) {
            if (!rule.breaks || rule.breaks(*it)) {
                return std::string(rule.what);
            }
        }
    }
    return std::nullopt;
}

// One line per text that breaks the rule: the picture, the text and what it is.
inline std::vector<std::string> ForbiddenTexts(const std::vector<PictureRecord>& records) {
    std::vector<std::string> out;
    for (const PictureRecord& record : records) {
        for (const std::string& text : record.texts) {
            if (auto broken = BrokenTextRule(text)) {
                out.push_back(record.picture + ": \"" + text + "\" is " + *broken);
            }
        }
    }
    return out;
}

} // namespace E2e
