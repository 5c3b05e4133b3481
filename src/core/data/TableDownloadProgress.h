// How far the download of a packed table file has come (the local-JSON load's progress).
#pragma once
#include "core/data/DataTables.h"

namespace OrvCore::DataTables {

// How much of the reply body has come, 0..1; 0 while its length is unknown.
float DownloadProgress(const PendingDownload& download);

} // namespace OrvCore::DataTables
