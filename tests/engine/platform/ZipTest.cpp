#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <optional>
#include <thread>

#include "engine/platform/Files.h"
#include "engine/platform/Gzip.h"
#include "engine/platform/Zip.h"
#include "engine/platform/ZipInflate.h"
#include "engine/testing/World.h"

using namespace Engine;

TEST(Zip, WrittenEntriesReadBackExactly) {
    Testing::World world;
    const std::string path = world.persistentPath() + "/a.zip";
    std::string big(200000, 'x');
    for (std::size_t i = 0; i < big.size(); i += 7) {
        big[i] = static_cast<char>('a' + i % 26);
    }
    const Zip::Entries entries = {{"blueprints/db_A.json", "[{\"ID\": \"\xc3\xa9\"}]"},
                                  {"blueprints/big.json", big},
                                  {"empty.txt", ""}};
    Zip::Write(path, entries);
    ASSERT_TRUE(Zip::Validate(path));
    auto archive = Zip::Archive::Open(path);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->EntryNames(),
              (std::vector<std::string>{"blueprints/db_A.json", "blueprints/big.json", "empty.txt"}));
    for (const auto& [name, text] : entries) {
        EXPECT_EQ(archive->Read(name), text) << name;
    }
    int code = 0;
    EXPECT_EQ(archive->Read("Blueprints/db_A.json", &code), std::nullopt); // names are exact
    EXPECT_NE(code, 0);
    EXPECT_FALSE(archive->Contains("blueprints"));

    auto fromBytes = Zip::Archive::FromBytes(Zip::WriteToBytes(entries));
    ASSERT_NE(fromBytes, nullptr);
    EXPECT_EQ(fromBytes->Read("blueprints/big.json"), big);
}

// A name given twice is one entry, in its first place with its last content; no entries is no file.
TEST(Zip, RepeatedNamesAndEmptyArchives) {
    Testing::World world;
    const std::string path = world.persistentPath() + "/b.zip";
    Zip::Write(path, {{"a", "1"}, {"b", "2"}, {"a", "3"}});
    auto archive = Zip::Archive::Open(path);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->EntryNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(archive->Read("a"), "3");
    EXPECT_EQ(Zip::WriteToBytes({{"a", "1"}, {"b", "2"}}), Zip::WriteToBytes({{"a", "1"}, {"b", "2"}}))
        << "the same entries make the same bytes";
    Zip::Write(path, {});
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_TRUE(Zip::WriteToBytes({}).empty());
    EXPECT_THROW(Zip::Write(world.persistentPath() + "/missing/c.zip", {{"a", "1"}}), Zip::ZipError);
}

TEST(Zip, DamagedArchives) {
    Testing::World world;
    const std::string path = world.persistentPath() + "/bad.zip";
    int code = 0;
    EXPECT_EQ(Zip::Archive::Open(path, &code), nullptr);
    EXPECT_NE(code, 0);
    EXPECT_FALSE(Zip::Validate(path));

    EXPECT_EQ(Zip::Archive::Open(world.persistentPath(), &code), nullptr); // a folder
    EXPECT_NE(code, 0);

    Files::WriteAllText(path, "not a zip at all");
    EXPECT_EQ(Zip::Archive::Open(path), nullptr);
    EXPECT_FALSE(Zip::Validate(path));
    EXPECT_EQ(Zip::Archive::FromBytes(std::vector<std::uint8_t>{1, 2, 3}), nullptr);

    // A flipped byte inside the compressed data fails the entry's check, not the reader.
    std::string text(5000, 'q');
    Zip::Write(path, {{"e.json", text}});
    auto bytes = Files::ReadAllBytes(path);
    bytes[60] ^= 0x5a;
    Files::WriteAllBytes(path, bytes);
    if (auto archive = Zip::Archive::Open(path)) {
        EXPECT_NE(archive->Read("e.json"), text);
    }
}

