/*
 * Wraps one SQLite connection that holds a key-value table and a log of analytics events. Public
 * methods take mutex_ and then use helpers such as GetLocked, PutLocked and Exec, which expect it
 * to be held already. Reads and writes of single keys share two statements prepared once in the
 * constructor; the other calls prepare their own. SQLite errors surface as StoreError, and methods
 * that open a transaction roll it back before passing the error on.
 */
#include "devserver/Store.h"

#include <sqlite3.h>

namespace Devserver {

namespace {

// Run on every open; IF NOT EXISTS leaves the tables and rows of an existing database as they are.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY, value TEXT)",
    "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, device_id TEXT UNIQUE, secret TEXT, "
    "created INTEGER)",
    "CREATE TABLE IF NOT EXISTS analytics_events (id INTEGER PRIMARY KEY AUTOINCREMENT, player TEXT, endpoint TEXT, "
    "name TEXT, attributes TEXT, metrics TEXT, timestamp TEXT)",
};

} // namespace

// A prepared statement, reset after every use so that it can be run again.
struct Store::Statement {
    sqlite3_stmt* stmt = nullptr;

    // Finalizing a null statement does nothing, so a Statement whose prepare failed can be
    // destroyed as usual.
    ~Statement() { sqlite3_finalize(stmt); }

    void Bind(int index, std::string_view text) {
        // A null pointer would bind SQL NULL; an empty view is still an empty text.
        sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    // A reset alone keeps the old bindings, so they are cleared as well and no text carries over
    // into the next use.
    void Reset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }

    // Leaves the statement ready for the next call however the step ended (errors throw).
    struct ResetOnExit {
        Statement& statement;
        ~ResetOnExit() { statement.Reset(); }
    };
};

Store::Store(const std::string& path) : path_(path) {
    // NOMUTEX turns off SQLite's own locking of the connection, which leaves mutex_ to keep
    // threads from using it at the same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle; it holds the error text and has to be
        // closed, so the message is copied first.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open database " + path + ": " + message);
    }
    // Another process (a second devserver on the same file) waits instead of failing at once.
    sqlite3_busy_timeout(db_, 2000);
    try {
        for (const char* sql : kSchema) {
            Exec(sql);
        }
        auto prepare = [this](const char* sql) {
            auto statement = std::make_unique<Statement>();
            if (sqlite3_prepare_v2(db_, sql, -1, &statement->stmt, nullptr) != SQLITE_OK) {
                Fail("prepare");
            }
            return statement;
        };
        get_ = prepare("SELECT value FROM kv WHERE key = ?1");
        put_ = prepare("INSERT INTO kv (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    } catch (...) {
        // The destructor does not run when a constructor throws, so the clean-up is done here.
        // Statements go first, because sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        get_.reset();
        put_.reset();
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

Store::~Store() {
    // Same order as in the constructor's clean-up: statements before the connection.
    get_.reset();
    put_.reset();
    sqlite3_close(db_);
}

// Runs one statement that returns no rows; a row would count as a failure, since only SQLITE_DONE
// passes. Takes no lock: after construction the caller must hold mutex_.
void Store::Exec(const char* sql) {
    Statement statement;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement.stmt, nullptr) != SQLITE_OK) {
        Fail("prepare");
    }
    if (sqlite3_step(statement.stmt) != SQLITE_DONE) {
        Fail("exec");
    }
}

// Always throws. The text is that of the connection's latest error, so call it before any other
// use of db_ can replace it.
void Store::Fail(const char* what) {
    throw StoreError(std::string("database ") + what + " failed on " + path_ + ": " + sqlite3_errmsg(db_));
}

std::optional<std::string> Store::Get(std::string_view key) {
    std::lock_guard lock(mutex_);
    return GetLocked(key);
}

