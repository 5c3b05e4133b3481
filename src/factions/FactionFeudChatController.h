// The faction chat panel: one chat channel (the faction's room or the feud team's) shown as tiles
// in the channel's order in the chat list scroller (a pull past the top pages older lines in), an
// input line with "Send", jump buttons (up to the nearest help or join request, down to the end)
// and a spinner while an older page of the channel loads. It filters what it shows: blocked
// senders, ended help requests, progress and removals, answered join requests, feud notices past
// their time and, on the team channel, other teams' lines.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/ui/ListView.h"
#include "engine/util/Math.h"
#include "factions/FactionChatTiles.h"
#include "social/ChatChannel.h"
#include "social/ChatScrollerController.h"

namespace Engine {
struct AudioClip;
class CanvasGroup;
class GameObject;
class InputField;
class TextLabel;
} // namespace Engine

class FactionFeudChatController : public Engine::Behaviour, public Engine::IListViewDataSource {
public:
    static constexpr const char* kTemplate = "frontEnd_factionfeud_chat_tile";
    // A list this close to its end follows new lines.
    static constexpr float kNearEnd = 5;
    // The gap under each row.
    static constexpr float kRowSpacing = 6;

    std::optional<ChatChannelType> channelType;
    std::vector<std::shared_ptr<FactionMessageTileData>> factionMessageTileList;
    bool firstChatRefresh = true;
    int jumpUpShown = -1, jumpDownShown = -1;
    // Room above the rows of a list shorter than its view (the list's first cell), so that they
    // sit at its bottom.
    float topPadding = 0;

    // The list (a recycling list view with the chat scroller on it) and the tile templates (the
    // message, the own message and the announcement tile).
    Engine::Ref<ChatScrollerController> chatScrollerController;
    Engine::Ref<Engine::ListView> chatList;
    Engine::Ref<Engine::GameObject> messageTemplate, selfTemplate, achievementTemplate;
    Engine::Ref<Engine::GameObject> Spinner_Root, JumpToButton, JumpBackButton;
    // The shades at the list's ends, faded in where more lines lie beyond that end.
    Engine::Ref<Engine::CanvasGroup> topShadow, bottomShadow;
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
    // The rows again, keeping the list's place; with jumpToEnd the list goes to the end
    // (where > 0) or the start (where < 0).
    void RefreshChatScroller(bool jumpToEnd, int where);
    // Rows shorter together than the list's view sit at its bottom: the room above them is the
    // shortfall in whole units, else 0.
    void AdjustPadding();

    // Up: on the team channel to the start; else to the nearest help or join request above the
    // first shown row, or the top. Back: to the end.
    void JumpUp();
    void JumpBack();
    void UpdateJumpButtons();
    // From start - 1 down to 0, the first help or join request; 0 when none.
    int FindNextIndexToJumpTo(int start) const;
    bool IsScrollerAtBottom() const;
    void SetLoadingSpinnerActive(bool active);
    // The list's scrolled notification: the pager may page, the jump buttons follow.
    void OnScrollerScrolled(Engine::Vector2 position);

    void OnClickSend();
    void SendChat(const std::string& text);
    // The input line's rule: a character outside the basic plane (a surrogate pair, such as an
    // emoji) is refused (0); others go in as typed.
    static char32_t ValidateChatInput(const std::string& text, int charIndex, char32_t character);
    // The tiles shown now, in order.
    std::vector<FactionMessageTileControllerBase*> ShownTiles() const;
    bool AnyMessageTileTweenPlaying() const;

    void OnAllianceChatClear();
    void OnAllianceChatAdd(ChatChannel::Entry entry, int where);
    void OnAllianceChatRemove(int where);
    void UpdateAllianceHelp(std::shared_ptr<AllianceHelpChat> help);

    // The list's cells: the room above the rows first, then one per tile record.
    int GetNumberOfCells(Engine::ListView& listView) override;
    float GetCellViewSize(Engine::ListView& listView, int dataIndex) override;
    Engine::ListCellView* GetCellView(Engine::ListView& listView, int dataIndex, int cellIndex) override;

private:
    ChatChannel* Channel() const;
    void DropRecord(const ChatEntryInfo* entry);
    // A removed tile's end: its record goes now, the rows follow a moment later.
    void DropRecordThenRefresh(const ChatEntryInfo* entry);
    // The lines the hub's open chat has read since the last frame, said once (see Update).
    void MarkReadWhileOpen();
    FactionMessageTileControllerBase* TemplateFor(const FactionMessageTileData& record) const;
    float ScrollPosition() const;
    float ScrollSize() const;
    float WantedPadding();
    void ScrollTo(float position);
    // The list's parts, once.
    void HookList();
    void UnhookList();
    Engine::SubscriptionToken clearToken_ = 0, addToken_ = 0, removeToken_ = 0, helpToken_ = 0, unblockToken_ = 0;
    Engine::SubscriptionToken loadStatusToken_ = 0, scrolledToken_ = 0;
    std::shared_ptr<ChatScrollerController::View> view_;
    bool listHooked_ = false;
    ChatChannel* attached_ = nullptr;
    Engine::Ref<ChatChannelManager> attachedOwner_;
    bool started_ = false;
    bool readWhileOpen_ = false;
    long long readWhileOpenFrame_ = 0;
};
