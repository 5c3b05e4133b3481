/*
 * Instantiates the side-bar table's manager templates that the header declares extern.
 */
#include "menus/sidebar/SidebarLinkDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<SidebarLinkDataManager, SidebarLinkData>;
template class OrvCore::DataManager<SidebarLinkDataManager, SidebarLinkData>;
