/*
 * Holds the single compiled instantiation of the manager templates for both music tables, matching
 * the extern declarations in the header.
 */
#include "content/audio/MusicTables.h"

#include "core/data/TableInstance.h"

template class OrvCore::DataManagerCore<MusicPlaylistDataManager, MusicPlaylistData>;
template class OrvCore::DataManagerV2<MusicPlaylistDataManager, MusicPlaylistData>;
template class OrvCore::DataManagerCore<MusicStemsDataManager, MusicStemsData>;
template class OrvCore::DataManagerV2<MusicStemsDataManager, MusicStemsData>;
