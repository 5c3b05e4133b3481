#include "modes/tips/UIGeneralPopupTipScreen.h"

#include <cmath>

#include "content/OrvResourceManager.h"
#include "core/SceneFlowManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/Language.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "modes/tips/PopupTipsDataManager.h"

namespace {
void TrackTip(const std::string& tipId, long long elapsedMs, bool dismissed, bool opening) {
    if (OrvCore::OrvAnalyticsManager::HasInstance()) {
        if (auto* analytics = QFAnalyticsManager::Instance()) {
            analytics->TrackTipsPopup(tipId, static_cast<int>(elapsedMs), dismissed, opening);
        }
    }
}
} // namespace

bool UIGeneralPopupTipScreen::TimerDone() const {
    return Engine::Time::realtimeSinceStartup() - startTime > 1.0f;
}

Engine::Routine UIGeneralPopupTipScreen::PushRoutine(InfoPtr info) {
    startTime = Engine::Time::realtimeSinceStartup();
    tipId.clear();
    if (info && info->KeyExists(TIP_ID)) {
        tipId = info->Get<std::string>(TIP_ID);
        PopupTipsData* tip = PopupTipsDataManager::HasInstance()
                                 ? PopupTipsDataManager::Instance().GetData(tipId, true)
                                 : nullptr;
        if (tip) {
            if (bodyText) {
                bodyText->SetText(Language::Get(tip->Description));
            }
            if (!tip->TipImage.empty() && bodyImg) {
                bodyImg->gameObject()->SetActive(true);
                // The picture is on-demand content: it fades in once its texture has arrived.
                if (OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance()) {
                    resources->LoadOnDemandLooseTextureToImage(tip->TipImage, bodyImg.Get(), {}, {}, false,
                                                               true, {}, 0.25f, true);
                }
            }
        } else {
            Engine::Debug::LogWarning("Null PopupTip [" + tipId + "]");
        }
    }
    co_await UIScreen::PushRoutine(std::move(info));
}

void UIGeneralPopupTipScreen::PostPush() {
    UIScreen::PostPush();
    if (!tipId.empty()) {
        TrackTip(tipId, 0, false, true);
    }
}

void UIGeneralPopupTipScreen::CloseScreen() {
    UIScreen::CloseScreen();
    if (!tipId.empty()) {
        const double elapsed = double(Engine::Time::realtimeSinceStartup() - startTime) * 1000.0;
        TrackTip(tipId, (long long)std::floor(elapsed), true, false);
    }
}

void UIEndOfContentScreen::OnClickClose() {
    OrvCore::SceneFlowManager* flow = OrvCore::SceneFlowManager::Instance();
    if (flow && !flow->InFrontEnd()) {
        flow->LoadFrontEndScene();
    }
    UIScreen::CloseScreen();
}
