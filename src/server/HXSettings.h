// The process-wide server settings, read from the two files packed with the app.
#pragma once
#include <string>

namespace OrvCore {

class HXSettings {
public:
    // "server_url" of server_settings.json; the file must give it.
    static inline std::string SERVER_URL;
    // "save_interval" of global_settings.json; the file must give it.
    static inline int SAVE_INTERVAL = 0;
    static inline int PATCHING_FILE_LIMIT = 10;
    static inline bool DebugDisplayControllers = false;
    // "request_signing_secret" of server_settings.json: the key every request signature is made
    // with; it must equal the server's. Kept out of the code so that each build or test server
    // can carry its own.
    static inline std::string REQUEST_SIGNING_SECRET;
    static inline bool isInited = false;

    static const std::string& serverUrl() { return SERVER_URL; }

    // Reads settingsDir/server_settings.json and settingsDir/global_settings.json. A missing or
    // unreadable file, or a missing required value, is logged as an error and answers false;
    // what could be read is kept.
    static bool Init(const std::string& settingsDir);
    // The game server address given on the command line replaces the file's.
    static void OverrideServerUrl(const std::string& url) { SERVER_URL = url; }
};

} // namespace OrvCore
