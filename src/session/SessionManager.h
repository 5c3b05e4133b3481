// The scene-placed start-up session. Only what the table loading needs exists yet: whether the
// tables come from the blueprint zip, the zip reader and its cache, the session and its state.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "session/Session.h"

namespace Engine::Zip {
class Archive;
}

class SessionManager : public OrvCore::Singleton<SessionManager> {
public:
    enum class States { LOAD_BOOTSTRAP_DATA = 5, WAITING_FOR_USERID = 6, LOAD_DATA = 14, READY = 17 };

    SessionManager();
    ~SessionManager() override;

    // The current session; may be missing.
    std::unique_ptr<Session> session;
    States state = States::LOAD_BOOTSTRAP_DATA;
    bool loginFinished = false;
    // Tables are read from the downloaded blueprint zip; they refuse to load otherwise.
    bool UseZipBlueprints = false;
    // Where the downloaded zips are kept.
    std::string blueprintZipPath;
    std::string localizationZipPath;

    // A session exists, its login has finished and the state is READY.
    bool IsReady() const;

    // The UTF-8 text of one table of the blueprint zip, or none. The path must be "Blueprints/" and
    // a file name; the entry read is "blueprints/" + the file name, from the localisation zip for
    // db_Localization.json. A zip that fails validation is deleted so that it is downloaded again.
    std::optional<std::string> GetJsonStringFromZip(const std::string& path);
    // Drops the opened zips; the next read opens them again.
    void UnloadBlueprint();
    // The persistent "Contents" copy of a packed file when one exists, else the packed path.
    static std::string GetStreamingAssetsPath(const std::string& path);

private:
    Engine::Zip::Archive* OpenZip(const std::string& zipPath, std::unique_ptr<Engine::Zip::Archive>& slot);
    std::unique_ptr<Engine::Zip::Archive> blueprintZip_;
    std::unique_ptr<Engine::Zip::Archive> localizationZip_;
};
