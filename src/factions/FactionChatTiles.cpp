/*
 * Turns faction chat entries into tiles: a model wraps one entry and answers questions about it, a
 * tile base runs the shared life cycle, and two controllers draw messages and announcements.
 * Populate stores the model and calls the subclass's PopulateImpl; Update then goes through
 * Refresh to UpdateImpl, which keeps times and counts current. The model's isNew flag decides
 * whether a tile enters with its tween or stands ready at once. Clicks on a message tile open a
 * menu, a profile or a character screen, or send a faction request whose reply is only logged.
 * Player data and faction membership are looked up at the moment of use, so the answers can change
 * while a tile is on screen.
 */
#include "factions/FactionChatTiles.h"
#include "factions/FactionPlayerProfileController.h"

#include <algorithm>
#include <string>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtilsClock.h"
#include "core/ScenicExtensions.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/AllianceUserData.h"
#include "factions/FactionPermissionsDataManager.h"
#include "factions/FactionRequests.h"
#include "factions/FactionsFeatureHooks.h"
#include "roster/tiles/WrestlerTileScript.h"
#include "server/requests/Multiplayer.h"
#include "session/PlayerInfoScript.h"
#include "session/UserSuspensionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatScreen.h"
#include "store/FindItemController.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/ToastController.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/SharedSpritesHolder.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

using EType = ChatEntryInfo::EType;
using Variant = FactionMessageTileController::FactionMessageTileType;
// The same key serves both the balance lookup and the upsell, so the count shown and the item
// offered cannot drift apart.
constexpr const char* kToken = "FactionToken";

void SetText(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

// Replaces each occurrence of the token in place. The search resumes behind the inserted value, so
// a value that itself contains the token is not expanded again and the loop ends. The token must
// not be empty.
void Replace(std::string& text, const std::string& token, const std::string& value) {
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
}

// Gives null for an empty id or before the character tables exist, so callers test the one result
// instead of both conditions.
CharacterData* CharacterRow(const std::string& id) {
    if (id.empty() || !CharacterDataManager::HasInstance()) {
        return nullptr;
    }
    return CharacterDataManager::Instance().GetData(id, true);
}

} // namespace

// ---- the model -----------------------------------------------------------------------------------

FactionMessageTileData::FactionMessageTileData(std::shared_ptr<ChatEntryInfo> entry) {
    // The entry has to be stored first: help() and the age below both read chatInfo, and the
    // parameter is empty after the move.
    chatInfo = std::move(entry);
    const double age = (OrvCore::RJClockUtils::ServerTimeUtc() - chatInfo->TimeOfSubmission).TotalSeconds();
    // Age is measured on the server's clock. An entry stamped slightly ahead of it has a negative
    // age and so also counts as new.
    isNew = age < IS_NEW_THRESHOLD;
    if (const auto request = help()) {
        if (CharacterData* row = CharacterRow(request->wrestlerId)) {
            // A card is made only for a help request whose character has a row; otherwise wrestler
            // stays empty and PopulateHelp leaves the card out.
            wrestler = CharacterItem::Create();
            wrestler->Populate(*row, 0);
        }
    }
}

bool FactionMessageTileData::isFromPlayer() const {
    // The empty check keeps an entry without a sender from matching a local id that is itself
    // still empty.
    return !chatInfo->UDID.empty() && chatInfo->UDID == ChatEntryInfo::LocalPlayerId();
}

std::string FactionMessageTileData::message() const {
    // The player's own text bypasses the blocking filter; other senders' text goes through it at
    // each call, which is why a redraw after blocking or unblocking is enough to change the line.
    std::string text = isFromPlayer() ? chatInfo->Message : chatInfo->GetMessageWithPlayerBlocking();
    // rfind with position 0 tests the prefix only, so "!!BLOCK" is looked up as a localization key
    // while "hi!!" is shown as it stands.
    return text.rfind("!!", 0) == 0 ? OrvCore::OrvLocalization::Get(text) : text;
}

