#include "game/PowerOptionsScreen.h"

#include "content/OrvLODManager.h"
#include "core/data/Language.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "session/SessionManager.h"
#include "ui/popups/SimplePopupController.h"

namespace {
constexpr const char* kForceLowFPS = "forceLowFPS";
constexpr const char* kForceLowEndDevice = "forceLowEndDevice";

void ReloadGame() {
    if (SessionManager::HasInstance() && SessionManager::Instance()->session) {
        SessionManager::Instance()->session->ReloadGame();
    } else {
        Session().ReloadGame();
    }
}
} // namespace

Engine::Routine PowerOptionsScreen::PushRoutine(InfoPtr info) {
    SetTitle("!!POWER_SETTINGS", false, titleWidth, true);
    prevForceFPS = Engine::SettingsStore::GetInt(kForceLowFPS, 0);
    prevForceLow = Engine::SettingsStore::GetInt(kForceLowEndDevice, 0);
    if (TglForceLowFPS) {
        TglForceLowFPS->SetIsOnWithoutNotify(prevForceFPS == 1);
    }
    if (TglForceLowrez) {
        TglForceLowrez->SetIsOnWithoutNotify(prevForceLow == 1);
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

void PowerOptionsScreen::AskReload(const char* bodyKey, bool forceLowEnd) {
    Engine::Ref<PowerOptionsScreen> self(this);
    OrvCore::SimplePopupController::Instance()->ShowPrompt(
        Language::Get("!!POWER_RELOAD_GAME"), Language::Get(bodyKey),
        [self, forceLowEnd] {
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
    const bool lowFPS = TglForceLowFPS && TglForceLowFPS->isOn();
    const bool lowRez = TglForceLowrez && TglForceLowrez->isOn();
    Engine::Application::SetTargetFrameRate(lowFPS ? 30 : 60);
    Engine::SettingsStore::SetInt(kForceLowFPS, lowFPS ? 1 : 0);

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
        CloseScreen();
    }
}
