#include "roster/superstar/EvoSequenceController.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "characters/CharacterItem.h"
#include "engine/platform/SettingsStore.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "menus/navigation/BottomMenuController.h"
#include "roster/superstar/RosterSuperstarHubController.h"
#include "session/PlayerInfoScript.h"
#include "social/GameNoticeManager.h"
#include "ui/screens/BackButtonManager.h"
#include "ui/screens/UIManager.h"

namespace {
const char* const kDoNothing = "DoNothing";

const char* ModeWord(EvoSequenceMode mode) {
    return mode == EvoSequenceMode::Activate ? "activate" : "promote";
}
} // namespace

void EvoSequenceController::Start() {
    Load();
}

void EvoSequenceController::Load() {
    newActivates.clear();
    newPromotes.clear();
    const std::string activates = Engine::SettingsStore::GetString(kActivatesKey);
    if (!activates.empty()) {
        // Pieces as they are: the writer never writes blanks.
        std::size_t start = 0;
        while (true) {
            const std::size_t comma = activates.find(',', start);
            newActivates.push_back(activates.substr(start, comma - start));
            if (comma == std::string::npos) {
                break;
            }
            start = comma + 1;
        }
    }
    const std::string promotes = Engine::SettingsStore::GetString(kPromotesKey);
    if (!promotes.empty()) {
        std::string error;
        const std::optional<Engine::Json::Value> parsed = Engine::Json::TryParse(promotes, &error);
        if (parsed && parsed->is_object()) {
            for (const auto& [group, record] : parsed->as_object()) {
                // A record that is not an object cannot make a superstar: it is dropped alone.
                if (record.is_object()) {
                    newPromotes[group] = record;
                } else {
                    Engine::Debug::LogError(std::string("stored ") + kPromotesKey + " entry " +
                                            std::string(group) + " is not a character record: dropped");
                }
            }
        } else {
            Engine::Debug::LogError(std::string("stored ") + kPromotesKey +
                                    " does not parse: no promotion presentation is pending (" +
                                    (error.empty() ? "not an object" : error) + ")");
        }
    }
}

void EvoSequenceController::Save() {
    std::string joined;
    for (const std::string& id : newActivates) {
        joined += (joined.empty() ? "" : ",") + id;
    }
    Engine::SettingsStore::SetString(kActivatesKey, joined);
    Engine::SettingsStore::SetString(kPromotesKey, Engine::Json::Write(Engine::Json::Value(newPromotes)));
    Engine::SettingsStore::Save();
}

void EvoSequenceController::QueueActivatePresentation(const std::string& ssgroup) {
    if (std::find(newActivates.begin(), newActivates.end(), ssgroup) == newActivates.end()) {
        newActivates.push_back(ssgroup);
    }
    Save();
}

void EvoSequenceController::RemoveActivate(const std::string& ssgroup) {
    std::erase(newActivates, ssgroup);
    Save();
}

void EvoSequenceController::RemoveAllActivates() {
    if (HasInstance()) {
        Instance()->newActivates.clear();
    }
    Engine::SettingsStore::DeleteKey(kActivatesKey);
    Engine::SettingsStore::Save();
}

void EvoSequenceController::QueuePromotePresentation(const CharacterItem& prevWrestler) {
    Engine::Json::Object record;
    prevWrestler.SaveToDict(record);
    newPromotes[prevWrestler.SSGroupID] = std::move(record);
    presentedPromotes.erase(prevWrestler.SSGroupID);
    Save();
}

void EvoSequenceController::RemovePromote(const std::string& ssgroup) {
    newPromotes.erase(ssgroup);
    Save();
}

bool EvoSequenceController::ShouldShowPresentation(const std::string& ssgroup, EvoSequenceMode& mode) const {
    mode = EvoSequenceMode::None;
    if (newPromotes.contains(ssgroup)) {
        mode = EvoSequenceMode::Promote;
        return true;
    }
    return false;
}

bool EvoSequenceController::TryGetPrevWrestler(const std::string& ssgroup,
                                               std::shared_ptr<CharacterItem>& wrestler) const {
    wrestler = nullptr;
    const Engine::Json::Value* record = newPromotes.if_contains(ssgroup);
    if (!record || !record->is_object()) {
        return false;
    }
    wrestler = CharacterItem::Create();
    wrestler->Populate(record->as_object(), false, false);
    return true;
}