// For callers that hold mutex_ already, such as Update. Answers nothing for a missing key, but an
// empty text for a key whose value is empty or NULL.
std::optional<std::string> Store::GetLocked(std::string_view key) {
    // Without the reset the finished SELECT would stay active and keep its read lock on the
    // database.
    Statement::ResetOnExit reset{*get_};
    get_->Bind(1, key);
    const int rc = sqlite3_step(get_->stmt);
    if (rc == SQLITE_DONE) {
        return std::nullopt;
    }
    if (rc != SQLITE_ROW) {
        Fail("read");
    }
    // The pointer belongs to SQLite and dies with the reset, so the text is copied into the result
    // before reset's destructor runs. Taking the length from SQLite keeps embedded NULs.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(get_->stmt, 0));
    const int size = sqlite3_column_bytes(get_->stmt, 0);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

void Store::Put(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    PutLocked(key, value);
}

// Inserts the key or replaces its value in one statement; the caller holds mutex_.
void Store::PutLocked(std::string_view key, std::string_view value) {
    Statement::ResetOnExit reset{*put_};
    put_->Bind(1, key);
    put_->Bind(2, value);
    if (sqlite3_step(put_->stmt) != SQLITE_DONE) {
        Fail("write");
    }
}

bool Store::Erase(std::string_view key) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &stmt, nullptr) != SQLITE_OK) {
        Fail("prepare");
    }
    sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    // Finalized before rc is judged, so the statement is released on the failing path as well.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        Fail("delete");
    }
    // key is the primary key, so the count is 1 when the key existed and 0 when it did not.
    return sqlite3_changes(db_) > 0;
}

// Reads, changes and writes one key as a unit and answers the value stored. change gets nothing
// for a missing key; it runs with mutex_ held and the transaction open, so it must not call the
// store's public methods.
std::string Store::Update(std::string_view key,
                          const std::function<std::string(const std::optional<std::string>&)>& change) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the write lock at once: another process cannot read the old value between
    // this read and this write.
    Exec("BEGIN IMMEDIATE");
    // BEGIN stays outside the try: if it fails, there is no transaction to roll back. An exception
    // from change undoes everything and reaches the caller.
    try {
        std::string value = change(GetLocked(key));
        PutLocked(key, value);
        Exec("COMMIT");
        return value;
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Answers the value that holds afterwards: with "a" stored, putting "b" answers "a" and leaves it
// in place, while on a missing key it stores and answers "b".
std::string Store::PutIfAbsent(std::string_view key, std::string_view value) {
    return Update(key, [value](const std::optional<std::string>& held) { return held ? *held : std::string(value); });
}

// One transaction covers the whole batch, so either all events are stored or none, and the commit
// is paid for once.
void Store::AddAnalyticsEvents(const std::vector<AnalyticsEvent>& events) {
    std::lock_guard lock(mutex_);
    Exec("BEGIN");
    try {
        // Lives inside the try block so that it is finalized before the ROLLBACK in the handler
        // runs.
        Statement insert;
        if (sqlite3_prepare_v2(db_,
                               "INSERT INTO analytics_events (player, endpoint, name, attributes, metrics, timestamp) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                               -1, &insert.stmt, nullptr) != SQLITE_OK) {
            Fail("prepare");
        }
        for (const AnalyticsEvent& e : events) {
            // Resets after each event; SQLite refuses new bindings on a statement that has been
            // stepped and not reset.
            Statement::ResetOnExit reset{insert};
            insert.Bind(1, e.player);
            insert.Bind(2, e.endpoint);
            insert.Bind(3, e.name);
            insert.Bind(4, e.attributes);
            insert.Bind(5, e.metrics);
            insert.Bind(6, e.timestamp);
            if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
                Fail("write");
            }
        }
        Exec("COMMIT");
    } catch (...) {
        // Its result is ignored on purpose, so that the first error is the one passed on.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// Ids grow with each insert, so the events come back in the order they were added.
std::vector<Store::AnalyticsEvent> Store::AnalyticsEvents() {
    std::lock_guard lock(mutex_);
    Statement select;
    if (sqlite3_prepare_v2(db_,
                           "SELECT player, endpoint, name, attributes, metrics, timestamp FROM analytics_events "
                           "ORDER BY id",
                           -1, &select.stmt, nullptr) != SQLITE_OK) {
        Fail("prepare");
    }
    auto text = [&](int column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, column));
        return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(select.stmt, column))) : std::string();
    };
    std::vector<AnalyticsEvent> out;
    int rc = 0;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        // The order of the columns in the SELECT must match the order of AnalyticsEvent's fields,
        // since they are filled by position.
        out.push_back({text(0), text(1), text(2), text(3), text(4), text(5)});
    }
    // The loop also ends on an error; without this test a broken read would pass as a shorter
    // list.
    if (rc != SQLITE_DONE) {
        Fail("read");
    }
    return out;
}

} // namespace Devserver
