/*
 * Polls the UI manager for the store screen and moves through three states: waiting for the store
 * to appear, waiting for it to go, then deciding from the character's row whether to raise the
 * notice. The running watch sits in one shared static reference, which the start call sets, Update
 * compares itself with and Finish clears.
 */
#include "roster/promote/StorePurchaseObserver.h"

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "engine/objects/GameObject.h"
#include "roster/promote/ActivatePromoteNoticeNode.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "store/StoreMain.h"
#include "ui/screens/UIManager.h"

namespace {

Engine::Ref<StorePurchaseObserver>& Running() {
    static Engine::Ref<StorePurchaseObserver> running;
    return running;
}

bool StoreOpen() {
    return UIManager::HasInstance() && UIManager::Instance()->TryGetScreen<StoreMain>() != nullptr;
}

} // namespace

void StorePurchaseObserver::StartStorePurchaseObserverForCharacterActivate(Mode mode, const std::string& wrestlerID,
                                                                           float wait) {
    if (StorePurchaseObserver* old = Running().Get()) {
        Engine::Object::Destroy(old->gameObject());
    }
    auto* go = Engine::GameObject::Create("StorePurchaseObserver");
    StorePurchaseObserver* watch = go->AddComponent<StorePurchaseObserver>();
    watch->mode_ = mode;
    watch->wrestlerID_ = wrestlerID;
    watch->wait_ = wait;
    Running().Reset(watch);
}

bool StorePurchaseObserver::IsWatching() {
    return Running().Get() != nullptr;
}

void StorePurchaseObserver::Update() {
    // Only the watch in the shared reference acts, so a replaced one can't raise a notice for its
    // old character.
    if (Running().Get() != this) {
        return;
    }
    // The store need not be open yet when the watch starts, so its absence means closed only once
    // it has been seen.
    if (!storeSeen_) {
        storeSeen_ = StoreOpen();
        return;
    }
    if (!StoreOpen()) {
        Finish();
    }
}

void StorePurchaseObserver::Finish() {
    Running().Reset(nullptr);
    const QFResourceData* resources = Economy::Resources();
    const auto character = resources ? resources->GetCharacter(wrestlerID_) : nullptr;
    const CharacterData* row = character ? character->Form : nullptr;
    bool ready = false;
    // With no resources, no such character or no row, ready stays false and the watch ends without
    // a notice, as it does in View mode.
    if (row) {
        switch (mode_) {
        case Mode::Activate:
        case Mode::PosterActivate:
            ready = row->hasEnoughCurrencyForUnlock();
            break;
        case Mode::Promote:
            ready = row->hasEnoughCurrencyForPromote();
            break;
        case Mode::View:
            break;
        }
    }
    if (ready) {
        ActivatePromoteNoticeNode::CreateActivatePromoteNotice(mode_, wrestlerID_, wait_);
    }
    Engine::Object::Destroy(gameObject());
}
