/*
 * Keeps a filtered list of one chat channel's entries, shows it as rows of a recycling list view,
 * and publishes the typed line to that channel. SetChannelType picks the channel, Activate
 * attaches the panel to the channel's events and the scroller, and Deactivate undoes both. Channel
 * events change factionMessageTileList, and RefreshChatScroller then makes the list view lay out
 * its cells again through the data source methods. Cell 0 is the padding above the rows, so record
 * i sits in cell i + 1, and every conversion between the two has to keep that offset.
 */
#include "factions/FactionFeudChatController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/audio/OrvSoundPlayer.h"
#include "core/RJUtilsClock.h"
#include "core/ScenicExtensions.h"
#include "core/StackCountManager.h"
#include "core/analytics/QFAnalyticsManager.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Routine.h"
#include "engine/objects/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/feud/FactionFeudController.h"
#include "factions/feud/FactionFeudManager.h"
#include "session/PlayerInfoScript.h"
#include "session/UserSuspensionManager.h"
#include "session/player/QFPlayerData.h"
#include "social/ProfanityFilterDataManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/UIManager.h"

namespace {

using EType = ChatEntryInfo::EType;

ChatChannelManager* Chats() {
    // Null while no manager exists, so a lookup through here can fail and its result is tested
    // before use.
    return ChatChannelManager::HasInstance() ? ChatChannelManager::Instance() : nullptr;
}

const AllianceData& MyFaction() {
    return *AllianceManager::Instance().PlayerAlliance;
}

std::string OwnTeamId() {
    // The hook wins whenever it is set, even if it returns an empty string; the feud manager is
    // not asked as a second choice.
    if (FactionFeudChatController::currentTeamId) {
        return FactionFeudChatController::currentTeamId();
    }
    FactionFeudManager* feud = FactionFeudManager::IfPresent();
    return feud && feud->curAllianceMatchup ? feud->curAllianceMatchup->teamID : std::string();
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of blanks only must be caught first, because substr throws when it starts at npos. For
    // " hi \n" the first kept index is 1 and the last is 2, so the length is 2 - 1 + 1 = 2 and the
    // result is "hi".
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A feud notice names the Unix second it is about; it shows only while that is ahead.
bool FeudTimeAhead(const ChatEntryInfo& entry) {
    char* end = nullptr;
    const double when = std::strtod(entry.Message.c_str(), &end);
    // strtod leaves end at the first character it could not read, so anything but the terminator
    // there means trailing text: "120s" is refused, "120" passes. Empty text needs its own test
    // because there, too, end points at the terminator.
    if (entry.Message.empty() || !end || *end != '\0') {
        return false;
    }
    // In whole-second precision: a float of today's Unix time is off by up to a minute.
    const double now = double(OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc()));
    // Strictly later: a notice for second 1000 shows at 999 and is hidden once the clock reads
    // 1000.
    return when > now;
}

// The feud chat's badge back to none, counted again from now.
void ResetFeudChatBadge() {
    StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 0);
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (holder && holder->SaveData.PlayerData) {
        // The time has to be written before SaveQF so that the save carries it. With no player
        // data only the badge count changes.
        holder->SaveData.PlayerData->FactionFeudChatLastReceivedAt =
            OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
        holder->SaveQF();
    }
}

// A player under a chat ban sends nothing; the ban's own notice says why.
bool ChatBlocked() {
    // With no suspension manager nobody counts as blocked. OnClickSend asks before it touches the
    // input and SendChat asks again, so a direct call to SendChat is held back too.
    return UserSuspensionManager::HasInstance() && UserSuspensionManager::Instance()->BlockChatAccessIfRequested();
}

// The panel's list as the chat scroller moves and measures it.
class PanelListView : public ChatScrollerController::View {
public:
    // Holds the panel by reference, so it must not be used after the panel is gone. The panel owns
    // it through view_, and OnDestroy takes it off the scroller before releasing it.
    explicit PanelListView(FactionFeudChatController& panel) : panel_(panel) {}
    float Position() const override { return List() ? List()->ScrollPosition() : 0; }
    void SetPosition(float position) override {
        if (List()) {
            List()->SetScrollPosition(position);
        }
    }
    float Extent() const override { return List() ? List()->ScrollSize() : 0; }
    Engine::Vector2 Velocity() const override {
        Engine::ScrollRect* scroll = Scroll();
        return scroll ? scroll->velocity() : Engine::Vector2();
    }
    void SetVelocity(Engine::Vector2 velocity) override {
        if (Engine::ScrollRect* scroll = Scroll()) {
            scroll->SetVelocity(velocity);
        }
    }
    void SetUserScrolling(bool on) override {
        if (Engine::ScrollRect* scroll = Scroll()) {
            scroll->SetEnabled(on);
        }
    }
    // Counts records, not cells: with three records this is 3 while GetNumberOfCells gives 4,
    // because the padding cell is no message.
    int RowCount() const override { return int(panel_.factionMessageTileList.size()); }

private:
    Engine::ListView* List() const { return panel_.chatList.Get(); }
    Engine::ScrollRect* Scroll() const { return List() ? List()->scrollRect() : nullptr; }
    FactionFeudChatController& panel_;
};

} // namespace

