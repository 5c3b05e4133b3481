// The faction chat panel: one chat channel (the faction's room or the feud team's) shown as tiles
// in the channel's order, a window of rows that scrolls by rows, an input line with "Send", jump
// buttons (up to the nearest help or join request, down to the end) and a spinner while an older
// page of the channel loads. It filters
// what it shows: blocked senders, ended help requests, progress and removals, answered join
// requests, feud notices past their time and, on the team channel, other teams' lines.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "factions/FactionChatTiles.h"
#include "social/ChatChannel.h"

namespace Engine {
struct AudioClip;
class GameObject;
class InputField;
class TextLabel;
} // namespace Engine

class FactionFeudChatController : public Engine::Behaviour {
public:
    static constexpr const char* kTemplate = "frontEnd_factionfeud_chat_tile";
    // The rows the list shows at once.
    static constexpr std::size_t kVisibleRows = 5;

    std::optional<ChatChannelType> channelType;
    std::vector<std::shared_ptr<FactionMessageTileData>> factionMessageTileList;
    bool firstChatRefresh = true;
    int jumpUpShown = -1, jumpDownShown = -1;
    // The record in the window's first row; the window shows kVisibleRows from there.
    std::size_t firstShownRow = 0;

    // The tile list's root and the tile templates (the message, the own message and the
    // announcement tile).
    Engine::Ref<Engine::GameObject> listRoot, messageTemplate, selfTemplate, achievementTemplate;
    Engine::Ref<Engine::GameObject> Spinner_Root, JumpToButton, JumpBackButton;
    Engine::Ref<Engine::InputField> chatInput;
    Engine::Ref<Engine::TextLabel> val_ChatTitle;
    // A text that repeats the input line as it is typed (when the layout has one).
    Engine::Ref<Engine::TextLabel> chatCurrentText;
    // The feud hub's chat popup opening and closing.
    Engine::Ref<UITweenController> showChatPopupTween, hideChatPopupTween;
    std::shared_ptr<Engine::AudioClip> expandSound, collapseSound, clickSound2;

    // The own team's id on the team channel (the feud manager's unless set).
    static inline std::function<std::string()> currentTeamId;

    void SetChannelType(ChatChannelType type);
    std::optional<ChatChannelType> GetChannelType() const { return channelType; }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Activate();
    void Deactivate();
    // The popup's tween and sound, each when set.
    void Show();
    void Hide();

    void ReloadFactionMessageTileList();
    // Whether the entry got a tile; where < 0 puts it at the top (an older page).
    bool AddFactionMessageTile(const ChatChannel::Entry& entry, int where);
    // The join request's tile of that user; whether one went.
    bool RemoveFactionMessageTile(ChatEntryInfo::EType type, const std::string& udid);
    void ClearFactionMessageTileList();
    // The rows again; with jumpToEnd the window goes to the end (where > 0) or the start.
    void RefreshChatScroller(bool jumpToEnd, int where);
    // Rows shorter together than the list's view sit at its bottom: the list's top inset is the
    // shortfall in whole units, else 0; then the list's layout is rebuilt.
    void AdjustPadding();

    // Up: on the team channel to the start; else to the nearest help or join request above the
    // first shown row, or, at the start, an older page of the channel. Back: to the end.
    void JumpUp();
    void JumpBack();
    void UpdateJumpButtons();
    // From start - 1 down to 0, the first help or join request; 0 when none.
    int FindNextIndexToJumpTo(int start) const;
    bool IsScrollerAtBottom() const;
    void SetLoadingSpinnerActive(bool active);

    void OnClickSend();
    void SendChat(const std::string& text);
    // Nothing outside the basic plane goes into the input line.
    static bool ValidateChatInput(char32_t character);
    // The tiles shown now, in order.
    std::vector<FactionMessageTileControllerBase*> ShownTiles() const;
    bool AnyMessageTileTweenPlaying() const;

    void OnAllianceChatClear();
    void OnAllianceChatAdd(ChatChannel::Entry entry, int where);
    void OnAllianceChatRemove(int where);
    void UpdateAllianceHelp(std::shared_ptr<AllianceHelpChat> help);

private:
    ChatChannel* Channel() const;
    void DropRecord(const ChatEntryInfo* entry);
    std::size_t LastStart() const;
    bool loadingOlder_ = false;
    Engine::SubscriptionToken clearToken_ = 0, addToken_ = 0, removeToken_ = 0, helpToken_ = 0, unblockToken_ = 0;
    ChatChannel* attached_ = nullptr;
    Engine::Ref<ChatChannelManager> attachedOwner_;
    bool started_ = false;
};
