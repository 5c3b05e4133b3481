/*
 * Checks that the settings store keeps its values in a JSON file that survives bad values, damaged
 * files, failed writes and an early exit. The usual path is to set values, call Reload so that the
 * store forgets what it holds, and read again, which proves that the answer came from the file.
 * Other tests put a file of their own at FilePath, reload and watch what the store reports and
 * preserves. A Testing::World is built before the store is used, and tests that loop over cases
 * build a new one per case unless the rounds are meant to build on each other.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>

#include "engine/util/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Unicode.h"
#include "engine/testing/World.h"

using namespace Engine;
namespace fs = std::filesystem;

TEST(SettingsStore, TypedValuesPersistAcrossReload) {
    Testing::World world;
    SettingsStore::SetInt("Music_Volume", 7);
    SettingsStore::SetFloat("SFX_Volume", 0.25f);
    SettingsStore::SetString("Vek_lastLanguage", "DE");
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("Music_Volume"), 7);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("SFX_Volume"), 0.25f);
    EXPECT_EQ(SettingsStore::GetString("Vek_lastLanguage"), "DE");
    // Another type than the stored one answers the default.
    EXPECT_EQ(SettingsStore::GetInt("Vek_lastLanguage", -1), -1);
    EXPECT_EQ(SettingsStore::GetString("Missing", "x"), "x");
    EXPECT_TRUE(SettingsStore::HasKey("Music_Volume"));
    SettingsStore::DeleteKey("Music_Volume");
    // Without this reload the check below would only show that the key left memory, not that it
    // left the file.
    SettingsStore::Reload();
    EXPECT_FALSE(SettingsStore::HasKey("Music_Volume"));
}

TEST(SettingsStore, WritesOnlyOnChangeAtomicallyAndPrivately) {
    Testing::World world;
    SettingsStore::SetInt("a", 1);
    std::string path = SettingsStore::FilePath();
    ASSERT_TRUE(fs::exists(path));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file-type bits and leaves the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600);
    // The inode number tells the two ways of writing apart. Rewriting in place keeps it; a
    // temporary file exists beside the old one until the rename, so it must have another number.
    ino_t inode = st.st_ino;
    SettingsStore::SetInt("a", 1); // unchanged: no write
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_ino, inode);
    SettingsStore::SetInt("a", 2); // a new file renamed over the old one
    ::stat(path.c_str(), &st);
    EXPECT_NE(st.st_ino, inode);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST(SettingsStore, CorruptFileStartsEmpty) {
    Testing::World world;
    {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the reload.
        std::ofstream(SettingsStore::FilePath()) << "{not json";
    }
    SettingsStore::Reload();
    EXPECT_FALSE(SettingsStore::HasKey("a"));
    SettingsStore::SetInt("a", 3);
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("a"), 3);
}

// A refusal has to be complete: the setter answers false, one error is logged, the earlier value
// still reads back and later saves still work. Letting such a value through could spoil the whole
// file, since JSON has no NaN or infinity and its text must be valid UTF-8.
TEST(SettingsStore, RefusedValuesNeverReachTheFile) {
    struct Case {
        const char* what;
        // Held as a function because the call must run inside the loop, after that round's World
        // and log capture exist.
        std::function<bool()> set;
        const char* key;
    };
    // The byte strings are well-formed in length but not allowed: C0 AF spells '/' in two bytes
    // instead of one, ED A0 80 gives the surrogate U+D800, and F4 90 80 80 gives U+110000, the
    // first value past the Unicode range. The stray byte and the cut sequence are broken in form.
    const std::vector<Case> cases = {
        {"NaN", [] { return SettingsStore::SetFloat("f", std::nanf("")); }, "f"},
        {"+infinity", [] { return SettingsStore::SetFloat("f", std::numeric_limits<float>::infinity()); }, "f"},
        {"-infinity", [] { return SettingsStore::SetFloat("f", -std::numeric_limits<float>::infinity()); }, "f"},
        {"stray continuation byte", [] { return SettingsStore::SetString("s", "a\x80z"); }, "s"},
        {"truncated sequence", [] { return SettingsStore::SetString("s", "ab\xC3"); }, "s"},
        {"overlong form", [] { return SettingsStore::SetString("s", "\xC0\xAF"); }, "s"},
        {"surrogate", [] { return SettingsStore::SetString("s", "\xED\xA0\x80"); }, "s"},
        {"past U+10FFFF", [] { return SettingsStore::SetString("s", "\xF4\x90\x80\x80"); }, "s"},
        {"key not UTF-8", [] { return SettingsStore::SetInt("k\xFF", 1); }, "k\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Testing::World world;
        ASSERT_TRUE(SettingsStore::SetString("kept", "h\xC3\xA9llo \xF0\x9F\x98\x80"));
        // Starts after the good value is saved, so the count of one belongs to the refused call
        // alone.
        LogCapture capture;
        EXPECT_FALSE(c.set());
        EXPECT_EQ(capture.Count(LogType::Error), 1);
        SettingsStore::Reload();
        EXPECT_EQ(SettingsStore::GetString("kept"), "h\xC3\xA9llo \xF0\x9F\x98\x80") << "the file still reads";
        EXPECT_FALSE(SettingsStore::HasKey(c.key));
        EXPECT_TRUE(SettingsStore::SetFloat("after", 1.5f));
    }
}

// Both rounds share one World, so the second broken file finds the name ".unreadable" taken and
// must go to ".unreadable-2" instead of replacing the first.
TEST(SettingsStore, AFileThatDoesNotParseIsKeptAsideNotOverwritten) {
    Testing::World world;
    std::string path = SettingsStore::FilePath();
    fs::create_directories(fs::path(path).parent_path());
    // The second text is valid JSON but an array; the store needs an object at the top and treats
    // it as unreadable too.
    for (const char* broken : {"{not json", "[1, 2]"}) {
        SCOPED_TRACE(broken);
        std::ofstream(path, std::ios::trunc) << broken;
        SettingsStore::Reload();
        // The capture begins after Reload and still sees the report, because the file is read on
        // the next access and not by Reload itself.
        LogCapture capture;
        EXPECT_FALSE(SettingsStore::HasKey("a"));
        EXPECT_TRUE(capture.Contains(".unreadable")) << "the read failure is reported";
        EXPECT_TRUE(SettingsStore::SetInt("a", 3));
    }
    std::ifstream first(path + ".unreadable"), second(path + ".unreadable-2");
    std::string a, b;
    std::getline(first, a);
    std::getline(second, b);
    EXPECT_EQ(a, "{not json");
    EXPECT_EQ(b, "[1, 2]");
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("a"), 3);
}

// While the file's content is unknown, a write could wipe out settings that are still there.
// Changes are therefore refused until a read succeeds.
TEST(SettingsStore, AFileThatCannotBeOpenedIsRetriedAndNeverOverwritten) {
    Testing::World world;
    std::string path = SettingsStore::FilePath();
    // Something that exists at the path and cannot be read as the file (for any user, root too).
    fs::create_directories(fs::path(path) / "in the way");
    SettingsStore::Reload();
    LogCapture capture;
    struct Change {
        const char* what;
        std::function<bool()> change;
    };
    // Covers the four calls that could write. Deleting a key the store has never seen, and saving
    // with nothing changed, must fail as well.
    for (const Change& c : {Change{"set", [] { return SettingsStore::SetInt("b", 2); }},
                            Change{"delete", [] { return SettingsStore::DeleteKey("a"); }},
                            Change{"delete all", [] { return SettingsStore::DeleteAll(); }},
                            Change{"save", [] { return SettingsStore::Save(); }}}) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.change()) << "the caller learns the change was not saved";
    }
    // Four refused changes give one message, so a lasting fault does not fill the log.
    EXPECT_EQ(capture.Count(LogType::Error), 1) << "reported once";
    EXPECT_TRUE(fs::exists(fs::path(path) / "in the way")) << "nothing was written over it";
    fs::remove_all(path);
    std::ofstream(path) << R"({"a":1})";
    // No Reload stands between the repair and this read: the store has to try the file again on
    // its own.
    EXPECT_EQ(SettingsStore::GetInt("a"), 1) << "read again once it can be";
    EXPECT_TRUE(SettingsStore::SetInt("b", 2));
    SettingsStore::Reload();
    // Finding "a" beside "b" shows that the new value was added to what the file held and did not
    // replace it.
    EXPECT_EQ(SettingsStore::GetInt("a"), 1);
    EXPECT_EQ(SettingsStore::GetInt("b"), 2);
}

// A bounded mutation run: damaged files and arbitrary keys and values never crash the store, and
// whatever it writes reads back as the same values.
TEST(SettingsStore, MutatedFilesAndArbitraryValuesKeepTheFileReadable) {
    Testing::World world;
    // The value itself looks like JSON, with quotes and a backslash, so the file must escape it
    // and the edits below often land in escapes.
    ASSERT_TRUE(SettingsStore::SetString("seed", "{\"x\": [1, 2.5, \"t\\u00e9\"]}"));
    ASSERT_TRUE(SettingsStore::SetFloat("f", 0.5f));
    ASSERT_TRUE(SettingsStore::SetInt("i", -3));
    std::string path = SettingsStore::FilePath();
    // The bytes of a valid file; each round damages a new copy, so the damage does not add up from
    // round to round.
    std::string good;
    {
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A fixed start makes all rounds repeatable, so the round number in a failure message is
    // enough to find the input again.
    std::uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after very few steps, so they are dropped; 24
        // bits remain.
        return state >> 8;
    };
    auto randomBytes = [&](std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) {
            out.push_back(char(next() & 0xFF));
        }
        return out;
    };
    LogCapture quiet;
    for (int round = 0; round < 400; ++round) {
        std::string text = good;
        // Makes one to four edits and stops if the text has become empty, since the next line
        // would then take a remainder by zero.
        for (int m = 0, edits = 1 + int(next() % 4); m < edits && !text.empty(); ++m) {
            std::size_t at = next() % text.size();
            switch (next() % 3) {
            case 0: text[at] = char(next() & 0xFF); break;
            case 1: text.erase(at, 1 + next() % 3); break;
            default: text.insert(at, randomBytes(1 + next() % 3)); break;
            }
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        SettingsStore::Reload();
        (void)SettingsStore::GetString("seed");
        (void)SettingsStore::GetFloat("f");
        // The "k" in front keeps the random key from being empty or from colliding with "seed",
        // "f", "i" or "n".
        std::string key = "k" + randomBytes(1 + next() % 6), value = randomBytes(next() % 12);
        // One draw has only 24 bits, so a second fills the low 8. That reaches all float bit
        // patterns, NaN, infinities and the tiniest values included.
        float number = std::bit_cast<float>(std::uint32_t(next() << 8 | (next() & 0xFF)));
        bool keySaved = SettingsStore::SetString(key, value);
        bool numberSaved = SettingsStore::SetFloat("n", number);
        // The expected answer comes from the same rules stated elsewhere: both strings valid
        // UTF-8, and the number finite.
        EXPECT_EQ(keySaved, Unicode::IsValidUtf8(key) && Unicode::IsValidUtf8(value)) << "round " << round;
        EXPECT_EQ(numberSaved, std::isfinite(number)) << "round " << round;
        SettingsStore::Reload();
        if (keySaved) {
            EXPECT_EQ(SettingsStore::GetString(key), value) << "round " << round;
        }
        if (numberSaved) {
            // Compared exactly, not nearly: the text in the file must carry enough digits to give
            // back the same float.
            EXPECT_EQ(SettingsStore::GetFloat("n"), number) << "round " << round;
        }
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            // Rounds whose damage broke the JSON leave a set-aside file; removing these keeps 400
            // rounds from piling them up. A result of 0 from rfind means that the name starts with
            // this text.
            if (entry.path().filename().string().rfind("settings.json.unreadable", 0) == 0) {
                fs::remove(entry.path());
            }
        }
    }
}

// The file is well-formed JSON here, so only the one key is dropped; setting the whole file aside
// would lose the player's other settings.
TEST(SettingsStore, ANumberBeyondTheDoubleRangeIsRefusedForItsKeyAlone) {
    struct Case {
        const char* what;
        const char* value;
    };
    // The largest double is about 1.8e308, so -2e308 is only just out of range. When the number
    // lies inside an array or object, the whole value under "a" is refused, not just that element.
    const Case cases[] = {
        {"huge", "1e400"},
        {"huge negative", "-1e400"},
        {"huge inside an array", "[1, 1e400]"},
        {"huge inside an object", "{\"x\": {\"y\": -2e308}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Testing::World world;
        const std::string path = SettingsStore::FilePath();
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::trunc)
            << R"({"playerId":"p-1234","a":)" << c.value << R"(,"Music_Volume":7,"SFX_Volume":0.5})";
        SettingsStore::Reload();
        LogCapture capture;
        EXPECT_EQ(SettingsStore::GetString("playerId"), "p-1234") << "the rest of the file is kept";
        EXPECT_EQ(SettingsStore::GetInt("Music_Volume"), 7);
        EXPECT_FALSE(SettingsStore::HasKey("a"));
        EXPECT_TRUE(capture.Contains("\"a\"")) << "the refused key is named";
        EXPECT_FALSE(fs::exists(path + ".unreadable"));

        // A save and a restart: the file written is JSON and still holds everything else.
        ASSERT_TRUE(SettingsStore::SetFloat("SFX_Volume", 0.25f));
        // Looks at the raw text because a writer could print an overflowed number as Infinity,
        // which is not JSON and would make the next start reject the file.
        std::string written;
        {
            std::ifstream in(path, std::ios::binary);
            written.assign(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_EQ(written.find("Infinity"), std::string::npos) << written;
        SettingsStore::Reload();
        EXPECT_EQ(SettingsStore::GetString("playerId"), "p-1234");
        EXPECT_EQ(SettingsStore::GetInt("Music_Volume"), 7);
        EXPECT_FLOAT_EQ(SettingsStore::GetFloat("SFX_Volume"), 0.25f);
        EXPECT_FALSE(fs::exists(path + ".unreadable")) << "the restart read the file";
    }
}

// Changes inside a batch reach the file once, when the outermost batch ends; reads answer them
// at once, and neither a reload nor the end of the process loses them.
TEST(SettingsStore, ABatchWritesItsChangesOnceWhenItEnds) {
    Testing::World world;
    const std::string path = SettingsStore::FilePath();
    // Saved before the batch so that there is a file whose inode can be compared, and a key for
    // the batch to delete.
    ASSERT_TRUE(SettingsStore::SetInt("gone", 1));
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    {
        SettingsStore::WriteBatch outer;
        EXPECT_TRUE(SettingsStore::SetInt("a", 1));
        EXPECT_TRUE(SettingsStore::SetString("b", "two"));
        EXPECT_TRUE(SettingsStore::DeleteKey("gone"));
        {
            SettingsStore::WriteBatch inner;
            EXPECT_TRUE(SettingsStore::SetFloat("c", 0.5f));
        }
        EXPECT_EQ(SettingsStore::GetInt("a"), 1) << "a read answers the new value";
        EXPECT_EQ(SettingsStore::GetString("b"), "two");
        EXPECT_FALSE(SettingsStore::HasKey("gone"));
        struct stat during {};
        ASSERT_EQ(::stat(path.c_str(), &during), 0);
        // Checked after the inner batch has closed, so this also shows that the end of a nested
        // batch writes nothing.
        EXPECT_EQ(during.st_ino, before.st_ino) << "nothing written while the batch is open";
    }
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 0777, 0600);
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("a"), 1);
    EXPECT_EQ(SettingsStore::GetString("b"), "two");
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("c"), 0.5f);
    EXPECT_FALSE(SettingsStore::HasKey("gone"));

    {
        SettingsStore::WriteBatch batch;
        SettingsStore::SetInt("a", 2);
        SettingsStore::Reload(); // writes what the batch holds before forgetting it
        EXPECT_EQ(SettingsStore::GetInt("a"), 2);
    }
    // The batch has ended after a reload in its middle; this reload shows that its end did not put
    // older values back.
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("a"), 2);
}

TEST(SettingsStore, AChangeInABatchIsOnDiskWhenTheProcessEndsBeforeTheBatch) {
    Testing::World world;
    const std::string path = SettingsStore::FilePath();
    // The statement runs in a child process, where std::exit skips the destructors of locals. The
    // batch therefore never ends there, and its change can reach the disk only through work done
    // at process exit.
    EXPECT_EXIT(
        {
            SettingsStore::WriteBatch batch;
            SettingsStore::SetString("playerId", "p-7");
            std::exit(0);
        },
        // Any normal end will do (a leak checker may change the code); what counts is the file.
        [](int status) { return WIFEXITED(status); }, "");
    std::ifstream in(path, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(in), {});
    // Read straight from the file, since the store in this process never saw the key. The exact
    // match also fixes the compact form, without blanks.
    EXPECT_EQ(written, R"({"playerId":"p-7"})");
}

TEST(SettingsStore, AWriteThatFailsAtTheEndOfABatchIsLoggedAndRetriedWithTheNextChange) {
    Testing::World world;
    const std::string path = SettingsStore::FilePath();
    // A folder in the place of the temporary file blocks the write for any user, and being empty
    // it can be removed again below.
    fs::create_directories(path + ".tmp"); // the temporary file cannot be made
    {
        LogCapture capture;
        {
            SettingsStore::WriteBatch batch;
            // Inside a batch a setter answers true once the value is held in memory, so a failed
            // write can show only in the log, when the batch closes.
            EXPECT_TRUE(SettingsStore::SetInt("a", 1));
            EXPECT_EQ(capture.Count(LogType::Error), 0);
        }
        EXPECT_EQ(capture.Count(LogType::Error), 1) << "the failed write is reported when the batch ends";
    }
    EXPECT_FALSE(fs::exists(path));
    fs::remove(path + ".tmp");
    {
        SettingsStore::WriteBatch batch;
        SettingsStore::SetInt("b", 2);
    }
    SettingsStore::Reload();
    // Reload comes first, so "a" can only have come from the file: it stayed pending after the
    // failure and was written together with "b".
    EXPECT_EQ(SettingsStore::GetInt("a"), 1) << "the earlier change went with the next write";
    EXPECT_EQ(SettingsStore::GetInt("b"), 2);
}
