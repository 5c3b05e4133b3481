// Reading a table through the typed readers, next to the library's own parse of the same text.
// Reports rows per second; the table has 100,000 rows of a dozen fields of mixed kinds.
#include <benchmark/benchmark.h>

#include <string>

#include "core/RJUtils.h"
#include "core/data/DataTables.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace {

// Generates two large tables as text and times the stages of reading them: the parse by the
// library and by the engine, the typed readers over values parsed beforehand, and parse and
// readers together. Each text is built once, on first use, and fetched before the timed loop, so
// the benchmarks that share it work on identical input and never time its making. ReadRow turns
// one parsed object into a Row for both the readers-alone and the combined case. The last
// benchmark stands apart and times one failing read with the logger off.
constexpr int kRows = 100'000;

const std::string& TableText() {
    static const std::string text = [] {
        std::string t = "[";
        for (int i = 0; i < kRows; ++i) {
            if (i) {
                t += ",";
            }
            // The values follow from i, so every run sees the same text. Row 57 has level 7,
            // growth 1.125000, enabled true, costs [1,2,3], seed 1000057, delta -5 and count "57",
            // the last one in quotes although it is read as an int.
            t += "{\"id\":\"row_" + std::to_string(i) + "\",\"level\":" + std::to_string(i % 50) +
                 ",\"growth\":" + std::to_string(1.0 + (i % 7) * 0.125) +
                 ",\"enabled\":" + (i % 2 ? "true" : "false") + ",\"name\":\"Item number " +
                 std::to_string(i) + "\",\"costs\":[1,2," + std::to_string(i % 9) +
                 "],\"start\":\"2021-03-15 10:00:00\",\"seed\":" +
                 std::to_string(1000000u + static_cast<unsigned>(i)) + ",\"delta\":-" +
                 std::to_string(i % 13) + ",\"note\":\"\",\"pos\":{\"x\":1.5,\"y\":2.0,\"z\":-3.25}" +
                 ",\"count\":\"" + std::to_string(i % 100) + "\"}";
        }
        t += "]";
        return t;
    }();
    return text;
}

void BM_LibraryParse(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        // The parsed tree is destroyed at the end of each pass, so the time includes freeing it.
        // BM_EngineParse has the same shape, which keeps the two figures comparable.
        boost::json::value v = boost::json::parse(text);
        benchmark::DoNotOptimize(v);
    }
    // The total number of rows over all iterations, which kIsRate divides by the measured time.
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_LibraryParse)->Unit(benchmark::kMillisecond);

void BM_EngineParse(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        Engine::Json::Value v = Engine::Json::Parse(text);
        benchmark::DoNotOptimize(v);
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_EngineParse)->Unit(benchmark::kMillisecond);

// Has one member for each of the twelve columns TableText writes. A new column adds to the parse
// time by itself, but the readers take it in only when it is added here and in ReadRow too.
struct Row {
    std::string id;
    int level = 0;
    float growth = 0;
    bool enabled = false;
    std::string name;
    std::vector<int> costs;
    Engine::DateTime start;
    std::uint32_t seed = 0;
    std::int64_t delta = 0;
    int note = 0;
    Engine::Vector3 pos;
    int count = 0;
};

// Asks for every column by name, so the order here need not follow the text. BM_TypedReaders and
// BM_ParseAndRead both call it, so a change here shifts both figures.
Row ReadRow(const Engine::Json::Object& r) {
    using OrvCore::RJUtils;
    Row row;
    row.id = RJUtils::LoadString(r, "id", "");
    row.level = RJUtils::LoadInt(r, "level", 0);
    row.growth = RJUtils::LoadFloat(r, "growth", 1.0f);
    row.enabled = RJUtils::LoadBool(r, "enabled", false);
    row.name = RJUtils::LoadString(r, "name", "");
    row.costs = RJUtils::LoadList<int>(r, "costs");
    row.start = RJUtils::LoadDateTime(r, "start", RJUtils::NO_DATA_OK);
    row.seed = RJUtils::LoadUint(r, "seed", 0u);
    row.delta = RJUtils::LoadLong(r, "delta", 0);
    row.note = RJUtils::LoadInt(r, "note", 4);
    row.pos = RJUtils::LoadVector3(r, "pos");
    // The text holds this number as a string, so the reader is given a string where it is asked
    // for an int.
    row.count = RJUtils::LoadInt(r, "count", 0);
    return row;
}

