/*
 * Builds and runs the power settings popup, which edits two stored flags: a forced low frame rate
 * and a forced low-end mode. BuildPopup makes the template and Setup wires the device's own
 * frame-rate switch. PushRoutine then loads the stored flags into the toggles and remembers them,
 * and OnClickOK compares the toggles with those remembered values. The frame rate applies at once,
 * while a changed low-end mode goes through AskReload, since it takes a reload of the game.
 */
#include "game/PowerOptionsScreen.h"

#include "content/OrvLODManager.h"
#include "core/PerfSwitchController.h"
#include "core/data/Language.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "session/SessionManager.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/tweens/UITweenController.h"

namespace {
constexpr const char* kForceLowFPS = "forceLowFPS";
constexpr const char* kForceLowEndDevice = "forceLowEndDevice";

using namespace ScreenLayout;

// One switch row: its label, and a green mark while it is on. Rows are low, so that the five
// switches and the two buttons keep the popup short.
Engine::Toggle* Switch(const std::string& name, Engine::Transform* parent, const char* key) {
    Engine::GameObject* row = Box(name, parent, {0, 0}, {760, 80});
    Paint(row, Engine::Color(0.2f, 0.22f, 0.3f));
    auto* toggle = row->AddComponent<Engine::Toggle>();
    KeyLabel(Box("Label", row->transform(), {-60, 0}, {600, 72}), key, 32);
    Engine::GameObject* mark = Box("On", row->transform(), {330, 0}, {52, 52});
    // The mark lies on top of the row, so it must not catch the taps meant for the toggle.
    Paint(mark, Engine::Color(0.3f, 0.8f, 0.4f))->raycastTarget = false;
    // As the toggle's graphic, the mark is shown and hidden by the toggle itself; no other code
    // here has to keep it in step.
    toggle->graphic.Reset(mark->GetComponent<Engine::Image>());
    return toggle;
}

Engine::GameObject* BuildPopup() {
    Engine::GameObject* root = ScreenRoot("PowerOptions", 10);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {800, 600});
    auto* column = content->AddComponent<Engine::VerticalLayoutGroup>();
    // The column only places its children and leaves them the sizes given below. The fitter then
    // replaces the 600 height by the sum: five rows of 80, buttons of 90 and 110 and six gaps of
    // 12 make 672.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
    column->SetSpacing(12);
    content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* screen = root->AddComponent<PowerOptionsScreen>();
    // A popup of the settings: the title strip stays as it is.
    screen->NoTitleBarTrigger = true;
    screen->showCloseButton = true;
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();
    screen->TglForceLowFPS.Reset(Switch("ForceLowFPS", c, "!!POWER_FORCE_LOW_FPS"));
    screen->TglForceLowrez.Reset(Switch("ForceLowEnd", c, "!!POWER_FORCE_LOW_END"));
    // The frame-rate switch of the device's own settings, with its reset.
    auto* perf = content->AddComponent<PerfSwitchUI>();
    perf->TglLowerFPS.Reset(Switch("LowerFPS", c, "!!PERF_LOWER_FPS"));
    // The screen's three further quality switches: shown, but nothing reads them.
    perf->TglLowerCharQuality.Reset(Switch("LowerCharQuality", c, "!!PERF_LOWER_CHAR_QUALITY"));
    perf->TglClothPhysics.Reset(Switch("ClothPhysics", c, "!!PERF_CLOTH_PHYSICS"));
    perf->TglCrowd.Reset(Switch("Crowd", c, "!!PERF_CROWD"));
    // This button targets the PerfSwitchUI component, not the screen, so its method is registered
    // under that type below.
    KeyButton("ResetDefaults", c, {0, 0}, {500, 90}, "!!PERF_RESET_DEFAULTS", perf, "OnResetToDefaults");
    KeyButton("OK", c, {0, 0}, {400, 110}, "!!OK", screen, "OnClickOK");
    // A short popup: the frame takes the content's height.
    screen->SetFlexContentOn();
    return root;
}

// Runs during static initialisation, so the names are bound before a popup is built. The strings
// have to match those given to KeyButton, which finds its handler by name.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<PowerOptionsScreen>("OnClickOK", &PowerOptionsScreen::OnClickOK);
    Engine::Methods::Register<PowerOptionsScreen>("OnClickClose", &PowerOptionsScreen::OnClickClose);
    Engine::Methods::Register<PerfSwitchUI>("OnResetToDefaults", &PerfSwitchUI::OnResetToDefaults);
    return true;
}();

void ReloadGame() {
    if (SessionManager::HasInstance() && SessionManager::Instance()->session) {
        SessionManager::Instance()->session->ReloadGame();
    } else {
        Session().ReloadGame();
    }
}
} // namespace

