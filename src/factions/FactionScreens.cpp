// The faction screens a player reaches from the "Faction" button: the search screen and its tiles.
#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/ScenicExtensions.h"
#include "core/data/MiscParams.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionEditController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionRequests.h"
#include "factions/FactionSearchController.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"
#include "ui/screens/UIManager.h"
#include "ui/tweens/UITweenController.h"

namespace {

using OrvCore::KQMPMessageType;
using MP = Multiplayer::Multiplayer;
using FactionRequests::Send;

UIManager* Screens() {
    return UIManager::HasInstance() ? UIManager::Instance() : nullptr;
}

} // namespace

// --- tiles ------------------------------------------------------------------------------------------

std::string FactionTileController::InfoLine(const AllianceData& data) {
    return "[" + data.Tag + "]  " + std::to_string(data.MemberCount) + "/" +
           std::to_string(data.MaxMemberCount) + "  " + data.RecruitmentStatus;
}

void FactionTileController::Populate(std::shared_ptr<AllianceData> data) {
    Data = std::move(data);
    if (NameText) {
        NameText->SetText(Data ? Data->Name : std::string());
    }
    if (InfoText) {
        InfoText->SetText(Data ? InfoLine(*Data) : std::string());
    }
}

void FactionTileController::OnClick() {
    FactionDetailsController::OpenChecked(Data);
}

// --- search -----------------------------------------------------------------------------------------

std::vector<std::shared_ptr<AllianceData>>
FactionSearchController::RandomWindow(const std::vector<std::shared_ptr<AllianceData>>& all, std::size_t size,
                                      std::size_t start) {
    std::vector<std::shared_ptr<AllianceData>> window;
    if (all.empty() || size == 0) {
        return window;
    }
    const std::size_t count = std::min(size, all.size());
    start %= all.size();
    for (std::size_t i = 0; i < count; ++i) {
        window.push_back(all[(start + i) % all.size()]);
    }
    return window;
}

void FactionSearchController::Setup() {
    if (tilePrefab) {
        tilePrefab->SetActive(false);
    }
}

Engine::Routine FactionSearchController::PushRoutine(InfoPtr info) {
    RequestOpenList();
    co_await UIScreen::PushRoutine(std::move(info));
}

void FactionSearchController::OnFocus() {
    UIScreen::OnFocus();
    // The name typed on a screen above goes to that screen's field, not this one.
    if (searchField) {
        searchField->SetInteractable(true);
    }
    if (createButton) {
        createButton->SetActive(!AllianceManager::Instance().PlayerAlliance->hasRealAllianceName());
    }
}

void FactionSearchController::OnLostFocus() {
    UIScreen::OnLostFocus();
    if (searchField) {
        searchField->SetInteractable(false);
    }
}

void FactionSearchController::RequestOpenList() {
    Engine::Ref<FactionSearchController> self(this);
    const bool sent = Send(
        KQMPMessageType::GET_OPEN_ALLIANCES,
        [](ServerSession& s, OrvCore::MessageCallback cb) { return MP::GetOpenAlliances(s, std::move(cb)); },
        [self](int code) {
            if (!self) {
                return;
            }
            if (code != 0) {
                Engine::Journey::Log("faction refused kq_syndicate/get_open_syndicates/ " +
                                     std::to_string(code));
            }
            const auto& open = AllianceManager::Instance().OpenAlliances;
            // A different part of a long list each time the screen opens.
            std::minstd_rand draw(static_cast<unsigned>(++self->draws_));
            const std::size_t start = open.size() > kWindowSize ? draw() % open.size() : 0;
            self->ShowTiles(RandomWindow(open, kWindowSize, start));
        });
    if (!sent) {
        ShowTiles({});
    }
}

void FactionSearchController::OnClickSearch() {
    const std::string name =
        searchField ? FactionEditController::Trimmed(searchField->text()) : std::string();
    if (name.empty()) {
        RequestOpenList();
        return;
    }
    Engine::Ref<FactionSearchController> self(this);
    Send(
        KQMPMessageType::GET_OPEN_ALLIANCES_BY_NAME,
        [name](ServerSession& s, OrvCore::MessageCallback cb) {
            return MP::GetAllAlliancesByName(s, name, std::move(cb));
        },
        [self](int code) {
            if (!self) {
                return;
            }
            if (code != 0) {
                Engine::Journey::Log("faction refused kq_syndicate/get_all_syndicates_by_name/ " +
                                     std::to_string(code));
            }
            self->ShowTiles(AllianceManager::Instance().LastSearchResult);
        });
}

void FactionSearchController::OnClickCreate() {
    if (UIManager* screens = Screens()) {
        screens->QueuePush(FactionEditController::PREFAB_NAME);
    }
}

void FactionSearchController::ShowTiles(const std::vector<std::shared_ptr<AllianceData>>& factions) {
    if (!listRoot || !tilePrefab) {
        return;
    }
    Engine::Transform* list = listRoot->transform();
    for (int i = list->childCount() - 1; i >= 0; --i) {
        Engine::GameObject* old = list->GetChild(i)->gameObject();
        old->SetActive(false);
        Engine::Object::Destroy(old);
    }
    int drawn = 0;
    for (const auto& faction : factions) {
        if (!faction || !faction->hasRealAllianceName()) {
            continue;
        }
        Engine::GameObject* go = ScenicExtensions::InstantiateAsChild(listRoot.Get(), tilePrefab.Get());
        go->SetActive(true);
        if (auto* tile = go->GetComponent<FactionTileController>()) {
            tile->Populate(faction);
        }
        ++drawn;
    }
    if (emptyText) {
        emptyText->gameObject()->SetActive(drawn == 0);
    }
    Engine::Journey::Log("faction search " + std::to_string(drawn));
}