std::string FactionMessageTileData::RoleInBrackets() const {
    // The role comes from the current member records, not from the entry, so a sender without a
    // record gets an empty string and one with the role text Recruit gets "[Recruit]".
    const auto member = AllianceManager::Instance().GetAllianceUserData(chatInfo->UDID);
    return member ? "[" + member->GetRoleName() + "]" : std::string();
}

std::shared_ptr<AllianceHelpChat> FactionMessageTileData::help() const {
    // Both the type tag and the real class must agree; callers have to handle null even where the
    // tag says AllianceHelp.
    return chatInfo->Type == EType::AllianceHelp ? std::dynamic_pointer_cast<AllianceHelpChat>(chatInfo) : nullptr;
}

std::string FactionMessageTileData::wrestlerName() const {
    const auto request = help();
    const CharacterData* row = request ? CharacterRow(request->wrestlerId) : nullptr;
    return row ? row->Name() : std::string();
}

const char* FactionMessageTileData::TemplateName() const {
    // The entry type is tested before the sender, so the player's own milestone or trainer build
    // still uses the announcement template rather than the self template.
    switch (chatInfo->Type) {
    case EType::MileStone_RosterSize:
    case EType::MileStone_PVE:
    case EType::MileStone_FC:
        return kAchievementTemplate;
    case EType::TrainerBuilds_v2:
        return kTrainerBuildTemplate;
    default:
        return isFromPlayer() ? kSelfTemplate : kTemplate;
    }
}

// ---- the tile base -------------------------------------------------------------------------------

void FactionMessageTileControllerBase::Populate(std::shared_ptr<FactionMessageTileData> model) {
    // The model is replaced even by null, which makes Update idle; the tile's contents are then
    // left as they were.
    data = std::move(model);
    if (!data) {
        return;
    }
    PopulateImpl();
    // An older entry skips the entrance: its show tween is forced to its end and the texts are
    // refreshed at once. A new one waits for Update, where Refresh starts the tween when its turn
    // comes.
    if (!data->isNew) {
        if (showTween) {
            showTween->ForceEnd();
        }
        Refresh();
    } else if (removeTween) {
        removeTween->ForceEnd();
    }
}

void FactionMessageTileControllerBase::PlayShowTween() {
    if (showTween) {
        showTween->Play();
    }
}

// Without a remove tween the callback runs immediately, so a caller that continues its work in
// onFinished is not left waiting.
void FactionMessageTileControllerBase::PlayRemoveTween(std::function<void()> onFinished) {
    if (!removeTween) {
        if (onFinished) {
            onFinished();
        }
        return;
    }
    UITweenController::PlayThen(removeTween.Get(), this, std::move(onFinished));
}

bool FactionMessageTileControllerBase::AnyTweenPlaying() const {
    // A tween that isn't assigned counts as not playing.
    return (showTween && showTween->AnyTweenPlaying()) || (removeTween && removeTween->AnyTweenPlaying());
}

void FactionMessageTileControllerBase::Update() {
    if (data) {
        Refresh();
    }
}

void FactionMessageTileControllerBase::Refresh() {
    // The contents are updated before the tween test, so a tile waiting for its turn already has
    // current texts when it appears.
    UpdateImpl();
    // New tiles come in one after another, never all at once.
    if (data->isNew && !(otherTilesTweening && otherTilesTweening())) {
        // Cleared before playing so that later updates don't restart the tween. The flag lives in
        // the model, so showing the same model again doesn't replay the entrance either.
        data->isNew = false;
        PlayShowTween();
    }
}

// ---- the message tile ----------------------------------------------------------------------------

int FactionMessageTileController::FactionTokens() {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    // No player data reads as zero tokens, which sends a help click to the upsell instead of the
    // request.
    return holder ? holder->SaveData.ResourceData.GetCurrencyAmount(kToken) : 0;
}

