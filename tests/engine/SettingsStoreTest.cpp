/*
 * Checks that settings survive a reload with their types, that the file is replaced only when a
 * value changes, and that an unreadable file counts as empty. Each test keeps a World alive while
 * it uses the store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "engine/SettingsStore.h"
#include "engine/testing/World.h"

using namespace Engine;
namespace fs = std::filesystem;

TEST(SettingsStore, TypedValuesPersistAcrossReload) {
    Testing::World world;
    SettingsStore::SetInt("Music_Volume", 7);
    SettingsStore::SetFloat("SFX_Volume", 0.25f);
    SettingsStore::SetString("Vek_lastLanguage", "DE");
    // Reads the values back from the file, so the checks below do not just see what is in memory.
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("Music_Volume"), 7);
    EXPECT_FLOAT_EQ(SettingsStore::GetFloat("SFX_Volume"), 0.25f);
    EXPECT_EQ(SettingsStore::GetString("Vek_lastLanguage"), "DE");
    // Another type than the stored one answers the default.
    EXPECT_EQ(SettingsStore::GetInt("Vek_lastLanguage", -1), -1);
    EXPECT_EQ(SettingsStore::GetString("Missing", "x"), "x");
    EXPECT_TRUE(SettingsStore::HasKey("Music_Volume"));
    SettingsStore::DeleteKey("Music_Volume");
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
    EXPECT_EQ(st.st_mode & 0777, 0600);
    // A file renamed into place brings its own inode, while writing in place would keep the old
    // one, so the inode tells whether and how the file was written.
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
        std::ofstream(SettingsStore::FilePath()) << "{not json";
    }
    SettingsStore::Reload();
    EXPECT_FALSE(SettingsStore::HasKey("a"));
    // A bad file must not block later writes: the new value has to replace it and load again.
    SettingsStore::SetInt("a", 3);
    SettingsStore::Reload();
    EXPECT_EQ(SettingsStore::GetInt("a"), 3);
}
