/*
 * Draws the player's mail: the home button's badge, the mail screen with its Messages and Rewards
 * tabs, the popup that reveals one mail, and the popup that lists claimed rewards. The screen
 * turns the mails of MailManager's mailboxes into cells, builds one tile per cell, and rebuilds
 * when the manager's events report new or fetched mail. A tapped tile stores its mail in
 * CurrentMailContext before the reveal is pushed, and the reveal then reads and moves that
 * pointer. Claims made from the list gather their payloads in allRewardsDict, which must be filled
 * before the rewards popup is pushed, because that popup reads it while opening. Server replies
 * and tween ends come later, so their callbacks hold an Engine::Ref and test it before touching a
 * tile or screen.
 */
#include "social/mail/MailScreens.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/ScenicExtensions.h"
#include "core/StackCountManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/MenuType.h"
#include "engine/objects/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "gear/economy/RewardEntry.h"
#include "navigation/BottomMenuController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/QFNotification.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"
#include "session/UserSuspensionManager.h"
#include "session/player/QFPlayerData.h"
#include "session/tiles/ItemTileScript.h"
#include "social/SocialFeatureHooks.h"
#include "social/mail/MailManager.h"
#include "store/offers/CashContracts.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/PopupFrameController.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/StackBubbleSpawner.h"

namespace {

// Null while no manager exists, so callers test the result. Reply callbacks ask again instead of
// keeping the pointer they had when the request was sent, as the manager may be gone by then.
MailManager* Mail() {
    return MailManager::HasInstance() ? MailManager::Instance() : nullptr;
}

// A claim that leaves the player with a cash contract to start takes them home, where it is
// offered; false when there is none to start.
bool GoHomeForCashContract() {
    const std::optional<CashContracts::Contract>* contract = CashContracts::PlayerContract();
    // Without a bottom menu there is no way to go home, so that case also counts as false; the
    // rewards popup relies on this to close normally instead of waiting for a navigation that
    // cannot come.
    if (!contract || !CashContracts::IsReadyToStartCashContract(*contract) || !BottomMenuController::HasInstance()) {
        return false;
    }
    Engine::Journey::Log("mail home cash contract");
    BottomMenuController::Instance()->OnClickButton(MenuType::Main);
    return true;
}

// Text starting with "!!" is a localization key and is looked up; other text comes back unchanged.
// A subject "Hello" stays as it is, while "!!MAIL_NO_REWARDS" becomes its translation.
std::string Localized(const std::string& text) {
    return text.starts_with("!!") ? OrvCore::OrvLocalization::Get(text) : text;
}

void ShowPopup(const char* title, const char* body) {
    if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowMessage(Localized(title), Localized(body));
    }
}

// The name is a screen's PREFAB_NAME. The info may be null, so a PushRoutine that reads a key from
// it tests the pointer first.
void Push(const char* shortName, UIScreen::InfoPtr info = nullptr) {
    if (UIManager* ui = UIManager::Instance()) {
        ui->QueuePush(shortName, std::move(info));
    }
}

