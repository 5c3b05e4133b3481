// The new-skin presentation "frontEnd_skin_unlock_presentation": the skins of "skinIDs" one after
// another, each icon faded in and its new mark turned "presented"; continue shows the rest at once
// and closes. A skin its racer already wears loses its new mark altogether.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "roster/skins/SkinUnlockSequence.h"
#include "ui/screens/UIScreen.h"

namespace Engine {
class Image;
} // namespace Engine
class UITweenController;

class SkinUnlockPresentationController : public UIScreen {
public:
    static constexpr const char* kShortName = "frontEnd_skin_unlock_presentation";
    static constexpr const char* kTemplatePath = "UI/FrontEnd/SkinUnlockPresentation";
    static constexpr const char* KEY_SKIN_IDS = "skinIDs";
    static constexpr const char* KEY_IS_AUTO = "isAuto";
    static constexpr float kAutoStartDelay = 0.3f;
    static constexpr float kStartDelay = 0.1f;
    static constexpr float kFireworkDelay = 0.95f;

    Engine::Ref<Engine::Image> skinIcon;
    Engine::Ref<Engine::GameObject> FireworkBurst;
    Engine::Ref<UITweenController> startUnlockTween;
    Engine::Ref<UITweenController> endUnlockTween;

    // Queues the presentation of the skins.
    static void Show(const std::vector<std::string>& skinIDs, bool isAuto);
    static void RegisterTemplate();

    void Setup() override {}
    Engine::Routine PushRoutine(InfoPtr info) override;
    void OnClickContinue();

    // Marks the skin presented; when the first owned racer of its group already wears it, its new
    // mark goes altogether. Harmless when repeated.
    static void UnlockSkin(const std::string& skinID);

    const std::vector<std::string>& SkinIDs() const { return skinIDs; }
    // Whether the first skin has begun (after the start delay).
    bool SequenceStarted() const { return started; }
    bool SequenceClosed() const { return sequence && sequence->Closed(); }

private:
    Engine::Routine StartSequence(float startDelay);
    Engine::Routine FireworkBurstAfterDelay(float delay);
    // Answers whether a load started; an icon the image already shows (or none) counts as there.
    bool LoadSkinIcon(const std::string& skinID, std::function<void()> arrived);
    void ClosePresentation();

    std::vector<std::string> skinIDs;
    bool started = false;
    // Shared only so the screen stays copyable from its template; the template never holds one.
    std::shared_ptr<SkinUnlockSequence> sequence;
};