ChatChannel* FactionFeudChatController::Channel() const {
    ChatChannelManager* chats = Chats();
    // Looked up anew on each call rather than taken from attached_, so it also works while the
    // panel is detached. Null before a type is set.
    return chats && channelType ? chats->GetChannel(*channelType) : nullptr;
}

void FactionFeudChatController::SetChannelType(ChatChannelType type) {
    // Choosing the type already shown changes nothing: no new attachment, no reload and no jump to
    // the end.
    if (channelType && *channelType == type) {
        return;
    }
    Deactivate();
    channelType = type;
    // The listeners go on before the subscriptions below, so entries that arrive meanwhile reach
    // the panel. The reload at the end clears the list and builds it from the channel's entries,
    // so those early ones do not show twice.
    Activate();
    ChatChannelManager* chats = Chats();
    const AllianceData& mine = MyFaction();
    if (chats && type == ChatChannelType::FACTION_FEUD) {
        if (!chats->IsSubscribedToFactionFeud()) {
            chats->FeudChannel()->Subscribe(mine.Name);
        }
        if (val_ChatTitle) {
            val_ChatTitle->SetText(OrvCore::OrvLocalization::Get("!!FF_TEAM_CHAT"));
        }
    } else if (chats && type == ChatChannelType::FACTION) {
        // The room is named by the faction's id, as joining the faction names it.
        if (!chats->IsSubscribedToFaction() && mine.hasRealAllianceName()) {
            chats->SubscribeToFactionChannels(mine.ID);
        }
        if (val_ChatTitle) {
            val_ChatTitle->SetText(OrvCore::OrvLocalization::Get("!!FF_FACTION_CHAT"));
        }
    }
    // Makes the next reload that finds a channel jump to the newest line; later reloads keep the
    // reader's place.
    firstChatRefresh = true;
    ReloadFactionMessageTileList();
}

void FactionFeudChatController::Show() {
    if (showChatPopupTween) {
        showChatPopupTween->Play();
    }
    if (expandSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(expandSound);
    }
}

void FactionFeudChatController::Hide() {
    if (hideChatPopupTween) {
        hideChatPopupTween->Play();
    }
    if (collapseSound) {
        OrvCore::OrvSoundPlayer::PlayOneShot(collapseSound);
    }
}

void FactionFeudChatController::Start() {
    started_ = true;
    if (chatInput) {
        chatInput->onValidateInput = &FactionFeudChatController::ValidateChatInput;
    }
    Activate();
}

void FactionFeudChatController::OnEnable() {
    // An OnEnable that comes before Start does nothing, because Start attaches the panel itself.
    // Later enablings attach it again after OnDisable has detached it.
    if (started_) {
        Activate();
    }
}

void FactionFeudChatController::OnDisable() {
    // Lines read before the chat closes stay read.
    MarkReadWhileOpen();
    Deactivate();
}