// Keeps empty parts and returns at least one: "" gives one empty part, "a||b" gives "a", "" and
// "b". BanTexts depends on this, since it judges a body by its number of parts.
std::vector<std::string> Split(const std::string& text, char bar) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(bar, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// A ban notice's body "status|end|reason" as its title and text; none with another number of parts.
std::optional<std::pair<std::string, std::string>> BanTexts(const MailData& mail) {
    const std::vector<std::string> parts = Split(mail.Body, '|');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    int status = 0;
    long long end = 0;
    // Both conversions throw when the text does not start with a number or the number is out of
    // range; such a body is then treated as no ban notice, exactly like one with the wrong number
    // of parts.
    try {
        status = std::stoi(parts[0]);
        end = std::stoll(parts[1]);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const BanParameters ban = QFPlayerData::ParseBanStatus(status, end, parts[2]);
    return std::make_pair(UserSuspensionManager::ComputeBanTitle(ban.UserBanType, ban.UserBanStatus),
                          UserSuspensionManager::ComputeBanBody(ban.UserBanType, ban.UserBanStatus,
                                                                ban.UserBannedUntil, ban.UserBanReason));
}

// The reward tile of the mail list shows this many rewards.
constexpr std::size_t kListTileRewardsMax = 4;

// The rewards of a mail as texts: its notification's when it builds a general reward, else the
// custom data's "rewards" list.
std::vector<std::string> RewardsOf(const MailData& mail) {
    std::vector<std::string> rewards;
    if (!mail.CustomData) {
        return rewards;
    }
    if (auto notification = QFNotification::CreateNotification(*mail.CustomData)) {
        if (auto* general = dynamic_cast<QFNotificationGeneralReward*>(notification.get())) {
            return general->rewards;
        }
        // The mail reads as a notification of another kind, so the result is empty and its raw
        // "rewards" list is not consulted. The reveal calls this after CreateNotification gave
        // nothing, which leads to the list below.
        return rewards;
    }
    if (const auto* list = mail.CustomData->if_contains("rewards"); list && list->is_array()) {
        for (const auto& entry : list->as_array()) {
            // Entries that are not strings are skipped one by one, so one odd entry does not cost
            // the mail its other rewards.
            if (entry.is_string()) {
                rewards.emplace_back(entry.as_string());
            }
        }
    }
    return rewards;
}

// The text of a key with each marker replaced by its value.
std::string Filled(const char* key, std::initializer_list<std::pair<const char*, std::string>> values) {
    std::string text = OrvCore::OrvLocalization::Get(key);
    // Markers are replaced in the order given, each over the text as the earlier ones left it. A
    // value that happens to contain a later marker would therefore have it replaced too.
    for (const auto& [marker, value] : values) {
        Engine::ReplaceAll(text, marker, value);
    }
    return text;
}

// Zero and negative counts become empty text, so a rank of 0 leaves a gap where its marker stood
// instead of printing "0"; a rank of 12 gives "12".
std::string CountText(int value) {
    return value >= 1 ? std::to_string(value) : std::string();
}

// A PVP league's shown name; none when the table lacks the league.
std::optional<std::string> LeagueName(const std::string& id) {
    SocialFeatureHooks::EnsureInstalled();
    // The hook may still be unset after the install call, which gives the same answer as an
    // unknown league. SetRewardData then leaves the mail's own body in place.
    return SocialFeatureHooks::pvpLeagueName ? SocialFeatureHooks::pvpLeagueName(id) : std::nullopt;
}

// The announced current tournament when the notification is of it.
std::optional<SocialFeatureHooks::Tournament> CurrentTournament(const std::string& tournamentId) {
    auto tournament = MailManager::AnnouncedTournament();
    // An empty id is refused before the comparison, so a notification without a tournament cannot
    // match, whatever id the announced one has.
    if (!tournament || tournamentId.empty() || tournament->id != tournamentId) {
        return std::nullopt;
    }
    return tournament;
}

// Names the tile's state for the journey log. A message tile without a reward is "message"; a
// reward tile is claimed or claimable even without a "rewards" entry, so Populate calls this after
// it has settled IsClaimed.
const char* TileState(const MailData& mail, bool rewardTile) {
    if (!rewardTile && !mail.HasReward()) {
        return "message";
    }
    return mail.IsClaimed ? "claimed" : "claimable";
}

} // namespace

// ---- the home's badge ------------------------------------------------------------------------------

void MailButtonBadge::Start() {
    StackCountManager& counts = StackCountManager::Instance();
    messagesToken_ = counts.SubscribeToChanged(StackCountType::Stack_MailMessages, [this](int c) { Refresh(c); });
    rewardsToken_ = counts.SubscribeToChanged(StackCountType::Stack_MailRewards, [this](int c) { Refresh(c); });
    subscribed_ = true;
}

// The subscriptions capture this object directly, so they must end before it does. The flag covers
// a badge destroyed before Start ran, when the tokens hold nothing to unsubscribe.
void MailButtonBadge::OnDestroy() {
    if (subscribed_) {
        StackCountManager::Instance().UnsubscribeFromChanged(StackCountType::Stack_MailMessages, messagesToken_);
        StackCountManager::Instance().UnsubscribeFromChanged(StackCountType::Stack_MailRewards, rewardsToken_);
        subscribed_ = false;
    }
}

// The value passed in is the count of whichever stack changed, while the badge shows the sum, so
// it is ignored and both are read again: 3 messages and 2 rewards show 5 no matter which one
// moved.
void MailButtonBadge::Refresh(int) {
    const int count = StackCountManager::Instance().Get(StackCountType::Stack_MailMessages) +
                      StackCountManager::Instance().Get(StackCountType::Stack_MailRewards);
    if (bubble) {
        bubble->SetCount(count, false);
    }
}

// ---- tiles ----------------------------------------------------------------------------------------

std::string MailTileScript::ShrinkText(const std::string& text, std::size_t maxLength) {
    // The limit counts the string's bytes, and nothing is appended to mark the cut: "abcdef" with
    // a limit of 4 gives "abcd".
    return text.size() > maxLength ? text.substr(0, maxLength) : text;
}

// An empty optional tells Populate to leave that label alone, which differs from an empty string,
// which would clear it. Only ban notices return one.
std::pair<std::optional<std::string>, std::optional<std::string>>
MailTileScript::MessageTexts(const MailData& mail) {
    if (mail.Subject == UserSuspensionManager::MailTitleLocalizationString) {
        // The tile has room for the title only; the ban's text is the reveal's.
        if (auto ban = BanTexts(mail)) {
            return {ban->first, std::nullopt};
        }
        return {std::nullopt, std::nullopt};
    }
    std::string desc = mail.Body;
    // A localized body may carry further text after a bar. "!!KEY|hello" shows just the
    // translation of "!!KEY"; without a bar, find returns npos and the whole body is the key. A
    // body that is not a key keeps its bars.
    if (desc.starts_with("!!")) {
        desc = OrvCore::OrvLocalization::Get(desc.substr(0, desc.find('|')));
    }
    return {Localized(mail.Subject), desc};
}

void MailTileScript::Populate(const MailBaseCell& cell) {
    // The tile shares the mail object with the mailbox instead of copying it, so a read or claim
    // made in the reveal is visible to UpdateStack and to the check in OnClaimClicked without
    // another Populate.
    mMailData = cell.MailData;
    if (!mMailData) {
        return;
    }
    const MailData& mail = *mMailData;
    if (rewardTile) {
        UIUtils::SetText(TitleText, Localized(mail.Subject));
        UIUtils::SetText(DescText, std::string());
        mNotification = mail.CustomData ? QFNotification::CreateNotification(*mail.CustomData) : nullptr;
        // Only a general reward (or a kind of one) lists item tiles; any other mail has nothing to
        // claim.
        const auto* general = dynamic_cast<QFNotificationGeneralReward*>(mNotification.get());
        // dynamic_cast of a null notification is null too, so a mail without one ends up with an
        // empty grid. At size 90 the item tiles are scaled to 90 / 200 = 0.45, and rewards that do
        // not parse take up none of the four places.
        MailRewardRewardItemTileScript::FillGrid(RewardGrid.Get(),
                                                 general ? general->rewards : std::vector<std::string>(),
                                                 kListTileRewardsMax, 90);
        // This writes to the shared mail, not just to the tile: a mail with nothing to claim then
        // counts as claimed for Claim All and for the delete button. It has to precede the
        // SetShown below, which reads the same object through the const reference.
        if (!mNotification || !mNotification->IsReward()) {
            mMailData->IsClaimed = true;
        }
        UIUtils::SetShown(ClaimButtonGroup, !mail.IsClaimed);
    } else {
        const auto [title, desc] = MessageTexts(mail);
        if (title) {
            UIUtils::SetText(TitleText, *title);
        }
        if (desc) {
            UIUtils::SetText(DescText, *desc);
        }
        UIUtils::SetShown(ClaimButtonGroup, false);
    }
    UIUtils::SetText(SenderName, mail.Sender);
    SetCheckMark(cell.Selected);
    UpdateStack();
    Engine::Journey::Log("mail tile " + mail.Id + " " + (mail.IsRead ? "read" : "unread") + " " +
                         TileState(mail, rewardTile));
}

void MailTileScript::SetCheckMark(bool on) {
    if (!CheckMark) {
        return;
    }
    // The fader is made on first use and put in the opposite state, so that the SetVisible that
    // follows is a real change and not a request for the state it already has.
    if (!CheckMark_fader) {
        CheckMark_fader.Reset(FadeVisibility::InitFader(gameObject(), CheckMark.Get(), nullptr, -1));
        CheckMark_fader->SetTargetActive(!on);
    }
    CheckMark_fader->SetVisible(on);
}

void MailTileScript::UpdateStack() {
    UIUtils::SetShown(UnreadStackObject, mMailData && !mMailData->IsRead);
}

void MailTileScript::OnClicked() {
    MailManager* mail = Mail();
    if (!mail || !mMailData) {
        return;
    }
    // The context must be in place before the push, because the reveal takes its mail from there
    // and not from the push's info.
    mail->CurrentMailContext = mMailData;
    // A message tile has no reward notification: it leaves the last reward tile's context alone.
    if (rewardTile) {
        mail->CurrentRewardContext = mNotification;
    }
    Push(MailRevealController::PREFAB_NAME);
    // Hides the unread dot at once; the mail itself is marked read by the reveal when it shows it.
    UIUtils::SetShown(UnreadStackObject, false);
}

void MailTileScript::OnCheckMarkClicked() {
    MailMainController* screen = MailMainController::Current();
    // cellIndex is the place the cell had when ShowList made this tile. The range test covers a
    // click that arrives after the list has become shorter.
    if (!screen || cellIndex < 0 || cellIndex >= static_cast<int>(screen->CurrentCells().size())) {
        return;
    }
    MailBaseCell& cell = screen->CurrentCells()[static_cast<std::size_t>(cellIndex)];
    // The selection lives in the cell and the check mark merely shows it; Selection() reads the
    // cells, so changing the mark alone would select nothing.
    cell.Selected = !cell.Selected;
    SetCheckMark(cell.Selected);
    screen->UpdateMultiSelectionButtons();
}

void MailTileScript::OnClaimClicked() {
    MailManager* mail = Mail();
    if (!mail || !mMailData || mMailData->IsClaimed) {
        return;
    }
    // Starts a fresh series, so the rewards popup lists this claim alone and not the payloads of
    // an earlier one.
    mail->allRewardsDict.clear();
    const std::shared_ptr<MailData> claimed = mMailData;
    Engine::Ref<MailTileScript> self(this);
    mail->ClaimMail(claimed, [self, claimed](bool granted) {
        MailManager* manager = Mail();
        if (!granted || !manager) {
            ShowPopup("!!MAIL_CLAIM_FAILED", "!!MAIL_CLAIM_FAILED_BODY");
            return;
        }
        // A granted claim has left its payload in RewardsDict, which this dereference relies on.
        // The payload must be copied before the push below, since the popup reads allRewardsDict
        // while opening.
        manager->allRewardsDict.push_back(*manager->RewardsDict);
        manager->AddRewards();
        // The list may have been rebuilt while the claim was under way, which destroys this tile.
        // The rewards are still added and shown; just the button is left alone.
        if (self) {
            UIUtils::SetShown(self->ClaimButtonGroup, false);
        }
        Push(MailRewardEarnedController::PREFAB_NAME);
    });
    // Claiming counts as reading. This runs right after the claim is sent and does not depend on
    // its answer, so a refused claim leaves the mail read but still claimable.
    mail->ReadMailAndTell(claimed);
    UIUtils::SetShown(UnreadStackObject, false);
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
}

// ---- the event tile -------------------------------------------------------------------------------

void MailEventTileScript::StopLoads() {
    // Without the resource manager there is nothing left to stop, but the map is cleared all the
    // same, so that no stale id is stopped later.
    if (OrvCore::OrvResourceManager::HasInstance()) {
        for (const auto& [name, loadId] : loadTileImagesInProgress) {
            OrvCore::OrvResourceManager::Instance()->StopLoadResourceCoroutine(loadId);
        }
    }
    loadTileImagesInProgress.clear();
}

// Takes the picture from the screen's cache when it is there and loads it on demand otherwise. The
// caller must have checked that the first tile image exists, as it is used here without a test.
void MailEventTileScript::ShowTexture(const std::string& name) {
    Engine::Image* image = TileImages.front().Get();
    MailMainController* screen = MailMainController::Current();
    if (screen) {
        if (auto found = screen->TextureDict.find(name); found != screen->TextureDict.end()) {
            image->SetSprite(found->second);
            image->SetEnabled(true);
            return;
        }
    }
    if (!OrvCore::OrvResourceManager::HasInstance()) {
        return;
    }
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    if (resources->IsODLLoading(name, image)) {
        return;
    }
    Engine::Ref<MailEventTileScript> self(this);
    const int loadId = resources->LoadOnDemandLooseTextureToImage(
        name, image, {}, [self, name](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) {
            if (self) {
                self->loadTileImagesInProgress.erase(name);
            }
        });
    // A positive id stands for a load that StopLoads can stop, so only those are recorded. The
    // callback above removes the entry once the load has finished.
    if (loadId > 0) {
        loadTileImagesInProgress[name] = loadId;
    }
}

void MailEventTileScript::Populate(std::shared_ptr<LimitedTimeEventItem> event) {
    EventItem = std::move(event);
    SocialFeatureHooks::EnsureInstalled();
    if (EventItem) {
        const auto [title, description] =
            SocialFeatureHooks::eventText ? SocialFeatureHooks::eventText(*EventItem) : std::pair<std::string, std::string>();
        UIUtils::SetText(TitleText, title);
        UIUtils::SetText(DescText, description);
        // Blank until Update writes the countdown, so a tile used again does not show the previous
        // event's remaining time.
        UIUtils::SetText(TimeLimitText, "");
        UIUtils::SetShown(mInfoBlade, false);
    }
    // A tile shown again for another event must not take the first event's late picture.
    StopLoads();
    // All images are switched off first, so a tile whose event has no picture does not keep the
    // last one. Just the first image is given a picture below.
    for (const auto& image : TileImages) {
        if (image) {
            image->SetEnabled(false);
        }
    }
    if (!EventItem || TileImages.empty() || !TileImages.front()) {
        return;
    }
    const auto picture =
        SocialFeatureHooks::eventPicture ? SocialFeatureHooks::eventPicture(*EventItem) : SocialFeatureHooks::EventPicture();
    // An event's own texture wins over the shared PVP picture. The name gets the prefix "UI", so a
    // texture "Foo" is asked for as "UIFoo"; an event with neither stays without a picture.
    if (picture.texture) {
        ShowTexture("UI" + *picture.texture);
    } else if (picture.pvp) {
        ShowTexture(kPvPTexture);
    }
}

// Asks for the countdown again on each update and lets the text decide the blade: an empty one,
// whether from a missing event, a missing hook or the hook itself, hides it.
void MailEventTileScript::Update() {
    SocialFeatureHooks::EnsureInstalled();
    const std::string left = EventItem && SocialFeatureHooks::eventCountdown ? SocialFeatureHooks::eventCountdown(*EventItem)
                                                                              : std::string();
    UIUtils::SetText(TimeLimitText, left);
    UIUtils::SetShown(mInfoBlade, !left.empty());
}

void MailEventTileScript::OnClick() {
    if (!EventItem) {
        return;
    }
    // Slides the mail list away before the jump and marks the screen as redirected, which is what
    // makes OnFocus bring the list back when the player returns.
    if (MailMainController* screen = MailMainController::Current()) {
        screen->Redirect(false);
    }
    SocialFeatureHooks::EnsureInstalled();
    if (SocialFeatureHooks::jumpToEvent) {
        SocialFeatureHooks::jumpToEvent(*EventItem);
    }
}

void MailEventTileScript::OnDestroy() {
    StopLoads();
}

// ---- the mail screen ------------------------------------------------------------------------------

MailMainController* MailMainController::Current() {
    // Set at the start of PushRoutine. Tiles and the reveal reach the screen through this and test
    // it, since they may run while there is no mail screen.
    return current_.Get();
}

void MailMainController::Open() {
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(kMenuType, MenuType::Mailbox);
    MailManager* mail = Mail();
    // One unread reward is enough to open on the Rewards tab; with none, or without a manager, the
    // screen opens on Messages. PushRoutine reads the value back under the same key.
    info->Add(kNoticeType, mail && mail->GetUnreadRewardCount() >= 1 ? NoticeType::Rewards : NoticeType::Messages);
    Push(PREFAB_NAME, info);
}

namespace {
// A claim bar button shown or hidden: through its fades when it has them, else at once.
void ShowButton(TweenVisibility* visibility, const Engine::Ref<Engine::GameObject>& button, bool on,
                bool atOnce) {
    if (!visibility) {
        UIUtils::SetShown(button, on);
    } else if (atOnce) {
        visibility->SetTargetActive(on);
    } else {
        visibility->SetVisible(on);
    }
}
} // namespace

void MailMainController::Setup() {
    // The hidden bar and the false flag must agree: UpdateMultiSelectionButtons shows the bar only
    // while the flag is false, so a true flag here would leave it hidden.
    UIUtils::SetShown(claimBar, false);
    isClaimBarOn = false;
    ShowButton(DeleteButton.Get(), deleteButton, false, true);
    ShowButton(ClaimAllButton.Get(), claimAllButton, false, true);
}

void MailMainController::Listen(bool on) {
    MailManager* mail = Mail();
    // Repeated calls do nothing, because both PushRoutine and OnFocus switch listening on. A
    // second subscription would overwrite the tokens of the first, which could then no longer be
    // removed and would go on calling this object.
    if (!mail || on == listening_) {
        return;
    }
    listening_ = on;
    if (on) {
        receiveToken_ = mail->OnReceiveMail.Subscribe([this](Mailbox* box) { OnReceiveMail(box); });
        notifyToken_ = mail->OnNotifyNewMail.Subscribe([this](Mailbox* box) { OnNotifyNewMail(box); });
        completeToken_ = mail->OnFetchComplete.Subscribe([this](Mailbox* box) { OnFetchComplete(box); });
    } else {
        mail->OnReceiveMail.Unsubscribe(receiveToken_);
        mail->OnNotifyNewMail.Unsubscribe(notifyToken_);
        mail->OnFetchComplete.Unsubscribe(completeToken_);
    }
}

void MailMainController::ListenToBadges(bool on) {
    // Kept apart from Listen because the tab counts should stay current while a popup covers the
    // screen: OnLostFocus ends the mail events but not these. Tab 0 carries the message count and
    // tab 1 the reward count.
    if (on == badgesListening_) {
        return;
    }
    badgesListening_ = on;
    StackCountManager& counts = StackCountManager::Instance();
    if (on) {
        messagesBadgeToken_ =
            counts.SubscribeToChanged(StackCountType::Stack_MailMessages, [this](int count) {
                if (tabManager) {
                    tabManager->SetStackCount(0, count, false);
                }
            });
        rewardsBadgeToken_ = counts.SubscribeToChanged(StackCountType::Stack_MailRewards, [this](int count) {
            if (tabManager) {
                tabManager->SetStackCount(1, count, false);
            }
        });
    } else {
        counts.UnsubscribeFromChanged(StackCountType::Stack_MailMessages, messagesBadgeToken_);
        counts.UnsubscribeFromChanged(StackCountType::Stack_MailRewards, rewardsBadgeToken_);
    }
}

void MailMainController::ResetUnreadCount() {
    // Zeroes both tabs without touching the stored counts; PushRoutine calls UpdateStacks shortly
    // afterwards, which writes the current numbers.
    if (tabManager) {
        tabManager->SetStackCount(0, 0, false);
        tabManager->SetStackCount(1, 0, false);
    }
}

Engine::Routine MailMainController::PushRoutine(InfoPtr info) {
    // Comes first because event tiles built by Populate further down look up their screen, and its
    // texture cache, through Current().
    current_.Reset(this);
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
    Type = info && info->KeyExists(kNoticeType) ? info->TryGet<NoticeType>(kNoticeType) : NoticeType::Messages;
    if (tabManager) {
        tabManager->onIndexedAction = [self = Engine::Ref<MailMainController>(this)](int index) {
            if (self) {
                self->OnClickButton(static_cast<NoticeType>(index));
            }
        };
        tabManager->SetDefaultOnTab(static_cast<int>(Type));
    }
    ResetUnreadCount();
    if (BottomMenuController::HasInstance() &&
        BottomMenuController::Instance()->CheckMenuStatus() == BottomMenuController::BottomMenuStatus::Show) {
        BottomMenuController::Instance()->HideBottomMenuButtons();
    }
    UpdateMultiSelectionButtons();
    UpdateStacks(true);
    ListenToBadges(true);
    // Listening must start before Populate, which may send a fetch: the reply's mails reach the
    // list through these events and would be missed otherwise.
    Listen(true);
    Populate();
    // The base push runs last, when the first tiles are already built. The info is moved away
    // here, so every read of it has to stay above this line.
    co_await UIScreen::PushRoutine(std::move(info));
}

Engine::Routine MailMainController::PopRoutine() {
    // Both kinds of events end before the base pop, so a reply that comes during the closing does
    // not rebuild the list.
    ListenToBadges(false);
    Listen(false);
    co_await UIScreen::PopRoutine();
}

void MailMainController::OnFocus() {
    UIScreen::OnFocus();
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->SetODLBackground("");
    }
    // Listens again before Populate for the same reason as in PushRoutine. The rebuild makes new
    // cells, so a selection made before the popup opened is dropped, while reads, claims and
    // deletions made there now show.
    Listen(true);
    Populate();
    UpdateStacks(false);
    if (isRedirected) {
        Redirect(true);
    }
}

