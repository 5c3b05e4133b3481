// The player-name entry: the popup that asks for the public name, the client's checks, the
// server's check (message 17) and the notices that lead back to the entry.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/audio/OrvSoundPlayer.h"
#include "core/OrvLogger.h"
#include "core/RJUtilsHelpers.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Runtime.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "session/PlayerInfoScript.h"
#include "session/SessionManager.h"
#include "social/ProfanityFilterDataManager.h"
#include "tutorial/TutorialController.h"
#include "ui/input/InputLock.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/tweens/UITweenController.h"

using OrvCore::InputFieldConfig;
using OrvCore::PopupPriority;
using OrvCore::SimplePopupController;

namespace {

// Gives null when no popup controller is placed, so callers test the result before using it.
SimplePopupController* Popup() {
    return SimplePopupController::HasInstance() ? SimplePopupController::Instance() : nullptr;
}

// A missing popup, frame or hide tween counts as not hiding, so a wait built on this ends instead
// of hanging.
bool PopupHiding() {
    SimplePopupController* popup = Popup();
    PopupFrameController* frame = popup ? popup->frame() : nullptr;
    return frame && frame->hidePopupTween && frame->hidePopupTween->AnyTweenPlaying();
}

// Runs then once the popup frame has finished hiding (and, when asked, once input is free), on
// the controller's object; at once without a placed controller.
void AfterPopupHides(std::function<void()> then, bool waitForInput) {
    TutorialController* owner = TutorialController::HasInstance() ? TutorialController::Instance() : nullptr;
    // On this path then runs before AfterPopupHides returns; otherwise it runs later from a
    // routine. Callers must cope with both, so anything then needs has to be set before the call.
    if (!owner || !Engine::Runtime::Current()) {
        then();
        return;
    }
    // A coroutine lambda reads its captures through the lambda object, not from its own frame, so
    // that object has to last until then has run.
    owner->StartRoutine([then = std::move(then), waitForInput]() -> Engine::Routine {
        Engine::WaitWhile wait{
            [waitForInput] { return PopupHiding() || (waitForInput && InputLock::IsLocked()); }};
        co_await std::move(wait);
        then();
    });
}

// Characters as UTF-16 units.
std::size_t Utf16Length(std::string_view text) {
    // Counts lead bytes only: a continuation byte has the bits 10xxxxxx and is skipped. A lead
    // byte of 0xF0 or more starts a four-byte sequence, which takes a surrogate pair in UTF-16 and
    // so counts two. For example "a", "é" and an emoji together are 1 + 2 + 4 = 7 bytes but 1 + 1
    // + 2 = 4 units.
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) {
            units += c >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

// Takes a key for the title but finished text for the body, because the too-long notice builds its
// body from several parts. With asError the notice also plays the error sound and is logged.
void ShowNotice(const std::string& titleKey, const std::string& body, bool asError) {
    const std::string title = OrvCore::OrvLocalization::Get(titleKey);
    if (asError) {
        OrvCore::OrvSoundPlayer::PlayErrorSound();
        OrvDebug::LogCriticalError(title + " - " + body);
    }
    // The notice shares its popup with the entry that was just answered, so it waits for that one
    // to finish hiding. Title and body are captured by value because the caller's strings may be
    // gone by then.
    AfterPopupHides(
        [title, body] {
            // Looked up again here, since the popup may have gone away during the wait.
            if (SimplePopupController* popup = Popup()) {
                // Closing the notice reopens the entry, which is how every refusal leads back to
                // typing a name.
                popup->ShowMessage(
                    title, body, [] { TutorialController::ShowNameEntryAgain(); }, PopupPriority::Normal,
                    false);
            }
        },
        false);
}

// Unlike ShowNotice, this takes the key of the body and looks the text up itself.
void InvalidNameNotice(const std::string& bodyKey) {
    ShowNotice("!!ERR_INVALID_NAME_TITLE", OrvCore::OrvLocalization::Get(bodyKey), true);
}

// The session stays owned by the manager; the pointer is only borrowed and is fetched again for
// each use.
Session* LiveSession() {
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    return manager && manager->session ? manager->session.get() : nullptr;
}

QFPlayerData* PlayerData() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get()
                                           : nullptr;
}

void ForgetNameEntryButtons() {
    // The popup's buttons serve every later popup too: once the entry is over, a tutorial lock
    // must hold them again.
    SimplePopupController* popup = Popup();
    if (!popup) {
        return;
    }
    for (Engine::Button* button : {popup->YesButton.Get(), popup->OkButton.Get()}) {
        if (button) {
            const Engine::Ref<Engine::GameObject> object(button->gameObject());
            // Removes every equal entry and does nothing when the button was never listed, so it
            // can be called however the entry ended.
            std::erase(TutorialController::ColliderRestrictionList, object);
        }
    }
}

} // namespace

void TutorialController::RegisterNameEntrySteps() {
    // Ends the active step when a name already exists, so a player who has one is not held there.
    // Without a name the state is left as it is.
    sActions["AdvanceIfPlayerNameSet"] = [](const Param&) {
        if (IsPlayerNameSet() && sActive) {
            SetState(sActive, TutorialPhase::Done);
        }
    };
}

