/*
 * Turns rows of the narrative table into NarrativeData and instantiates the table's manager
 * templates here, once, to match the extern declarations in the header.
 */
#include "tutorial/narrative/NarrativeDataManager.h"

#include "core/data/TableInstance.h"
#include "engine/util/Text.h"

template class OrvCore::DataManagerCore<NarrativeDataManager, NarrativeData>;
template class OrvCore::DataManager<NarrativeDataManager, NarrativeData>;

std::vector<std::string> NarrativeData::ReadCalls(const std::string& field) {
    std::vector<std::string> calls;
    std::size_t start = 0;
    // "A();;B()" gives A() and B(). A trailing ";" leaves start equal to the size; substr still
    // accepts that position and yields an empty piece, which is skipped. An empty field gives no
    // calls.
    while (start <= field.size() && !field.empty()) {
        const std::size_t semi = field.find(';', start);
        const std::string_view piece =
            std::string_view(field).substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        if (!piece.empty()) {
            calls.emplace_back(Engine::Trim(piece));
        }
        if (semi == std::string::npos) {
            break;
        }
        start = semi + 1;
    }
    return calls;
}

void NarrativeData::Populate(const Engine::Json::Object* row) {
    SetID(OrvCore::DataTables::RowText(row, "NarrativeID"));
    entryFunctionCalls = ReadCalls(OrvCore::DataTables::RowText(row, "EntryFunctionCall"));
    displayFunctionCalls = ReadCalls(OrvCore::DataTables::RowText(row, "DisplayFunctionCall"));
    exitFunctionCalls = ReadCalls(OrvCore::DataTables::RowText(row, "ExitFunctionCall"));
}