void PowerOptionsScreen::Setup() {
    // The frame-rate switch's toggle, wired on the live popup.
    auto* perf = GetComponentInChildren<PerfSwitchUI>(true);
    if (perf && perf->TglLowerFPS) {
        // The listener checks a Ref instead of keeping the raw pointer, so a change arriving after
        // the component is gone does nothing.
        Engine::Ref<PerfSwitchUI> self(perf);
        perf->TglLowerFPS->onValueChanged.AddListener([self](bool) {
            if (self) {
                self->OnToggleFPS(self->TglLowerFPS.Get());
            }
        });
    }
}

void PowerOptionsScreen::RegisterTemplate() {
    ScreenRegistration::Register(kShortName, kTemplatePath, "!!POWER_SETTINGS", BuildPopup);
}

Engine::Routine PowerOptionsScreen::PushRoutine(InfoPtr info) {
    SetTitle("!!POWER_SETTINGS", false, titleWidth, true);
    // A flag never stored reads as 0, which is off. Both values are kept as they were on opening,
    // because OnClickOK decides by the difference.
    prevForceFPS = Engine::SettingsStore::GetInt(kForceLowFPS, 0);
    prevForceLow = Engine::SettingsStore::GetInt(kForceLowEndDevice, 0);
    if (TglForceLowFPS) {
        // Set without notifying, so that showing the stored state does not count as a change by
        // the player.
        TglForceLowFPS->SetIsOnWithoutNotify(prevForceFPS == 1);
    }
    if (TglForceLowrez) {
        TglForceLowrez->SetIsOnWithoutNotify(prevForceLow == 1);
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

// Stores the low-end flag only when the first answer is chosen; the other one just closes the
// screen and leaves the flag as it was. The callbacks may outlive this screen, hence the Ref.
void PowerOptionsScreen::AskReload(const char* bodyKey, bool forceLowEnd) {
    Engine::Ref<PowerOptionsScreen> self(this);
    OrvCore::SimplePopupController::Instance()->ShowPrompt(
        Language::Get("!!POWER_RELOAD_GAME"), Language::Get(bodyKey),
        [self, forceLowEnd] {
            // Both the stored and the live flag are set before the reload, so the reloaded game
            // already finds the new mode.
            Engine::SettingsStore::SetInt(kForceLowEndDevice, forceLowEnd ? 1 : 0);
            OrvCore::OrvLODManager::forceLowEndDevice = forceLowEnd;
            ReloadGame();
            if (self) {
                self->CloseScreen();
            }
        },
        [self] {
            if (self) {
                self->CloseScreen();
            }
        },
        OrvCore::PopupPriority::Normal);
}

void PowerOptionsScreen::OnClickOK() {
    // A missing toggle counts as off.
    const bool lowFPS = TglForceLowFPS && TglForceLowFPS->isOn();
    const bool lowRez = TglForceLowrez && TglForceLowrez->isOn();
    // Applied and stored before the low-end question, so the frame rate holds whatever the player
    // answers there.
    Engine::Application::SetTargetFrameRate(lowFPS ? 30 : 60);
    Engine::SettingsStore::SetInt(kForceLowFPS, lowFPS ? 1 : 0);

    // Only a difference from the value on opening leads to a prompt: stored 0 with the toggle on
    // asks to reload into low-end mode, stored 0 with it off simply closes.
    if (prevForceLow == 1) {
        if (lowRez) {
            CloseScreen();
        } else if (OrvCore::OrvLODManager::isLowEndDevice) {
            // Detected as low-end, the device keeps the mode whatever is asked.
            Engine::Ref<PowerOptionsScreen> self(this);
            OrvCore::SimplePopupController::Instance()->ShowMessage(
                Language::Get("!!POWER_NO_EFFECT"), Language::Get("!!POWER_NO_EFFECT_PROMPT"),
                [self] {
                    if (self) {
                        if (self->TglForceLowrez) {
                            self->TglForceLowrez->SetIsOnWithoutNotify(false);
                        }
                        self->CloseScreen();
                    }
                },
                OrvCore::PopupPriority::Normal);
        } else {
            AskReload("!!POWER_QUALITY_HI_PROMPT", false);
        }
    } else if (prevForceLow == 0) {
        if (!lowRez) {
            CloseScreen();
        } else {
            AskReload("!!POWER_QUALITY_LOW_PROMPT", true);
        }
    } else {
        // A stored value other than 0 or 1 was shown as off; the screen closes without touching
        // it.
        CloseScreen();
    }
}
