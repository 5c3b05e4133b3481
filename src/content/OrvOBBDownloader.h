// Makes sure the Android expansion file is present. Only builds whose manifest asks for one
// ("support_obb") have it; the device's expansion-file service gives its folder and fetches the
// main file when it is missing. The checker lives for one check and then goes.
#pragma once
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "engine/objects/Routine.h"

class OrvOBBDownloader : public OrvCore::OrvSingleton<OrvOBBDownloader> {
public:
    // (success, error text), called once.
    using DoneCallback = std::function<void(bool, const std::string&)>;

    static void DownloadOBB(DoneCallback doneCallback);

    // Tests stand in for the device's download: it receives the callback to answer.
    static inline std::function<void(DoneCallback)> fetchOverride;

private:
    Engine::Routine Check(DoneCallback doneCallback);
    void Report(const DoneCallback& doneCallback, bool ok, const std::string& error);
};
