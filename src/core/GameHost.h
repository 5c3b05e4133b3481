// What core/ asks of the game's other subsystems outside the table framework: analytics reports,
// the resource manager's template fixes, the content downloader's presence and the screen stack.
// core/ cannot name those subsystems; the composition root (src/game/) implements this once.
#pragma once
#include <string>

#include "core/SceneFlowManager.h"
#include "core/devtools/LoadTimerReportType.h"

namespace Engine {
class GameObject;
class Object;
} // namespace Engine

namespace OrvCore {

class GameHost {
public:
    virtual ~GameHost() = default;

    // One frame-rate sample period of a scene; nothing when there is no analytics.
    virtual void TrackFramerate(const std::string& scene, float average, float low, float high, int samples,
                                float stddev) = 0;
    // A start-up timing mark.
    virtual void ReportStartupTime(const std::string& label, bool sendInternally,
                                   LoadTimerReportType type) = 0;
    // The fast UI shader on every graphic under parent.
    virtual void ApplyFastUIShaderToChildren(Engine::GameObject* parent) = 0;
    // The resource manager's fix-up of a fresh template copy; nothing without a manager.
    virtual void FixPrefabInstance(Engine::Object* instance) = 0;
    // Whether the content downloader exists (downloaded assets such as fonts come with it).
    virtual bool HasContentDownloader() = 0;
    // Empties the screen stack before a scene load through the scene flow.
    virtual void ClearScreenStack(SceneFlowManager::Scene next) = 0;
};

// The game's host, defined by the composition root.
GameHost& GetGameHost();

} // namespace OrvCore
