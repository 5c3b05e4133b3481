/*
 * Answers whether a tutorial block is done from the id list in the player's progression save, and
 * notes which block or step was last asked for. Starting and resetting here touch just those
 * static notes and the log: no step runs and the save is not written.
 */
#include <algorithm>

#include "engine/Journey.h"
#include "engine/Log.h"
#include "session/PlayerInfoScript.h"
#include "tutorial/TutorialController.h"

bool TutorialController::IsBlockComplete(const std::string& blockId) {
    if (!PlayerInfoScript::HasInstance()) {
        return false;
    }
    const auto* done =
        PlayerInfoScript::Instance()->SaveData.PVEProgressionData.OtherKeys().if_contains("TutorialsDone");
    // Without a player, without the list, or with something other than an array in its place, no
    // block counts as done; entries that are no strings are passed over.
    if (!done || !done->is_array()) {
        return false;
    }
    const auto& list = done->as_array();
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& v) { return v.is_string() && v.as_string() == blockId; });
}

void TutorialController::ResetTutorialBlockProgress(const std::string& blockId) {
    Engine::Debug::Log("Tutorial block progress reset: " + blockId);
    if (sActiveBlock == blockId) {
        sActiveBlock.clear();
    }
}

void TutorialController::StartTutorialBlock(const std::string& blockId, bool) {
    sActiveBlock = blockId;
    Engine::Journey::Log("tutorial " + blockId);
}

void TutorialController::Func_ShowNameEntry(bool allowCancel, const std::string& defaultText,
                                            std::function<void()> onSuccess) {
    (void)allowCancel;
    (void)defaultText;
    (void)onSuccess;
    ++sNameEntryRequests;
    Engine::Debug::Log("The player-name entry was asked for; it is not part of this client yet");
}

bool TutorialController::StartTutorial(const std::string& tutorialID) {
    sActiveTutorialState = tutorialID;
    return true;
}
