// Dictionary-row tables: each element of the file is a JSON object that the row reads itself
// (Populate). T derives from LoadableData.
#pragma once
#include <optional>
#include <string>

#include "core/data/DataManagerCore.h"

namespace OrvCore {

template <class P, class T> class DataManager : public DataManagerCore<P, T> {
public:
    // Reads the table from the blueprint zip, in this step.
    Engine::Routine Load() override { return this->LoadFromZip(false); }

    // Reads the given text at once. A missing, empty or unreadable text, or a top level that is
    // not a list, shows "DATA ERROR" / "Failed to Parse\n<path>" and stops the loading sequence;
    // an error raised by a row or the after-load hook is passed to the caller. A second load
    // without Unload appends its rows after the first load's.
    void Load(const std::optional<std::string>& text) { this->LoadJsonText(text); }

    // Builds one row from a JSON object as ParseRows does, and adds it.
    T* Debug_AddNewData(const Engine::Json::Object& object) { return this->AddRowFromObject(&object); }

    // Reads the table from the app's own data files, reporting progress; an error is printed with
    // the file name and raised again from the routine.
    Engine::Routine LoadLocalJson() override { return this->LoadLocalJsonRoutine(); }
};

} // namespace OrvCore
