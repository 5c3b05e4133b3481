/*
 * Turns a game event into at most one queued tip screen. The event's code and value pick the first
 * matching table row, the ids recorded in the player's progress rule out a tip already seen, and a
 * new id is recorded right after its screen is queued. The record lives in the save data, so
 * without a player session nothing counts as viewed and nothing is kept.
 */
#include "modes/tips/PopupTipsController.h"

#include <algorithm>
#include <memory>

#include "engine/util/Log.h"
#include "session/PlayerInfoScript.h"
#include "modes/tips/UIGeneralPopupTipScreen.h"
#include "modes/tips/PopupTipsDataManager.h"
#include "ui/screens/UIManager.h"

namespace {

// Points into the live save data, so a change made through it changes the progress itself; null
// without a player session, which callers must check.
std::vector<std::string>* ViewedList() {
    return PlayerInfoScript::HasInstance() ? &PlayerInfoScript::Instance()->SaveData.PVEProgressionData.viewedPopupTips
                                           : nullptr;
}

void SaveIfUp() {
    if (PlayerInfoScript::HasInstance() && PlayerInfoScript::Instance()->IsInitialized) {
        PlayerInfoScript::Instance()->DoSaveQF();
    }
}

} // namespace

void PopupTipsController::TipEvent(const std::string& code, int value) {
    Engine::Debug::Log("TipEvent " + code + ":" + std::to_string(value));
    if (!PopupTipsDataManager::HasInstance()) {
        return;
    }
    const auto& rows = PopupTipsDataManager::Instance().GetDatabase();
    auto found = std::find_if(rows.begin(), rows.end(), [&](const PopupTipsData* row) {
        return row && row->TipCode == code && row->TipValue == value;
    });
    if (found == rows.end() || IsViewed((*found)->ID())) {
        return;
    }
    if (UIManager::HasInstance()) {
        auto info = std::make_shared<UIScreen::ScreenInfo>();
        info->Add(UIGeneralPopupTipScreen::TIP_ID, (*found)->ID());
        UIManager::Instance()->QueuePush(UIGeneralPopupTipScreen::PREFAB_NAME, std::move(info));
    }
    // Recorded when queued, not when closed: a repeat of the event while the screen still waits
    // finds the tip viewed.
    ViewPopupTip((*found)->ID());
}

bool PopupTipsController::IsViewed(const std::string& id) const {
    const std::vector<std::string>* viewed = ViewedList();
    return viewed && std::find(viewed->begin(), viewed->end(), id) != viewed->end();
}

void PopupTipsController::ViewPopupTip(const std::string& id) {
    if (std::vector<std::string>* viewed = ViewedList()) {
        // Appends without looking for a duplicate; TipEvent has already tested IsViewed.
        viewed->push_back(id);
        SaveIfUp();
    }
}

void PopupTipsController::ClearSave() {
    if (std::vector<std::string>* viewed = ViewedList()) {
        viewed->clear();
        SaveIfUp();
    }
    Engine::Debug::Log("Clear Save");
}

void PopupTipsController::PrintProgress() const {
    std::string text;
    if (const std::vector<std::string>* viewed = ViewedList()) {
        for (const std::string& id : *viewed) {
            text += (text.empty() ? "" : ", ") + id;
        }
    }
    Engine::Debug::Log(text);
}
