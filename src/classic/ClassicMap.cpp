/*
 * Turns a JSON text resource into a ClassicMap, or into no value and a reason at the first thing
 * it rejects. Load checks the id, fetches the text and hands it to Parse, which reads the board,
 * the refill, the tutorial and then both fighters through ReadFighter. Everything is gathered in a
 * local map that is returned only at the end, so a caller never receives a half-filled one. The
 * error text is written only on failure, so its content means nothing after a success.
 */
#include "classic/ClassicMap.h"

#include "collapse/board/grid/BoardPicture.h"
#include "engine/platform/TextAssets.h"
#include "engine/util/Enum.h"
#include "engine/util/Json.h"

namespace {
std::string Path(const std::string& id) { return "ClassicMaps/" + id; }

// Fills out as it reads, so a false result can leave it partly written; Parse then drops the whole
// map. The error is only the tail of a sentence, which Parse completes: "user has no hp" becomes
// "map m1 user has no hp".
bool ReadFighter(const Engine::Json::Object& map, const char* side, ClassicMap::Fighter& out, std::string& error) {
    const Engine::Json::Value* value = map.if_contains(side);
    if (!value || !value->is_object()) {
        error = std::string("has no \"") + side + "\" fighter";
        return false;
    }
    const Engine::Json::Object& f = value->get_object();
    const Engine::Json::Value* character = f.if_contains("character");
    if (!character || !character->is_string() || character->get_string().empty()) {
        error = std::string(side) + " names no character";
        return false;
    }
    out.character = std::string(character->get_string());
    const Engine::Json::Value* hp = f.if_contains("hp");
    // The range is tested on the 64-bit value, before the cast to int below: 1 and 1000000 pass, 0
    // and 1000001 fail.
    if (!hp || !hp->is_int64() || hp->get_int64() < 1 || hp->get_int64() > 1000000) {
        error = std::string(side) + " has no hp";
        return false;
    }
    out.hp = int(hp->get_int64());
    if (const Engine::Json::Value* stats = f.if_contains("stats"); stats && stats->is_object()) {
        for (const auto& [name, v] : stats->get_object()) {
            const std::optional<GemType> colour = Engine::ParseEnum<GemType>(std::string_view(name));
            // One bad entry fails the whole fighter, whereas a missing "stats" or one that is no
            // object just leaves the stats empty. The name must also be a coloured gem, since
            // parsing as a GemType is not enough.
            if (!colour || !GemTypeExtensions::IsColoredGem(*colour) || !v.is_int64()) {
                error = std::string(side) + " stat \"" + std::string(name) + "\" is no colour with a whole number";
                return false;
            }
            out.stats[*colour] = int(v.get_int64());
        }
    }
    if (const Engine::Json::Value* level = f.if_contains("aiLevel"); level && level->is_int64()) {
        out.aiLevel = int(level->get_int64());
    }
    if (const Engine::Json::Value* abilities = f.if_contains("abilities"); abilities && abilities->is_array()) {
        for (const Engine::Json::Value& a : abilities->get_array()) {
            // An entry that is no object gives a null id and so shares the error below; the later
            // get_object() for the meter relies on that.
            const Engine::Json::Value* id = a.is_object() ? a.get_object().if_contains("id") : nullptr;
            if (!id || !id->is_string()) {
                error = std::string(side) + " lists an ability without an id";
                return false;
            }
            ClassicMap::Ability ability;
            ability.id = std::string(id->get_string());
            if (const Engine::Json::Value* meter = a.get_object().if_contains("meter"); meter && meter->is_int64()) {
                ability.meter = int(meter->get_int64());
            }
            out.abilities.push_back(std::move(ability));
        }
    }
    return true;
}
} // namespace