void FactionMessageTileController::Start() {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    // Without player data there are no events to subscribe to, and the tile works on without
    // redrawing when someone is blocked.
    if (!holder || !holder->SaveData.PlayerData) {
        return;
    }
    // The handler holds a Ref and tests it before use, because the event source can outlive the
    // tile.
    Engine::Ref<FactionMessageTileController> self(this);
    // A blocked or unblocked sender's line changes in place.
    auto redraw = [self](const std::string& udid) {
        // Events arrive for any user, so the tile compares the id with the sender it shows at that
        // moment, not the one it had at subscription. Variants other than Chat are left alone.
        if (self && self->data && self->m_Type == Variant::Chat && self->data->UDID() == udid) {
            SetText(self->message, self->data->message());
            if (self->message) {
                self->message->SetColor(self->GetMessageColor(false));
            }
        }
    };
    // One handler serves both events, since it recomputes the text rather than toggling it. The
    // tokens are kept for OnDestroy.
    blockToken_ = holder->SaveData.PlayerData->onBlockUser.Subscribe(redraw);
    unblockToken_ = holder->SaveData.PlayerData->onUnblockUser.Subscribe(redraw);
}

void FactionMessageTileController::OnDestroy() {
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    // The player data is looked up again because it may be gone by the time the tile is destroyed.
    if (holder && holder->SaveData.PlayerData) {
        holder->SaveData.PlayerData->onBlockUser.Unsubscribe(blockToken_);
        holder->SaveData.PlayerData->onUnblockUser.Unsubscribe(unblockToken_);
    }
}

// m_Type drives UpdateImpl and the click handlers, so it has to change together with the visible
// groups. A request is a chat line plus the answer buttons, which is why it turns on two groups
// and shares the name, message and time labels with Chat.
void FactionMessageTileController::SetVariant(Variant type) {
    m_Type = type;
    UIUtils::SetShown(systemMessageObject, type == Variant::System);
    UIUtils::SetShown(helpObject, type == Variant::Help);
    UIUtils::SetShown(chatObject, type == Variant::Chat || type == Variant::Request);
    UIUtils::SetShown(chatButtonsObject, type == Variant::Request);
}

void FactionMessageTileController::PopulateImpl() {
    // Several entry types share the system layout. A type not listed here leaves the variant and
    // the labels untouched.
    switch (data->type()) {
    case EType::Chat:
        PopulateChat();
        break;
    case EType::AllianceHelp:
        PopulateHelp();
        break;
    case EType::Request:
        PopulateRequest();
        break;
    case EType::System:
    case EType::RequestAccepted:
    case EType::RequestRejected:
    case EType::RequestRevoked:
    case EType::Management:
        PopulateSystem();
        break;
    default:
        break;
    }
}

void FactionMessageTileController::UpdateImpl() {
    const std::string ago = data->timeAgo();
    // Each layout has its own time label; Chat and Request share the last one.
    SetText(m_Type == Variant::Help ? helpTimeStamp : m_Type == Variant::System ? systemTimeStamp : timeStamp, ago);
    if (m_Type == Variant::Help) {
        // The balance can change while the tile is visible, so the cost over the tokens held is
        // rewritten at each update: with 3 tokens it reads "1/3".
        SetText(factionTokenCount, "1/" + std::to_string(FactionTokens()));
        if (helpButtonArt) {
            helpButtonArt->UpdateButtonPriceText(UIButtonArt::FormatPriceText(1, FactionTokens(), true));
        }
    } else if (m_Type == Variant::Request) {
        // The applicant's record may come after the request itself.
        RefreshRequestButtons();
    }
}

void FactionMessageTileController::PopulateChat() {
    SetVariant(Variant::Chat);
    SetText(userName, data->username() + " " + data->RoleInBrackets());
    SetText(message, data->message());
    if (message) {
        message->SetColor(GetMessageColor(true));
    }
    SetLineButton();
}

void FactionMessageTileController::SetLineButton() {
    // Only another player's line opens a menu, so only it answers a press.
    if (MessageButton) {
        MessageButton->SetInteractable(!data->isFromPlayer());
    }
    if (ButtonScale) {
        ButtonScale->SetEnabled(!data->isFromPlayer());
    }
}

