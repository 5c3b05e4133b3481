/*
 * Turns the JSON text of a level into a LevelFile record. Read parses the text, fills a local
 * record key by key and moves it into the caller's only at the very end. The helpers above it
 * report a bad key by throwing through Fail, and Read's catch turns that exception into the error
 * text. The grid size is read early because the hidden-row check, the number of spawners and the
 * obstacle check all work from the clamped size. Numbered lists have no stored length, apart from
 * the goals: they run from index 0 to the first index that is absent.
 */
#include "collapse/board/grid/LevelFile.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "collapse/board/obstacles/ObstacleLevelKeys.h"
#include "core/RJUtils.h"
#include "core/ReaderErrors.h"
#include "engine/util/Text.h"

namespace GXProto {

namespace {

using Engine::Json::Object;
using Engine::Json::Value;
using OrvCore::RJUtils;

// Throwing lets a helper deep in a list give up the whole level without passing a status back.
// Being noreturn, it also lets NameOrDefault end on this call with no value to return.
[[noreturn]] void Fail(const std::string& why) { throw OrvCore::FormatException(why); }

// Builds a numbered key: prefix "goal", index 2 and suffix "_gemType" give "goal2_gemType".
std::string Key(std::string_view prefix, int i, std::string_view suffix = {}) {
    return std::string(prefix) + std::to_string(i) + std::string(suffix);
}

// Tests presence only, so a key that holds null counts as there. ReadSpawner relies on this to
// tell a null spawn list from a missing one.
bool Has(const Object& r, std::string_view key) { return Engine::Json::Member(r, key) != nullptr; }

// The nested object at key: none for a missing key or null; another kind fails.
const Object* ObjectAt(const Object& r, const std::string& key) {
    const Value* v = Engine::Json::Member(r, key);
    if (!v || v->is_null()) {
        return nullptr;
    }
    if (!v->is_object()) {
        Fail("\"" + key + "\" must be an object");
    }
    return &v->get_object();
}

// A count written as a decimal text ("3"); a number, null or any other text fails.
int IntegerText(const Object& r, const std::string& key) {
    // The lookup is dereferenced untested, so a caller must have checked Has for this key first,
    // as both limit readers do.
    const Value& v = *Engine::Json::Member(r, key);
    if (!v.is_string()) {
        Fail("\"" + key + "\" must be an integer text");
    }
    std::string_view t = Engine::Trim(std::string_view(v.get_string().data(), v.get_string().size()));
    // from_chars accepts a minus sign but no plus, so one leading plus is dropped by hand: " +3 "
    // is trimmed, loses its sign and reads as 3.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    int value = 0;
    const auto parsed = std::from_chars(t.data(), t.data() + t.size(), value);
    // The parse must use up the whole text: "3x" stops at the x and fails, and so does a number
    // too large for an int.
    if (t.empty() || parsed.ec != std::errc() || parsed.ptr != t.data() + t.size()) {
        Fail("\"" + key + "\" \"" + std::string(v.get_string()) + "\" is no integer");
    }
    return value;
}

// A value name where a non-text or empty value leaves the default (the spawn limits' rule).
template <class E> E NameOrDefault(const Object& r, const std::string& key, E fallback) {
    const Value* v = Engine::Json::Member(r, key);
    if (!v || !v->is_string() || v->get_string().empty()) {
        return fallback;
    }
    // Text that is present must name a value: a misspelt name fails the level instead of quietly
    // becoming the default.
    const std::string text(v->get_string());
    if (std::optional<E> value = Engine::ParseEnum<E>(text)) {
        return *value;
    }
    Fail("\"" + key + "\" \"" + text + "\" names no value");
}

// Reads the numbered limits into a list; a null object, from a missing or null "spawnLimits",
// gives an empty one.
std::vector<PZGameBoard::SpawnLimitInfo> ReadSpawnLimits(const Object* o) {
    std::vector<PZGameBoard::SpawnLimitInfo> limits;
    if (!o) {
        return limits;
    }
    static constexpr std::string_view names[] = {"spawnLimits_gemType_", "spawnLimits_obstacleType_",
                                                 "spawnLimits_minBoardCount_", "spawnLimits_maxBoardCount_",
                                                 "spawnLimits_maxSpawnsPerLevel_"};
    for (int i = 0;; ++i) {
        // An entry exists as long as one of its five keys does, so a limit may name only a
        // maximum. The first index with none of them ends the list: entries numbered 0, 1 and 3
        // give two limits.
        if (std::none_of(std::begin(names), std::end(names), [&](std::string_view n) { return Has(*o, Key(n, i)); })) {
            break;
        }
        PZGameBoard::SpawnLimitInfo limit;
        limit.gemType = NameOrDefault(*o, Key(names[0], i), GemType::None);
        limit.obstacleType = NameOrDefault(*o, Key(names[1], i), ObstacleType::None);
        // The counts are optional: without its key a count keeps the value SpawnLimitInfo is
        // constructed with.
        if (Has(*o, Key(names[2], i))) limit.minBoardCount = IntegerText(*o, Key(names[2], i));
        if (Has(*o, Key(names[3], i))) limit.maxBoardCount = IntegerText(*o, Key(names[3], i));
        if (Has(*o, Key(names[4], i))) limit.maxSpawnsPerLevel = IntegerText(*o, Key(names[4], i));
        limits.push_back(limit);
    }
    return limits;
}

std::vector<PZGameBoard::TileSpawnLimitInfo> ReadTileSpawnLimits(const Object* o) {
    std::vector<PZGameBoard::TileSpawnLimitInfo> limits;
    if (!o) {
        return limits;
    }
    static constexpr std::string_view names[] = {"tileSpawnLimits_tileName_", "tileSpawnLimits_maxBoardCount_",
                                                 "tileSpawnLimits_maxSpawnsPerLevel_"};
    for (int i = 0;; ++i) {
        // The same end rule as for the spawn limits: the list stops at the first index that has
        // none of the three keys.
        if (std::none_of(std::begin(names), std::end(names), [&](std::string_view n) { return Has(*o, Key(n, i)); })) {
            break;
        }
        PZGameBoard::TileSpawnLimitInfo limit;
        // Serialize writes a limit without a tile name as null; a value that is not text is passed
        // over here, so such a limit comes back without a name.
        if (const Value* name = Engine::Json::Member(*o, Key(names[0], i)); name && name->is_string()) {
            limit.tileName = std::string(name->get_string());
        }
        if (Has(*o, Key(names[1], i))) limit.maxBoardCount = IntegerText(*o, Key(names[1], i));
        if (Has(*o, Key(names[2], i))) limit.maxSpawnsPerLevel = IntegerText(*o, Key(names[2], i));
        limits.push_back(limit);
    }
    return limits;
}

// Reads the keys of column c, such as "spawner3_spawnList" for column 3.
LevelFile::Spawner ReadSpawner(const Object& r, int c) {
    LevelFile::Spawner spawner;
    const std::string prefix = "spawner" + std::to_string(c);
    spawner.spawningEnabled = RJUtils::LoadBool(r, prefix + "_spawningEnabled", true);
    spawner.spawnOrder = RJUtils::LoadEnum(r, prefix + "_spawnOrder", PZGameBlockSpawner::SpawnOrderType::Random);
    spawner.disableItemDrops = RJUtils::LoadBool(r, prefix + "_disableItemDrops", false);
    const std::string listKey = prefix + "_spawnList";
    // The key has to be present even when the spawner has no list of its own: null is a valid
    // answer, a missing key is an error.
    if (!Has(r, listKey)) {
        Fail("\"" + listKey + "\" is missing");
    }
    const Object* list = ObjectAt(r, listKey);
    if (!list) {
        return spawner;
    }
    // Made before the loop, so an object without entries gives a list that is present but empty,
    // which is not the same as none.
    spawner.spawnList.emplace();
    // Only the prefab key keeps the list going: an index that has a weight but no
    // "spawnBlockPrefab" ends it.
    for (int i = 0; Has(*list, Key("spawnBlockPrefab", i)); ++i) {
        LevelFile::SpawnEntry entry;
        entry.spawnBlockPrefab = RJUtils::LoadString(*list, Key("spawnBlockPrefab", i));
        if (Has(*list, Key("spawnWeight", i))) entry.spawnWeight = RJUtils::LoadInt(*list, Key("spawnWeight", i), 1);
        if (Has(*list, Key("spawnParams", i))) entry.spawnParams = RJUtils::LoadString(*list, Key("spawnParams", i), "");
        entry.disableSpawnDuringInitialFill = RJUtils::LoadBool(*list, Key("disableSpawnDuringInitialFill", i), false);
        if (Has(*list, Key("minSpawnRow", i))) entry.minSpawnRow = RJUtils::LoadInt(*list, Key("minSpawnRow", i), -1);
        if (Has(*list, Key("maxSpawnRow", i))) entry.maxSpawnRow = RJUtils::LoadInt(*list, Key("maxSpawnRow", i), -1);
        spawner.spawnList->push_back(std::move(entry));
    }
    return spawner;
}

// The level board's goal reader. None when the level names no "goalCount": the board then plays
// the level game's default goals themselves, not a copy.
std::optional<std::vector<GXGameGoal::GoalInfo>> ReadGoals(const Object& r) {
    if (!Has(r, "goalCount")) {
        return std::nullopt;
    }
    const int count = RJUtils::LoadInt(r, "goalCount", 0);
    // Only a negative count is no count; the ceiling guards against a file whose huge count would
    // allocate without limit.
    if (count < 0 || count > LevelFile::kMaxGoalCount) {
        Fail("\"goalCount\" " + std::to_string(count) + " is outside 0 to " + std::to_string(LevelFile::kMaxGoalCount));
    }
    // Sized from the count and not from the keys found: a count of 3 with keys for goal 0 alone
    // still gives three goals, the last two made of the defaults below.
    std::vector<GXGameGoal::GoalInfo> goals(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        GXGameGoal::GoalInfo& goal = goals[static_cast<std::size_t>(i)];
        const auto key = [i](std::string_view suffix) { return Key("goal", i, suffix); };
        goal.goalType = RJUtils::LoadEnum(r, key("_goalType"), GXGameGoal::GoalType::ClearPieces);
        goal.gemType = RJUtils::LoadEnum(r, key("_gemType"), GemType::None);
        // Without a count a goal asks for none (not its construction value -1), so a ClearPieces
        // goal is met from the start.
        goal.gemCount = RJUtils::LoadInt(r, key("_gemCount"), 0);
        goal.obstacleType = RJUtils::LoadEnum(r, key("_obstacleType"), ObstacleType::None);
        goal.scoreType = RJUtils::LoadEnum(r, key("_scoreType"), GXGameGoal::ScoreType::None);
        goal.score = RJUtils::LoadInt(r, key("_score"), 0);
        goal.powerPieceType = RJUtils::LoadEnum(r, key("_powerPieceType"), GXGameGoal::PowerPieceType::None);
        goal.powerPieceCount = RJUtils::LoadInt(r, key("_powerPieceCount"), 0);
        goal.tileName = RJUtils::LoadString(r, key("_tileName"), "");
        goal.tileCount = RJUtils::LoadInt(r, key("_tileCount"), 0);
        // Missing or null leaves the goal without a piece list; an object without entries gives it
        // an empty one.
        if (const Object* pieces = ObjectAt(r, key("_assembledPieces"))) {
            goal.assembledPieces.emplace();
            for (int j = 0; Has(*pieces, Key("spawnBlockPrefab", j)); ++j) {
                GXGameGoal::AssembledPieceInfo piece;
                const Value& path = *Engine::Json::Member(*pieces, Key("spawnBlockPrefab", j));
                // A path that is empty or not text leaves the piece without a prefab, yet the
                // piece is still added, so the pieces after it keep their positions.
                if (path.is_string() && !path.get_string().empty()) {
                    piece.blockPrefab = std::string(path.get_string());
                }
                if (Has(*pieces, Key("spawnWeight", j))) piece.weight = RJUtils::LoadInt(*pieces, Key("spawnWeight", j), 1);
                if (Has(*pieces, Key("spawnParams", j)))
                    piece.spawnParams = RJUtils::LoadString(*pieces, Key("spawnParams", j), "");
                if (Has(*pieces, Key("activeWeightScale", j)))
                    piece.activeWeightScale = RJUtils::LoadFloat(*pieces, Key("activeWeightScale", j), 1);
                if (Has(*pieces, Key("columns", j))) piece.columns = RJUtils::LoadString(*pieces, Key("columns", j), "-1");
                goal.assembledPieces->push_back(std::move(piece));
            }
        }
        // The goal carries the same zero-based number that its keys have in the file.
        goal.SetGoalIndex(i);
    }
    return goals;
}

} // namespace

// Worked out on each call from the raw value, which stays in the record as the file gave it. The
// board's Setup clamps to the same range, so both arrive at one size.
int LevelFile::ClampedWidth() const {
    return std::clamp(gridWidth, PZGameBoard::MIN_GRID_WIDTH, PZGameBoard::MAX_GRID_WIDTH);
}
int LevelFile::ClampedHeight() const {
    return std::clamp(gridHeight, PZGameBoard::MIN_GRID_HEIGHT, PZGameBoard::MAX_GRID_HEIGHT);
}

// Rejects blank text, then text that does not parse, then JSON that is not an object, each with
// its own message; errors in single keys come from the helpers.
bool LevelFile::Read(std::string_view text, bool levelBoard, LevelFile& out, std::string& error) {
    if (Engine::Trim(text).empty()) {
        error = "the level has no text";
        return false;
    }
    Value parsed;
    try {
        // The parser's own message is dropped for a fixed one.
        parsed = Engine::Json::Parse(text);
    } catch (const std::exception&) {
        error = "the level is no JSON";
        return false;
    }
    if (!parsed.is_object()) {
        error = "the level is no JSON object";
        return false;
    }
    LevelFile level;
    try {
        const Object& r = parsed.get_object();
        level.gridWidth = RJUtils::LoadInt(r, "gridWidth");
        level.gridHeight = RJUtils::LoadInt(r, "gridHeight");
        level.hiddenRowCount = RJUtils::LoadInt(r, "hiddenRowCount");
        (void)RJUtils::LoadInt(r, "topRow"); // read and dropped: the first shown row is the hidden count
        level.hiddenRowCount = RJUtils::LoadInt(r, "hiddenRowCount");
        // Measured against the clamped height, since that is the number of rows the board builds:
        // with 9 rows, 0 to 8 hidden rows pass and 9 fails.
        if (level.hiddenRowCount < 0 || level.hiddenRowCount >= level.ClampedHeight()) {
            Fail("\"hiddenRowCount\" " + std::to_string(level.hiddenRowCount) + " leaves no row to show");
        }
        level.initialBoardFillType =
            RJUtils::LoadEnum(r, "initialBoardFillType", PZGameBoard::InitialBoardFillType::FillFromTop);
        level.spawnLimits = ReadSpawnLimits(ObjectAt(r, "spawnLimits"));
        level.tileSpawnLimits = ReadTileSpawnLimits(ObjectAt(r, "tileSpawnLimits"));
        // For other kinds of board these fields keep their defaults, so goals stays none and
        // maxMoves stays -1.
        if (levelBoard) {
            level.useGoals = RJUtils::LoadBool(r, "useGoals", false);
            level.goals = ReadGoals(r);
            level.maxMoves = RJUtils::LoadInt(r, "maxMoves");
            level.useOverrideStarScores = RJUtils::LoadBool(r, "useOverrideStarScores", false);
            for (int i = 0; i < 3; ++i) {
                level.overrideStarScores[static_cast<std::size_t>(i)] = RJUtils::LoadInt(r, Key("overrideStarScores", i), 0);
            }
            level.maxJellySpawnsPerTurn = RJUtils::LoadInt(r, "maxJellySpawnsPerTurn", 1);
        }
        // One spawner is read for each column the board will have. Keys for columns beyond the
        // clamped width are not looked at, while a column inside it that lacks its spawn list
        // fails the level.
        for (int c = 0; c < level.ClampedWidth(); ++c) {
            level.spawners.push_back(ReadSpawner(r, c));
        }
        CheckObstacleLevelKeys(r, level.ClampedWidth() * level.ClampedHeight());
        // A copy, because the parsed value ends with this function while cells and spawners read
        // their keys from the record later.
        level.keys = r;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // The last step, after everything that can reject the level, so a failure leaves the caller's
    // record as it was.
    out = std::move(level);
    return true;
}

} // namespace GXProto