bool ClassicMap::IsValidId(const std::string& id) {
    // An id of 64 characters still passes, one of 65 does not.
    if (id.empty() || id.size() > 64) {
        return false;
    }
    for (char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool ClassicMap::Exists(const std::string& id) { return IsValidId(id) && Engine::TextAssets::Exists(Path(id)); }

std::optional<ClassicMap> ClassicMap::Load(const std::string& id, std::string& error) {
    // An invalid id is never looked up and ends in the same "is missing" error as an absent
    // resource.
    const std::optional<std::string> text = IsValidId(id) ? Engine::TextAssets::Load(Path(id)) : std::nullopt;
    if (!text) {
        error = "map " + id + " is missing";
        return std::nullopt;
    }
    return Parse(id, *text, error);
}

std::optional<ClassicMap> ClassicMap::Parse(const std::string& id, const std::string& text, std::string& error) {
    std::string reason;
    const std::optional<Engine::Json::Value> json = Engine::Json::TryParse(text, &reason);
    if (!json || !json->is_object()) {
        error = "map " + id + " is no JSON record" + (reason.empty() ? "" : ": " + reason);
        return std::nullopt;
    }
    const Engine::Json::Object& root = json->get_object();
    ClassicMap map;
    map.id = id;
    const Engine::Json::Value* board = root.if_contains("board");
    if (!board || !board->is_array() || board->get_array().empty()) {
        error = "map " + id + " has no board";
        return std::nullopt;
    }
    std::size_t width = 0;
    for (std::size_t r = 0; r < board->get_array().size(); ++r) {
        const Engine::Json::Value& row = board->get_array()[r];
        if (!row.is_string()) {
            error = "map " + id + " row " + std::to_string(r) + " is no text";
            return std::nullopt;
        }
        const std::string_view letters = row.get_string();
        // Row 0 sets the width and each later row must equal it, which is what lets Width() look
        // at the first row alone. Rows of 8 and 7 letters stop with "row 1 has 7 cells, row 0 has
        // 8".
        if (r == 0) {
            width = letters.size();
        } else if (letters.size() != width) {
            error = "map " + id + " row " + std::to_string(r) + " has " + std::to_string(letters.size()) +
                    " cells, row 0 has " + std::to_string(width);
            return std::nullopt;
        }
        std::vector<std::optional<GemType>> cells;
        for (std::size_t c = 0; c < letters.size(); ++c) {
            // The dot is taken out before the lookup because an empty lookup result means an
            // unknown letter, while an empty cell is a valid one.
            if (letters[c] == '.') {
                cells.emplace_back(std::nullopt);
                continue;
            }
            const std::optional<GemType> gem = GXProto::BoardPicture::ClassicLetterGem(letters[c]);
            if (!gem) {
                // The position is column, then row, both from 0: the third letter of the first row
                // is cell "2,0".
                error = "map " + id + " cell " + std::to_string(c) + "," + std::to_string(r) + " has the unknown letter \"" +
                        std::string(1, letters[c]) + "\"";
                return std::nullopt;
            }
            cells.emplace_back(gem);
        }
        map.board.push_back(std::move(cells));
    }
    // Catches a board such as ["", ""], whose rows agree on a width of 0; a board without rows has
    // already failed above.
    if (width == 0) {
        error = "map " + id + " has an empty board";
        return std::nullopt;
    }
    if (const Engine::Json::Value* refill = root.if_contains("refill"); refill && refill->is_string()) {
        const std::string_view letters = refill->get_string();
        // Order and repeats are kept as written. Unlike on the board, a dot has no special
        // treatment here and goes through the letter lookup.
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const std::optional<GemType> gem = GXProto::BoardPicture::ClassicLetterGem(letters[i]);
            if (!gem) {
                error = "map " + id + " refill " + std::to_string(i) + " has the unknown letter \"" +
                        std::string(1, letters[i]) + "\"";
                return std::nullopt;
            }
            map.refill.push_back(*gem);
        }
    }
    if (const Engine::Json::Value* tutorial = root.if_contains("tutorial"); tutorial && tutorial->is_string()) {
        map.tutorial = std::string(tutorial->get_string());
    }
    std::string side;
    // The user is read first and a failure skips the opponent, so when both are wrong only the
    // user's reason is reported.
    if (!ReadFighter(root, "user", map.user, side) || !ReadFighter(root, "opponent", map.opponent, side)) {
        error = "map " + id + " " + side;
        return std::nullopt;
    }
    return map;
}
