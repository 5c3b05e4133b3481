/*
 * Turns the ban fields of the saved player record into yes/no answers and a popup. Update polls
 * the app-ban check until its popup has been shown, while the chat and tournament gates run when
 * asked. These checks read the record through LoadedPlayer and compare its end with the server
 * clock. ShowBanPopup builds the texts from the same record and, on the shared popup, hangs a help
 * link on the body text that ClearEventTrigger takes off again.
 */
#include "session/UserSuspensionManager.h"

#include "content/bundles/QFAssetBundleDownloader.h"
#include "core/RJUtils.h"
#include "core/data/OrvLocalization.h"
#include "engine/platform/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/util/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "ui/popups/SimplePopupController.h"

namespace {

// A text that answers a tap with its listeners.
class TapListener : public Engine::Behaviour, public Engine::IPointerUpHandler {
public:
    std::vector<std::function<void()>> listeners;
    void OnPointerUp(Engine::PointerEventData&) override {
        // A listener may change the list while it runs, which would break the iteration, so the
        // loop walks a copy.
        auto copy = listeners;
        for (auto& listener : copy) {
            listener();
        }
    }
};

// The search goes on behind the inserted text, so a replacement is not expanded again: "a" to "aa"
// in "ba" gives "baa", and the next search starts at 3. An empty from would never end.
std::string ReplaceAll(std::string text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace

const QFPlayerData* UserSuspensionManager::LoadedPlayer() {
    if (!PlayerInfoScript::HasInstance()) {
        return nullptr;
    }
    const QFPlayerData* player = PlayerInfoScript::Instance()->SaveData.PlayerData.get();
    return player && player->PlayerDataLoaded ? player : nullptr;
}

// The end itself still counts: a ban until 12:00:00 holds at 12:00:00 and is over right after it.
// The kind of ban is left to the callers.
bool UserSuspensionManager::IsBanInForce(const QFPlayerData& player, Engine::DateTime serverNow) {
    return player.UserBanned && !(serverNow > player.UserBannedUntil);
}

void UserSuspensionManager::Update() {
    if (mBanDialogNotShown) {
        // The check answers true both without a ban and before the data is loaded, so the flag
        // stays up and the next update asks again; the first false ends the polling.
        mBanDialogNotShown = BlockOnlyIfPermaBanned();
    }
}

bool UserSuspensionManager::BlockOnlyIfPermaBanned() {
    const QFPlayerData* player = LoadedPlayer();
    // UserBanStatus holds the kind of ban. Permanence is not tested: a suspension of the entire
    // app whose end is still ahead blocks in the same way.
    if (!player || player->UserBanStatus != BanType::EntireApp ||
        !IsBanInForce(*player, OrvCore::RJUtils::ServerTimeUtc())) {
        return true;
    }
    // The watch and the connect screen both ask: one popup is enough.
    if (mBanDialogNotShown) {
        ShowBanPopup([this] { CloseApp(); });
        mBanDialogNotShown = false;
    }
    return false;
}

namespace {
// The ban record as it stands, loaded from the server or not.
const QFPlayerData* RecordedPlayer() {
    return PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance()->SaveData.PlayerData.get() : nullptr;
}

// EntireApp matches neither this nor BlocksTournaments, so the chat and tournament gates let it
// pass; BlockOnlyIfPermaBanned is what acts on it.
bool BlocksChat(BanType type) {
    return type == BanType::ChatOnly || type == BanType::TournamentAndChat;
}

bool BlocksTournaments(BanType type) {
    return type == BanType::TournamentOnly || type == BanType::TournamentAndChat;
}
} // namespace

// The end is not compared: the answer stays true past it while UserBanned is set, where
// BlockChatAccessIfRequested would already let the player in.
bool UserSuspensionManager::PlayerBannedFromChat() {
    const QFPlayerData* player = RecordedPlayer();
    return player && player->UserBanned && BlocksChat(player->UserBanStatus);
}

bool UserSuspensionManager::PlayerBannedFromTournaments() {
    const QFPlayerData* player = RecordedPlayer();
    return player && player->UserBanned && BlocksTournaments(player->UserBanStatus);
}

bool UserSuspensionManager::BlockChatAccessIfRequested() {
    const QFPlayerData* player = LoadedPlayer();
    if (!player || !BlocksChat(player->UserBanStatus) || !IsBanInForce(*player, OrvCore::RJUtils::ServerTimeUtc())) {
        return false;
    }
    // The rest of the game stays open, so the button does not quit. The callback keeps a plain
    // pointer to this manager, which must outlive the popup.
    ShowBanPopup([this] { ClearEventTrigger(); });
    return true;
}

// The result has the reverse sense of BlockChatAccessIfRequested: here true lets the player in and
// false refuses.
bool UserSuspensionManager::BlockTournamentAccessIfRequested() {
    const QFPlayerData* player = LoadedPlayer();
    if (!player || !BlocksTournaments(player->UserBanStatus) ||
        !IsBanInForce(*player, OrvCore::RJUtils::ServerTimeUtc())) {
        return true;
    }
    ShowBanPopup([this] { ClearEventTrigger(); });
    return false;
}

void UserSuspensionManager::ClearEventTrigger() {
    // The shared popup's text stays; later popups on it must not open the help page.
    if (!OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    Engine::TextLabel* body = OrvCore::SimplePopupController::Instance()->Body.Get();
    if (!body) {
        return;
    }
    if (auto* listener = body->gameObject()->GetComponent<TapListener>()) {
        listener->listeners.clear();
    }
}

std::string UserSuspensionManager::ComputeBanTypeVerbose(BanType banType) {
    switch (banType) {
    case BanType::EntireApp:
        return OrvCore::OrvLocalization::Get("!!BAN_TOOL_STATUS_APP");
    case BanType::TournamentOnly:
        return OrvCore::OrvLocalization::Get("!!BAN_TOOL_STATUS_PVP");
    case BanType::ChatOnly:
        return OrvCore::OrvLocalization::Get("!!BAN_TOOL_STATUS_CHAT");
    case BanType::TournamentAndChat:
        return OrvCore::OrvLocalization::Get("!!BAN_TOOL_STATUS_PVP_CHAT");
    default:
        return "Not Banned";
    }
}

// Any status other than PermaBan takes the suspension wording. EntireApp and NotBanned both fall
// to the default title, which names no feature.
std::string UserSuspensionManager::ComputeBanTitle(BanStatus banStatus,
                                                   BanType banType) {
    const bool ban = banStatus == BanStatus::PermaBan;
    const char* key = nullptr;
    switch (banType) {
    case BanType::TournamentOnly:
        key = ban ? "!!BAN_TOOL_CONTACT_TITLE_TOURNEY_BAN" : "!!BAN_TOOL_CONTACT_TITLE_TOURNEY_SUSPEND";
        break;
    case BanType::ChatOnly:
        key = ban ? "!!BAN_TOOL_CONTACT_TITLE_CHAT_BAN" : "!!BAN_TOOL_CONTACT_TITLE_CHAT_SUSPEND";
        break;
    case BanType::TournamentAndChat:
        key = ban ? "!!BAN_TOOL_CONTACT_TITLE_CHAT_TOURNEY_BAN"
                  : "!!BAN_TOOL_CONTACT_TITLE_CHAT_TOURNEY_SUSPEND";
        break;
    default:
        key = ban ? "!!BAN_TOOL_CONTACT_TITLE_BAN" : "!!BAN_TOOL_CONTACT_TITLE_SUSPEND";
        break;
    }
    return OrvCore::OrvLocalization::Get(key);
}

std::string UserSuspensionManager::ComputeBanBody(BanStatus banStatus,
                                                  BanType banType, Engine::DateTime banUntil,
                                                  const std::string& banReason) {
    std::string body = OrvCore::OrvLocalization::Get(banStatus == BanStatus::PermaBan
                                                         ? "!!BAN_TOOL_CONTACT_BODY_BAN"
                                                         : "!!BAN_TOOL_CONTACT_BODY_SUSPEND");
    // The reason goes in last because its text comes from the record: filled in earlier, a reason
    // containing {{ban_length}} would have that part replaced too.
    body = ReplaceAll(std::move(body), "{{ban_type}}", ComputeBanTypeVerbose(banType));
    body = ReplaceAll(std::move(body), "{{ban_length}}", banUntil.ToString("g"));
    return ReplaceAll(std::move(body), "{{ban_reason}}", banReason + "\n\n");
}

std::string UserSuspensionManager::BanTypeVerbose() const {
    const QFPlayerData* player = LoadedPlayer();
    return ComputeBanTypeVerbose(player ? player->UserBanStatus : BanType::NotBanned);
}

std::string UserSuspensionManager::BanTitle() const {
    const QFPlayerData* player = LoadedPlayer();
    // The names cross over: UserBanType is the BanStatus (permanent or not) and UserBanStatus is
    // the BanType (what is closed).
    return player ? ComputeBanTitle(player->UserBanType, player->UserBanStatus) : std::string();
}

std::string UserSuspensionManager::BanBody() const {
    const QFPlayerData* player = LoadedPlayer();
    return player ? ComputeBanBody(player->UserBanType, player->UserBanStatus, player->UserBannedUntil,
                                   player->UserBanReason)
                  : std::string();
}

void UserSuspensionManager::ShowBanPopup(std::function<void()> callback) {
    // Only the shared popup gets the help link. The fallback below sets neither ExternalUrl nor a
    // listener, so its text does not react to a tap through this class.
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController* popups = OrvCore::SimplePopupController::Instance();
        popups->ShowMessage(BanTitle(), BanBody(), std::move(callback), OrvCore::PopupPriority::QuitButton);
        AddEventTriggerForUrl(popups->Body.Get());
        return;
    }
    // Before the screen stack exists (the connect scene) the start-up downloader shows it.
    OrvCore::QFAssetBundleDownloader::Instance()->ShowMessage(BanTitle(), BanBody(), std::move(callback),
                                                              OrvCore::OrvLocalization::Get("!!BUTTON_OK"));
}

void UserSuspensionManager::AddEventTriggerForUrl(Engine::TextLabel* bodyText) {
    ExternalUrl = OrvCore::OrvLocalization::Get("!!BAN_TOOL_CONTACT_FAQ_URL");
    if (!bodyText) {
        return;
    }
    auto* listener = bodyText->gameObject()->GetComponent<TapListener>();
    if (!listener) {
        listener = bodyText->gameObject()->AddComponent<TapListener>();
    }
    bodyText->raycastTarget = true;
    // The label is shared between popups: without the clear, a second ban popup would leave two
    // listeners and one tap would open the page twice.
    listener->listeners.clear();
    listener->listeners.push_back([this] { ClickExternalUrl(); });
}

void UserSuspensionManager::ClickExternalUrl() {
    if (!ExternalUrl.empty()) {
        Engine::Application::OpenURL(ExternalUrl);
    }
}

void UserSuspensionManager::CloseApp() {
    Engine::Debug::Log("Closing the app: the account is banned");
    Engine::Application::Quit();
}