// Picks the colour in rising priority: white, the template's colour for the player's own base
// message, the polarity colour, then the system rule. A positive chat line is therefore
// good-coloured even when the player wrote it.
Engine::Color FactionMessageTileController::GetMessageColor(bool isBaseMessage) const {
    Engine::Color color = Engine::Color::white();
    // The player's own line keeps the colour its template gives it.
    if (isBaseMessage && data->isFromPlayer() && message) {
        color = message->color();
    }
    const ChatEntryInfo::PolarityType polarity = data->polarity();
    if (polarity == ChatEntryInfo::PolarityType::Negative) {
        color = systemBadColor;
    } else if (polarity == ChatEntryInfo::PolarityType::Positive) {
        color = systemGoodColor;
    }
    // System entries have no neutral colour: whatever isn't positive takes the bad colour, while a
    // neutral entry of another type keeps the colour chosen above.
    if (data->type() == EType::System) {
        color = polarity == ChatEntryInfo::PolarityType::Positive ? systemGoodColor : systemBadColor;
    }
    return color;
}

void FactionMessageTileController::PopulateHelp() {
    SetVariant(Variant::Help);
    const auto request = data->help();
    if (!request) {
        return;
    }
    SetText(helpUserName, data->username() + " " + data->RoleInBrackets());
    SetText(helpWrestlerName, data->wrestlerName());
    if (data->wrestler && wrestlerTileTemplate && wrestlerTileParent) {
        // The card is built once and kept; populating the tile again only gives the existing card
        // new data.
        if (!wrestlerTile) {
            Engine::GameObject* card =
                ScenicExtensions::InstantiateAsChild(wrestlerTileParent.Get(), wrestlerTileTemplate.Get());
            card->SetActive(true);
            wrestlerTile.Reset(card->GetComponent<WrestlerTileScript>());
            if (wrestlerTile) {
                Engine::Ref<FactionMessageTileController> self(this);
                // The click handler checks the tile before calling it, as the card keeps the
                // callback for its own lifetime.
                wrestlerTile->OnClickCallback = [self](WrestlerTileScript*) {
                    if (self) {
                        self->OnClickWrestler();
                    }
                };
            }
        }
        if (wrestlerTile) {
            wrestlerTile->TileMode = WrestlerTileMode::Default;
            wrestlerTile->Populate(data->wrestler, false);
        }
    }
    // Help can't be given to one's own request or given twice. OnClickHelp tests the same two
    // flags again and explains each with its own toast.
    const bool given = request->isUser || request->SelfClicked;
    if (helpButton) {
        helpButton->SetInteractable(!given);
    }
    // An explicitly assigned image wins; otherwise the image on the button's own object is tinted,
    // and with neither the colour step is skipped.
    Engine::Image* art = helpButtonImage ? helpButtonImage.Get()
                         : helpButton    ? helpButton->gameObject()->GetComponent<Engine::Image>()
                                         : nullptr;
    if (art) {
        art->SetColor(given ? helpGivenOrDisabledColor : helpNormalColor);
    }
    SetText(factionTokenCount, "1/" + std::to_string(FactionTokens()));
    SetText(helpProgress, std::to_string(request->progressCurrent) + "/" + std::to_string(request->progressMax));
    if (helpProgressBar) {
        // A maximum below 1 shows an empty bar instead of dividing by zero. Otherwise the fill is
        // the float quotient, so 2 of 5 gives 0.4.
        helpProgressBar->SetFillAmount(request->progressMax < 1 ? 0.0f
                                                                : float(request->progressCurrent) / float(request->progressMax));
    }
    SetText(helpInfoText, HelpDescription());
}

std::string FactionMessageTileController::HelpDescription() const {
    std::string info = OrvCore::OrvLocalization::Get("!!HELP_REQUEST_MESSAGE_DESC");
    // Tolerates a tile without a model by inserting an empty name.
    Replace(info, "<requested_user_name>", data ? data->username() : std::string());
    return info;
}

bool FactionMessageTileController::MayAnswerRequest() const {
    const AllianceManager& factions = AllianceManager::Instance();
    const auto requester = factions.GetAllianceUserData(data->UDID());
    if (!requester || !factions.PlayerAlliance || !factions.PlayerAlliance->hasRealAllianceName()) {
        return false;
    }
    const FactionPermissionData* role =
        FactionPermissionsDataManager::GetFactionPermission(requester.get(), factions.PlayerAlliance.get());
    return role && role->MemberAccept;
}

