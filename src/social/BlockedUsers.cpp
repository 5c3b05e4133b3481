/*
 * Shows the blocked players as rows and unblocks one after a confirmed tap. Build puts the screen
 * together once as a template, with a hidden row that AddRow copies for each blocked player.
 * Opening the screen subscribes the list to the player's block and unblock events and fills it;
 * closing it or destroying the list unsubscribes. A confirmed tap changes only the player's data,
 * and the row goes when the unblock event comes back to the list.
 */
#include "social/BlockedUsers.h"

#include "core/ScenicExtensions.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "session/PlayerInfoScript.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatScreen.h"
#include "ui/input/InputLock.h"
#include "ui/lists/UIUtils.h"
#include "ui/popups/SimplePopupController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"

using namespace ScreenLayout;

namespace {

constexpr const char* kPath = "UI/Popups/BlockedUsers";

// Runs during static initialisation, so the name "OnClicked" is known before Build wires the
// button to it by that name. Nothing reads the variable itself.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<QLUIBlockedUserItem>("OnClicked", &QLUIBlockedUserItem::OnClicked);
    return true;
}();

Engine::GameObject* Build() {
    Engine::GameObject* root = ScreenRoot("BlockedUsers", 12);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -60}, {900, 1100});
    auto* screen = root->AddComponent<BlockedUserStackController>();
    screen->NoTitleBarTrigger = true;
    screen->showCloseButton = true;
    auto* list = content->AddComponent<BlockedUserListController>();
    Engine::GameObject* rows = Box("ScrollView", content->transform(), {0, 0}, {860, 1000});
    auto* column = rows->AddComponent<Engine::VerticalLayoutGroup>();
    // The column leaves width and height to the rows, so each copy keeps the template's 820 by
    // 110. With the spacing of 12, one row starts 122 below the one before it.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(12);
    Engine::GameObject* row = Box("BlockedUser", content->transform(), {0, 0}, {820, 110});
    Paint(row, Engine::Color(0.18f, 0.2f, 0.3f), "UI_Button");
    auto* item = row->AddComponent<QLUIBlockedUserItem>();
    row->AddComponent<Engine::Button>()->onClick.AddPersistentListener(item, "OnClicked");
    item->NameLabel.Reset(Label(Box("Name", row->transform(), {0, 0}, {780, 90}), "", 38));
    // The template row stays hidden and sits under Content, not under ScrollView. Fill empties
    // ScrollView, so a template kept there would be destroyed with the old rows.
    row->SetActive(false);
    list->ScrollView.Reset(rows);
    list->RowTemplate.Reset(item);
    screen->list.Reset(list);
    screen->frameRoot.Reset(frameRoot);
    screen->contentRoot.Reset(content);
    return root;
}

} // namespace

void QLUIBlockedUserItem::Set(const std::string& uuid, const std::string& name) {
    UUID = uuid;
    Name = name;
    UIUtils::SetText(NameLabel, name);
}

void QLUIBlockedUserItem::OnClicked() {
    if (!OrvCore::SimplePopupController::HasInstance()) {
        return;
    }
    // The prompt is answered later, when this row may already be gone. The callback therefore
    // holds its own copy of the id and nothing of the row.
    const std::string uuid = UUID;
    OrvCore::SimplePopupController::Instance()->ShowPrompt(
        ChatActions::FillName(OrvCore::OrvLocalization::Get("!!USER_BLOCK_UNBLOCK_PROMPT_TITLE"), Name),
        ChatActions::FillName(OrvCore::OrvLocalization::Get("!!USER_BLOCK_UNBLOCK_PROMPT_MESSAGE"), Name),
        [uuid] {
            ChatActions::Unblock(uuid);
            if (PlayerInfoScript::HasInstance()) {
                PlayerInfoScript::Instance()->SaveQF();
            }
            // The player reading older lines stays where they are, as after any unblock.
            if (QLUIChatController* chat = QLUIChatController::Instance()) {
                chat->Rebuild(false);
            }
        },
        nullptr, OrvCore::PopupPriority::Normal);
}

