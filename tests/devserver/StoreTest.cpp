/*
 * Checks the key-value store directly and then through a running devserver: exact round trips,
 * overwrites, a path that cannot be opened, the schema of a new file, and what outlives the object
 * that wrote it. File-backed cases write in an inner scope, so the first owner is destroyed before
 * the same path is opened again; in-memory cases show that nothing is shared between instances.
 */
#include <gtest/gtest.h>

#include "DevserverTestUtil.h"
#include "devserver/Server.h"
#include "devserver/Store.h"
#include "support/TestDevserver.h"

#include <sqlite3.h>

namespace {

TEST(Store, PutAndGetKeepExactValues) {
    Devserver::Store store(Devserver::Store::kInMemory);
    EXPECT_TRUE(store.InMemory());
    EXPECT_FALSE(store.Get("missing").has_value());

    using namespace std::string_literals;
    // The s suffix keeps the length of the literal; built from a plain char pointer, the string
    // would end at the \0 and hold just "a".
    const std::string binary = "a\0b'\"; DROP TABLE kv; --"s;
    struct Case {
        std::string key;
        std::string value;
    };
    const Case cases[] = {
        {"plain", "value"},    {"empty", ""},
        {"quote'key", binary}, // bound, never spliced into the statement
        {"", "empty key"},     {"unicode", "caf\xc3\xa9 \xe2\x82\xac"},
    };
    for (const Case& c : cases) {
        store.Put(c.key, c.value);
    }
    // Reading starts after every Put, so a key that overwrote another, such as "" and "empty",
    // would show up here.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const auto value = store.Get(c.key);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.value);
    }

    store.Put("plain", "changed");
    EXPECT_EQ(store.Get("plain"), "changed");
}

TEST(Store, AnUnopenablePathThrows) {
    DevserverTest::ScratchDir dir;
    // SQLite can create a missing file but not its missing parent folders, so the open fails.
    EXPECT_THROW(Devserver::Store((dir.Path() / "no/such/folder/db.sqlite").string()), Devserver::StoreError);
}

// Later handlers rely on the schema a new file gets.
TEST(Store, ANewFileGetsTheSchema) {
    DevserverTest::ScratchDir dir;
    const std::string path = (dir.Path() / "schema.db").string();
    { Devserver::Store store(path); }

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    auto run = [db](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
    EXPECT_EQ(run("INSERT INTO kv (key, value) VALUES ('k', 'v')"), SQLITE_OK);
    EXPECT_EQ(run("INSERT INTO accounts (device_id, secret, created) VALUES ('dev-1', 's', 1)"), SQLITE_OK);
    EXPECT_EQ(run("INSERT INTO accounts (device_id, secret, created) VALUES ('dev-1', 't', 2)"),
              SQLITE_CONSTRAINT);
    // A refused insert does not move the last rowid, so it is still 1 after the duplicate dev-1.
    EXPECT_EQ(sqlite3_last_insert_rowid(db), 1);
    sqlite3_close(db);

    // Opening again keeps what is there.
    Devserver::Store reopened(path);
    EXPECT_EQ(reopened.Get("k"), "v");
}

TEST(Store, InMemoryStoresAreSeparate) {
    Devserver::Store first(Devserver::Store::kInMemory);
    Devserver::Store second(Devserver::Store::kInMemory);
    first.Put("k", "v");
    EXPECT_FALSE(second.Get("k").has_value());
}

TEST(Store, ARestartedServerKeepsItsValues) {
    DevserverTest::ScratchDir dir;
    auto options = Testing::TestDevserver::DefaultOptions();
    options.dbFile = dir.Path() / "devserver.db";
    {
        Testing::TestDevserver server(options);
        server.Store().Put("balance", "1200");
        // The second Put replaces 1200, so the restarted server must read 1300.
        server.Store().Put("balance", "1300");
        server.Store().Put("name", "Rook");
    }
    {
        Testing::TestDevserver server(options);
        EXPECT_EQ(server.Store().Get("balance"), "1300");
        EXPECT_EQ(server.Store().Get("name"), "Rook");
        EXPECT_FALSE(server.Store().Get("other").has_value());
    }
    // Without the file, a new server starts empty.
    Testing::TestDevserver fresh;
    EXPECT_FALSE(fresh.Store().Get("balance").has_value());
}

} // namespace