void MailMainController::OnLostFocus() {
    UIScreen::OnLostFocus();
    // A popup on top (the reveal) changes mail; the list is rebuilt on the way back.
    Listen(false);
}

void MailMainController::HideClaimBar() {
    // The hiding tween plays only for a bar that was shown. Clearing the flag in both cases lets
    // the next UpdateMultiSelectionButtons show the bar again.
    if (isClaimBarOn && HideClaimBarTween) {
        HideClaimBarTween->Play();
    } else {
        UIUtils::SetShown(claimBar, false);
    }
    isClaimBarOn = false;
}

void MailMainController::CloseScreen() {
    HideClaimBar();
    UIScreen::CloseScreen();
}

// The two directions form a pair: an event tile calls this with false before jumping away, and
// OnFocus calls it with true on the way back. The flag remembers in between that the list was slid
// out.
void MailMainController::Redirect(bool isReturning) {
    if (isReturning) {
        if (ShowFromRedirectTween) {
            ShowFromRedirectTween->Play();
        }
        isRedirected = false;
    } else {
        if (HideForRedirectTween) {
            HideForRedirectTween->Play();
        }
        isRedirected = true;
    }
}

void MailMainController::OnDestroy() {
    ListenToBadges(false);
    Listen(false);
    UIScreen::OnDestroy();
}

void MailMainController::OnClickMessages() {
    OnClickButton(NoticeType::Messages);
}

void MailMainController::OnClickRewards() {
    OnClickButton(NoticeType::Rewards);
}

