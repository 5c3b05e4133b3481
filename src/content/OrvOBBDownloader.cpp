#include "content/OrvOBBDownloader.h"

#include "core/OrvCSUtils.h"

void OrvOBBDownloader::DownloadOBB(DoneCallback doneCallback) {
    if (fetchOverride) {
        fetchOverride(std::move(doneCallback));
        return;
    }
    if (!doneCallback) {
        return;
    }
    // Without an expansion file in the manifest there is nothing to fetch.
    if (!OrvCSUtils::GetManifestKeyBool("support_obb")) {
        doneCallback(true, "");
        return;
    }
    // A host without the expansion-file service has no expansion storage either.
    doneCallback(false, "External storage is not available!");
}
