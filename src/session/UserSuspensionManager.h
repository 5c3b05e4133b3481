// Bans and suspensions: a permanent app ban stops the game at a popup whose only button quits.
// The record comes with the server's player data (QFPlayerData); this turns it into the ban
// popup, with its localised title and body and a tap-through link to the help page.
#pragma once
#include <functional>
#include <string>

#include "core/Singleton.h"
#include "engine/util/DateTime.h"
#include "session/PlayerInfoScript.h"

namespace Engine {
class TextLabel;
}

class UserSuspensionManager : public OrvCore::Singleton<UserSuspensionManager> {
public:
    static constexpr const char* MailTitleLocalizationString = "!!BAN_TOOL_LOC_TITLE";
    static constexpr const char* MailBodyLocalizationString = "!!BAN_TOOL_LOC_BODY";

    // The app-ban check still has to run.
    bool mBanDialogNotShown = true;
    // The help page opened by a tap on the popup text.
    std::string ExternalUrl;

    // Watches for an app ban until its popup has been shown.
    void Update() override;

    // True when the caller may go on. With the player data loaded and an app ban in force it
    // shows the ban popup (its button quits) and answers false; once that popup is up it answers
    // false without showing it again.
    bool BlockOnlyIfPermaBanned();

    // True when the player is banned from chat (a chat ban of any end, whether or not the server's
    // player data has been read); false without player data.
    static bool PlayerBannedFromChat();
    // The same for tournaments.
    static bool PlayerBannedFromTournaments();
    // True (chat refused) when a chat ban is in force: the ban popup is shown, and its button
    // takes the help link off the popup text.
    bool BlockChatAccessIfRequested();
    // True when tournaments may be entered; false, with the ban popup, while a tournament ban is
    // in force.
    bool BlockTournamentAccessIfRequested();

    // A ban is in force while the server clock is not later than its end.
    static bool IsBanInForce(const QFPlayerData& player, Engine::DateTime serverNow);

    static std::string ComputeBanTypeVerbose(BanType banType);
    static std::string ComputeBanTitle(BanStatus banStatus, BanType banType);
    static std::string ComputeBanBody(BanStatus banStatus, BanType banType,
                                      Engine::DateTime banUntil, const std::string& banReason);
    // The stored record's kind, title and body (the mail forms are the same texts).
    std::string BanTypeVerbose() const;
    std::string BanTitle() const;
    std::string BanBody() const;
    std::string MailTitle() const { return BanTitle(); }
    std::string MailBody() const { return BanBody(); }

    // Makes a tap on the popup's body text open the help page.
    void AddEventTriggerForUrl(Engine::TextLabel* bodyText);
    void ClickExternalUrl();
    // Takes the help link off the shared popup's text.
    void ClearEventTrigger();
    void CloseApp();

private:
    // The live player section, when the server's player data has been read into it.
    static const QFPlayerData* LoadedPlayer();
    void ShowBanPopup(std::function<void()> callback);
};