void MailMainController::OnClickButton(NoticeType type) {
    Type = type;
    // A second press of the same tab stops here, so it neither rebuilds the list nor fetches, and
    // the selection stays.
    if (static_cast<int>(type) == prevType) {
        return;
    }
    prevType = static_cast<int>(type);
    // Tells Populate to play the slide-in. With an out animation, Populate waits for its end, so
    // the old tiles can leave before they are destroyed.
    mScrollerHidden = true;
    if (!AnimateMailItemsOut) {
        Populate();
        return;
    }
    Engine::Ref<MailMainController> self(this);
    UITweenController::PlayThen(AnimateMailItemsOut.Get(), this, [self] {
        if (self) {
            self->Populate();
        }
    });
}

// The text form, used by the reveal's ResetMail. Any text other than these two names is ignored.
void MailMainController::OnClickButton(const std::string& text) {
    if (text == "Messages") {
        OnClickButton(NoticeType::Messages);
    } else if (text == "Rewards") {
        OnClickButton(NoticeType::Rewards);
    }
}

// Rebuilds the whole screen for the current tab. The picture cache and the select-all state are
// reset because the tiles and cells they belonged to are about to be replaced.
void MailMainController::Populate() {
    TextureDict.clear();
    mSelectAllToggle = false;
    if (tabManager) {
        tabManager->switchTabButtons(static_cast<int>(Type), true, false);
    }
    BuildEvents();
    if (Type == NoticeType::Messages) {
        BuildMessages();
    } else {
        BuildRewards();
    }
    UpdateMultiSelectionButtons();
    // The slide-in plays only after a tab change hid the list; a plain refresh, such as the one on
    // regaining focus, swaps the tiles without animation.
    if (mScrollerHidden && AnimateMailItemsIn) {
        AnimateMailItemsIn->Play();
    }
    mScrollerHidden = false;
}

void MailMainController::AddMessageCells() {
    MailManager* mail = Mail();
    Mailbox* inbox = mail ? mail->GetMailBox(MailManager::kInbox) : nullptr;
    if (!inbox) {
        return;
    }
    for (const auto& data : inbox->List) {
        // Cells already present are recognised by the mail object itself and left as they are,
        // which keeps their selection: with cells A and B and a mailbox of A, B and C, just C is
        // appended.
        const bool shown = std::any_of(messageCells.begin(), messageCells.end(),
                                       [&](const MailBaseCell& cell) { return cell.MailData == data; });
        // Mails without a subject or a body are left out. A mail that was merely announced has
        // neither until a fetch fills it in.
        if (!shown && !data->Subject.empty() && !data->Body.empty()) {
            messageCells.push_back({data, false});
        }
    }
}

void MailMainController::BuildMessages() {
    messageCells.clear();
    MailManager* mail = Mail();
    Mailbox* inbox = mail ? mail->GetMailBox(MailManager::kInbox) : nullptr;
    if (!inbox) {
        ShowList();
        return;
    }
    // True means a fetch was sent, and OnReceiveMail will add the cells; false means the mailbox
    // needs none, so its mails can be listed right away. Asking also resets the mailbox's new-mail
    // count, so the call is more than a test.
    if (mail->FetchMailboxNow(inbox, nullptr)) {
        // The list fills when the mailbox's reply comes.
        ShowList();
        return;
    }
    AddMessageCells();
    ShowList();
}

void MailMainController::BuildEvents() {
    eventCells.clear();
    SocialFeatureHooks::EnsureInstalled();
    if (SocialFeatureHooks::inboxEvents) {
        for (auto& event : SocialFeatureHooks::inboxEvents()) {
            eventCells.push_back({std::move(event)});
        }
    }
    UIUtils::DestroyChildren(eventListRoot);
    // The cells are filled in any case; only the tiles need the list root and the prefab.
    if (!eventListRoot || !eventTilePrefab) {
        return;
    }
    for (const MailEventTileCell& cell : eventCells) {
        Engine::GameObject* tileObject = ScenicExtensions::InstantiateAsChild(eventListRoot.Get(), eventTilePrefab.Get());
        if (!tileObject) {
            break;
        }
        tileObject->SetActive(true);
        if (auto* tile = tileObject->GetComponent<MailEventTileScript>()) {
            tile->Populate(cell.MailEvent);
        }
    }
}

void MailMainController::AddRewardCells(std::vector<MailBaseCell>& cells, const Mailbox& box,
                                        const std::string& tourney) {
    for (const auto& data : box.List) {
        // Without custom data a mail has no reward to show, so it gets no cell on this tab.
        if (!data->CustomData) {
            continue;
        }
        // Compared by id and against everything gathered so far, because the same mailbox can be
        // added twice: once by the tournaments reply in BuildRewards and once by OnReceiveMail.
        if (std::any_of(cells.begin(), cells.end(), [&](const MailBaseCell& c) { return c.MailData->Id == data->Id; })) {
            Engine::Debug::LogWarning("skipping already added MailData");
            continue;
        }
        // The running tournament's rewards are the PVP hub's until it ends.
        if (!tourney.empty() && data->CustomText("tourney") == tourney) {
            // With "t7" running, a mail whose "tourney" is "t7" is held back and one of "t6" is
            // listed. The test for an empty id matters: without it, when no tournament runs, every
            // mail lacking that text would match "" and disappear.
            continue;
        }
        cells.push_back({data, false});
    }
    // Oldest first, then turned round: the newest leads, and of equal dates the later added.
    std::stable_sort(cells.begin(), cells.end(), [](const MailBaseCell& a, const MailBaseCell& b) {
        return a.MailData->Date < b.MailData->Date;
    });
    // Example: A dated 10, then B and C both dated 20, added in that order to an empty list, sort
    // to A, B, C and turn round to C, B, A. The whole list is sorted on each call, so the cells of
    // both reward mailboxes mix by date.
    std::reverse(cells.begin(), cells.end());
}

void MailMainController::BuildRewards() {
    rewardCells.clear();
    // Shows the empty list at once, as the rewards come only with the tournaments reply. Without a
    // session, a bus or a request to send, the list stays empty.
    ShowList();
    SessionManager* manager = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    OrvCore::KQMultiplayer* bus = OrvCore::KQMultiplayer::HasInstance() ? OrvCore::KQMultiplayer::Instance() : nullptr;
    if (!manager || !manager->session || !bus) {
        return;
    }
    Engine::Ref<MailMainController> self(this);
    // The current tournament decides which reward mails the PVP hub keeps for itself.
    auto op = Multiplayer::Multiplayer::GetTournaments(*manager->session, [self](bool, const Engine::Json::Object*) {
        // Neither argument of the reply is read; which tournament is running is asked of
        // MailManager below. The screen may have closed in the meantime, hence the test of both.
        MailManager* mail = Mail();
        if (!self || !mail) {
            return;
        }
        for (const char* name : {MailManager::kPVP, MailManager::kFactionFeud}) {
            Mailbox* box = mail->GetMailBox(name);
            // A mailbox that had to be fetched is skipped here because OnReceiveMail adds its
            // cells when the mails arrive. Only one that needed no fetch is listed from what is
            // already held.
            if (box && !mail->FetchMailboxNow(box, nullptr)) {
                AddRewardCells(self->rewardCells, *box, MailManager::RunningTournamentId());
            }
        }
        self->ShowList();
    });
    if (!op) {
        return;
    }
    // The block is set up before the request runs, so it is already waiting when the reply comes.
    bus->BlockTillMessage(OrvCore::KQMPMessageType::GET_TOURNAMENTS, nullptr, op);
    op->Execute();
}

void MailMainController::ShowList() {
    UIUtils::DestroyChildren(listRoot);
    std::vector<MailBaseCell>& cells = CurrentCells();
    const bool rewards = Type == NoticeType::Rewards;
    Engine::GameObject* prefab = rewards ? rewardTilePrefab.Get() : messageTilePrefab.Get();
    if (listRoot && prefab) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            Engine::GameObject* tileObject = ScenicExtensions::InstantiateAsChild(listRoot.Get(), prefab);
            if (!tileObject) {
                break;
            }
            tileObject->SetActive(true);
            if (auto* tile = tileObject->GetComponent<MailTileScript>()) {
                // Ties the tile to its cell by position. Any change to the order or number of the
                // cells must therefore be followed by ShowList, or a check mark would select a
                // different mail.
                tile->cellIndex = static_cast<int>(i);
                tile->Populate(cells[i]);
            }
        }
    }
    UIUtils::SetText(emptyText, OrvCore::OrvLocalization::Get(rewards ? "!!MAIL_NO_REWARDS" : "!!MAIL_NO_MESSAGES"));
    // Select-all is offered from two cells upwards; with a single one the tile's own check mark
    // does the same.
    UIUtils::SetShown(selectAllObject, cells.size() > 1);
    // The empty notice also shows while a fetch is under way, since the builders call this before
    // any cell exists.
    UIUtils::SetShown(emptyRoot, cells.empty());
    // Only the tab counts are needed here: each new tile has just set its own unread dot in
    // Populate.
    UpdateStacks(true);
}