void FactionMessageTileController::PopulateRequest() {
    SetVariant(Variant::Request);
    SetText(userName, data->username());
    SetText(message, data->message());
    if (message) {
        message->SetColor(GetMessageColor(false));
    }
    SetLineButton();
    if (yesButtonArt) {
        yesButtonArt->UpdateButtonName("!!ACCEPT");
    }
    if (noButtonArt) {
        noButtonArt->UpdateButtonName("!!REJECT");
    }
    // Sets the buttons at once; UpdateImpl repeats this so that they follow the member records as
    // those change.
    RefreshRequestButtons();
}

void FactionMessageTileController::RefreshRequestButtons() {
    // The cheap sender test comes first, so the player's own request keeps both buttons off
    // without any permission lookup.
    const bool may = !data->isFromPlayer() && MayAnswerRequest();
    for (const auto& button : {yesButton, noButton}) {
        if (button) {
            button->SetInteractable(may);
        }
    }
}

void FactionMessageTileController::PopulateSystem() {
    SetVariant(Variant::System);
    SetText(systemMessage, data->message());
    // Plain System entries are not about a person, so their line stays inert. The other types
    // react only while the user they name has a member record; OnClickSystemMessage looks that up
    // again, as it may have changed.
    const bool aboutMember = data->type() != EType::System &&
                             AllianceManager::Instance().GetAllianceUserData(data->UDID()) != nullptr;
    if (SystemMessageButton) {
        SystemMessageButton->SetInteractable(aboutMember);
    }
    if (SystemButtonScale) {
        SystemButtonScale->SetEnabled(aboutMember);
    }
    if (systemSprite) {
        systemSprite->SetColor(GetMessageColor(false));
    }
}

void FactionMessageTileController::OnClickHelp() {
    const auto request = data ? data->help() : nullptr;
    if (!request) {
        return;
    }
    // The order decides which message appears: one's own request is reported before an earlier
    // click, and both come before the token check, so no upsell opens for help that couldn't be
    // given.
    if (request->isUser) {
        OrvCore::ToastController::ShowSimpleText(OrvCore::OrvLocalization::Get("!!FACTION_HELP_CANT_HELP_YOURSELF"));
        return;
    }
    if (request->SelfClicked) {
        OrvCore::ToastController::ShowSimpleText(OrvCore::OrvLocalization::Get("!!FACTION_HELP_ALREADY_HELPED"));
        return;
    }
    if (FactionTokens() >= 1) {
        AcceptHelpWithFactionToken();
        return;
    }
    Engine::Ref<FactionMessageTileController> self(this);
    // With no token the player is offered one, and help is sent only if that succeeds. The tile
    // may be gone by then, hence the test of self.
    FindItemController::ShowUpsellAndFind(
        kToken, 1, false,
        [self](bool success) {
            if (self && success) {
                self->AcceptHelpWithFactionToken();
            }
        },
        true);
}

void FactionMessageTileController::AcceptHelpWithFactionToken() {
    const auto request = data->help();
    // Copied as strings so that the callbacks below depend neither on the tile nor on the entry.
    const std::string requester = request->UDID, racer = request->wrestlerId;
    // The server charges the token; the tile changes when the progress comes back.
    FactionRequests::Send(
        OrvCore::KQMPMessageType::ACCEPT_HEAL_SENT,
        [requester, racer](ServerSession& s, OrvCore::MessageCallback cb) {
            return Multiplayer::Multiplayer::AcceptHealRequest(s, requester, racer, std::move(cb));
        },
        [racer](int code) {
            // Code 0 means success and needs nothing here; any other code is only logged.
            if (code != 0) {
                Engine::Journey::Log("faction help refused " + racer + " " + std::to_string(code));
            }
        });
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackAllianceHelpData("Help Sent", racer, request->WrestlerName);
    }
    // The analytics event, this count and the save below run right after the request is handed
    // over, without consulting its result code.
    FactionsFeatureHooks::Count(FactionsFeatureHooks::Achievement::HealHelped);
    if (PlayerInfoScript::HasInstance()) {
        PlayerInfoScript::Instance()->SaveQF();
    }
}

