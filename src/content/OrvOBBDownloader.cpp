/*
 * Checks that the expansion file is on the device, asks for it when it is missing and reports the
 * outcome once through the callback. DownloadOBB starts Check on the single instance, and Check's
 * endings go through Report, which destroys the checker before it answers.
 */
#include "content/OrvOBBDownloader.h"

#include <filesystem>

#include "core/OrvCSUtils.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/ExpansionFiles.h"

void OrvOBBDownloader::DownloadOBB(DoneCallback doneCallback) {
    // The override comes before the test for an empty callback, so it may receive one.
    if (fetchOverride) {
        fetchOverride(std::move(doneCallback));
        return;
    }
    if (!doneCallback) {
        return;
    }
    OrvOBBDownloader* self = Instance();
    if (!self) {
        doneCallback(false, "External storage is not available!");
        return;
    }
    self->StartRoutine(self->Check(std::move(doneCallback)), "DownloadOBB");
}

void OrvOBBDownloader::Report(const DoneCallback& doneCallback, bool ok, const std::string& error) {
    // The checker goes first, so that a later check makes a fresh one.
    if (the_instance.Get() == this) {
        the_instance.Reset();
    }
    Engine::Object::Destroy(gameObject());
    doneCallback(ok, error);
}

Engine::Routine OrvOBBDownloader::Check(DoneCallback doneCallback) {
    // Without an expansion file in the manifest there is nothing to fetch.
    if (!OrvCSUtils::GetManifestKeyBool("support_obb")) {
        Report(doneCallback, true, "");
        co_return;
    }
    const std::optional<std::string> storage = Engine::ExpansionFiles::StoragePath();
    if (!storage) {
        Report(doneCallback, false, "External storage is not available!");
        co_return;
    }
    const std::string mainFile = Engine::ExpansionFiles::MainFilePath(*storage);
    std::error_code ec;
    // With the error code a check that fails reads as a missing file and does not throw.
    if (!std::filesystem::exists(mainFile, ec)) {
        Engine::ExpansionFiles::FetchMain(*storage);
    }
    // Looks twice a second, with no time limit; the file's appearance is what ends the wait.
    while (!std::filesystem::exists(mainFile, ec)) {
        co_await Engine::WaitForSeconds{0.5f};
    }
    Report(doneCallback, true, "");
}