void FactionFeudChatController::Update() {
    if (chatInput && chatCurrentText && chatCurrentText->text() != chatInput->text()) {
        chatCurrentText->SetText(chatInput->text());
    }
    // The panel fills whatever holds it: the faction home's chat area or the hub's popup.
    if (auto* rect = Engine::AsRectTransform(transform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetAnchoredPosition({0, 0});
        rect->SetSizeDelta({0, 0});
    }
    // The shades' alpha can change without a scroll event, so with shades the buttons are brought
    // in line every frame. Without them the calls from scrolling and refreshing are enough.
    if (topShadow && bottomShadow) {
        UpdateJumpButtons();
    }
    // Strictly greater: lines noted in frame 100 are marked read from frame 101 on, after the
    // whole batch of frame 100 has come in.
    if (readWhileOpen_ && Engine::Time::frameCount() > readWhileOpenFrame_) {
        MarkReadWhileOpen();
    }
}

void FactionFeudChatController::OnDestroy() {
    Deactivate();
    if (chatInput) {
        chatInput->onValidateInput = nullptr;
    }
    // The scroller holds a plain pointer, so it is cleared before view_ is released. The
    // comparison leaves alone a view that something else has put there since; the data source
    // below is handled the same way.
    if (chatScrollerController && chatScrollerController->view == view_.get()) {
        chatScrollerController->view = nullptr;
    }
    if (chatList && chatList->dataSource() == this) {
        chatList->SetDataSource(nullptr);
    }
    view_.reset();
    ClearFactionMessageTileList();
}

void FactionFeudChatController::Activate() {
    if (!channelType) {
        return;
    }
    // Detaching first makes repeated calls harmless. The tokens below are overwritten, so
    // attaching twice without this would leave the earlier listeners with no token to remove them
    // by.
    Deactivate();
    ChatChannel* channel = Channel();
    if (!channel) {
        return;
    }
    attached_ = channel;
    // attached_ is a plain pointer that does not keep the channel alive. Deactivate uses it only
    // while this reference to the manager still holds.
    attachedOwner_.Reset(Chats());
    clearToken_ = channel->OnMessagesClear.Subscribe(this, &FactionFeudChatController::OnAllianceChatClear);
    addToken_ = channel->OnMessageAdd.Subscribe(this, &FactionFeudChatController::OnAllianceChatAdd);
    removeToken_ = channel->OnMessageRemove.Subscribe(this, &FactionFeudChatController::OnAllianceChatRemove);
    if (auto* room = dynamic_cast<FactionChatChannel*>(channel)) {
        helpToken_ = room->OnAllianceHelpUpdate.Subscribe(this, &FactionFeudChatController::UpdateAllianceHelp);
    }
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (holder && holder->SaveData.PlayerData) {
        Engine::Ref<FactionFeudChatController> self(this);
        // Entries of a blocked sender never got a record, so after an unblock the list has to be
        // built again from the channel's entries to bring them in. The callback holds a reference
        // that it tests, not a bare this, so a call after the panel is gone does nothing.
        unblockToken_ = holder->SaveData.PlayerData->onUnblockUser.Subscribe([self](const std::string&) {
            if (self) {
                self->ReloadFactionMessageTileList();
            }
        });
    }
    HookList();
}

void FactionFeudChatController::HookList() {
    if (!chatScrollerController) {
        return;
    }
    // Made once and kept: UnhookList leaves the view on the scroller, and a later HookList puts
    // the same one back. Only OnDestroy takes it away.
    if (!view_) {
        view_ = std::make_shared<PanelListView>(*this);
    }
    ChatScrollerController* scroller = chatScrollerController.Get();
    scroller->view = view_.get();
    Engine::Ref<FactionFeudChatController> self(this);
    loadStatusToken_ = scroller->OnLoadStatusChanged.Subscribe([self](bool loading) {
        if (self) {
            self->SetLoadingSpinnerActive(loading);
        }
    });
    // The scroller raises no scrolled event of its own: the list's scroll notification stands in.
    if (Engine::ScrollRect* scroll = chatList ? chatList->scrollRect() : nullptr) {
        scrolledToken_ = scroll->onValueChanged.AddListener([self](Engine::Vector2 position) {
            if (self) {
                self->OnScrollerScrolled(position);
            }
        });
    }
    // Older pages come from the channel on show.
    scroller->loadMore = attached_;
    listHooked_ = true;
}

void FactionFeudChatController::UnhookList() {
    if (!listHooked_) {
        return;
    }
    listHooked_ = false;
    if (ChatScrollerController* scroller = chatScrollerController.Get()) {
        scroller->OnLoadStatusChanged.Unsubscribe(loadStatusToken_);
        scroller->loadMore = nullptr;
    }
    if (Engine::ScrollRect* scroll = chatList ? chatList->scrollRect() : nullptr) {
        scroll->onValueChanged.RemoveListener(scrolledToken_);
    }
    loadStatusToken_ = scrolledToken_ = 0;
}

// May be called in any state and more than once. attached_ guards the channel's tokens,
// unblockToken_ the player data's and listHooked_ the list's, and each is reset here or in
// UnhookList, so a second call finds nothing to release.
void FactionFeudChatController::Deactivate() {
    if (attached_ && attachedOwner_) {
        attached_->OnMessagesClear.Unsubscribe(clearToken_);
        attached_->OnMessageAdd.Unsubscribe(addToken_);
        attached_->OnMessageRemove.Unsubscribe(removeToken_);
        if (auto* room = dynamic_cast<FactionChatChannel*>(attached_)) {
            room->OnAllianceHelpUpdate.Unsubscribe(helpToken_);
        }
    }
    attached_ = nullptr;
    attachedOwner_.Reset(nullptr);
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (unblockToken_ && holder && holder->SaveData.PlayerData) {
        holder->SaveData.PlayerData->onUnblockUser.Unsubscribe(unblockToken_);
    }
    unblockToken_ = 0;
    UnhookList();
}

void FactionFeudChatController::ClearFactionMessageTileList() {
    factionMessageTileList.clear();
}

void FactionFeudChatController::ReloadFactionMessageTileList() {
    ClearFactionMessageTileList();
    ChatChannel* channel = Channel();
    if (!channel) {
        // No rows of a channel that is gone stay on show.
        RefreshChatScroller(false, 1);
        return;
    }
    for (const auto& entry : channel->chatEntries) {
        // Appending keeps the channel's order. Old entries pass through the same filter as live
        // ones, so what may show is decided in one place.
        AddFactionMessageTile(entry, 1);
    }
    RefreshChatScroller(firstChatRefresh, 1);
    // Cleared only after a reload that found its channel. One that returned early above leaves it
    // set, so the first jump to the end is still to come.
    firstChatRefresh = false;
}

// The result tells OnAllianceChatAdd whether the rows need a refresh. The order matters: checks
// that refuse an entry come before the record is made, and the team check comes after the type
// checks.
bool FactionFeudChatController::AddFactionMessageTile(const ChatChannel::Entry& entry, int where) {
    if (!entry || ChatEntryInfo::IsUserBlocked(entry->UDID)) {
        return false;
    }
    switch (entry->Type) {
    case EType::AllianceHelp: {
        const auto* help = dynamic_cast<const AllianceHelpChat*>(entry.get());
        if (!help || help->IsComplete() || help->IsExpired()) {
            return false;
        }
        break;
    }
    case EType::AllianceHelpRemove:
    case EType::AllianceHelpUpdate:
        // These entries get no tile of their own; a change to a help request reaches its tile
        // through UpdateAllianceHelp.
        return false;
    case EType::Request: {
        auto* room = dynamic_cast<FactionChatChannel*>(Channel());
        // A request can be added after its answer is already known, for instance from an older
        // page, and is then left out. On a channel that is not a FactionChatChannel there is no
        // such record to ask, and the request is kept.
        if (room && room->ContainsRequestAcceptedOrRejectedOrRevoked(*entry)) {
            return false;
        }
        break;
    }
    case EType::RequestAccepted:
    case EType::RequestRejected:
        // The answer replaces the request: the old tile goes and this entry carries on to get its
        // own. The result is ignored because the request may never have had a record.
        RemoveFactionMessageTile(EType::Request, entry->UDID);
        break;
    case EType::RequestRevoked:
        // A revocation shows no tile. True here means that the request was found, not that this
        // entry was added.
        return RemoveFactionMessageTile(EType::Request, entry->UDID);
    case EType::FactionFeud_Starting:
    case EType::FactionFeud_Ending:
        if (!FeudTimeAhead(*entry)) {
            return false;
        }
        break;
    default:
        break;
    }
    if (channelType == ChatChannelType::FACTION_FEUD) {
        const std::string team = OwnTeamId();
        // With own team "7" only entries marked "7" pass. With no own team known, only entries
        // that carry no team id pass.
        if (team.empty() ? !entry->TeamID.empty() : entry->TeamID != team) {
            return false;
        }
        // A line that arrives while the hub's chat is open is read as it arrives.
        const auto* hub = UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<FactionFeudController>() : nullptr;
        // Only the first unread line sets the frame. Moving it with each line would put the reset
        // off for as long as lines kept coming in every frame.
        if (hub && hub->chatPopupShown && !readWhileOpen_) {
            readWhileOpen_ = true;
            readWhileOpenFrame_ = Engine::Time::frameCount();
        }
    }
    auto record = std::make_shared<FactionMessageTileData>(entry);
    // Each older line goes in front of the last one, so a page has to arrive newest first: with 5,
    // 6 in the list, adding 4 and then 3 gives 3, 4, 5, 6. Any other value of where appends.
    if (where < 0) {
        factionMessageTileList.insert(factionMessageTileList.begin(), record);
    } else {
        factionMessageTileList.push_back(record);
    }
    Engine::Journey::Log(std::string("faction chat ") + ChatEntryInfo::TypeName(entry->Type) + " " + entry->UDID + " " +
                         record->message());
    return true;
}

void FactionFeudChatController::DropRecord(const ChatEntryInfo* entry) {
    // Matched by the entry's address, since one sender can have several entries. A pointer that
    // matches no record changes nothing.
    auto it = std::find_if(factionMessageTileList.begin(), factionMessageTileList.end(),
                           [entry](const auto& r) { return r->chatInfo.get() == entry; });
    if (it != factionMessageTileList.end()) {
        factionMessageTileList.erase(it);
    }
}

void FactionFeudChatController::DropRecordThenRefresh(const ChatEntryInfo* entry) {
    DropRecord(entry);
    Engine::Ref<FactionFeudChatController> self(this);
    const Engine::RoutineHandle later = StartRoutine(
        [self]() -> Engine::Routine {
            co_await Engine::WaitForSeconds{0.1f};
            // The panel may be destroyed during the 0.1 second wait, so the reference is tested
            // again before use.
            if (self) {
                self->RefreshChatScroller(false, 1);
            }
        },
        "RefreshAfterRemove");
    if (!later) {
        // A hidden panel runs no routine: its rows follow at once.
        RefreshChatScroller(false, 1);
    }
}

bool FactionFeudChatController::RemoveFactionMessageTile(EType type, const std::string& udid) {
    // A request on screen plays its removal first, and its record stays in the list until that
    // ends. One scrolled out of view has no tile to animate, so its record is erased at once
    // below. Both count as found.
    for (FactionMessageTileControllerBase* tile : ShownTiles()) {
        if (tile->data && tile->data->type() == type && tile->data->UDID() == udid) {
            Engine::Ref<FactionFeudChatController> self(this);
            // The callback keeps the entry and not the tile: tiles are recycled, so when the tween
            // ends this one may already hold another record.
            const ChatEntryInfo* entry = tile->data->chatInfo.get();
            tile->PlayRemoveTween([self, entry] {
                if (self) {
                    self->DropRecordThenRefresh(entry);
                }
            });
            return true;
        }
    }
    auto it = std::find_if(factionMessageTileList.begin(), factionMessageTileList.end(),
                           [&](const auto& r) { return r->type() == type && r->UDID() == udid; });
    if (it == factionMessageTileList.end()) {
        return false;
    }
    factionMessageTileList.erase(it);
    return true;
}

std::vector<FactionMessageTileControllerBase*> FactionFeudChatController::ShownTiles() const {
    std::vector<FactionMessageTileControllerBase*> tiles;
    if (!chatList) {
        return tiles;
    }
    for (Engine::ListCellView* cell : chatList->ActiveCellViews()) {
        // Cells without data are skipped here, so callers can read tile->data of what they get
        // back.
        if (auto* tile = dynamic_cast<FactionMessageTileControllerBase*>(cell); tile && tile->data) {
            tiles.push_back(tile);
        }
    }
    return tiles;
}

bool FactionFeudChatController::AnyMessageTileTweenPlaying() const {
    const auto tiles = ShownTiles();
    return std::any_of(tiles.begin(), tiles.end(), [](const auto* t) { return t->AnyTweenPlaying(); });
}

float FactionFeudChatController::ScrollPosition() const {
    return chatList ? chatList->ScrollPosition() : 0;
}

float FactionFeudChatController::ScrollSize() const {
    return chatList ? chatList->ScrollSize() : 0;
}

void FactionFeudChatController::ScrollTo(float position) {
    if (chatScrollerController) {
        chatScrollerController->ScrollToPosition(position);
    }
}

bool FactionFeudChatController::IsScrollerAtBottom() const {
    if (!chatScrollerController || !chatList || !chatList->scrollRect()) {
        return false;
    }
    const float size = ScrollSize();
    // An empty list counts as being at its end, so its first lines are followed. With a size of
    // 500, position 496 is 4 away and counts; 490 is 10 away and does not.
    return size <= 0 || size - ScrollPosition() <= kNearEnd;
}

void FactionFeudChatController::RefreshChatScroller(bool jumpToEnd, int where) {
    if (chatScrollerController && chatList) {
        chatList->SetDataSource(this);
        chatList->RefreshActiveCellViews();
        // The room above the rows is known before they are laid out: one layout, not two.
        topPadding = WantedPadding();
        chatList->ReloadData(true);
        // The position is set after the reload so that ScrollSize already includes the new rows. A
        // where of 0 moves nothing even with jumpToEnd.
        if (jumpToEnd && where > 0) {
            chatList->SetScrollPosition(ScrollSize());
        } else if (jumpToEnd && where < 0) {
            chatList->SetScrollPosition(0);
        }
        // As a rule this finds the padding set above still right and does nothing. It lays the
        // list out again only if the view's height or the rows' sizes came out differently.
        AdjustPadding();
    }
    UpdateJumpButtons();
}

float FactionFeudChatController::WantedPadding() {
    if (!chatList) {
        return 0;
    }
    float rows = 0;
    // Starts at 1 because cell 0 is the padding itself; counting it would feed the old padding
    // into the new one.
    for (int i = 1; i < GetNumberOfCells(*chatList); ++i) {
        rows += GetCellViewSize(*chatList, i);
    }
    // Negative while the rows are shorter than the view: that shortfall goes above them.
    const float scrollSize = rows - chatList->ViewSize();
    // Three rows of 40 with their gaps of 6 make 138; in a view of 300.5 the shortfall is 162.5
    // and the padding 162. Rounding down keeps the total within the view, so a short list does not
    // become scrollable.
    return scrollSize < 0 ? std::floor(-scrollSize) : 0;
}

void FactionFeudChatController::AdjustPadding() {
    if (!chatList) {
        return;
    }
    const float padding = WantedPadding();
    if (padding != topPadding) {
        topPadding = padding;
        // Read before the reload and put back after it, so that a change of padding does not move
        // the reader.
        const float position = ScrollPosition();
        chatList->ReloadData(true);
        chatList->SetScrollPosition(position);
    }
}

FactionMessageTileControllerBase*
FactionFeudChatController::TemplateFor(const FactionMessageTileData& record) const {
    const std::string name = record.TemplateName();
    // Every name other than the two message templates falls through to the announcement tile.
    Engine::GameObject* source = name == FactionMessageTileData::kSelfTemplate ? selfTemplate.Get()
                                 : name == FactionMessageTileData::kTemplate   ? messageTemplate.Get()
                                                                               : achievementTemplate.Get();
    return source ? source->GetComponent<FactionMessageTileControllerBase>() : nullptr;
}

int FactionFeudChatController::GetNumberOfCells(Engine::ListView&) {
    return int(factionMessageTileList.size()) + 1;
}

float FactionFeudChatController::GetCellViewSize(Engine::ListView&, int dataIndex) {
    if (dataIndex == 0) {
        return topPadding;
    }
    const std::size_t i = std::size_t(dataIndex - 1);
    FactionMessageTileControllerBase* source =
        i < factionMessageTileList.size() ? TemplateFor(*factionMessageTileList[i]) : nullptr;
    auto* rect = source ? Engine::AsRectTransform(source->transform()) : nullptr;
    // The height comes from the template, so a row can be measured before a tile exists for it,
    // and rows of one template are equally tall: a template of 80 takes 86. A missing template
    // gives a row of no height.
    return rect ? rect->rect().height + kRowSpacing : 0;
}

Engine::ListCellView* FactionFeudChatController::GetCellView(Engine::ListView& listView, int dataIndex, int) {
    // With three records, cells 1 to 3 are valid. Cell 0 is the padding and has no tile. The upper
    // check also covers the moment after DropRecord, when the list view may still ask for a cell
    // whose record has gone.
    if (dataIndex <= 0 || std::size_t(dataIndex) > factionMessageTileList.size()) {
        return nullptr;
    }
    const auto& record = factionMessageTileList[std::size_t(dataIndex - 1)];
    FactionMessageTileControllerBase* source = TemplateFor(*record);
    auto* tile =
        source ? dynamic_cast<FactionMessageTileControllerBase*>(listView.GetCellView(source)) : nullptr;
    if (!tile) {
        return nullptr;
    }
    Engine::Ref<FactionFeudChatController> self(this);
    // Set before Populate, and again on each reuse, so the check is in place for anything Populate
    // starts.
    tile->otherTilesTweening = [self] { return self && self->AnyMessageTileTweenPlaying(); };
    tile->Populate(record);
    return tile;
}

void FactionFeudChatController::OnAllianceChatClear() {
    ClearFactionMessageTileList();
    // The list is first laid out empty and then filled with whatever the channel still holds.
    RefreshChatScroller(false, 1);
    ReloadFactionMessageTileList();
}

void FactionFeudChatController::OnAllianceChatAdd(ChatChannel::Entry entry, int where) {
    // A reader of older lines stays where they are; an own line, or a list at its end, follows.
    const bool atBottom = IsScrollerAtBottom();
    if (AddFactionMessageTile(entry, where)) {
        RefreshChatScroller((entry->isUser && where == 1) || atBottom, where);
    }
}

void FactionFeudChatController::MarkReadWhileOpen() {
    // At most once a frame, the frame after the lines came: the reset saves the player's state,
    // and a reload or a page brings many lines at once, one by one.
    if (readWhileOpen_) {
        readWhileOpen_ = false;
        ResetFeudChatBadge();
    }
}

int FactionFeudChatController::FindNextIndexToJumpTo(int start) const {
    // The cap keeps a start past the list's end within range. With requests at 2 and 7, a start of
    // 8 gives 7, a start of 7 gives 2 and a start of 2 gives 0, so repeated jumps climb from one
    // to the next.
    for (int i = std::min(start, int(factionMessageTileList.size())) - 1; i >= 0; --i) {
        const EType type = factionMessageTileList[std::size_t(i)]->type();
        if (type == EType::AllianceHelp || type == EType::Request) {
            return i;
        }
    }
    return 0;
}

void FactionFeudChatController::JumpUp() {
    if (channelType == ChatChannelType::FACTION_FEUD) {
        ScrollTo(0);
        return;
    }
    const auto tiles = ShownTiles();
    if (tiles.empty() || !chatList) {
        return;
    }
    const ChatEntryInfo* first = tiles.front()->data->chatInfo.get();
    auto it = std::find_if(factionMessageTileList.begin(), factionMessageTileList.end(),
                           [first](const auto& r) { return r->chatInfo.get() == first; });
    // A tile can stay on screen briefly after its record was dropped, until the delayed refresh;
    // there is then no place to search from.
    if (it == factionMessageTileList.end()) {
        return;
    }
    const int p = int(it - factionMessageTileList.begin());
    // A row partly scrolled away above the view counts as passed: its own request is a target.
    const float rowTop = chatList->GetScrollPositionForDataIndex(p + 1);
    // With the row's top at 200, position 230 makes the search start at p + 1 and so include row
    // p. Position 200.05 is within the 0.1 allowance and starts at p, so a second press after
    // landing on a request moves on to the one above.
    const int start = ScrollPosition() > rowTop + 0.1f ? p + 1 : p;
    ScrollTo(chatList->GetScrollPositionForDataIndex(FindNextIndexToJumpTo(start) + 1));
}

void FactionFeudChatController::JumpBack() {
    ScrollTo(ScrollSize());
}

void FactionFeudChatController::UpdateJumpButtons() {
    if (topShadow && bottomShadow) {
        // The buttons fade in and out with the shades of their ends.
        const auto follow = [](const Engine::Ref<Engine::GameObject>& button, float alpha) {
            if (!button) {
                return;
            }
            auto* group = button->GetComponent<Engine::CanvasGroup>();
            if (!group) {
                group = button->AddComponent<Engine::CanvasGroup>();
            }
            group->SetAlpha(alpha);
            // At alpha 0 the button is hidden outright and not just left transparent.
            UIUtils::SetShown(button, alpha > 0);
        };
        follow(JumpToButton, topShadow->alpha());
        follow(JumpBackButton, bottomShadow->alpha());
        return;
    }
    const bool moving = chatScrollerController && chatScrollerController->autoScrolling();
    // Both buttons stay hidden while the list scrolls by itself. The margin of one unit absorbs
    // small offsets at the ends: with a size of 500, position 499.5 already counts as the bottom.
    const int up = !moving && ScrollPosition() > 1 ? 1 : 0;
    const int down = !moving && ScrollPosition() < ScrollSize() - 1 ? 1 : 0;
    // The remembered states start at -1, which equals neither 0 nor 1, so the first call always
    // applies its result; later ones act only on a change.
    if (up != jumpUpShown) {
        jumpUpShown = up;
        UIUtils::SetShown(JumpToButton, up == 1);
    }
    if (down != jumpDownShown) {
        jumpDownShown = down;
        UIUtils::SetShown(JumpBackButton, down == 1);
    }
}

void FactionFeudChatController::OnScrollerScrolled(Engine::Vector2) {
    if (chatScrollerController && chatList) {
        chatScrollerController->OnScrolled(chatList->ScrollPosition());
    }
    UpdateJumpButtons();
}

void FactionFeudChatController::SetLoadingSpinnerActive(bool active) {
    UIUtils::SetShown(Spinner_Root, active);
}

void FactionFeudChatController::OnAllianceChatRemove(int where) {
    if (factionMessageTileList.empty()) {
        return;
    }
    if (where < 0) {
        factionMessageTileList.erase(factionMessageTileList.begin());
    } else {
        factionMessageTileList.pop_back();
    }
    RefreshChatScroller(false, 1);
}

void FactionFeudChatController::UpdateAllianceHelp(std::shared_ptr<AllianceHelpChat> help) {
    const bool ended = help->IsExpired() || help->IsComplete();
    for (FactionMessageTileControllerBase* tile : ShownTiles()) {
        if (tile->data && tile->data->chatInfo.get() == help.get()) {
            // Filled again before any removal starts, so the tile shows the request's last state
            // while it goes.
            tile->Populate(tile->data);
            if (ended) {
                Engine::Ref<FactionFeudChatController> self(this);
                const ChatEntryInfo* entry = help.get();
                tile->PlayRemoveTween([self, entry] {
                    if (self) {
                        self->DropRecordThenRefresh(entry);
                    }
                });
            }
            return;
        }
    }
    if (ended) {
        // No tile is on screen for it, so there is nothing to animate and the record goes at once.
        DropRecord(help.get());
        RefreshChatScroller(false, 1);
    } else if (std::none_of(factionMessageTileList.begin(), factionMessageTileList.end(),
                            [&](const auto& r) { return r->chatInfo.get() == help.get(); })) {
        // A request that came back (history) after it had been hidden.
        ReloadFactionMessageTileList();
    }
}

char32_t FactionFeudChatController::ValidateChatInput(const std::string&, int, char32_t character) {
    // 0x1F600 returns 0 and 0x00E9 returns itself. The surrogate range needs its own test because
    // the halves, such as 0xD83D, lie below 0x10000 and would otherwise pass when an input
    // delivers them one at a time.
    return character >= 0x10000 || (character >= 0xD800 && character <= 0xDFFF) ? 0 : character;
}

void FactionFeudChatController::OnClickSend() {
    if (ChatBlocked() || !chatInput || !MyFaction().hasRealAllianceName()) {
        return;
    }
    std::string text = chatInput->text();
    if (ProfanityFilterDataManager::HasInstance()) {
        text = ProfanityFilterDataManager::Instance().ReplaceProfanity(text);
    }
    if (clickSound2) {
        OrvCore::OrvSoundPlayer::PlayOneShot(clickSound2);
    }
    // Trimmed after the filter, so blanks that a replacement leaves at the ends go too, and the
    // empty check sees the text as it would be sent.
    text = Trimmed(text);
    if (text.empty()) {
        // Nothing to send: the input stays as it was.
        Engine::Journey::Log("faction chat refused empty");
        return;
    }
    chatInput->SetText("");
    SendChat(text);
}

// Neither filters nor trims: OnClickSend does that first, so any other caller has to pass text
// that is ready to send.
void FactionFeudChatController::SendChat(const std::string& text) {
    // Before the opener sets a type the line still goes to the faction room, so a send in that window
    // is not lost after the input was emptied.
    ChatChannel* channel = Channel();
    if (!channelType && Chats()) {
        channel = Chats()->GetChannel(ChatChannelType::FACTION);
    }
    const AllianceData& mine = MyFaction();
    if (ChatBlocked() || !channel || !mine.hasRealAllianceName()) {
        return;
    }
    ChatEntryInfo entry;
    std::string room;
    if (channelType == ChatChannelType::FACTION_FEUD) {
        // rfind with position 0 matches only at the very start: "ChatRedwood" gives "Redwood",
        // while "TeamChat" stays whole. The result is used only for the analytics call.
        room = channel->channelName.rfind("Chat", 0) == 0 ? channel->channelName.substr(4) : channel->channelName;
        // AddFactionMessageTile compares this id when the line comes back; without it the sender's
        // own team view would drop the line.
        entry.TeamID = OwnTeamId();
    } else if (channelType) {
        room = mine.ID;
    }
    if (QFAnalyticsManager* analytics = QFAnalyticsManager::IfPresent()) {
        analytics->TrackChat(room, text);
    }
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    entry.UDID = ChatEntryInfo::LocalPlayerId();
    entry.UserName = holder && holder->SaveData.PlayerData ? holder->SaveData.PlayerData->MultiplayerPlayerName : "";
    entry.Message = text;
    entry.TargetAlliance = mine.Name;
    entry.AllianceId = mine.ID;
    entry.TimeOfSubmission = OrvCore::RJClockUtils::ServerTimeUtc();
    // Derived from the time just stored rather than from a second clock reading, so the two fields
    // describe the same moment.
    entry.TimestampSubmissionMS = OrvCore::RJClockUtils::UTCToEpochTimeMillis(entry.TimeOfSubmission);
    // The line shows when it comes back through the channel.
    channel->Publish(entry.Serialize());
}