void FactionMessageTileController::OnClickAccept() {
    Answer(true);
}

void FactionMessageTileController::OnClickReject() {
    Answer(false);
}

// Both answers share one path: accept selects the message type, the server call and the log word
// together, so the three must stay in step. Nothing is sent for the player's own request or
// without a faction.
void FactionMessageTileController::Answer(bool accept) {
    const auto& mine = AllianceManager::Instance().PlayerAlliance;
    if (!data || data->isFromPlayer() || !mine) {
        return;
    }
    // Copies, because mine refers to the manager's live faction, which may change before the
    // callbacks run.
    const std::string faction = mine->ID, user = data->UDID();
    using MP = Multiplayer::Multiplayer;
    FactionRequests::Send(
        accept ? OrvCore::KQMPMessageType::APPROVE_INVITE_TO_ALLIANCE_SENT
               : OrvCore::KQMPMessageType::REJECT_INVITE_TO_ALLIANCE_SENT,
        [accept, faction, user](ServerSession& s, OrvCore::MessageCallback cb) {
            return accept ? MP::ApproveAllianceApplication(s, faction, user, std::move(cb))
                          : MP::RejectAllianceApplication(s, faction, user, std::move(cb));
        },
        [accept, user](int code) {
            Engine::Journey::Log("faction request " + user + " " +
                                 (code != 0 ? "refused " + std::to_string(code) : accept ? "accepted" : "rejected"));
        });
}

OrvCore::NewButtonContext FactionMessageTileController::CreateViewButtonContext() {
    Engine::Ref<FactionMessageTileController> self(this);
    return {OrvCore::OrvLocalization::Get("!!BUTTON_VIEW"),
            [self] {
                if (self) {
                    self->OnPlayerProfileClicked();
                }
            },
            OrvCore::ButtonColor::Green};
}

Engine::Vector3 FactionMessageTileController::GetButtonPosition() const {
    // The player menu's own point (its side rule, the tile's depth), raised a little above the finger.
    Engine::Vector3 at = PlayerContextualMenu::GetButtonPosition(gameObject(), std::nullopt);
    at.y += 0.2f;
    return at;
}

void FactionMessageTileController::ShowContext(const std::vector<OrvCore::NewButtonContext>& buttons) const {
    if (buttons.empty()) {
        return;
    }
    // A host that has set showContext places the menu itself; the shared popup is the fallback,
    // and without either nothing opens.
    if (showContext) {
        showContext(GetButtonPosition(), buttons);
    } else if (OrvCore::SimplePopupController::HasInstance()) {
        OrvCore::SimplePopupController::Instance()->ShowNewContext(GetButtonPosition(), buttons);
    }
}

void FactionMessageTileController::OnClickChatMessage() {
    if (!data || data->isFromPlayer()) {
        return;
    }
    // Requests and help tiles offer only View. A chat line adds Block or Unblock and Report, with
    // View just for senders who have a member record. A player banned from chat gets an empty
    // list, for which ShowContext opens no menu.
    std::vector<OrvCore::NewButtonContext> buttons;
    if (m_Type == Variant::Request || m_Type == Variant::Help) {
        buttons.push_back(CreateViewButtonContext());
    } else if (m_Type == Variant::Chat && !UserSuspensionManager::PlayerBannedFromChat()) {
        if (AllianceManager::Instance().GetAllianceUserData(data->UDID())) {
            buttons.push_back(CreateViewButtonContext());
        }
        // The menu actions hold the entry itself, so they act on the line that was pressed even if
        // the tile is given other data while the menu is open.
        const std::shared_ptr<ChatEntryInfo> entry = data->chatInfo;
        if (ChatEntryInfo::IsUserBlocked(entry->UDID)) {
            buttons.push_back({OrvCore::OrvLocalization::Get("!!UNBLOCK"),
                               [udid = entry->UDID] { ChatActions::Unblock(udid); }, OrvCore::ButtonColor::Orange});
        } else {
            buttons.push_back({OrvCore::OrvLocalization::Get("!!BLOCK"), [entry] { ChatActions::Block(entry); },
                               OrvCore::ButtonColor::Red});
        }
        buttons.push_back({OrvCore::OrvLocalization::Get("!!REPORT"), [entry] { ChatActions::Report(entry); },
                           OrvCore::ButtonColor::Red});
    }
    ShowContext(buttons);
}