void EvoSequenceController::HideBottomMenu() {
    if (!BottomMenuController::HasInstance()) {
        return;
    }
    BottomMenuController* menu = BottomMenuController::Instance();
    if (menu->CheckMenuStatus() == BottomMenuController::BottomMenuStatus::Show) {
        menu->HideBottomMenuButtons();
    }
}

void EvoSequenceController::LockBottomMenu() {
    HideBottomMenu();
    BackButtonManager::AddBackCall({this, kDoNothing, [] {}});
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->LockExpandButton(true);
    }
}

void EvoSequenceController::UnlockBottomMenu() {
    BackButtonManager::RemoveBackCall(this, kDoNothing);
    if (BottomMenuController::HasInstance()) {
        BottomMenuController::Instance()->LockExpandButton(false);
    }
}

RosterSuperstarHubController* EvoSequenceController::HubController() const {
    return dynamic_cast<RosterSuperstarHubController*>(mHubCtr.Get());
}

void EvoSequenceController::Init() {
    if (!mHubCtr && UIManager::HasInstance()) {
        mHubCtr.Reset(UIManager::Instance()->TryGetScreen<RosterSuperstarHubController>());
    }
}

bool EvoSequenceController::StartEvoEnhanceSequence(std::shared_ptr<CharacterItem> wrestler, EvoSequenceMode mode,
                                                    std::function<void()> onFinished) {
    if (mEvoSequenceActive || isFinishingEvoSequence) {
        Engine::Debug::LogWarning("StartEvoEnhanceSequence: a presentation is running");
        return false;
    }
    if (mode != EvoSequenceMode::Activate && mode != EvoSequenceMode::Promote) {
        return false;
    }
    if (!wrestler && PlayerInfoScript::HasInstance()) {
        wrestler = PlayerInfoScript::Instance()->SaveData.ResourceData.GetCharacter(
            QFResourceData::SelectedCharacterID());
    }
    if (!wrestler) {
        return false;
    }
    callback = std::move(onFinished);
    mCurrentEvoMode = mode;
    mNewWrestler = std::move(wrestler);
    if (mode == EvoSequenceMode::Activate) {
        RemoveActivate(mNewWrestler->SSGroupID);
    }
    LockBottomMenu();
    Init();
    mEvoSequenceActive = true;
    mWaitingForAdvance = false;
    Engine::Journey::Log(std::string("presentation start ") + ModeWord(mode));
    StopRoutine(EvoEnhanceCo);
    EvoEnhanceCo = StartRoutine(EvoEnhanceSequence(), "EvoEnhanceSequence");
    return true;
}

Engine::Routine EvoSequenceController::EvoEnhanceSequence() {
    co_await Engine::WaitForSeconds{kPresentationSeconds};
    mWaitingForAdvance = true;
    OnClickAdvance();
}

void EvoSequenceController::OnClickAdvance() {
    const bool running = mEvoSequenceActive;
    mEvoSequenceActive = false;
    mWaitingForAdvance = false;
    if (!running || isFinishingEvoSequence) {
        return;
    }
    StopEvoEnhanceSequence();
    FinishEvoSequence();
}

void EvoSequenceController::StopEvoEnhanceSequence() {
    StopRoutine(EvoEnhanceCo);
}

void EvoSequenceController::FinishEvoSequence() {
    isFinishingEvoSequence = true;
    const EvoSequenceMode mode = mCurrentEvoMode;
    UnlockBottomMenu();
    mCurrentEvoMode = EvoSequenceMode::None;
    Engine::Journey::Log(std::string("presentation end ") + ModeWord(mode));
    std::function<void()> done = std::move(callback);
    callback = nullptr;
    if (done) {
        done();
    }
    isFinishingEvoSequence = false;
    if (GameNoticeManager::HasInstance()) {
        GameNoticeManager::Instance()->isPauseActivatePromoteNotices = false;
    }
}

bool EvoSequenceController::StartPendingPresentation(const std::shared_ptr<CharacterItem>& wrestler) {
    EvoSequenceMode mode = EvoSequenceMode::None;
    if (!wrestler || !ShouldShowPresentation(wrestler->SSGroupID, mode) ||
        presentedPromotes.contains(wrestler->SSGroupID)) {
        return false;
    }
    if (!StartEvoEnhanceSequence(wrestler, mode)) {
        return false;
    }
    presentedPromotes.insert(wrestler->SSGroupID);
    return true;
}
