/*
 * Instantiates the table's manager templates once, matching the header's extern template
 * declarations.
 */
#include "characters/tables/XPTableDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<XPTableDataManager, XPTableData>;
template class OrvCore::DataManager<XPTableDataManager, XPTableData>;
