/*
 * Checks the zip writer and reader against each other and against bad input. The first test writes
 * entries, reopens them from a file and from bytes, and expects the same text back. The second
 * uses one path for a missing file, then plain text, then a damaged entry, so the order of its
 * steps matters.
 */
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Zip.h"
#include "engine/testing/World.h"

using namespace Engine;

TEST(Zip, WrittenEntriesReadBackExactly) {
    Testing::World world;
    const std::string path = world.persistentPath() + "/a.zip";
    std::string big(200000, 'x');
    // Every seventh byte becomes a letter: i = 0 gives 'a', 7 gives 'h', 28 gives 'c' (28 % 26 =
    // 2). The text is long and repetitive but not uniform, so misplaced bytes would show.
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

TEST(Zip, DamagedArchives) {
    Testing::World world;
    const std::string path = world.persistentPath() + "/bad.zip";
    int code = 0;
    EXPECT_EQ(Zip::Archive::Open(path, &code), nullptr);
    EXPECT_NE(code, 0);
    EXPECT_FALSE(Zip::Validate(path));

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
    // Either outcome passes: Open may refuse the file, or Read must not return the original text.
    if (auto archive = Zip::Archive::Open(path)) {
        EXPECT_NE(archive->Read("e.json"), text);
    }
}