namespace {

// A deflated text as a zip entry holds it: the raw stream and its CRC, taken from a gzip member
// (a 10-byte header, the raw stream, then CRC and size).
struct Deflated {
    std::vector<std::uint8_t> raw;
    std::uint32_t crc = 0;
};
Deflated Deflate(std::string_view text) {
    std::vector<std::uint8_t> gz = Gzip::Compress(text);
    Deflated d;
    d.raw.assign(gz.begin() + 10, gz.end() - 8);
    const std::uint8_t* t = gz.data() + gz.size() - 8;
    d.crc = std::uint32_t(t[0]) | std::uint32_t(t[1]) << 8 | std::uint32_t(t[2]) << 16 |
            std::uint32_t(t[3]) << 24;
    return d;
}

// One entry's archive, written by hand so that every field can lie.
struct RawEntry {
    std::string name = "e.json";
    std::vector<std::uint8_t> data;
    std::uint16_t method = 8;
    std::uint16_t flags = 0;
    std::uint32_t crc = 0;
    std::uint64_t declaredSize = 0;
    bool zip64Size = false;       // the size in a zip64 extra field
    std::uint32_t localShift = 0; // added to the local header's offset
    std::uint16_t claimedCount = 1;
};

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Put64(std::vector<std::uint8_t>& b, std::uint64_t v) {
    Put32(b, std::uint32_t(v));
    Put32(b, std::uint32_t(v >> 32));
}

std::vector<std::uint8_t> Build(const RawEntry& e) {
    std::vector<std::uint8_t> b;
    const std::uint32_t size32 = e.zip64Size ? 0xFFFFFFFF : std::uint32_t(e.declaredSize);
    auto common = [&] {
        Put16(b, e.flags);
        Put16(b, e.method);
        Put32(b, 0); // time and date
        Put32(b, e.crc);
        Put32(b, std::uint32_t(e.data.size()));
        Put32(b, size32);
        Put16(b, std::uint16_t(e.name.size()));
    };
    Put32(b, 0x04034b50);
    Put16(b, 20);
    common();
    Put16(b, 0);
    b.insert(b.end(), e.name.begin(), e.name.end());
    b.insert(b.end(), e.data.begin(), e.data.end());
    const std::uint32_t directory = std::uint32_t(b.size());
    Put32(b, 0x02014b50);
    Put16(b, 20);
    Put16(b, 20);
    common();
    Put16(b, e.zip64Size ? 12 : 0);
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, 0);
    Put32(b, 0);
    Put32(b, e.localShift);
    b.insert(b.end(), e.name.begin(), e.name.end());
    if (e.zip64Size) {
        Put16(b, 1);
        Put16(b, 8);
        Put64(b, e.declaredSize);
    }
    const std::uint32_t directorySize = std::uint32_t(b.size()) - directory;
    Put32(b, 0x06054b50);
    Put32(b, 0);
    Put16(b, e.claimedCount);
    Put16(b, e.claimedCount);
    Put32(b, directorySize);
    Put32(b, directory);
    Put16(b, 0);
    return b;
}

RawEntry Valid(const std::string& text) {
    Deflated d = Deflate(text);
    RawEntry e;
    e.data = d.raw;
    e.crc = d.crc;
    e.declaredSize = text.size();
    return e;
}

// Sets the decompression cap for one scope.
struct CapScope {
    explicit CapScope(std::size_t bytes) : previous(Zip::MaxExpandedSize()) {
        Zip::SetMaxExpandedSize(bytes);
    }
    ~CapScope() { Zip::SetMaxExpandedSize(previous); }
    std::size_t previous;
};

} // namespace

