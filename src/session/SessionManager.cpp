#include "session/SessionManager.h"

#include "core/RJUtils.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Zip.h"

SessionManager::SessionManager() = default;
SessionManager::~SessionManager() = default;

bool SessionManager::IsReady() const {
    return session && loginFinished && state == States::READY;
}

Engine::Zip::Archive* SessionManager::OpenZip(const std::string& zipPath,
                                              std::unique_ptr<Engine::Zip::Archive>& slot) {
    if (slot) {
        return slot.get();
    }
    if (zipPath.empty() || !Engine::Files::Exists(zipPath)) {
        Engine::Debug::LogWarning("Blueprints Zip File Does not exist: " + zipPath);
        return nullptr;
    }
    int code = 0;
    slot = Engine::Zip::Archive::Open(zipPath, &code);
    if (!slot) {
        Engine::Debug::LogWarning("Blueprints Zip File could not be opened: " + zipPath + " (" +
                                  Engine::Zip::ErrorText(code) + ")");
    }
    return slot.get();
}

std::optional<std::string> SessionManager::GetJsonStringFromZip(const std::string& path) {
    static constexpr std::string_view kFolder = "Blueprints/";
    if (path.size() <= kFolder.size() || path.compare(0, kFolder.size(), kFolder) != 0) {
        return std::nullopt;
    }
    std::string fileName = path.substr(kFolder.size());
    if (fileName.find_first_of("/\\") != std::string::npos) {
        return std::nullopt;
    }
    const std::string entry = "blueprints/" + fileName;
    const bool localization = entry == "blueprints/db_Localization.json";
    const std::string& zipPath = localization ? localizationZipPath : blueprintZipPath;
    // One archive serves both when the localisation comes in the blueprint zip.
    std::unique_ptr<Engine::Zip::Archive>& slot =
        localization && localizationZipPath != blueprintZipPath ? localizationZip_ : blueprintZip_;
    Engine::Zip::Archive* zip = OpenZip(zipPath, slot);
    int code = 0;
    std::optional<std::string> text = zip ? zip->Read(entry, &code) : std::nullopt;
    if (!text && zip) {
        Engine::Debug::LogWarning("Could not extract " + entry + " from " + zipPath + ": result " +
                                  std::to_string(code) + " (" + Engine::Zip::ErrorText(code) + ")");
    }
    if (!text && Engine::Files::Exists(zipPath) && !Engine::Zip::Validate(zipPath)) {
        Engine::Debug::LogWarning("file appears to be invalid. deleting to force re-download for: " +
                                  zipPath);
        slot.reset();
        Engine::Files::Delete(zipPath);
    }
    return text;
}

void SessionManager::UnloadBlueprint() {
    blueprintZip_.reset();
    localizationZip_.reset();
}

std::string SessionManager::GetStreamingAssetsPath(const std::string& path) {
    return OrvCore::RJUtils::GetStreamingAssetsFile(path);
}
