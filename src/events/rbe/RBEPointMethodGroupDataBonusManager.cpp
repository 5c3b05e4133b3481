/*
 * Instantiates the manager templates of the bonus group table; its row parsing is defined with the
 * event groups.
 */
#include "events/rbe/RBEPointMethodGroupDataBonusManager.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<RBEPointMethodGroupDataBonusManager, RBEPointMethodGroupData>;
template class OrvCore::DataManager<RBEPointMethodGroupDataBonusManager, RBEPointMethodGroupData>;
