// Tables whose rows share an ID on purpose (several rows of one group, read in file order): a
// repeated ID there is no fault of the data, so the load does not report it.
#pragma once
#include <string>

namespace OrvCore {
// Registers the table's file name (as in its path, "db_<Name>.json"); true, for a static's
// initialiser.
bool AllowSharedRowIds(const std::string& fileName);
bool AllowsSharedRowIds(const std::string& path);
} // namespace OrvCore
