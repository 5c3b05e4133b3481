// The developer's viewer scenes, loaded over the front end from the developer menu and closed by
// their "Close viewer" button: the track viewer, the roster stand's mipmap viewer, the texture
// compression comparison, the keyboard camera viewer, the sample table's printout and the
// on-demand loose texture browser. Registered only in a developer run.
#pragma once
#include <string>
#include <vector>

namespace ViewerScenes {

constexpr const char* kTrackViewer = "BGViewerScene";
constexpr const char* kMipmapViewer = "CharacterViewerMipmapScene";
constexpr const char* kCompressionTester = "DebugCompressionScene";
constexpr const char* kCameraViewer = "CharacterViewerCameraScene";
constexpr const char* kSampleViewer = "SampleTableScene";
constexpr const char* kLooseTextureViewer = "DebugODLScene";

// Each scene with the developer menu's label that opens it, in menu order.
struct Entry {
    const char* label;
    const char* scene;
};
const std::vector<Entry>& Entries();

// Registers the scenes and the compression panel's template (a developer run only).
void Register();
// Loads the scene over the front end; CloseViewer unloads it again.
void OpenViewer(const std::string& scene);
void CloseViewer(const std::string& scene);

// Loads a track with its props, or the kart of a character row, in the track viewer: at once
// when the viewer is open, else once it has opened (it is opened here).
void ShowTrack(const std::string& track, const std::string& props);
void ShowKart(const std::string& characterId);

} // namespace ViewerScenes