std::vector<std::shared_ptr<MailData>> MailMainController::Selection() const {
    // The result shares ownership of the mails, so it stays usable after the cells it came from
    // have been cleared.
    std::vector<std::shared_ptr<MailData>> selected;
    const auto& cells = Type == NoticeType::Messages ? messageCells : rewardCells;
    for (const auto& cell : cells) {
        if (cell.Selected) {
            selected.push_back(cell.MailData);
        }
    }
    return selected;
}

void MailMainController::UpdateMultiSelectionButtons() {
    const auto selected = Selection();
    bool claim = false;
    bool del = false;
    if (Type == NoticeType::Messages) {
        // Claim shows for at least one unclaimed reward, Delete for at least one mail that is not
        // one. Of 3 selected with 1 unclaimed, 1 < 3 shows both; 2 of 2 unclaimed shows Claim
        // alone; an empty selection gives 0 < 0 and shows neither.
        int unclaimedRewards = 0;
        for (const auto& mail : selected) {
            if (mail->HasReward() && !mail->IsClaimed) {
                claim = true;
                ++unclaimedRewards;
            }
        }
        del = unclaimedRewards < static_cast<int>(selected.size());
    } else {
        // Here each mail asks for exactly one button: unclaimed ones for Claim, claimed ones for
        // Delete. A mixed selection shows both.
        for (const auto& mail : selected) {
            claim = claim || !mail->IsClaimed;
            del = del || mail->IsClaimed;
        }
    }
    // The bar itself comes in on the first call and stays until the screen closes, even with
    // nothing selected; after that only its two buttons fade in and out.
    if (!isClaimBarOn) {
        UIUtils::SetShown(claimBar, true);
        if (ShowClaimBarTween) {
            ShowClaimBarTween->Play();
        }
        isClaimBarOn = true;
    }
    ShowButton(ClaimAllButton.Get(), claimAllButton, claim, false);
    ShowButton(DeleteButton.Get(), deleteButton, del, false);
}

void MailMainController::OnSelectAll() {
    mSelectAllToggle = !mSelectAllToggle;
    OrvCore::OrvSoundPlayer::PlayOneShot(clickSound);
    for (MailBaseCell& cell : CurrentCells()) {
        cell.Selected = mSelectAllToggle;
    }
    // The cells above hold the real selection. The tiles are updated in place instead of through
    // ShowList, so their marks can fade and the list is not built anew.
    if (listRoot) {
        Engine::Transform* root = listRoot->transform();
        for (int i = 0; i < root->childCount(); ++i) {
            if (auto* tile = root->GetChild(i)->gameObject()->GetComponent<MailTileScript>()) {
                tile->SetCheckMark(mSelectAllToggle);
            }
        }
    }
    UpdateMultiSelectionButtons();
}

void MailMainController::OnClaimAll() {
    MailManager* mail = Mail();
    if (!mail) {
        return;
    }
    mail->allRewardsDict.clear();
    claimIndices.clear();
    claimRefusalShown_ = false;
    // The series works on this copy and not on the cells, because arriving mail may rebuild the
    // cells between two claims.
    claimSelection_ = Selection();
    for (std::size_t i = 0; i < claimSelection_.size(); ++i) {
        // The indices point into the copy: of three selected mails with the second already
        // claimed, 0 and 2 are queued.
        if (!claimSelection_[i]->IsClaimed) {
            claimIndices.push_back(static_cast<int>(i));
        }
    }
    ClaimNext();
}

// Sends one claim and calls itself again from the reply until the queue is empty. The claims must
// not overlap: RewardsDict holds a single payload, and ClaimMail clears it before sending.
void MailMainController::ClaimNext() {
    MailManager* mail = Mail();
    if (!mail) {
        return;
    }
    if (claimIndices.empty()) {
        mSelectAllToggle = false;
        // Only refused claims gathered nothing: an empty rewards popup would report them as a
        // success (the first refusal of the series has told the player).
        if (!mail->allRewardsDict.empty()) {
            Push(MailRewardEarnedController::PREFAB_NAME);
        }
        Populate();
        return;
    }
    currentSelectionIndex = claimIndices.front();
    // Taken off the queue before the claim is sent, so a refused mail is not tried again in this
    // series and the series is sure to end.
    claimIndices.erase(claimIndices.begin());
    const std::shared_ptr<MailData> data = claimSelection_[static_cast<std::size_t>(currentSelectionIndex)];
    mail->ReadMailAndTell(data);
    Engine::Ref<MailMainController> self(this);
    mail->ClaimMail(data, [self](bool granted) {
        MailManager* manager = Mail();
        // If the screen is gone, the series stops here; the mails still queued are not claimed and
        // can be claimed another time.
        if (!self || !manager) {
            return;
        }
        if (granted) {
            // Copied out first and then reset, so that the payload cannot be taken for the next
            // claim's.
            manager->allRewardsDict.push_back(*manager->RewardsDict);
            manager->AddRewards();
            manager->RewardsDict.reset();
        } else if (!self->claimRefusalShown_) {
            // Told once per series: one popup per refused mail would bury the rewards popup.
            self->claimRefusalShown_ = true;
            ShowPopup("!!MAIL_CLAIM_FAILED", "!!MAIL_CLAIM_FAILED_BODY");
        }
        // The claim just answered may have changed what the selection allows, so the buttons are
        // updated before the next one is sent.
        self->UpdateMultiSelectionButtons();
        self->ClaimNext();
    });
}

void MailMainController::OnDelete() {
    MailManager* mail = Mail();
    if (!mail) {
        return;
    }
    mNeedNotification = false;
    std::vector<std::shared_ptr<MailData>> left;
    for (const auto& data : Selection()) {
        // An unclaimed reward would be lost with its mail: it stays, and the player is told.
        if (data->HasReward() && !data->IsClaimed) {
            mNeedNotification = true;
            continue;
        }
        left.push_back(data);
    }
    std::vector<std::shared_ptr<MailData>> doomed;
    for (const auto& data : left) {
        // A reward box is any mailbox other than the inbox; a mail without a mailbox does not
        // count as being in one.
        const bool rewardBox = data->mailbox && data->mailbox->Category() != MailManager::kInbox;
        // Catches unclaimed mails of the reward boxes that carry no "rewards" entry and so passed
        // the first loop. Among several they stay behind; selected alone, such a mail is deleted.
        if (left.size() > 1 && rewardBox && !data->IsClaimed) {
            continue;
        }
        doomed.push_back(data);
    }
    OrvCore::OrvSoundPlayer::PlayClickSound1();
    OrvCore::OrvSoundPlayer::PlayOneShot(deleteSound);
    Engine::Ref<MailMainController> self(this);
    // Runs for success and failure alike, and the list is rebuilt in both cases. The notice about
    // kept rewards waits for a successful answer, and its flag is cleared first so that it shows
    // once per deletion.
    auto done = [self](bool success) {
        if (!self) {
            return;
        }
        if (success && self->mNeedNotification) {
            self->mNeedNotification = false;
            ShowPopup("!!MAIL_DELETE_CONFIRM", "!!MAIL_DELETE_CONFIRM_BODY");
        }
        self->Populate();
    };
    // With nothing to delete, no request is sent. If that is because every selected mail holds an
    // unclaimed reward, the callback is run by hand to tell the player; an empty selection does
    // nothing.
    if (doomed.empty()) {
        if (mNeedNotification) {
            done(true);
        }
        return;
    }
    mail->DeleteMailsOnServer(doomed, done);
}

void MailMainController::UpdateStacks(bool onlyTabs) {
    // The unread dots are refreshed for the Messages tab only, and in place, so the list keeps its
    // tiles. The tab counts below are written in either mode.
    if (!onlyTabs && listRoot && Type == NoticeType::Messages) {
        Engine::Transform* root = listRoot->transform();
        for (int i = 0; i < root->childCount(); ++i) {
            if (auto* tile = root->GetChild(i)->gameObject()->GetComponent<MailTileScript>()) {
                tile->UpdateStack();
            }
        }
    }
    if (tabManager) {
        const StackCountManager& counts = StackCountManager::Instance();
        tabManager->SetStackCount(0, counts.Get(StackCountType::Stack_MailMessages), false);
        tabManager->SetStackCount(1, counts.Get(StackCountType::Stack_MailRewards), false);
    }
}

