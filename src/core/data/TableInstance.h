// The construction of a table's one instance. Only a table's own source file includes this, and
// names its instantiation:
//
//   #include "characters/tables/PosterDataManager.h"
//   #include "core/data/TableInstance.h"
//   template class OrvCore::DataManagerCore<PosterDataManager, PosterData>;
#pragma once
#include "core/data/DataManagerCore.h"

namespace OrvCore {

template <class P, class T> P& DataManagerCore<P, T>::Instance() {
    return InstanceAs<P>();
}

} // namespace OrvCore