void FactionMessageTileController::OnClickSystemMessage() {
    if (data && AllianceManager::Instance().GetAllianceUserData(data->UDID())) {
        ShowContext({CreateViewButtonContext()});
    }
    // The click sound plays even when the user has no record and no menu opens.
    OrvCore::OrvSoundPlayer::PlayClickSound1();
}

void FactionMessageTileController::OnClickInfo() {
    // The tool tip service is placed with the front end; without it there is nothing to show.
    if (data && UIToolTipController::HasInstance()) {
        UIToolTipController::Instance()->Show(toolTipRoot ? toolTipRoot.Get() : gameObject(), toolTipConfig,
                                              HelpDescription());
    }
}

void FactionMessageTileController::OnClickWrestler() {
    const auto request = data ? data->help() : nullptr;
    // Only the card on the player's own request opens the roster screen; on another member's
    // request the press does nothing.
    if (!request || !request->isUser || !UIManager::HasInstance()) {
        return;
    }
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    auto character = holder ? holder->SaveData.ResourceData.GetCharacter(request->wrestlerId) : nullptr;
    // The player's own record of the character when there is one, else the tile's.
    if (!character) {
        character = data->wrestler;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add("wrestler", character);
    UIManager::Instance()->QueuePush("frontEnd_roster_ss", std::move(info));
    if (GlobalBGScreenFadeController::HasInstance()) {
        GlobalBGScreenFadeController::Instance()->DarkenPanel(nullptr, 0.2f);
    }
}

void FactionMessageTileController::OnPlayerProfileClicked() {
    AllianceManager& factions = AllianceManager::Instance();
    // A profile can be opened only from within a real faction, since that faction is passed on to
    // the profile screen.
    if (!data || !factions.PlayerAlliance || !factions.PlayerAlliance->hasRealAllianceName()) {
        return;
    }
    // A join request's sender opens as an applicant, with Accept and Reject for those who may.
    FactionPlayerProfileController::OpenPlayerProfile(data->UDID(), factions.PlayerAlliance,
                                                      data->type() == EType::Request);
}

// ---- the announcement tile -----------------------------------------------------------------------

std::string FactionAchievementTileController::NamesOf(const std::vector<std::string>& ids) {
    // Ids without a character row are skipped, and the separator depends on the names found so
    // far, so an unknown first id leaves no stray " and ". Three known ids give "A and B and C".
    std::string names;
    for (const auto& id : ids) {
        if (const CharacterData* row = CharacterRow(id)) {
            names += (names.empty() ? "" : " and ") + row->Name();
        }
    }
    return names;
}

void FactionAchievementTileController::PopulateImpl() {
    const EType type = data->type();
    // The range tests rely on the order of the enum: a type inserted between the first and last
    // feud or milestone values would be drawn by that branch.
    if (type >= EType::FactionFeud_Chat && type <= EType::FactionFeud_Ended) {
        PopulateFeudNotice();
    } else if (type >= EType::MileStone_RosterSize && type <= EType::MileStone_FC) {
        PopulateMilestone();
    } else if (type == EType::TrainerBuilds_v2) {
        PopulateTrainerBuild();
    }
}

void FactionAchievementTileController::UpdateImpl() {
    SetText(timeStamp, data->timeAgo());
}

// Shows or hides the portrait by whether the id has a character row, and returns that same answer.
// True doesn't promise a picture: the sprite may be missing or still loading.
bool FactionAchievementTileController::ShowPortrait(const std::string& ssid, bool loadWhenMissing) {
    const CharacterData* row = CharacterRow(ssid);
    UIUtils::SetShown(portrait, row != nullptr);
    if (!row || !portrait) {
        return row != nullptr;
    }
    auto sprite = SharedSpritesHolder::HasInstance()
                      ? SharedSpritesHolder::Instance()->GetWrestlerPortrait(*row)
                      : nullptr;
    if (sprite || !loadWhenMissing) {
        // When loading isn't wanted, a missing sprite is set as null, which clears a picture left
        // from an earlier entry.
        portrait->SetSprite(std::move(sprite));
    } else if (OrvCore::OrvResourceManager::HasInstance()) {
        // Portraits outside the shared set come as loose textures.
        OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
            kPortraitFolder + row->PortraitTexture(), portrait.Get(), {}, {}, false, true, {}, 0.25f);
    }
    return true;
}