// The readers alone over rows already parsed.
void BM_TypedReaders(benchmark::State& state) {
    // Parsed once, outside the loop. The rows reference below points into this value, so it must
    // stay alive and unchanged while the loop runs.
    Engine::Json::Value table = Engine::Json::Parse(TableText());
    const Engine::Json::Array& rows = table.as_array();
    for (auto _ : state) {
        for (const Engine::Json::Value& row : rows) {
            Row r = ReadRow(row.as_object());
            benchmark::DoNotOptimize(r);
        }
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TypedReaders)->Unit(benchmark::kMillisecond);

// Rows that hold few of the columns their reader asks for, in three layouts taking turns, as the
// sparse tables are written: most asks find nothing, and no two neighbouring rows share a layout.
const std::string& SparseTableText() {
    static const std::string text = [] {
        std::string t = "[";
        for (int i = 0; i < kRows; ++i) {
            // The comma goes in with the opening brace of every row but the first, so none is left
            // over before the closing bracket.
            t += i ? ",{" : "{";
            t += "\"State\":\"s" + std::to_string(i) + "\"";
            // Only State is common to all three layouts. Text appears in the first and the last,
            // and the Q columns differ between the first two and are absent from the third.
            switch (i % 3) {
            case 0:
                t += ",\"Text\":\"Hello\",\"StartDelay\":0.5,\"Q1\":\"q\"";
                break;
            case 1:
                t += ",\"EndState\":true,\"Depend\":\"s1\",\"Q2\":\"q\",\"Q3\":\"r\"";
                break;
            default:
                // SI is written as the number 1 but is read as a flag in BM_SparseReaders.
                t += ",\"PopupType\":\"Dialog\",\"Text\":\"Bye\",\"Tex\":\"a\",\"SI\":1";
                break;
            }
            t += "}";
        }
        t += "]";
        return t;
    }();
    return text;
}

void BM_SparseReaders(benchmark::State& state) {
    using OrvCore::RJUtils;
    Engine::Json::Value table = Engine::Json::Parse(SparseTableText());
    static constexpr const char* kTexts[] = {"State", "Text", "ActorGroupID", "TextHeader", "Depend",
                                             "RBEsToUnlock", "Tex", "ActorPrefab", "PopupType", "TargetCam"};
    static constexpr const char* kFlags[] = {"EndState", "FTUE_EndState", "SI", "DarkenBackground", "BigPanel"};
    for (auto _ : state) {
        // Each row gets 22 asks: ten texts, five flags, one delay and six Q columns. The three
        // layouts answer 4, 5 and 5 of them, so over three rows 14 asks out of 66 find a value.
        for (const Engine::Json::Value& row : table.as_array()) {
            const Engine::Json::Object& r = row.as_object();
            std::size_t length = 0;
            for (const char* key : kTexts) {
                // Only the length of the view is kept, so nothing refers to the row after the
                // statement ends.
                length += RJUtils::LoadStringView(r, key, "").size();
            }
            int flags = 0;
            for (const char* key : kFlags) {
                flags += RJUtils::LoadBool(r, key, false) ? 1 : 0;
            }
            float delay = RJUtils::LoadFloat(r, "StartDelay", 0.0f);
            for (int q = 1; q <= 6; ++q) {
                // The object made by NumberedColumn lives until the end of this full expression,
                // so its view stays valid during the lookup. Storing the view in a variable first
                // would leave it dangling if it points into that object. The text has no Q column
                // above Q3, so asks 4 to 6 always miss.
                length += RJUtils::LoadStringView(r, OrvCore::DataTables::NumberedColumn("Q", q).View(), "").size();
            }
            // Handing over all three results for each row keeps the compiler from dropping the
            // reads.
            benchmark::DoNotOptimize(length);
            benchmark::DoNotOptimize(flags);
            benchmark::DoNotOptimize(delay);
        }
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SparseReaders)->Unit(benchmark::kMillisecond);

// Text to typed rows, the way a table loads.
void BM_ParseAndRead(benchmark::State& state) {
    const std::string& text = TableText();
    for (auto _ : state) {
        Engine::Json::Value table = Engine::Json::Parse(text);
        std::vector<Row> out;
        // The final size is known, so the vector never has to grow and move its rows while being
        // timed. The rows and the parsed table are freed inside the pass and do count.
        out.reserve(kRows);
        for (const Engine::Json::Value& row : table.as_array()) {
            out.push_back(ReadRow(row.as_object()));
        }
        benchmark::DoNotOptimize(out);
    }
    state.counters["rows/s"] =
        benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ParseAndRead)->Unit(benchmark::kMillisecond);

// A read that fails on a large record while logging is off: the record must not be printed for a
// line nobody writes (it costs the whole record's text per failure).
void BM_FailedReadLoggingOff(benchmark::State& state) {
    // Built once and kept, so its 10,001 fields are not part of the timing. The field "k" holds
    // text that is no number, which makes each LoadFloat below fail.
    static const Engine::Json::Object record = [] {
        Engine::Json::Object r;
        for (int i = 0; i < 10'000; ++i) {
            r["field_" + std::to_string(i)] = "a value of some length " + std::to_string(i);
        }
        r["k"] = "not a number";
        return r;
    }();
    Engine::Logger& logger = Engine::Debug::defaultLogger();
    bool wasEnabled = logger.logEnabled;
    logger.logEnabled = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OrvCore::RJUtils::LoadFloat(record, "k", 1.0f));
    }
    // Puts back the value found at the start instead of assuming true, since the default logger is
    // shared by the whole process.
    logger.logEnabled = wasEnabled;
}
BENCHMARK(BM_FailedReadLoggingOff)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
