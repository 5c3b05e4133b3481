// What the table framework needs of the game around it: the session's blueprint zip, the start-up
// screen's message popup and progress line, the reload. core/ cannot name those subsystems; the
// game's composition root (src/game/) implements this once.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace OrvCore {

class TableHost {
public:
    virtual ~TableHost() = default;

    // Whether a session reads the tables from the downloaded blueprint zip.
    virtual bool UsesZipBlueprints() = 0;
    // A table's text from the blueprint zip ("Blueprints/<file>"), none when it is missing.
    virtual std::optional<std::string> ReadBlueprintText(const std::string& path) = 0;
    // Drops the opened zips once every table has loaded.
    virtual void ReleaseBlueprints() = 0;
    // The packed-file path of a table (the persistent "Contents" copy when there is one).
    virtual std::string StreamingAssetsPath(const std::string& path) = 0;
    // Shows a one-button message; false when there is no popup to show it in.
    virtual bool ShowMessage(const std::string& title, const std::string& body,
                             std::function<void()> onButton, const std::string& buttonText) = 0;
    // Reloads the game from its first scene; false when there is no session to reload.
    virtual bool ReloadGame() = 0;
    // The start-up screen's progress line; nothing when there is none.
    virtual void SetStepProgression(const std::string& text, bool append) = 0;
};

// The game's host, defined by the composition root.
TableHost& GetTableHost();

} // namespace OrvCore