// Missing player data counts as no name.
bool TutorialController::IsPlayerNameSet() {
    const QFPlayerData* player = PlayerData();
    return player && !player->MultiplayerPlayerName.empty();
}

// The request is kept in static members because the popup's callbacks capture nothing and
// ShowNameEntryAgain needs the same values to reopen the entry after a refusal.
void TutorialController::Func_ShowNameEntry(bool cancel, const std::string& text,
                                            std::function<void()> success) {
    ++sNameEntryRequests;
    allowCancel = cancel;
    onSuccess = std::move(success);
    // Empty text becomes no default at all, and ShowNameEntryAgain turns that back into an empty
    // string.
    defaultText = text.empty() ? std::nullopt : std::optional<std::string>(text);
    SimplePopupController* popup = Popup();
    if (!popup) {
        Engine::Debug::LogError("No popup to enter the player's name in");
        return;
    }
    InputFieldConfig config;
    config.characterLimit = MAX_NAME_LENGTH;
    config.defaultText = defaultText;
    const std::string title = OrvCore::OrvLocalization::Get("!!TYPE_YOUR_NAME");
    if (allowCancel) {
        popup->ShowInput(
            title, [] { NameEntryDoneCallback(); }, [] { NameEntryCancelCallback(); }, PopupPriority::Normal,
            std::nullopt, std::nullopt, config);
    } else {
        popup->ShowInputNoCancel(
            title, [] { NameEntryDoneCallback(); }, PopupPriority::Normal, std::nullopt, std::nullopt,
            config);
    }
    // A tutorial's button lock must leave the entry's answer buttons usable; a reopening after a
    // refusal adds them once only.
    for (Engine::Button* button : {popup->YesButton.Get(), popup->OkButton.Get()}) {
        if (button && Engine::Runtime::Current()) {
            InputLock::UnlockButtonInput({button->gameObject()});
            const Engine::Ref<Engine::GameObject> object(button->gameObject());
            if (std::find(ColliderRestrictionList.begin(), ColliderRestrictionList.end(), object) ==
                ColliderRestrictionList.end()) {
                ColliderRestrictionList.push_back(object);
            }
        }
    }
}

// Dropping onSuccess here keeps a cancelled entry's action from running later. The default text
// may stay, since the next Func_ShowNameEntry overwrites it.
void TutorialController::NameEntryCancelCallback() {
    ForgetNameEntryButtons();
    onSuccess = nullptr;
    allowCancel = false;
}

// The local checks run in order and the first failure shows its notice and returns, so a refused
// name never reaches the server.
void TutorialController::NameEntryDoneCallback() {
    SimplePopupController* popup = Popup();
    const std::string name = popup ? popup->GetInputValue() : std::string();
    // Without a loaded filter this check is skipped; the server can still answer with
    // PLAYERNAMEPROFANE.
    if (ProfanityFilterDataManager::HasInstance() && ProfanityFilterDataManager::Instance().IsLoaded() &&
        ProfanityFilterDataManager::Instance().ContainsProfanity(name)) {
        InvalidNameNotice("!!ERR_EMPTY_NAME_BODY");
        return;
    }
    // Catches both an empty name and one made only of spaces. A name such as " Al " passes and is
    // sent with its spaces, since nothing trims it.
    if (name.find_first_not_of(' ') == std::string::npos) {
        InvalidNameNotice("!!ERR_EMPTY_NAME_BODY");
        return;
    }
    // A name of exactly MAX_NAME_LENGTH units passes. This runs before the ASCII test, so a name
    // that is both too long and not ASCII gets the length notice.
    if (Utf16Length(name) > static_cast<std::size_t>(MAX_NAME_LENGTH)) {
        ShowNotice("!!ERR_INVALID_NAME_TITLE",
                   OrvCore::OrvLocalization::Get("!!ERR_TOO_LONG_NAME_BODY_START") +
                       std::to_string(MAX_NAME_LENGTH) +
                       OrvCore::OrvLocalization::Get("!!ERR_TOO_LONG_NAME_BODY_END"),
                   true);
        return;
    }
    if (!OrvCore::RJHelperUtils::IsASCII(name)) {
        InvalidNameNotice("!!ERR_EMPTY_NAME_BODY");
        return;
    }
    Session* session = LiveSession();
    OrvCore::KQMultiplayer* bus =
        OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!session || !bus) {
        Engine::Debug::LogError("No session to check the player's name with");
        return;
    }
    // The name kept on success is the one sent, not what the popup holds by the time the reply
    // comes.
    sentName = name;
    auto op = Multiplayer::Multiplayer::CheckAndSetUniquePlayerName(*session, name, MAX_NAME_LENGTH, nullptr);
    // The block is set up before Execute, so the bus is already waiting for the reply when the
    // request goes out.
    bus->BlockTillMessage(OrvCore::KQMPMessageType::UNIQUE_PLAYERNAME_CHECK, nullptr, op);
    op->Execute();
}

