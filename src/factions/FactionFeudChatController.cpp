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
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionLayouts.h"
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
    return ChatChannelManager::HasInstance() ? ChatChannelManager::Instance() : nullptr;
}

const AllianceData& MyFaction() {
    return *AllianceManager::Instance().PlayerAlliance;
}

std::string OwnTeamId() {
    if (FactionFeudChatController::currentTeamId) {
        return FactionFeudChatController::currentTeamId();
    }
    FactionFeudManager* feud = FactionFeudManager::IfPresent();
    return feud && feud->curAllianceMatchup ? feud->curAllianceMatchup->teamID : std::string();
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A feud notice names the Unix second it is about; it shows only while that is ahead.
bool FeudTimeAhead(const ChatEntryInfo& entry) {
    char* end = nullptr;
    const double when = std::strtod(entry.Message.c_str(), &end);
    if (entry.Message.empty() || !end || *end != '\0') {
        return false;
    }
    // In whole-second precision: a float of today's Unix time is off by up to a minute.
    const double now = double(OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc()));
    return when > now;
}

// The feud chat's badge back to none, counted again from now.
void ResetFeudChatBadge() {
    StackCountManager::Instance().Set(StackCountType::stack_FactionFeudChat, 0);
    PlayerInfoScript* holder = PlayerInfoScript::HasInstance() ? PlayerInfoScript::Instance() : nullptr;
    if (holder && holder->SaveData.PlayerData) {
        holder->SaveData.PlayerData->FactionFeudChatLastReceivedAt =
            OrvCore::RJClockUtils::EpochTime(OrvCore::RJClockUtils::ServerTimeUtc());
        holder->SaveQF();
    }
}

// A player under a chat ban sends nothing; the ban's own notice says why.
bool ChatBlocked() {
    return UserSuspensionManager::HasInstance() && UserSuspensionManager::Instance()->BlockChatAccessIfRequested();
}

} // namespace

ChatChannel* FactionFeudChatController::Channel() const {
    ChatChannelManager* chats = Chats();
    return chats && channelType ? chats->GetChannel(*channelType) : nullptr;
}

void FactionFeudChatController::SetChannelType(ChatChannelType type) {
    if (channelType && *channelType == type) {
        return;
    }
    Deactivate();
    channelType = type;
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
    Activate();
}

void FactionFeudChatController::OnEnable() {
    if (started_) {
        Activate();
    }
}

void FactionFeudChatController::OnDisable() {
    Deactivate();
}

void FactionFeudChatController::Update() {
    if (chatInput && chatCurrentText && chatCurrentText->text() != chatInput->text()) {
        chatCurrentText->SetText(chatInput->text());
    }
}

void FactionFeudChatController::OnDestroy() {
    Deactivate();
    ClearFactionMessageTileList();
}

void FactionFeudChatController::Activate() {
    if (!channelType) {
        return;
    }
    Deactivate();
    ChatChannel* channel = Channel();
    if (!channel) {
        return;
    }
    attached_ = channel;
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
        unblockToken_ = holder->SaveData.PlayerData->onUnblockUser.Subscribe([self](const std::string&) {
            if (self) {
                self->ReloadFactionMessageTileList();
            }
        });
    }
}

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
}

void FactionFeudChatController::ClearFactionMessageTileList() {
    factionMessageTileList.clear();
}

void FactionFeudChatController::ReloadFactionMessageTileList() {
    // The window keeps its first record where it can, also when older lines come in above it.
    const ChatEntryInfo* anchor =
        firstShownRow < factionMessageTileList.size() ? factionMessageTileList[firstShownRow]->chatInfo.get() : nullptr;
    ClearFactionMessageTileList();
    ChatChannel* channel = Channel();
    if (!channel) {
        RefreshChatScroller(false, 1);
        return;
    }
    for (const auto& entry : channel->chatEntries) {
        AddFactionMessageTile(entry, 1);
    }
    for (std::size_t i = 0; anchor && i < factionMessageTileList.size(); ++i) {
        if (factionMessageTileList[i]->chatInfo.get() == anchor) {
            firstShownRow = i;
        }
    }
    RefreshChatScroller(firstChatRefresh, 1);
    firstChatRefresh = false;
}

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
        return false;
    case EType::Request: {
        auto* room = dynamic_cast<FactionChatChannel*>(Channel());
        if (room && room->ContainsRequestAcceptedOrRejectedOrRevoked(*entry)) {
            return false;
        }
        break;
    }
    case EType::RequestAccepted:
    case EType::RequestRejected:
        RemoveFactionMessageTile(EType::Request, entry->UDID);
        break;
    case EType::RequestRevoked:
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
        if (team.empty() ? !entry->TeamID.empty() : entry->TeamID != team) {
            return false;
        }
        // A line that arrives while the hub's chat is open is read as it arrives.
        const auto* hub = UIManager::HasInstance() ? UIManager::Instance()->TryGetScreen<FactionFeudController>() : nullptr;
        if (hub && hub->chatPopupShown) {
            ResetFeudChatBadge();
        }
    }
    auto record = std::make_shared<FactionMessageTileData>(entry);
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
    auto it = std::find_if(factionMessageTileList.begin(), factionMessageTileList.end(),
                           [entry](const auto& r) { return r->chatInfo.get() == entry; });
    if (it != factionMessageTileList.end()) {
        factionMessageTileList.erase(it);
    }
}