void BlockedUserListController::Open() {
    // listening_ keeps a second Open from subscribing twice, which would add two rows for one
    // block. Without a loaded player nothing is subscribed, and Fill just leaves the list empty.
    if (QFPlayerData* player = ChatEntryInfo::LoadedPlayer(); player && !listening_) {
        blockToken_ = player->onBlockUser.Subscribe([this](const std::string& udid) { OnBlockUser(udid); });
        unblockToken_ = player->onUnblockUser.Subscribe([this](const std::string& udid) { OnUnblockUser(udid); });
        listening_ = true;
    }
    Fill();
}

// The handlers hold a bare pointer to this list, so they have to go before it does. PopRoutine and
// OnDestroy may both end up here; the second call finds listening_ false and unsubscribes nothing.
void BlockedUserListController::Close() {
    if (QFPlayerData* player = ChatEntryInfo::LoadedPlayer(); player && listening_) {
        player->onBlockUser.Unsubscribe(blockToken_);
        player->onUnblockUser.Unsubscribe(unblockToken_);
    }
    listening_ = false;
}

void BlockedUserListController::Fill() {
    // Old rows go first, so opening the screen again doesn't list a player twice.
    UIUtils::DestroyChildren(ScrollView);
    if (QFPlayerData* player = ChatEntryInfo::LoadedPlayer()) {
        for (const auto& [uuid, name] : player->GetBlockedUsersEnumerator()) {
            AddRow(uuid, name);
        }
    }
}

void BlockedUserListController::AddRow(const std::string& uuid, const std::string& name) {
    if (!ScrollView || !RowTemplate) {
        return;
    }
    auto* row = ScenicExtensions::InstantiateAsChild(ScrollView.Get(), RowTemplate.Get());
    // The copy is made from a hidden template and would stay hidden too.
    row->gameObject()->SetActive(true);
    row->Set(uuid, name);
}

void BlockedUserListController::OnBlockUser(const std::string& udid) {
    std::string name;
    // The event carries only the id, so the name is looked up in the player's block list. An id
    // that isn't found there gets no row.
    if (QFPlayerData* player = ChatEntryInfo::LoadedPlayer(); player && player->FindBlockedUserName(udid, name)) {
        AddRow(udid, name);
    }
}

void BlockedUserListController::OnUnblockUser(const std::string& udid) {
    if (!ScrollView) {
        return;
    }
    Engine::Transform* parent = ScrollView->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        Engine::Transform* child = parent->GetChild(i);
        auto* item = child->gameObject()->GetComponent<QLUIBlockedUserItem>();
        // A row that was already removed can still be among the children, but it is hidden.
        // Skipping hidden rows lets the search reach a live row with the same id, as after block,
        // unblock and block again in quick succession.
        if (item && item->UUID == udid && child->gameObject()->activeSelf()) {
            Engine::Object::Destroy(child->gameObject());
            child->gameObject()->SetActive(false);
            return;
        }
    }
}

void BlockedUserStackController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kPath)) {
        Engine::Resources::RegisterTemplate(kPath, Build);
    }
    // try_emplace leaves a path already entered under this short name as it is, so calling this
    // again changes nothing.
    UIPrefabs::Paths.try_emplace(kShortName, kPath);
}

void BlockedUserStackController::Setup() {
    SetTitle(OrvCore::OrvLocalization::Get("!!BLOCKED_USERS"), false, 600, true);
}

Engine::Routine BlockedUserStackController::PushRoutine(InfoPtr info) {
    // One release for the shell and the list together: the chat's button takes one lock, the More
    // menu none, so a second release would free a lock someone else holds.
    InputLock::Unlock();
    // The rows are filled in before the base class runs its push, so they are there when the
    // screen comes in.
    if (list) {
        list->Open();
    }
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

Engine::Routine BlockedUserStackController::PopRoutine() {
    // The list stops listening before the base class takes the screen away, so a block or unblock
    // during the pop no longer touches the rows.
    if (list) {
        list->Close();
    }
    co_await PopupContentScreen::PopRoutine();
}