// Completes a reward mail's custom data and writes its readable body. False means the mail cannot
// be read as a notification, and OnReceiveMail then drops it; a mail whose text could merely not
// be filled in still gives true and is kept.
bool MailMainController::SetRewardData(MailData& mail) {
    if (!mail.CustomData) {
        return false;
    }
    // The date and id are added before the notification is created, since it is built from this
    // data. Values sent by the server are left as they are.
    if (!mail.CustomData->contains("ts")) {
        (*mail.CustomData)["ts"] = mail.Date;
    }
    if (!mail.CustomData->contains("id")) {
        (*mail.CustomData)["id"] = mail.Id;
    }
    const auto notification = QFNotification::CreateNotification(*mail.CustomData);
    if (!notification) {
        Engine::Debug::LogWarning("Invalid notification: " + mail.Id + " subject: " + mail.Subject);
        return false;
    }
    using T = QFNotification::NotifyType;
    // Logs and returns false for a notification whose type tag and class disagree; the casts below
    // guard the reads of class-specific fields.
    const auto mismatch = [&](const char* text) {
        Engine::Debug::LogWarning(std::string(text) + mail.Id + " subject: " + mail.Subject);
        return false;
    };
    const auto name = [](const std::string& text) { return OrvCore::OrvLocalization::Get(text); };
    switch (notification->notifyType) {
    case T::LeaderboardReward: {
        auto* board = dynamic_cast<QFNotificationLeaderboardReward*>(notification.get());
        if (!board) {
            return mismatch("notification type mismatch (not a LeaderboardReward): ");
        }
        const auto current = CurrentTournament(board->tournamentId);
        const auto league = LeagueName(board->leagueId);
        // The names come from the announced tournament, so for any other one, or for an unknown
        // league, they would be wrong or missing. The mail then keeps the body it came with and is
        // still listed.
        if (!current || !league) {
            Engine::Debug::LogError("mail " + mail.Id + ": a leaderboard reward of another tournament or league keeps its body");
            break;
        }
        // The body is built from the key and not from the previous body, so a mail received a
        // second time gets its text made afresh. A rank below 1 is left blank by CountText.
        mail.Body = Filled("!!MAIL_REWARD_BODY_RANK_R6", {{"<Tournament>", name(current->name)},
                                                          {"<Season>", name(current->seasonName)},
                                                          {"<League>", *league},
                                                          {"<Rank>", CountText(board->myRank)}});
        break;
    }
    case T::MilestoneReward: {
        auto* milestone = dynamic_cast<QFNotificationMilestoneReward*>(notification.get());
        if (!milestone) {
            return mismatch("notification type mismatch (not a MilestoneReward): ");
        }
        const auto current = CurrentTournament(milestone->tournamentId);
        if (!current) {
            Engine::Debug::LogError("mail " + mail.Id + ": a milestone reward of another tournament keeps its body");
            break;
        }
        mail.Body = Filled("!!MAIL_REWARD_BODY_MILESTONE", {{"<Tournament>", name(current->name)},
                                                             {"<Fame>", std::to_string(milestone->fameRequired)}});
        break;
    }
    case T::RBELeaderboardReward: {
        auto* board = dynamic_cast<QFNotificationRBELeaderboardReward*>(notification.get());
        if (!board) {
            return mismatch("notification type mismatch (not an RBELeaderboardReward): ");
        }
        mail.Body = RewardBody("!!MAIL_RBE_REWARD_LEADERBOARD_BODY", board->eventId, "<Rank>", board->myRank);
        break;
    }
    case T::RBEMilestoneReward: {
        auto* milestone = dynamic_cast<QFNotificationRBEMilestoneReward*>(notification.get());
        if (!milestone) {
            return mismatch("notification type mismatch (not an RBEMilestoneReward): ");
        }
        mail.Body = RewardBody("!!MAIL_RBE_REWARD_MILESTONE_BODY", milestone->eventId, "<Points>",
                               milestone->pointsRequired);
        break;
    }
    case T::LeagueChange: {
        auto* change = dynamic_cast<QFNotificationLeagueChange*>(notification.get());
        if (!change) {
            return mismatch("notification type mismatch (not a LeagueChange): ");
        }
        // Nothing to claim.
        mail.IsClaimed = true;
        const auto current = CurrentTournament(change->tournamentId);
        if (!current) {
            Engine::Debug::LogError("mail " + mail.Id + ": a league change of another tournament keeps its body");
            break;
        }
        const auto league = LeagueName(change->leagueId);
        const auto previous = LeagueName(change->prevLeagueId);
        // Both names are needed, as the sentence tells of a move from one league to the other;
        // with either missing, the body stays as it came.
        if (league && previous) {
            mail.Body = Filled(change->isPromoted ? "!!MAIL_REWARD_BODY_LEAGUECHANGE_PROMOTE"
                                                  : "!!MAIL_REWARD_BODY_LEAGUECHANGE_DEMOTE",
                               {{"<Tournament>", name(current->name)},
                                {"<League>", *league},
                                {"<League_Pre>", *previous}});
        }
        break;
    }
    default:
        break;
    }
    return true;
}

// Shared by the two event rewards, which differ in their key and in the marker for their number.
// Without the hook the event's name is empty, and a value below 1 is left blank.
std::string MailMainController::RewardBody(const char* key, const std::string& eventId, const char* marker, int value) {
    SocialFeatureHooks::EnsureInstalled();
    const std::string name = SocialFeatureHooks::eventBookName ? SocialFeatureHooks::eventBookName(eventId) : std::string();
    return Filled(key, {{"<Event>", name}, {marker, CountText(value)}});
}

void MailMainController::OnReceiveMail(Mailbox* box) {
    if (!box) {
        return;
    }
    if (box->Category() == MailManager::kInbox) {
        // A page of the mailbox: its mails join the list; asking again would only empty it.
        AddMessageCells();
        // The cells are updated whichever tab is open, but ShowList draws the current tab, so it
        // runs only when that is the one that changed. The reward mailboxes below follow the same
        // rule.
        if (Type == NoticeType::Messages) {
            ShowList();
            UpdateMultiSelectionButtons();
        }
        return;
    }
    std::vector<std::shared_ptr<MailData>> kept;
    for (const auto& data : box->List) {
        if (SetRewardData(*data)) {
            // Mails that fail are removed from the mailbox's own list and not just from this
            // screen, so the reveal does not meet them when it steps through the mailbox.
            kept.push_back(data);
        }
    }
    box->OverrideList(std::move(kept));
    AddRewardCells(rewardCells, *box, MailManager::RunningTournamentId());
    if (Type == NoticeType::Rewards) {
        ShowList();
        UpdateMultiSelectionButtons();
    }
}

void MailMainController::OnNotifyNewMail(Mailbox* box) {
    if (!box) {
        return;
    }
    // An announced mail is only a placeholder, and its mailbox now needs a fetch. The build
    // functions send it, and the full mail arrives later through OnReceiveMail.
    if (box->Category() == MailManager::kInbox) {
        BuildMessages();
    } else {
        BuildRewards();
    }
    UpdateMultiSelectionButtons();
}

void MailMainController::OnFetchComplete(Mailbox* box) {
    if (box && box->Category() == MailManager::kInbox && Type == NoticeType::Messages) {
        // Pages are appended as they arrive, but the finished mailbox is listed from scratch, so
        // the cells take over its order, newest first. Selections made in the meantime are lost
        // with the old cells.
        messageCells.clear();
        AddMessageCells();
        ShowList();
        UpdateMultiSelectionButtons();
    }
}

// ---- the reveal -----------------------------------------------------------------------------------

void MailRevealController::Setup() {
    const std::pair<Engine::Ref<Engine::GameObject>*, Engine::Ref<FadeVisibility>*> buttons[] = {
        {&PrevButton, &PrevFader}, {&NextButton, &NextFader}, {&DeleteButton, &DeleteFader}, {&ClaimButton, &ClaimFader}};
    // A button missing from the prefab leaves its fader null, which SetButton accepts. The others
    // start inactive and appear only when SetupButtons asks for them.
    for (const auto& [button, fader] : buttons) {
        if (*button) {
            fader->Reset(FadeVisibility::InitFader(gameObject(), button->Get(), nullptr, -1));
            (*fader)->SetTargetActive(false);
        }
    }
    UIUtils::SetShown(SupportButton, false);
}

void MailRevealController::SetButton(FadeVisibility* fader, bool on) {
    if (fader) {
        fader->SetVisible(on);
    }
}

// Points both swap animations the same way. For the next mail the old one leaves towards x = -250
// and the new one enters from x = 250; for the previous mail the signs are reversed.
void MailRevealController::SetSwapDirection(bool isNext) {
    const auto second = [](UITweenController* group) -> TweenPosition* {
        // The position tween has to be the second in its group. With fewer tweens or another type
        // in that place, the group keeps the direction it has.
        if (!group || !group->Tweens() || group->Tweens()->size() < 2) {
            return nullptr;
        }
        return dynamic_cast<TweenPosition*>((*group->Tweens())[1].Get());
    };
    if (TweenPosition* leave = second(SwapStartTween.Get())) {
        leave->to = Engine::Vector3(isNext ? -250.0f : 250.0f, leave->to.y, 0.0f);
    }
    if (TweenPosition* enter = second(SwapFinishTween.Get())) {
        enter->from = Engine::Vector3(isNext ? 250.0f : -250.0f, enter->to.y, 0.0f);
    }
}