// Every way an entry can lie about itself gives none (never a throw, never a huge allocation, never
// more than the entry declares), from memory and from a file alike.
TEST(Zip, EntriesThatLieAboutThemselvesReadAsNone) {
    Testing::World world;
    const std::string text = "[" + std::string(2'000'000, ' ') + "]";
    struct Case {
        const char* name;
        std::function<RawEntry()> make;
        std::size_t cap;
        int code;
    };
    const std::size_t generous = std::size_t(1) << 40;
    // The true entry with one field changed.
    auto lie = [&](std::function<void(RawEntry&)> change) {
        return [&text, change] {
            RawEntry e = Valid(text);
            change(e);
            return e;
        };
    };
    auto exabyte = [](RawEntry& e) {
        e.declaredSize = std::uint64_t(1) << 60;
        e.zip64Size = true;
    };
    // The codes are the ones the logs have always shown for each kind of damage.
    const std::vector<Case> cases = {
        {"inflates past its declared size", lie([](RawEntry& e) { e.declaredSize = 1000; }), generous, 21},
        {"inflates one byte past its declared size", lie([](RawEntry& e) { e.declaredSize -= 1; }), generous,
         21},
        {"ends short of its declared size", lie([](RawEntry& e) { e.declaredSize += 10; }), generous, 21},
        {"claims an exabyte", lie(exabyte), Zip::MaxExpandedSize(), Zip::kErrorTooLarge},
        {"claims an exabyte under no cap", lie(exabyte), std::numeric_limits<std::size_t>::max(), 21},
        {"claims far more than its data can hold", lie([](RawEntry& e) { e.declaredSize = 400'000'000; }),
         generous, 21},
        {"expands past the cap", lie([](RawEntry&) {}), 1'000'000, Zip::kErrorTooLarge},
        {"corrupt data", lie([](RawEntry& e) {
             for (std::size_t i = 2; i < e.data.size(); i += 3) {
                 e.data[i] ^= 0xA5;
             }
         }),
         generous, 31},
        {"cut short", lie([](RawEntry& e) { e.data.resize(e.data.size() / 2); }), generous, 21},
        {"cut by its last byte", lie([](RawEntry& e) { e.data.pop_back(); }), generous, 21},
        {"wrong checksum", lie([](RawEntry& e) { e.crc ^= 1; }), generous, 7},
        {"local header elsewhere", lie([](RawEntry& e) { e.localShift = 0x7FFFFFFF; }), generous, 21},
        {"unknown method", lie([](RawEntry& e) { e.method = 12; }), generous, 16},
        {"encrypted", lie([](RawEntry& e) { e.flags = 1; }), generous, 24},
        {"stored with a wrong size", lie([](RawEntry& e) {
             e.method = 0;
             e.data = {'a', 'b'};
             e.declaredSize = 50;
         }),
         generous, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CapScope cap(c.cap);
        const std::vector<std::uint8_t> bytes = Build(c.make());
        const std::string path = world.persistentPath() + "/lie.zip";
        Files::WriteAllBytes(path, bytes);
        auto fromFile = Zip::Archive::Open(path);
        auto fromBytes = Zip::Archive::FromBytes(bytes);
        for (Zip::Archive* archive : {fromFile.get(), fromBytes.get()}) {
            ASSERT_NE(archive, nullptr);
            EXPECT_TRUE(archive->Contains("e.json"));
            int code = 0;
            std::optional<std::string> read;
            EXPECT_NO_THROW(read = archive->Read("e.json", &code));
            EXPECT_EQ(read, std::nullopt);
            EXPECT_EQ(code, c.code) << Zip::ErrorText(code);
        }
    }
    // The same archive told the truth reads back, also exactly at the cap.
    CapScope cap(text.size());
    auto archive = Zip::Archive::FromBytes(Build(Valid(text)));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->Read("e.json"), text);
}

