// The blocked-users screen "frontEnd_blocked_user": one row per blocked player, in the block
// list's order; a tap asks whether to unblock. The list follows blocks and unblocks while open.
#pragma once
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/objects/Object.h"
#include "engine/ui/Text.h"
#include "ui/popups/PopupContentScreen.h"

class QLUIBlockedUserItem : public Engine::Behaviour {
public:
    Engine::Ref<Engine::TextLabel> NameLabel;
    std::string Name;
    std::string UUID;

    void Set(const std::string& uuid, const std::string& name);
    void OnClicked();
};

class BlockedUserListController : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> ScrollView;
    Engine::Ref<QLUIBlockedUserItem> RowTemplate;

    void Open();
    void Close();
    void Fill();
    void OnDestroy() override { Close(); }

private:
    void AddRow(const std::string& uuid, const std::string& name);
    void OnBlockUser(const std::string& udid);
    void OnUnblockUser(const std::string& udid);
    Engine::SubscriptionToken blockToken_ = 0, unblockToken_ = 0;
    bool listening_ = false;
};

class BlockedUserStackController : public PopupContentScreen {
public:
    static constexpr const char* kShortName = "frontEnd_blocked_user";
    static void RegisterTemplate();

    Engine::Ref<BlockedUserListController> list;

    void Setup() override;
    Engine::Routine PushRoutine(InfoPtr info) override;
    Engine::Routine PopRoutine() override;
};