bool FactionFeudChatController::RemoveFactionMessageTile(EType type, const std::string& udid) {
    for (FactionMessageTileControllerBase* tile : ShownTiles()) {
        if (tile->data && tile->data->type() == type && tile->data->UDID() == udid) {
            Engine::Ref<FactionFeudChatController> self(this);
            const ChatEntryInfo* entry = tile->data->chatInfo.get();
            tile->PlayRemoveTween([self, entry] {
                if (self) {
                    self->DropRecord(entry);
                    self->RefreshChatScroller(false, 1);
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
    if (!listRoot) {
        return tiles;
    }
    Engine::Transform* list = listRoot->transform();
    for (int i = 0; i < list->childCount(); ++i) {
        Engine::GameObject* go = list->GetChild(i)->gameObject();
        if (auto* tile = go->activeSelf() ? go->GetComponent<FactionMessageTileControllerBase>() : nullptr) {
            tiles.push_back(tile);
        }
    }
    return tiles;
}

bool FactionFeudChatController::AnyMessageTileTweenPlaying() const {
    const auto tiles = ShownTiles();
    return std::any_of(tiles.begin(), tiles.end(), [](const auto* t) { return t->AnyTweenPlaying(); });
}

std::size_t FactionFeudChatController::LastStart() const {
    return factionMessageTileList.size() > kVisibleRows ? factionMessageTileList.size() - kVisibleRows : 0;
}

bool FactionFeudChatController::IsScrollerAtBottom() const {
    return firstShownRow >= LastStart();
}

void FactionFeudChatController::RefreshChatScroller(bool jumpToEnd, int where) {
    if (jumpToEnd) {
        firstShownRow = where > 0 ? LastStart() : 0;
    }
    firstShownRow = std::min(firstShownRow, LastStart());
    UpdateJumpButtons();
    if (!listRoot) {
        return;
    }
    // The rows again from the records, in their order.
    FactionLayouts::ClearRows(listRoot.Get());
    Engine::Ref<FactionFeudChatController> self(this);
    const std::size_t end = std::min(factionMessageTileList.size(), firstShownRow + kVisibleRows);
    for (std::size_t i = firstShownRow; i < end; ++i) {
        const auto& record = factionMessageTileList[i];
        const std::string name = record->TemplateName();
        Engine::GameObject* source = name == FactionMessageTileData::kSelfTemplate ? selfTemplate.Get()
                                     : name == FactionMessageTileData::kTemplate  ? messageTemplate.Get()
                                                                                  : achievementTemplate.Get();
        if (!source) {
            continue;
        }
        Engine::GameObject* go = ScenicExtensions::InstantiateAsChild(listRoot.Get(), source);
        go->SetActive(true);
        if (auto* tile = go->GetComponent<FactionMessageTileControllerBase>()) {
            tile->otherTilesTweening = [self] { return self && self->AnyMessageTileTweenPlaying(); };
            tile->Populate(record);
        }
    }
    AdjustPadding();
}

void FactionFeudChatController::AdjustPadding() {
    auto* group = listRoot ? listRoot->GetComponent<Engine::VerticalLayoutGroup>() : nullptr;
    auto* view = listRoot ? dynamic_cast<Engine::RectTransform*>(listRoot->transform()) : nullptr;
    if (!group || !view) {
        return;
    }
    // The rows' own height, measured without the inset.
    Engine::RectOffset padding = group->padding();
    padding.top = 0;
    group->SetPadding(padding);
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(view);
    const float shortfall = view->rect().height - group->preferredHeight();
    padding.top = shortfall > 0 ? int(std::floor(shortfall)) : 0;
    group->SetPadding(padding);
    // The list is the rows' layout root: the panel above it holds no layout of its own.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(view);
}

void FactionFeudChatController::OnAllianceChatClear() {
    ClearFactionMessageTileList();
    RefreshChatScroller(false, 1);
    ReloadFactionMessageTileList();
}

void FactionFeudChatController::OnAllianceChatAdd(ChatChannel::Entry entry, int where) {
    if (where < 0) {
        // An older page: the list again in the channel's order.
        ReloadFactionMessageTileList();
        return;
    }
    // A reader of older lines stays where they are; an own line, or a list at its end, follows.
    const bool atBottom = IsScrollerAtBottom();
    if (AddFactionMessageTile(entry, where)) {
        RefreshChatScroller((entry->isUser && where == 1) || atBottom, 1);
    }
}

int FactionFeudChatController::FindNextIndexToJumpTo(int start) const {
    for (int i = std::min(start, int(factionMessageTileList.size())) - 1; i >= 0; --i) {
        const EType type = factionMessageTileList[std::size_t(i)]->type();
        if (type == EType::AllianceHelp || type == EType::Request) {
            return i;
        }
    }
    return 0;
}

void FactionFeudChatController::JumpUp() {
    if (factionMessageTileList.empty()) {
        return;
    }
    if (firstShownRow == 0) {
        // At the start: the page before it, when the channel has one.
        ChatChannel* channel = Channel();
        if (!channel || loadingOlder_ || !channel->ShouldLoadMoreChatMessages(-1)) {
            return;
        }
        std::optional<std::int64_t> start, end;
        channel->GetStartEndTimes(start, end);
        Engine::Ref<FactionFeudChatController> self(this);
        // Set before asking: an answer may come back at once.
        loadingOlder_ = true;
        SetLoadingSpinnerActive(true);
        const bool asked = channel->LoadMoreChatMessages(-1, start.value_or(-1), channel->loadMoreMessageCount(),
                                                         [self](bool, int, int) {
                                                             if (self) {
                                                                 self->loadingOlder_ = false;
                                                                 self->SetLoadingSpinnerActive(false);
                                                                 self->UpdateJumpButtons();
                                                             }
                                                         });
        if (!asked) {
            loadingOlder_ = false;
            SetLoadingSpinnerActive(false);
        }
        return;
    }
    firstShownRow = channelType == ChatChannelType::FACTION_FEUD ? 0 : std::size_t(FindNextIndexToJumpTo(int(firstShownRow)));
    RefreshChatScroller(false, 1);
}

void FactionFeudChatController::JumpBack() {
    RefreshChatScroller(true, 1);
}

void FactionFeudChatController::UpdateJumpButtons() {
    // Up also leads to the older lines the channel has not loaded yet.
    const ChatChannel* channel = Channel();
    const int up = firstShownRow > 0 || (!factionMessageTileList.empty() && channel && !loadingOlder_ &&
                                         channel->ShouldLoadMoreChatMessages(-1))
                       ? 1
                       : 0;
    const int down = IsScrollerAtBottom() ? 0 : 1;
    if (up != jumpUpShown) {
        jumpUpShown = up;
        UIUtils::SetShown(JumpToButton, up == 1);
    }
    if (down != jumpDownShown) {
        jumpDownShown = down;
        UIUtils::SetShown(JumpBackButton, down == 1);
    }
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
            tile->Populate(tile->data);
            if (ended) {
                Engine::Ref<FactionFeudChatController> self(this);
                const ChatEntryInfo* entry = help.get();
                tile->PlayRemoveTween([self, entry] {
                    if (self) {
                        self->DropRecord(entry);
                        self->RefreshChatScroller(false, 1);
                    }
                });
            }
            return;
        }
    }
    if (ended) {
        DropRecord(help.get());
        RefreshChatScroller(false, 1);
    } else if (std::none_of(factionMessageTileList.begin(), factionMessageTileList.end(),
                            [&](const auto& r) { return r->chatInfo.get() == help.get(); })) {
        // A request that came back (history) after it had been hidden.
        ReloadFactionMessageTileList();
    }
}

bool FactionFeudChatController::ValidateChatInput(char32_t character) {
    return character < 0x10000 && !(character >= 0xD800 && character <= 0xDFFF);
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
    text = Trimmed(text);
    if (text.empty()) {
        // Nothing to send: the input stays as it was.
        Engine::Journey::Log("faction chat refused empty");
        return;
    }
    chatInput->SetText("");
    SendChat(text);
}

void FactionFeudChatController::SendChat(const std::string& text) {
    ChatChannel* channel = Channel();
    const AllianceData& mine = MyFaction();
    if (ChatBlocked() || !channel || !mine.hasRealAllianceName()) {
        return;
    }
    ChatEntryInfo entry;
    std::string room;
    if (channelType == ChatChannelType::FACTION_FEUD) {
        room = channel->channelName.rfind("Chat", 0) == 0 ? channel->channelName.substr(4) : channel->channelName;
        entry.TeamID = OwnTeamId();
    } else {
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
    entry.TimestampSubmissionMS = OrvCore::RJClockUtils::UTCToEpochTimeMillis(entry.TimeOfSubmission);
    // The line shows when it comes back through the channel.
    channel->Publish(entry.Serialize());
}
