// Loading a table from a text in tests: reloaded whole, or expected to fail with the error the
// table raises.
#pragma once
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <string_view>
#include <tuple>

namespace TableRows {

template <class T> void Reload(T& table, std::string_view text) {
    table.Unload();
    table.Load(std::string(text));
    ASSERT_TRUE(table.IsLoaded()) << text;
}

// The text of the error the load raised; empty when it loaded.
template <class T> std::string LoadError(T& table, std::string_view text) {
    table.Unload();
    try {
        table.Load(std::string(text));
    } catch (const std::exception& error) {
        table.Unload();
        return error.what();
    }
    return {};
}

// Unloads the tables on leaving the scope, so that a test's rows never reach the next test.
template <class... T> class UnloadOnExit {
public:
    explicit UnloadOnExit(T&... tables) : tables_(tables...) {}
    UnloadOnExit(const UnloadOnExit&) = delete;
    UnloadOnExit& operator=(const UnloadOnExit&) = delete;
    ~UnloadOnExit() {
        std::apply([](auto&... table) { (table.Unload(), ...); }, tables_);
    }

private:
    std::tuple<T&...> tables_;
};

} // namespace TableRows
