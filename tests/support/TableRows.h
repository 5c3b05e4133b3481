// Loading a table from a text in tests: reloaded whole, or expected to fail with the error the
// table raises.
#pragma once
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <string_view>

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

} // namespace TableRows