Engine::Routine MailRevealController::PushRoutine(InfoPtr info) {
    if (info && info->KeyExists(kDebugTest)) {
        Engine::Debug::Log(std::string(kDebugTest) + " " + info->TryGet<std::string>(kDebugTest));
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void MailRevealController::ShowTitle(const std::string& title) {
    UIUtils::SetText(MessageTitleText, title);
    SetTitle(title, false, titleWidth, true);
}

void MailRevealController::MenuShowFunc() {
    MailManager* manager = Mail();
    const std::shared_ptr<MailData> mail = manager ? manager->CurrentMailContext : nullptr;
    // Everything is blanked before a mail is looked at, so a mail that fills only some of the
    // parts does not show the rest of the one before it.
    ShowTitle("");
    UIUtils::SetText(MessageDescText, "");
    UIUtils::SetText(MessageSenderText, "");
    MailRewardRewardItemTileScript::FillGrid(RewardGrid.Get(), {});
    ExternalUrl.clear();
    wantClaim_ = false;
    // The first showing comes with the popup's own opening and plays no swap. Each later one
    // slides the content in, and the end of that tween clears mMailTweenActive, which
    // RefreshAfterDelete waits for.
    if (!firstShow) {
        firstShow = true;
    } else {
        Engine::Ref<MailRevealController> self(this);
        UITweenController::PlayThen(SwapFinishTween.Get(), this, [self] {
            if (self) {
                self->mMailTweenActive = false;
            }
        });
    }
    if (!mail) {
        if (MessageSenderText) {
            UIUtils::SetShown(MessageSenderObj, false);
        }
        UIUtils::SetShown(MessageSpacerObj, false);
        UIUtils::SetShown(SupportButton, false);
        SetupButtons(false);
        return;
    }
    Engine::Journey::Log("mail open " + mail->Id);
    // Runs for each mail shown, including those reached with the arrows. An already read mail is
    // not reported again, and one without an id could not be named to the server.
    if (!mail->IsRead && !mail->Id.empty()) {
        manager->ReadMailAndTell(mail);
    }
    // A mail without a mailbox gets an empty category and so takes the last branch below, the one
    // for reward mails.
    const std::string category = mail->mailbox ? mail->mailbox->Category() : std::string();
    // The sender's row shows for the inbox's mails only.
    bool showSender = category == MailManager::kInbox;
    if (category == MailManager::kInbox && mail->HasReward()) {
        auto notification = QFNotification::CreateNotification(*mail->CustomData);
        if (notification) {
            auto* general = dynamic_cast<QFNotificationGeneralReward*>(notification.get());
            // HasReward has ensured that the custom data exists. There is no limit on the tiles
            // here, they are scaled to 150 / 200 = 0.75, and a reward that does not parse keeps an
            // empty place in the grid.
            MailRewardRewardItemTileScript::FillGrid(RewardGrid.Get(),
                                                     general ? general->rewards : std::vector<std::string>(),
                                                     SIZE_MAX, 150, true);
            ShowTitle(Localized(mail->Subject));
            // A body "!!KEY|Thanks" is shown as the translation of "!!KEY", an empty line, and
            // then "Thanks" as it was sent. The list tile shows only the part before the bar.
            const std::size_t bar = mail->Body.find('|');
            UIUtils::SetText(MessageDescText, bar == std::string::npos
                                                  ? Localized(mail->Body)
                                                  : Localized(mail->Body.substr(0, bar)) + "\n\n" +
                                                        mail->Body.substr(bar + 1));
            wantClaim_ = notification->IsReward();
        } else {
            // Rewards the client cannot read as a notice: the tiles alone, with nothing to claim.
            MailRewardRewardItemTileScript::FillGrid(RewardGrid.Get(), RewardsOf(*mail));
            showSender = false;
        }
    } else if (category == MailManager::kInbox) {
        if (mail->Subject == kBanTitle) {
            // A ban notice that cannot be read leaves the title and text blank, as set at the top,
            // and gets no link.
            if (auto ban = BanTexts(*mail)) {
                ShowTitle(ban->first);
                UIUtils::SetText(MessageDescText, ban->second);
                ExternalUrl = OrvCore::OrvLocalization::Get("!!BAN_TOOL_CONTACT_FAQ_URL");
                AddLinkRelease();
            }
        } else {
            ShowTitle(Localized(mail->Subject));
            UIUtils::SetText(MessageDescText, Localized(mail->Body));
        }
    } else {
        ShowTitle(Localized(mail->Subject));
        UIUtils::SetText(MessageDescText, Localized(mail->Body));
        // Reward mails show item tiles only for a general reward they read as.
        auto notification = mail->CustomData ? QFNotification::CreateNotification(*mail->CustomData) : nullptr;
        auto* general = dynamic_cast<QFNotificationGeneralReward*>(notification.get());
        MailRewardRewardItemTileScript::FillGrid(RewardGrid.Get(),
                                                 general ? general->rewards : std::vector<std::string>());
    }
    if (MessageSenderText) {
        UIUtils::SetShown(MessageSenderObj, showSender);
        UIUtils::SetText(MessageSenderText, showSender ? Localized(mail->Sender) : std::string());
    }
    UIUtils::SetShown(MessageSpacerObj, MessageDescText && !MessageDescText->text().empty());
    UIUtils::SetShown(SupportButton, !ExternalUrl.empty());
    // wantClaim_ matters on the Messages tab only; on the Rewards tab SetupButtons goes by the
    // mail's claimed mark, which is why the last branch above never sets it.
    SetupButtons(wantClaim_);
}

void MailRevealController::PostPush() {
    PopupContentScreen::PostPush();
    MenuShowFunc();
    if (PopupFrameController* frame = popupFrame.Get()) {
        Engine::Ref<MailRevealController> self(this);
        // The frame's close button is led through MenuHideFunc, so the mail context is cleared
        // before the popup is popped.
        frame->onClickClose = [self] {
            if (self) {
                self->MenuHideFunc();
            }
        };
    }
}

void MailRevealController::MenuHideFunc() {
    if (MailManager* manager = Mail()) {
        manager->CurrentMailContext = nullptr;
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->QueuePop();
    }
}

void MailRevealController::ResetMail(const std::string& text) {
    if (MailMainController* screen = MailMainController::Current()) {
        screen->OnClickButton(text);
    }
}

void MailRevealController::SetupButtons(bool showClaimButtons) {
    MailManager* manager = Mail();
    MailMainController* screen = MailMainController::Current();
    const std::shared_ptr<MailData> mail = manager ? manager->CurrentMailContext : nullptr;
    // Without a mail or the screen behind it there is nothing to step to, claim or delete, so all
    // four buttons fade out.
    if (!manager || !screen || !mail) {
        for (auto* fader : {&PrevFader, &NextFader, &DeleteFader, &ClaimFader}) {
            SetButton(fader->Get(), false);
        }
        return;
    }
    const bool messages = screen->Type == MailMainController::NoticeType::Messages;
    const int count = messages ? manager->GetMailCount(MailManager::kInbox)
                               : manager->GetMailCount(MailManager::kPVP) + manager->GetMailCount(MailManager::kFactionFeud);
    // With a single mail both arrows hide: stepping wraps round and would come back to the same
    // mail.
    SetButton(PrevFader.Get(), count > 1);
    SetButton(NextFader.Get(), count > 1);
    if (messages && !showClaimButtons) {
        SetButton(DeleteFader.Get(), true);
        SetButton(ClaimFader.Get(), false);
        return;
    }
    // Exactly one of the two shows: an unclaimed mail offers Claim, and Delete takes its place
    // once it is claimed, so a reward still waiting cannot be deleted from here.
    SetButton(DeleteFader.Get(), mail->IsClaimed);
    SetButton(ClaimFader.Get(), !mail->IsClaimed);
}

void MailRevealController::OnNext() {
    Step(true);
}

void MailRevealController::OnPrev() {
    Step(false);
}

void MailRevealController::Step(bool isNext) {
    MailManager* manager = Mail();
    if (!manager || !manager->CurrentMailContext) {
        return;
    }
    if (MailMainController* screen = MailMainController::Current()) {
        // The mail being left was marked read when it was shown, so the dots in the list behind
        // the popup are brought up to date.
        screen->UpdateStacks(false);
    }
    manager->CurrentMailContext = isNext ? manager->CurrentMailContext->GetNext() : manager->CurrentMailContext->GetPrev();
    SetSwapDirection(isNext);
    Engine::Ref<MailRevealController> self(this);
    // The context has already moved, but the new content is filled in only when the old has slid
    // out; otherwise the next mail's text would be seen leaving.
    UITweenController::PlayThen(SwapStartTween.Get(), this, [self] {
        if (self) {
            self->MenuShowFunc();
        }
    });
}

void MailRevealController::OnClaim() {
    MailManager* manager = Mail();
    if (!manager || !manager->CurrentMailContext || manager->CurrentMailContext->IsClaimed) {
        return;
    }
    manager->allRewardsDict.clear();
    Engine::Ref<MailRevealController> self(this);
    manager->ClaimMail(manager->CurrentMailContext, [self](bool granted) {
        if (!granted) {
            // The Claim stays: the player may try again.
            ShowPopup("!!MAIL_CLAIM_FAILED", "!!MAIL_CLAIM_FAILED_BODY");
            return;
        }
        if (self) {
            // The mail is claimed by now, so this call swaps the Claim button for Delete on either
            // tab.
            self->SetupButtons(false);
            UITweenController::PlayThen(self->MailClaimTween.Get(), self.Get(), [self] {
                if (self) {
                    self->mMailTweenActive = false;
                }
            });
        }
        // Stands outside the test of the popup, so it also runs when the player closed the reveal
        // before the answer came.
        GoHomeForCashContract();
    });
}

void MailRevealController::OnDelete() {
    MailManager* manager = Mail();
    // Further presses are ignored until the server has answered, so one mail is not sent for
    // deletion twice.
    if (isDeletingMail || !manager) {
        return;
    }
    isDeletingMail = true;
    const std::shared_ptr<MailData> mail = manager->CurrentMailContext;
    if (!mail) {
        isDeletingMail = false;
        CloseScreen();
        return;
    }
    // The neighbour has to be found before the deletion: afterwards the mail is no longer in its
    // mailbox's list, and GetNext would give null.
    mNextMail = mail->GetNext();
    // In a mailbox of one mail the wrap-around returns the mail itself. Null stands for nothing
    // left to show, and AfterDelete then closes the popup.
    if (mNextMail == mail) {
        mNextMail = nullptr;
    }
    Engine::Ref<MailRevealController> self(this);
    manager->DeleteMailsOnServer({mail}, [self](bool success) {
        if (self) {
            self->OnDeleteAnswered(success);
        }
    });
}

void MailRevealController::OnDeleteAnswered(bool success) {
    isDeletingMail = false;
    // After a failure the popup stays on the same mail, and because the flag is already cleared,
    // Delete can be pressed again.
    if (success) {
        StartRoutine(AfterDelete());
    }
}

Engine::Routine MailRevealController::AfterDelete() {
    // Waits until the input is free before closing the popup or letting RefreshAfterDelete take
    // the lock for itself.
    while (InputLock::IsLocked()) {
        co_await Engine::NextFrame{};
    }
    if (MailManager* manager = Mail()) {
        manager->CurrentMailContext = mNextMail;
    }
    if (!mNextMail) {
        CloseScreen();
        co_return;
    }
    co_await RefreshAfterDelete();
}

// The deleted mail leaves and the next slides in; the input waits for both.
Engine::Routine MailRevealController::RefreshAfterDelete() {
    InputLock::Lock();
    // Records that this popup holds the lock, so that OnDestroy can release it if the routine
    // never reaches its end.
    holdsInputLock_ = true;
    // Must be set before the tween starts: its end clears the flag, and setting it afterwards
    // could undo that and leave the loop below waiting forever.
    mMailTweenActive = true;
    SetSwapDirection(true);
    Engine::Ref<MailRevealController> self(this);
    const auto settled = [self] {
        if (self) {
            self->mMailTweenActive = false;
        }
    };
    UITweenController::PlayThen(SwapDeleteTween.Get(), this, settled);
    while (mMailTweenActive) {
        co_await Engine::NextFrame{};
    }
    // Raised again for the second half. MenuShowFunc starts the slide-in, which it does on every
    // showing but the first, and the end of that tween ends the loop below.
    mMailTweenActive = true;
    MenuShowFunc();
    while (mMailTweenActive) {
        co_await Engine::NextFrame{};
    }
    holdsInputLock_ = false;
    InputLock::Unlock();
}

void MailRevealController::OnDestroy() {
    // A refresh cut short by the popup's end gives the input back.
    if (holdsInputLock_) {
        // Cleared together with the unlock, so the lock is given back once. After a refresh that
        // ran to its end the flag is already false, and a lock held by someone else is not
        // released.
        holdsInputLock_ = false;
        InputLock::Unlock();
    }
    PopupContentScreen::OnDestroy();
}

void MailLinkRelease::OnPointerUp(Engine::PointerEventData&) {
    if (reveal) {
        reveal->ClickExternalUrl();
    }
}

void MailRevealController::AddLinkRelease() {
    // One popup may show several ban notices in turn, but the text needs a single component; a
    // second one would open the link twice for one tap.
    if (linkReleaseAdded_ || !MessageDescText) {
        return;
    }
    linkReleaseAdded_ = true;
    // The text must be a raycast target to receive the pointer events that MailLinkRelease
    // forwards.
    MessageDescText->raycastTarget = true;
    MessageDescText->gameObject()->AddComponent<MailLinkRelease>()->reveal.Reset(this);
}

void MailRevealController::ClickExternalUrl() {
    // The component stays on the text after the player steps to another mail. MenuShowFunc clears
    // the address for each mail, so a tap on ordinary text does nothing.
    if (!ExternalUrl.empty()) {
        Engine::Application::OpenURL(ExternalUrl);
        Engine::Journey::Log("mail link " + ExternalUrl);
    }
}

// ---- reward item tiles ---------------------------------------------------------------------------

namespace {
// The size the item tile template is drawn at.
constexpr float kItemTileSize = 200;
} // namespace

void MailRewardRewardItemTileScript::Populate(const std::shared_ptr<RewardEntry>& reward, float scale) {
    // A null reward leaves the cell without an item tile, which is how FillGrid's kept but
    // unparsed rewards become empty places.
    if (!ItemAttachPoint || !reward) {
        return;
    }
    if (ItemTileScript* tile = ItemTileScript::CreateItemTile(ItemAttachPoint->transform())) {
        tile->transform()->SetLocalScale(Engine::Vector3(scale, scale, 1.0f));
        tile->Populate(reward, ItemNumberOrientation::RewardFrame);
    }
}

std::shared_ptr<RewardEntry> MailRewardRewardItemTileScript::Parse(const std::string& rewardText) {
    try {
        auto reward = std::make_shared<RewardEntry>(rewardText);
        // There are two ways to fail, an exception and an entry without an item, and both give
        // null, so callers need a single test.
        return reward->ItemRewarded ? reward : nullptr;
    } catch (const std::exception&) {
        // An amount that is no number or an id that names no item: no tile for that reward.
        return nullptr;
    }
}

// Returns the number of cells made, which with keepUnparsed includes the empty ones. Whatever the
// grid held before is removed first, so an empty list simply clears it.
std::size_t MailRewardRewardItemTileScript::FillGrid(Engine::GameObject* grid, const std::vector<std::string>& rewardTexts,
                                                     std::size_t max, float tileSize, bool keepUnparsed) {
    if (!grid) {
        return 0;
    }
    // Walks a copy of the child list, since destroying children may change the original during the
    // loop. Each is also deactivated, so it is out of sight whenever the destruction takes effect.
    for (Engine::Transform* child : std::vector<Engine::Transform*>(grid->transform()->children())) {
        child->gameObject()->SetActive(false);
        Engine::Object::Destroy(child->gameObject());
    }
    std::size_t made = 0;
    for (const std::string& text : rewardTexts) {
        // The limit counts cells, not texts: with a limit of 4 and six rewards of which the second
        // does not parse, the first, third, fourth and fifth are shown.
        if (made >= max) {
            break;
        }
        const std::shared_ptr<RewardEntry> reward = Parse(text);
        if (!reward && !keepUnparsed) {
            continue;
        }
        Engine::GameObject* cell = Engine::GameObject::Create("RewardItemTile", grid->transform());
        auto* rect = cell->AddComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0.5f, 0.5f});
        rect->SetAnchorMax({0.5f, 0.5f});
        rect->SetSizeDelta({tileSize, tileSize});
        auto* tile = cell->AddComponent<MailRewardRewardItemTileScript>();
        tile->ItemAttachPoint.Reset(cell);
        // The item tile is drawn for kItemTileSize, so the scale brings it to the cell's size: 90
        // gives 0.45 and 150 gives 0.75.
        tile->Populate(reward, tileSize / kItemTileSize);
        ++made;
    }
    return made;
}

