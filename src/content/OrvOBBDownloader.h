// Makes sure the Android expansion file is present. Only builds whose manifest asks for one
// ("support_obb") have it, and no host but Android does, so elsewhere the check succeeds at once.
#pragma once
#include <functional>
#include <string>

class OrvOBBDownloader {
public:
    // (success, error text), called once.
    using DoneCallback = std::function<void(bool, const std::string&)>;

    static void DownloadOBB(DoneCallback doneCallback);

    // Tests stand in for the device's download: it receives the callback to answer.
    static inline std::function<void(DoneCallback)> fetchOverride;
};