void FactionAchievementTileController::PopulateMilestone() {
    SetText(userName, data->username());
    if (!portrait) {
        return;
    }
    // If the entry isn't of the milestone class, the cast gives null: only the player name is
    // filled in, and the empty ssid then hides the portrait.
    const auto* milestone = dynamic_cast<const MileStoneChatEntry*>(data->chatInfo.get());
    std::string text = OrvCore::OrvLocalization::Get(data->chatInfo->Message);
    std::string ssid;
    Replace(text, "<player_name>", data->username());
    if (milestone && data->type() == EType::MileStone_FC) {
        ssid = milestone->SSID;
        Replace(text, "<fc_name>", OrvCore::OrvLocalization::Get(milestone->EventName));
        Replace(text, "<fc_score>", std::to_string(milestone->Score));
    } else if (milestone && data->type() == EType::MileStone_PVE) {
        ssid = milestone->SSID;
        // The opponents' names are followed by the level in brackets, as in "A and B (Level)".
        Replace(text, "<boss_ss_name>",
                NamesOf(milestone->SSIDs) + " (" + OrvCore::OrvLocalization::Get(milestone->LevelName) + ")");
        Replace(text, "<book_name>", OrvCore::OrvLocalization::Get(milestone->EventName));
        Replace(text, "<player_ss_name>", NamesOf(milestone->SSIDs_Player));
    } else if (milestone) {
        Replace(text, "<size>", std::to_string(milestone->RosterSize));
    }
    SetText(message, text);
    const bool roster = data->type() == EType::MileStone_RosterSize;
    std::shared_ptr<Engine::Sprite> icon;
    if (roster && milestone && SharedSpritesHolder::HasInstance()) {
        // Only a roster-size milestone has an icon; for the other kinds it stays empty, and
        // setting it below clears one left from an earlier entry.
        icon = SharedSpritesHolder::Instance()->GetFactionMileStoneSprite(milestone->TextureName);
    }
    if (milestoneIcon) {
        milestoneIcon->SetSprite(icon);
    }
    UIUtils::SetShown(milestoneIcon, roster && icon != nullptr);
    // Icon and portrait exclude each other: roster-size milestones hide the portrait, and the
    // others show a character when the id is known.
    if (!roster && ShowPortrait(ssid, true)) {
        UIUtils::SetShown(milestoneIcon, false);
    } else if (roster) {
        UIUtils::SetShown(portrait, false);
    }
}

void FactionAchievementTileController::PopulateFeudNotice() {
    SetText(userName, data->username());
    SetText(message, data->message());
    if (milestoneIcon) {
        // The sprite is cleared as well as hidden, so an earlier milestone's icon doesn't linger
        // on the tile.
        milestoneIcon->SetSprite(nullptr);
    }
    UIUtils::SetShown(milestoneIcon, false);
    UIUtils::SetShown(portrait, false);
}

void FactionAchievementTileController::PopulateTrainerBuild() {
    SetText(userName, data->username());
    SetText(message, data->message());
    const auto* build = dynamic_cast<const TrainerBuildsChatEntry*>(data->chatInfo.get());
    if (portrait) {
        // An entry of another class passes an empty id, which hides the portrait. Loading is off
        // here, so only a portrait from the shared set appears.
        ShowPortrait(build ? build->SSID : std::string(), false);
    }
    UIUtils::SetShown(milestoneIcon, false);
}