// ---- rewards claimed ------------------------------------------------------------------------------

std::vector<std::string> MailRewardEarnedController::GatheredRewards(const std::vector<Engine::Json::Object>& records) {
    // Lines up the rewards of all claims in the order they were granted. Equal items are not added
    // together, so the same item from two mails takes two tiles.
    std::vector<std::string> rewards;
    for (const auto& record : records) {
        for (std::string& reward : MailManager::RewardPairs(record)) {
            rewards.push_back(std::move(reward));
        }
    }
    return rewards;
}

void MailRewardEarnedController::Setup() {}

Engine::Routine MailRewardEarnedController::PushRoutine(InfoPtr info) {
    const MailManager* manager = Mail();
    const std::vector<std::string> rewards = manager ? GatheredRewards(manager->allRewardsDict)
                                                     : std::vector<std::string>();
    // The grid is filled before the subtitle is written because the subtitle reports the tiles
    // really made: of three rewards with one that does not parse, it says 2.
    const std::size_t shown = MailRewardRewardItemTileScript::FillGrid(RewardGrid.Get(), rewards);
    std::string subtitle = OrvCore::OrvLocalization::Get("!!MAIL_REWARDSCLAIMED_AMOUNT");
    if (const std::size_t at = subtitle.find("<Val1>"); at != std::string::npos) {
        // 6 is the length of "<Val1>". A translation without the marker is shown as it is.
        subtitle.replace(at, 6, std::to_string(shown));
    }
    UIUtils::SetText(SubTitle, subtitle);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void MailRewardEarnedController::OnClickOK() {
    // True means the bottom menu is already taking the player home, so the popup does not ask to
    // be closed as well.
    if (GoHomeForCashContract()) {
        return;
    }
    if (MailManager* manager = Mail()) {
        manager->RewardsDict.reset();
    }
    CloseScreen();
}

void MailRewardEarnedController::Back() {
    // The back button follows the same rule as OK: the ordinary step back happens only when there
    // is no contract to go home for.
    if (!GoHomeForCashContract()) {
        PopupContentScreen::Back();
    }
}
