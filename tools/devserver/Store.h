// The devserver's durable state: one SQLite database, a file or in memory. Every statement is
// prepared with bound parameters; one connection is shared by the request threads behind a lock.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Devserver {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Store {
public:
    static constexpr const char* kInMemory = ":memory:";

    // Opens (creating when missing) the database at `path`, or a private in-memory one for
    // kInMemory, and creates the schema. Throws StoreError when it cannot.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::string& Path() const { return path_; }
    bool InMemory() const { return path_ == kInMemory; }

    // The kv table.
    std::optional<std::string> Get(std::string_view key);
    void Put(std::string_view key, std::string_view value);
    // Removes the key; false when it held nothing.
    bool Erase(std::string_view key);
    // Reads the key and writes what change makes of its value (none when absent) in one
    // transaction under the store's lock, so that request threads (or a second server on the
    // file) changing it at once never lose an update. Answers the value written.
    std::string Update(std::string_view key,
                       const std::function<std::string(const std::optional<std::string>&)>& change);
    // Writes the value unless the key holds one already; answers the value the key holds after.
    std::string PutIfAbsent(std::string_view key, std::string_view value);

    // The analytics sink: every event of every batch posted, in arrival order.
    struct AnalyticsEvent {
        std::string player;
        std::string endpoint;
        std::string name;
        std::string attributes; // JSON text of the attribute record
        std::string metrics;    // JSON text of the metric record
        std::string timestamp;
    };
    // Stores one batch's events together (all or none).
    void AddAnalyticsEvents(const std::vector<AnalyticsEvent>& events);
    std::vector<AnalyticsEvent> AnalyticsEvents();

private:
    struct Statement;

    void Exec(const char* sql);
    // Get and Put for a caller that holds the lock.
    std::optional<std::string> GetLocked(std::string_view key);
    void PutLocked(std::string_view key, std::string_view value);
    [[noreturn]] void Fail(const char* what);

    std::string path_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> get_;
    std::unique_ptr<Statement> put_;
};

} // namespace Devserver
