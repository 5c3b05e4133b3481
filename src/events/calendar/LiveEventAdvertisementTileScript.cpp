#include "events/calendar/LiveEventAdvertisementTileScript.h"

#include "campaign/tables/LeagueData.h"
#include "content/OrvResourceManager.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"
#include "session/economy/RewardEntry.h"
#include "store/ads/QFAdsManager.h"
#include "ui/screens/ScreenLayout.h"

namespace {

[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<LiveEventAdvertisementTileScript>("OnClickAdButton",
                                                                &LiveEventAdvertisementTileScript::OnClickAdButton);
    return true;
}();

void Show(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
        label->gameObject()->SetActive(!text.empty());
    }
}

void PrizeRow(const std::vector<Engine::Ref<Engine::TextLabel>>& slots,
              const std::vector<std::shared_ptr<RewardEntry>>& rewards) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Show(slots[i], i < rewards.size() && rewards[i] ? "x" + std::to_string(rewards[i]->Amount) : std::string());
    }
}

} // namespace

void LiveEventAdvertisementTileScript::Populate(std::shared_ptr<LimitedTimeEventItem> item) {
    mEvent = std::move(item);
    if (!mEvent) {
        return;
    }
    Show(mTextName, mEvent->GetName());
    Show(mTextDesc, mEvent->GetDescription());
    Show(mTextTimer, HideTimer() ? std::string() : mEvent->GetCountDownTime());
    for (const auto& label : mStarBurst) {
        Show(label, "");
    }
    PrizeRow(mPrizeAmountGroup1, {});
    PrizeRow(mPrizeAmountGroup2, {});
    if (const EventCarouselData* row = mEvent->GetEventCarouselData()) {
        if (row->Logos && OrvCore::OrvResourceManager::HasInstance()) {
            for (std::size_t i = 0; i < row->Logos->size() && i < mLogos.size(); ++i) {
                if (!(*row->Logos)[i].empty() && mLogos[i]) {
                    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
                        LimitedTimeEventItem::kAssetFolder + (*row->Logos)[i], mLogos[i].Get());
                    if (row->ColorProvided) {
                        mLogos[i]->SetColor(row->Color);
                    }
                }
            }
        }
        PrizeRow(mPrizeAmountGroup1, row->PrizeSlotOption1);
        PrizeRow(mPrizeAmountGroup2, row->PrizeSlotOption2);
        if (row->StarburstText && row->StarburstNum) {
            for (std::size_t i = 0; i < row->StarburstText->size() && i < row->StarburstNum->size() && i < mStarBurst.size(); ++i) {
                std::string text = OrvCore::OrvLocalization::Get((*row->StarburstText)[i]);
                Engine::ReplaceAll(text, "<Percent>", (*row->StarburstNum)[i]);
                Show(mStarBurst[i], text);
            }
        }
    }
    mInitialized = true;
}

bool LiveEventAdvertisementTileScript::IsEventActive() const {
    return !mEvent || mEvent->IsEventActive();
}

bool LiveEventAdvertisementTileScript::IsAdvert() const {
    return mEvent && mEvent->isAdvert;
}

bool LiveEventAdvertisementTileScript::IsAdvertActive() const {
    return IsAdvert() && QFAdsManager::HasInstance() && QFAdsManager::Instance()->isVideoLoaded();
}

bool LiveEventAdvertisementTileScript::HideTimer() const {
    if (!mEvent) {
        return true;
    }
    if (mEvent->Gacha) {
        return mEvent->Gacha->Event && mEvent->Gacha->Event->HideTimer();
    }
    if (mEvent->League) {
        return mEvent->League->QuestLine == QuestLineEnum::Main;
    }
    return !(mEvent->PvPTournament || mEvent->Offer);
}

void LiveEventAdvertisementTileScript::OnClickAdButton() {
    if (mEvent) {
        mEvent->JumpToEvent();
    }
}

void LiveEventAdvertisementTileScript::Update() {
    if (mEvent && mTextTimer && !HideTimer()) {
        mTextTimer->SetText(mEvent->GetCountDownTime());
    }
}

LiveEventAdvertisementTileScript* LiveEventAdvertisementTileScript::Spawn(Engine::Transform* parent) {
    using namespace ScreenLayout;
    Engine::Button* button = MakeButton("EventTile", parent, {0, 0}, {600, 240}, "");
    Engine::Transform* t = button->transform();
    auto* tile = button->gameObject()->AddComponent<LiveEventAdvertisementTileScript>();
    button->onClick.AddPersistentListener(tile, "OnClickAdButton");
    tile->mTextName.Reset(BlankText("Val_EventName", t, {0, 80}, {560, 60}, 42));
    tile->mTextDesc.Reset(BlankText("Val_Description", t, {0, 25}, {560, 44}, 28));
    tile->mTextTimer.Reset(BlankText("Val_ActiveTimer", t, {0, -95}, {300, 44}, 28));
    tile->mLogos.emplace_back(ArtImage("Logo", t, {-240, 70}, {90, 90}));
    for (int i = 0; i < 3; ++i) {
        tile->mPrizeAmountGroup1.emplace_back(BlankText("Prize1_" + std::to_string(i), t, {-160.f + 160.f * float(i), -25}, {140, 36}, 26));
        tile->mPrizeAmountGroup2.emplace_back(BlankText("Prize2_" + std::to_string(i), t, {-160.f + 160.f * float(i), -58}, {140, 36}, 26));
    }
    tile->mStarBurst.emplace_back(BlankText("Starburst", t, {240, 80}, {120, 50}, 24));
    return tile;
}

void LiveEventAdvertisementTileScript::GetPvPTournamentEvent(OrvCore::MessageCallback callback) {
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!sessions || !sessions->session || !OrvCore::KQMultiplayer::HasInstance()) {
        Engine::Debug::LogWarning("no session to ask for the PVP tournaments with");
        return;
    }
    auto op = Multiplayer::Multiplayer::GetTournaments(*sessions->session, std::move(callback));
    OrvCore::KQMultiplayer::Instance()->BlockTillMessage(OrvCore::KQMPMessageType::GET_TOURNAMENTS, nullptr,
                                                         op);
    op->Execute();
}