void TutorialController::RegisterMessageHandlers(OrvCore::KQMultiplayer& bus) {
    bus.AddCommMessageHandlerAction(OrvCore::KQMPMessageType::UNIQUE_PLAYERNAME_CHECK,
                                    [&bus](const std::string& messageType, OrvCore::MessageCursor payload) {
                                        ProcessNameCheck(bus, messageType, payload);
                                    });
}

void TutorialController::ProcessNameCheck(OrvCore::KQMultiplayer& bus, const std::string& messageType,
                                          OrvCore::MessageCursor payload) {
    // The error code is the tutorial's to read: it tells an accepted name from the refusals.
    if (!TutorialController::HasInstance()) {
        return;
    }
    const OrvCore::KQMessageResponse* response = bus.GetMessageResponse(messageType);
    // Only a string or a number is taken as the suggested name, the number being turned into text.
    // Any other value, or an empty payload, leaves alternate empty, which ProcessUniqueName treats
    // as no suggestion.
    const Engine::Json::Value* first = payload.Current();
    std::string alternate;
    if (first && first->is_string()) {
        alternate = std::string(first->as_string());
    } else if (first && first->is_number()) {
        alternate = Engine::Json::ToText(*first);
    }
    // A missing response is passed on as UNREADABLE_CODE rather than dropped, so the result is
    // still handled.
    ProcessUniqueName(response ? response->errorCode : OrvCore::KQMessageResponse::UNREADABLE_CODE, alternate);
}

// Only logs the outcome; the name held in the player data is not touched on failure.
void TutorialController::NameChangedCallback(OrvCore::ResponseFlag flag) {
    if (flag == OrvCore::ResponseFlag::Success) {
        Engine::Debug::Log("Name saved to server successfully");
    } else {
        Engine::Debug::LogError("Failed to save name to server");
    }
}

// Code 0 means accepted: the name is stored and saved, and the success action runs. The refusals
// below each show a notice that reopens the entry.
void TutorialController::ProcessUniqueName(int message, const std::string& alternateName) {
    using Code = OrvCore::QuillfenErrorCode;
    if (message == 0) {
        if (QFPlayerData* player = PlayerData()) {
            // MultiplayerPlayerName is the field IsPlayerNameSet tests. Both fields must be set
            // before SaveQF below, or the save would miss the new name.
            player->MultiplayerPlayerName = sentName;
            player->Name = sentName;
        }
        if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
            analytics->SetProperty("player_name", sentName);
        }
        if (PlayerInfoScript::HasInstance()) {
            PlayerInfoScript::Instance()->SaveQF();
        }
        ForgetNameEntryButtons();
        Engine::Debug::Log("Player name accepted: " + sentName);
        Engine::Journey::Log("player name " + sentName);
        if (onSuccess) {
            // Also waits for input to be unlocked, so the action does not start while the player
            // is still blocked.
            AfterPopupHides(
                [] {
                    // Taken out and cleared before it is called, because the action may open
                    // another entry and set a new onSuccess that must survive. The explicit null
                    // is needed since a moved-from std::function has no guaranteed state. If
                    // onSuccess was cleared during the wait, nothing runs.
                    if (std::function<void()> action = std::move(onSuccess)) {
                        onSuccess = nullptr;
                        action();
                    }
                },
                true);
        }
        return;
    }
    // A suggestion without a name to suggest is a plain refusal of a taken name: a generated
    // identifier would only be refused by the entry's own checks.
    if (message == static_cast<int>(Code::SUGGESTALTERNATEPLAYERNAME) && !alternateName.empty()) {
        // Set before the notice, so the reopened entry starts with the suggested name filled in.
        defaultText = alternateName;
        ShowNotice("!!NAME_TAKEN_TITLE", OrvCore::OrvLocalization::Get("!!NAME_TAKEN_MESSAGE_DEFER"), false);
    } else if (message == static_cast<int>(Code::PLAYERNAMEPROFANE)) {
        InvalidNameNotice("!!ERR_EMPTY_NAME_BODY");
    } else if (message == static_cast<int>(Code::PLAYERNAMENOTUNIQUE) ||
               message == static_cast<int>(Code::SUGGESTALTERNATEPLAYERNAME)) {
        // Leaves defaultText alone, so the entry reopens with the text it was last opened with,
        // not the name just refused.
        ShowNotice("!!NAME_TAKEN_TITLE", OrvCore::OrvLocalization::Get("!!NAME_TAKEN_MESSAGE"), false);
    } else {
        ShowNotice("!!ERR_INVALID_NAME_TITLE", OrvCore::OrvLocalization::Get("!!ERR_INVALID_NAME_BODY"),
                   false);
    }
}

void TutorialController::ShowNameEntryAgain() {
    // The members are read when the popup has hidden, not when this is called. onSuccess is passed
    // as a copy, which Func_ShowNameEntry moves back into the member, so the action survives any
    // number of refusals until a name is accepted or the entry is cancelled.
    AfterPopupHides([] { Func_ShowNameEntry(allowCancel, defaultText.value_or(""), onSuccess); }, false);
}