// The checksum is checked in blocks with a tail: every length around the block sizes agrees with
// the checksum zlib gives the same text, and one changed byte anywhere in a stored entry is caught.
TEST(Zip, ChecksumsOfEveryLengthAgreeWithZlib) {
    std::string text(300, ' ');
    std::uint32_t seed = 12345;
    for (char& c : text) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    for (std::size_t length = 0; length <= text.size(); ++length) {
        SCOPED_TRACE(length);
        const std::string part = text.substr(text.size() - length); // starts at varying alignments
        RawEntry stored = Valid(part);
        stored.method = 0;
        stored.data.assign(part.begin(), part.end());
        for (const RawEntry& e : {Valid(part), stored}) {
            auto archive = Zip::Archive::FromBytes(Build(e));
            ASSERT_NE(archive, nullptr);
            EXPECT_EQ(archive->Read("e.json"), part);
        }
        for (std::size_t at : {std::size_t(0), length / 2, length - 1}) {
            if (length == 0) {
                break;
            }
            RawEntry changed = stored;
            changed.data[at] ^= 0x10;
            auto archive = Zip::Archive::FromBytes(Build(changed));
            ASSERT_NE(archive, nullptr);
            int code = 0;
            EXPECT_EQ(archive->Read("e.json", &code), std::nullopt) << at;
            EXPECT_EQ(Zip::ErrorText(code), "CRC error") << at;
        }
    }
}

// A directory whose counts or places do not fit the archive is no archive.
TEST(Zip, DirectoriesThatDoNotFitAreRefused) {
    const std::vector<std::uint8_t> good = Build(Valid("{}"));
    struct Case {
        const char* name;
        std::function<std::vector<std::uint8_t>()> make;
    };
    const std::vector<Case> cases = {
        {"claims 65,535 entries",
         [] {
             RawEntry e = Valid("{}");
             e.claimedCount = 0xFFFF;
             return Build(e);
         }},
        {"end record cut", [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - 5); }},
        {"directory past the end",
         [&] {
             auto b = good;
             b[b.size() - 6] = 0xF0; // directory offset, high byte
             return b;
         }},
        {"end record only",
         [] {
             return std::vector<std::uint8_t>{0x50, 0x4b, 0x05, 0x06};
         }},
    };
    for (const Case& c : cases) {
        int code = 0;
        std::unique_ptr<Zip::Archive> archive;
        EXPECT_NO_THROW(archive = Zip::Archive::FromBytes(c.make(), &code)) << c.name;
        EXPECT_EQ(archive, nullptr) << c.name;
        EXPECT_NE(code, 0) << c.name;
    }
}

// An archive's entries read in any order, again and again, through the one inflate state.
TEST(Zip, RepeatedReadsOfManyEntriesAgree) {
    Zip::Entries entries;
    for (int i = 0; i < 40; ++i) {
        entries.push_back(
            {"t" + std::to_string(i) + ".json", std::string(std::size_t(i) * 997, char('a' + i % 26))});
    }
    auto archive = Zip::Archive::FromBytes(Zip::WriteToBytes(entries));
    ASSERT_NE(archive, nullptr);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = entries.size(); i-- > 0;) {
            EXPECT_EQ(archive->Read(entries[i].first), entries[i].second);
        }
    }
}

// Reads from several threads at once share the archive's one decompressor: every thread gets every
// entry whole, damaged ones (which take the slower path) refused the same way each time.
TEST(Zip, ReadsFromSeveralThreadsAgree) {
    Zip::Entries entries;
    for (int i = 0; i < 24; ++i) {
        std::string text(std::size_t(i + 1) * 3001, ' ');
        for (std::size_t k = 0; k < text.size(); k += 5) {
            text[k] = char('a' + (k / 5 + std::size_t(i)) % 26);
        }
        entries.push_back({"t" + std::to_string(i) + ".json", text});
    }
    std::vector<std::uint8_t> bytes = Zip::WriteToBytes(entries);
    // The first entry cut short: its directory still claims the whole size.
    RawEntry cut = Valid(entries[0].second);
    cut.data.resize(cut.data.size() - 1);
    auto damaged = Zip::Archive::FromBytes(Build(cut));
    auto archive = Zip::Archive::FromBytes(bytes);
    ASSERT_NE(archive, nullptr);
    ASSERT_NE(damaged, nullptr);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                for (std::size_t k = 0; k < entries.size(); ++k) {
                    const auto& [name, text] = entries[(k * 7 + std::size_t(t)) % entries.size()];
                    if (archive->Read(name) != text) {
                        ++wrong;
                    }
                }
                int code = 0;
                if (damaged->Read("e.json", &code) || code != 21) {
                    ++wrong;
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}
