// One ID of each table of the sample data set that keeps rows (made from the data files).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/data/IDataManager.h"

namespace TableTest {

struct SampleRow {
    OrvCore::IDataManager* table;
    std::string id;
    std::function<bool(const std::string&)> found;
};

// Built in its own source file: it names every table of the game.
std::vector<SampleRow> SampleRows();

} // namespace TableTest
