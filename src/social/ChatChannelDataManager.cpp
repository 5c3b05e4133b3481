/*
 * Emits the table manager's template code once, matching the header's extern declarations.
 */
#include "social/ChatChannelDataManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<ChatChannelDataManager, ChatChannelData>;
template class OrvCore::DataManager<ChatChannelDataManager, ChatChannelData>;
