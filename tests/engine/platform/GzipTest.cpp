/*
 * Checks Gzip::Compress and Gzip::Decompress against each other, against the gzip command and
 * against streams damaged by hand. Most damage is done by editing bytes at fixed places: a plain
 * member is a ten-byte header, the deflate data, and an eight-byte trailer holding the CRC-32 and
 * then the expanded size, both little-endian. The limit on expanded size is shared with Zip, so
 * the test that changes it puts the earlier value back. Only the GzipFiles fixture needs a folder
 * on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <zlib.h>

#include "engine/platform/Files.h"
#include "engine/platform/Gzip.h"
#include "engine/platform/ZipInflate.h"

using namespace Engine;

namespace {
// Goes char by char, so bytes from 0x80 up, as in UTF-8 text, keep their bit pattern in the
// unsigned result.
std::vector<std::uint8_t> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}

// Gives a test its own folder for trading files with the gzip command; TearDown removes it even
// when an assertion ended the test early.
class GzipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("quillfen-gzip-" + std::to_string(std::random_device{}()) +
               std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    // Runs a shell command in the test folder; false when it fails.
    bool Run(const std::string& command) const {
        // The quotes let the folder's path contain blanks. The result is 0 only if the cd and the
        // whole command after it succeed.
        return std::system(("cd '" + dir.string() + "' && " + command).c_str()) == 0;
    }
    std::filesystem::path dir;
};
} // namespace

TEST(Gzip, RoundTripsEmptyTextAndBinary) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Random bytes
    // hardly compress, which covers the case where packing gains nothing.
    std::mt19937 rng(1);
    std::vector<std::uint8_t> random(100'000);
    for (auto& b : random) {
        b = static_cast<std::uint8_t>(rng());
    }
    std::string text(50'000, 'a');
    for (const auto& data : {std::vector<std::uint8_t>{}, Bytes("caf\xc3\xa9"), Bytes(text), random}) {
        std::vector<std::uint8_t> packed = Gzip::Compress(data);
        // Header and trailer alone take 10 + 8 = 18 bytes, so even empty data packs to at least
        // that many.
        ASSERT_GE(packed.size(), 18u);
        EXPECT_EQ(packed[0], 0x1F);
        EXPECT_EQ(packed[1], 0x8B);
        EXPECT_EQ(packed[2], 8) << "deflate";
        EXPECT_EQ(Gzip::Decompress(packed), data);
    }
    // 50,000 equal bytes must shrink to under a fiftieth; a stream that merely stored its input
    // would pass the round trip but not this.
    EXPECT_LT(Gzip::Compress(text).size(), 1000u);
}

TEST(Gzip, RefusesWhatIsNotAWholeStream) {
    std::vector<std::uint8_t> packed = Gzip::Compress(std::string_view("hello hello hello hello"));
    EXPECT_THROW(Gzip::Decompress(Bytes("plain text")), Gzip::GzipError);
    // No input at all is an error, not an empty result: packed empty data still has its header and
    // trailer.
    EXPECT_THROW(Gzip::Decompress({}), Gzip::GzipError);
    // Dropping 6 of the 8 trailer bytes leaves all the deflate data in place with half a checksum,
    // so expanding the data without reading the trailer would not notice.
    std::vector<std::uint8_t> cut(packed.begin(), packed.end() - 6);
    EXPECT_THROW(Gzip::Decompress(cut), Gzip::GzipError);
    std::vector<std::uint8_t> badCrc = packed;
    // The checksum fills the bytes from size - 8 to size - 5, so this damages its third byte and
    // leaves data and size intact.
    badCrc[badCrc.size() - 6] ^= 0xFF;
    EXPECT_THROW(Gzip::Decompress(badCrc), Gzip::GzipError);
}

TEST(Gzip, ExpandsEveryMemberOfAConcatenatedStream) {
    std::vector<std::uint8_t> both = Gzip::Compress(std::string_view("first "));
    std::vector<std::uint8_t> second = Gzip::Compress(std::string_view("second"));
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(Gzip::Decompress(both), Bytes("first second"));
}

TEST_F(GzipFiles, ReadsWhatGzipWritesAndGzipReadsWhatItWrites) {
    std::string text = "{\"rows\":[1,2,3],\"name\":\"caf\xc3\xa9\"}\n";
    Files::WriteAllText(Path("table.json"), text);
    // The -k option keeps table.json beside the packed copy. If the command fails, the rest is
    // skipped, since it needs gzip too.
    if (!Run("gzip -k -9 table.json")) {
        GTEST_SKIP() << "gzip(1) is not installed";
    }
    EXPECT_EQ(Gzip::Decompress(Files::ReadAllBytes(Path("table.json.gz"))), Bytes(text));

    Files::WriteAllBytes(Path("ours.gz"), Gzip::Compress(text));
    // gzip has already run once here, so a failure now speaks of our stream. The -t pass checks it
    // before it is expanded to a file.
    ASSERT_TRUE(Run("gzip -t ours.gz && gzip -dc ours.gz > ours.txt"));
    EXPECT_EQ(Files::ReadAllText(Path("ours.txt")), text);
}

// The decompression cap bounds a whole stream, every member counted.
TEST(Gzip, DataThatExpandsPastTheCapIsRefused) {
    // Kept so that the last line can restore it; otherwise the final cap set here would stay in
    // force for later tests.
    const std::size_t previous = Zip::MaxExpandedSize();
    const std::string big(3'000'000, '0');
    const std::vector<std::uint8_t> one = Gzip::Compress(big);
    std::vector<std::uint8_t> two = one;
    two.insert(two.end(), one.begin(), one.end());
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>* data;
        std::size_t cap;
        bool refused;
    };
    // The cap is inclusive: 3,000,000 bytes pass a cap of 3,000,000 and fail one of 2,999,999.
    // With a cap of 3,000,010 either member would pass alone, but the two make 6,000,000 and are
    // refused, so the count must run on across members.
    const Case cases[] = {
        {"one member past the cap", &one, big.size() - 1, true},
        {"one member at the cap", &one, big.size(), false},
        {"two members past the cap together", &two, big.size() + 10, true},
        {"two members within the cap", &two, 2 * big.size(), false},
        {"the default cap", &two, previous, false},
    };
    for (const Case& c : cases) {
        Zip::SetMaxExpandedSize(c.cap);
        if (c.refused) {
            EXPECT_THROW(Gzip::Decompress(*c.data), Gzip::GzipError) << c.name;
        } else {
            EXPECT_EQ(Gzip::Decompress(*c.data).size(), c.data == &one ? big.size() : 2 * big.size())
                << c.name;
        }
    }
    Zip::SetMaxExpandedSize(previous);
}

// What a member says of itself in its header and trailer is checked whichever way it is expanded:
// bytes after the last member are ignored, a trailer or header checksum that does not hold is
// refused.
TEST(Gzip, MembersAreCheckedAsTheySayThemselves) {
    std::string text(40'000, ' ');
    // Puts a changing letter at every third place, from 'a' (i = 0) and 'd' (i = 3) up to 'w', so
    // that the data is neither uniform nor random.
    for (std::size_t i = 0; i < text.size(); i += 3) {
        text[i] = char('a' + i % 23);
    }
    const std::vector<std::uint8_t> one = Gzip::Compress(text);
    auto withJunk = [&](std::vector<std::uint8_t> junk) {
        std::vector<std::uint8_t> b = one;
        b.insert(b.end(), junk.begin(), junk.end());
        return b;
    };
    // The same member with a header checksum (FHCRC: the low 16 bits of the header's CRC-32).
    auto withHeaderCrc = [&](std::uint32_t change) {
        std::vector<std::uint8_t> b = one;
        // The flag is set before the checksum is taken because the checksum covers the flag byte
        // as well. The two checksum bytes then go in right after the ten header bytes, low byte
        // first; this relies on Compress writing no optional header fields.
        b[3] |= 0x02;
        const std::uint32_t crc = std::uint32_t(crc32(0, b.data(), 10)) ^ change;
        b.insert(b.begin() + 10, {std::uint8_t(crc), std::uint8_t(crc >> 8)});
        return b;
    };
    auto withSize = [&](std::uint32_t size) {
        std::vector<std::uint8_t> b = one;
        for (int k = 0; k < 4; ++k) {
            // Writes the low byte first: 39,999 is 0x9C3F and is stored as 3F 9C 00 00.
            b[b.size() - 4 + std::size_t(k)] = std::uint8_t(size >> (8 * k));
        }
        return b;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        bool refused;
    };
    // The junk 40 9C 00 00 reads as 0x9C40 = 40,000, the true size of the text. It sits where a
    // reader that took the size from the end of the input would look, so the right number in the
    // wrong place must change nothing.
    const Case cases[] = {
        {"one member", one, false},
        {"junk after the member", withJunk({'x', 'y', 'z', 1, 2, 3, 4, 5}), false},
        {"junk that reads as a size", withJunk({0x40, 0x9c, 0, 0}), false},
        {"a header checksum that holds", withHeaderCrc(0), false},
        {"a header checksum that does not", withHeaderCrc(1), true},
        {"a trailer size that is one short", withSize(std::uint32_t(text.size() - 1)), true},
        {"a trailer size that is one long", withSize(std::uint32_t(text.size() + 1)), true},
        {"a trailer size past the cap", withSize(0xFFFFFFFF), true},
        {"a trailer checksum that does not hold",
         [&] {
             std::vector<std::uint8_t> b = one;
             // The byte 8 from the end is the first of the checksum; one flipped bit there leaves
             // the data and the size correct.
             b[b.size() - 8] ^= 1;
             return b;
         }(),
         true},
        {"cut by its last byte", std::vector<std::uint8_t>(one.begin(), one.end() - 1), true},
    };
    for (const Case& c : cases) {
        if (c.refused) {
            EXPECT_THROW(Gzip::Decompress(c.data), Gzip::GzipError) << c.name;
        } else {
            EXPECT_EQ(Gzip::Decompress(c.data), Bytes(text)) << c.name;
        }
    }
}
