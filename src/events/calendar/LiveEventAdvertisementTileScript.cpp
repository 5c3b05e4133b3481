/*
 * Puts one carousel entry on screen as a tile: labels, pictures, prize slots, starbursts, a
 * countdown and a button that leads to the feature. Populate is the centre: it stores the item,
 * lets Initialize find the labels, hides what an earlier item may have shown, then fills the slots
 * from the item's carousel row. Textures and the store price arrive later through callbacks, which
 * hold engine references and test them before touching the tile. Update then keeps the countdown
 * current. Spawn builds a plain tile in code, and RegisterTemplates offers it for template paths
 * that have nothing registered. The tournament request at the end needs a session but no tile.
 */
#include "events/calendar/LiveEventAdvertisementTileScript.h"

#include "campaign/tables/LeagueData.h"
#include "content/OrvResourceManager.h"
#include "core/ScenicUtils.h"
#include "core/data/OrvLocalization.h"
#include "core/features/FeatureGateManager.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"
#include "events/calendar/EventCarouselDataManager.h"
#include "events/calendar/LimitedTimeEventItem.h"
#include "server/bus/KQMultiplayer.h"
#include "server/bus/WireVocabulary.h"
#include "server/requests/Multiplayer.h"
#include "server/requests/RJServerOp.h"
#include "session/SessionManager.h"
#include "gear/economy/RewardEntry.h"
#include "store/StoreDataManager.h"
#include "store/ads/QFAdsManager.h"
#include "store/offers/OffersDataManager.h"
#include "engine/objects/Time.h"
#include "engine/objects/Transform.h"
#include "events/pvp/PVPTournamentEntry.h"
#include "events/calendar/GachaEventAdvertisementTileScript.h"
#include "ui/screens/ScreenLayout.h"

namespace {

// The constant exists for its side effect: the initializer runs at static initialization and
// registers the click handler under a name. Spawn attaches its listener by that same string, so
// the two must be changed together.
[[maybe_unused]] const bool registered = [] {
    Engine::Methods::Register<LiveEventAdvertisementTileScript>("OnClickAdButton",
                                                                &LiveEventAdvertisementTileScript::OnClickAdButton);
    return true;
}();

// Empty text hides the label's own object, so Show(label, "") is how a slot is cleared. The
// label's parent is left alone.
void Show(const Engine::Ref<Engine::TextLabel>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
        label->gameObject()->SetActive(!text.empty());
    }
}

// A prize icon shares its parent box with the amount label, so hiding the parent removes both at
// once.
void HideParent(const Engine::Ref<Engine::Image>& image) {
    if (image && image->transform()->parent()) {
        image->transform()->parent()->gameObject()->SetActive(false);
    }
}

} // namespace

// Can run again on the same tile: a label reference that is already set is kept, so labels wired
// beforehand win over the search by name. mEvent has to be set first, because the timer part reads
// its countdown.
void LiveEventAdvertisementTileScript::Initialize() {
    if (!mTextName) {
        mTextName.Reset(OrvCore::ScenicUtils::FindChildRecursive<Engine::TextLabel>(gameObject(), "Val_EventName"));
    }
    // In a tile from Spawn the first root is the label object itself and is still inactive here,
    // so the search must cover the root and inactive objects.
    if (!mTextDesc && !mDescriptionRoots.empty() && mDescriptionRoots.front()) {
        mTextDesc.Reset(mDescriptionRoots.front()->GetComponentInChildren<Engine::TextLabel>(true));
    }
    if (Engine::GameObject* callToAction = OrvCore::ScenicUtils::FindChildRecursive(gameObject(), "Label_CallToAction")) {
        callToAction->SetActive(false);
    }
    if (mTextTimer) {
        return;
    }
    mTextTimer.Reset(OrvCore::ScenicUtils::FindChildRecursive<Engine::TextLabel>(gameObject(), "Val_ActiveTimer"));
    if (!mEvent || !mTextTimer) {
        return;
    }
    const std::string countdown = mEvent->GetCountDownTime();
    if (!countdown.empty()) {
        mTextTimer->SetText(countdown);
    }
    // The holder is hidden rather than the label, so the box around the countdown goes too. A
    // rules-based event, for example, makes HideTimer return true and loses its timer box even if
    // it has countdown text.
    if (Engine::Transform* holder = mTextTimer->transform()->parent(); holder && (countdown.empty() || HideTimer())) {
        holder->gameObject()->SetActive(false);
    }
}

// Takes its message from the label, so the label must already hold the description; Populate fills
// it before calling SetScrollAnimation. Without a label the message is empty.
void LiveEventAdvertisementTileScript::CreateScrollText(float waitSec) {
    StartAdDescriptionScroll(mTextDesc ? mTextDesc->text() : std::string(), 0.f, 0.f, waitSec);
}

void LiveEventAdvertisementTileScript::StartAdDescriptionScroll(const std::string& message, float, float,
                                                                float) {
    // An index outside the list, which includes 0 when there are no roots, leaves every root as it
    // was.
    if (mCurrentTextIndex < 0 || std::size_t(mCurrentTextIndex) >= mDescriptionRoots.size()) {
        return;
    }
    Engine::GameObject* root = mDescriptionRoots[std::size_t(mCurrentTextIndex)].Get();
    if (!root) {
        return;
    }
    if (auto* label = root->GetComponentInChildren<Engine::TextLabel>(true)) {
        label->SetText(OrvCore::OrvLocalization::Get(message));
    }
    root->SetActive(true);
}

std::string LiveEventAdvertisementTileScript::GetLogoTexturePath(const std::string& texture) {
    return LimitedTimeEventItem::GetAssetPath(texture);
}

// Setting mInitialized opens the gate in OnEnable. Until a first Populate has come this far,
// enabling the tile does nothing, since there is no description to bring back.
void LiveEventAdvertisementTileScript::SetScrollAnimation() {
    CreateScrollText();
    mInitialized = true;
}

void LiveEventAdvertisementTileScript::OnEnable() {
    if (!mInitialized) {
        return;
    }
    // All roots go off first, then CreateScrollText turns on the one at mCurrentTextIndex, so at
    // most one description is visible after the tile is enabled again.
    for (const auto& root : mDescriptionRoots) {
        if (root) {
            root->SetActive(false);
        }
    }
    CreateScrollText();
}

// A null item is stored and ends the call there, so the tile keeps its last look but no longer has
// an entry to count down or jump to.
void LiveEventAdvertisementTileScript::Populate(std::shared_ptr<LimitedTimeEventItem> item) {
    mEvent = std::move(item);
    if (!mEvent) {
        return;
    }
    Initialize();
    if (mTextName) {
        mTextName->SetText(mEvent->GetName());
    }
    if (mTextDesc) {
        mTextDesc->SetText(OrvCore::OrvLocalization::Get(mEvent->GetDescription()));
    }
    // A starburst shows through its holder, the label's parent.
    for (const auto& label : mStarBurst) {
        if (label && label->transform()->parent()) {
            label->transform()->parent()->gameObject()->SetActive(false);
        }
    }
    for (const auto* slots : {&mPrizeAmountGroup1, &mPrizeAmountGroup2}) {
        for (const auto& label : *slots) {
            Show(label, "");
        }
    }
    // Hidden before the new row is read, so a slot which that row does not fill cannot keep
    // showing a picture from the previous item.
    for (const auto* slots : {&mTexturesGroup, &extraImages, &mPrizeImageGroup1, &mPrizeImageGroup2}) {
        for (const auto& image : *slots) {
            if (image) {
                image->gameObject()->SetActive(false);
            }
        }
    }
    OrvCore::OrvResourceManager* art = OrvCore::OrvResourceManager::HasInstance() ? OrvCore::OrvResourceManager::Instance() : nullptr;
    // A picture shows once its texture has loaded; a missing one leaves its slot hidden.
    const auto load = [art](const std::string& path, const Engine::Ref<Engine::Image>& image) {
        if (!art || !image || path.empty()) {
            return;
        }
        // The parameter refers to an element of one of the tile's vectors, which may be gone when
        // the load finishes. The callback therefore keeps its own reference and tests it.
        Engine::Ref<Engine::Image> target = image;
        art->LoadOnDemandLooseTextureToImage(
            path, image.Get(), {},
            [target](const std::string&, const std::shared_ptr<Engine::Texture>& texture, const std::any&) {
                if (target && texture) {
                    target->gameObject()->SetActive(true);
                }
            });
    };
    if (const EventCarouselData* row = mEvent->GetEventCarouselData()) {
        if (row->Textures) {
            // Bounded by both lists, so surplus names are ignored: with the single portrait slot
            // Spawn makes, a row of three textures fills just the first. An empty name skips its
            // slot without shifting the later ones.
            for (std::size_t i = 0; i < row->Textures->size() && i < mTexturesGroup.size(); ++i) {
                if (!(*row->Textures)[i].empty()) {
                    load(GetPortraitBigTexturePath((*row->Textures)[i]), mTexturesGroup[i]);
                }
            }
        }
        for (std::size_t i = 0; i < extraImages.size() && i < row->ExtraImages.size(); ++i) {
            if (extraImages[i] && !row->ExtraImages[i].empty()) {
                // Turned on at once, without waiting for the texture as the portraits do.
                extraImages[i]->gameObject()->SetActive(true);
                load(GetExtraImagePath(row->ExtraImages[i]), extraImages[i]);
            }
        }
        if (row->Logos) {
            for (std::size_t i = 0; i < row->Logos->size() && i < mLogos.size(); ++i) {
                if (!(*row->Logos)[i].empty()) {
                    // Logos go through SetTextureToImage instead of the local loader because its
                    // callback also applies the row's colour.
                    SetTextureToImage(GetLogoTexturePath((*row->Logos)[i]), mLogos[i]);
                }
            }
        }
        SetPrizeInformation(mPrizeImageGroup1, mPrizeAmountGroup1, row->PrizeSlotOption1, 1);
        SetPrizeInformation(mPrizeImageGroup2, mPrizeAmountGroup2, row->PrizeSlotOption2, 2);
        if (row->StarburstText && row->StarburstNum) {
            // A starburst needs a text, a number and a label at the same index, so the shortest of
            // the three lists sets the count.
            for (std::size_t i = 0; i < row->StarburstText->size() && i < row->StarburstNum->size() && i < mStarBurst.size(); ++i) {
                std::string text = OrvCore::OrvLocalization::Get((*row->StarburstText)[i]);
                // With the text "Save <Percent>%" and the number "30" the label reads "Save 30%".
                Engine::ReplaceAll(text, "<Percent>", (*row->StarburstNum)[i]);
                if (const auto& label = mStarBurst[i]) {
                    label->SetText(text);
                    if (Engine::Transform* holder = label->transform()->parent()) {
                        holder->gameObject()->SetActive(true);
                    }
                }
            }
        }
    }
    SetScrollAnimation();
    // The price group stays hidden until a price arrives. It also stays hidden when the store has
    // no such package or no requestProductPrice hook is set.
    if (mEvent->Offer) {
        if (StorePriceGroup) {
            StorePriceGroup->SetActive(false);
        }
        const StoreData* package = StoreDataManager::HasInstance()
                                       ? StoreDataManager::Instance().GetData(mEvent->Offer->hardCurrencyPackageID, true)
                                       : nullptr;
        if (package && requestProductPrice) {
            // The answer may come after the tile has been destroyed; the reference lets the
            // callback notice that, where a bare this could not.
            Engine::Ref<LiveEventAdvertisementTileScript> self(this);
            requestProductPrice(package->ProductID_Google, [self](const std::optional<std::string>& price) {
                if (self) {
                    self->ProductInfoReadyCallback(price);
                }
            });
        }
    }
    if (mEvent->PvPTournament && Background && mEvent->PvPTournament->BannerArt) {
        SetTextureToImage(*mEvent->PvPTournament->BannerArt, Background);
    }
}

// The load can outlast the tile, so the callback holds two references: self guards the member
// call, and target is passed on for LoadODLTextureCallback to test.
void LiveEventAdvertisementTileScript::SetTextureToImage(const std::string& path, const Engine::Ref<Engine::Image>& image) {
    if (!image || path.empty() || !OrvCore::OrvResourceManager::HasInstance()) {
        return;
    }
    Engine::Ref<LiveEventAdvertisementTileScript> self(this);
    Engine::Ref<Engine::Image> target = image;
    OrvCore::OrvResourceManager::Instance()->LoadOnDemandLooseTextureToImage(
        path, image.Get(), {},
        [self, target](const std::string& name, const std::shared_ptr<Engine::Texture>& texture,
                       const std::any&) {
            if (self) {
                self->LoadODLTextureCallback(name, texture, target);
            }
        });
}

void LiveEventAdvertisementTileScript::LoadODLTextureCallback(
    const std::string&, const std::shared_ptr<Engine::Texture>& loadedTexture,
    const Engine::Ref<Engine::Image>& image) {
    // A failed load leaves the image as it was, neither shown nor recoloured.
    if (!image || !loadedTexture) {
        return;
    }
    image->gameObject()->SetActive(true);
    const EventCarouselData* row = mEvent ? mEvent->GetEventCarouselData() : nullptr;
    // The image keeps its own colour unless the row says it provides one.
    if (row && row->ColorProvided) {
        image->SetColor(row->Color);
    }
}

// Closes every slot's box, then reopens those that have a reward. Rewards keep their index, so a
// null entry leaves a gap: {A, null, C} appears in slots 0 and 2. The row number, 1 or 2, is used
// only in the log line.
void LiveEventAdvertisementTileScript::SetPrizeInformation(const std::vector<Engine::Ref<Engine::Image>>& images,
                                                           const std::vector<Engine::Ref<Engine::TextLabel>>& amounts,
                                                           const std::vector<std::shared_ptr<RewardEntry>>& rewards,
                                                           int row) {
    for (const auto& image : images) {
        HideParent(image);
    }
    const EventCarouselData* data = mEvent ? mEvent->GetEventCarouselData() : nullptr;
    for (std::size_t i = 0; i < rewards.size() && i < images.size() && i < amounts.size(); ++i) {
        const std::shared_ptr<RewardEntry>& reward = rewards[i];
        if (!reward || !images[i]) {
            continue;
        }
        if (Engine::Transform* holder = images[i]->transform()->parent()) {
            holder->gameObject()->SetActive(true);
        }
        int amount = reward->Amount;
        if (LoadItemSprite) {
            LoadItemSprite(images[i].Get(), reward, amount);
        }
        // Populate hid the amount labels by clearing them, and Show turns this one back on along
        // with its text.
        Show(amounts[i], std::to_string(amount));
        Engine::Journey::Log("carousel tile prize " + (data ? data->ID() : std::string("-")) + " " +
                             std::to_string(row) + " " + std::to_string(i) + " " + reward->GetItemID() + " " +
                             std::to_string(amount));
    }
}

// No price means the group is hidden and no fade starts. A price without a text label still shows
// the group.
void LiveEventAdvertisementTileScript::ProductInfoReadyCallback(const std::optional<std::string>& localizedPrice) {
    if (StorePriceGroup) {
        StorePriceGroup->SetActive(localizedPrice.has_value());
    }
    if (!localizedPrice || !StorePriceText) {
        return;
    }
    StorePriceText->SetText(*localizedPrice);
    // On the long-lived resource manager, so the fade ends even when the tile is hidden meanwhile.
    Engine::Behaviour* runner = OrvCore::OrvResourceManager::HasInstance()
                                    ? static_cast<Engine::Behaviour*>(OrvCore::OrvResourceManager::Instance())
                                    : this;
    runner->StartRoutine(PriceFadeinSequence(0.5f, StorePriceText));
}

// The label reference is taken by value so that it lives in the coroutine's frame; a reference
// parameter could dangle after the first wait. The label itself may be destroyed between frames,
// hence the test on each pass.
Engine::Routine LiveEventAdvertisementTileScript::PriceFadeinSequence(float time, Engine::Ref<Engine::TextLabel> text) {
    if (!text) {
        co_return;
    }
    Engine::Color color = text->color();
    color.a = 0;
    text->SetColor(color);
    // With time 0.5 and frames of 0.125 s, alpha goes 0, 0.25, 0.5, 0.75 and the loop ends. It
    // never writes 1 itself, so the step after it does. A time of 0 skips the loop, and with it
    // the division.
    for (float t = 0; t < time; t += Engine::Time::deltaTime()) {
        if (!text) {
            co_return;
        }
        color.a = t / time;
        text->SetColor(color);
        co_await Engine::NextFrame{};
    }
    if (text) {
        color.a = 1;
        text->SetColor(color);
    }
}

// A tile that has no item counts as active.
bool LiveEventAdvertisementTileScript::IsEventActive() const {
    return !mEvent || mEvent->IsEventActive();
}

// An empty string means the entry is not an offer; GetOfferType answers OfferTypeEnum::None in the
// same case.
std::string LiveEventAdvertisementTileScript::GetOfferID() const {
    return mEvent && mEvent->Offer ? mEvent->Offer->ID() : std::string();
}

int LiveEventAdvertisementTileScript::GetOfferType() const {
    return mEvent && mEvent->Offer ? int(mEvent->Offer->OfferType) : int(OfferTypeEnum::None);
}

// Changes the source's data and not a copy in the tile, so other holders of the same league or
// tournament see the new end too. Only the first matching source is changed, for a league just its
// first availability window; offers are left as they are.
void LiveEventAdvertisementTileScript::DebugSetEndTime(Engine::DateTime date) {
    if (!mEvent) {
        return;
    }
    if (mEvent->Gacha && mEvent->Gacha->Event) {
        mEvent->Gacha->Event->SetEndTime(date);
    } else if (mEvent->League && !mEvent->League->AvailabilityTimes.empty()) {
        mEvent->League->AvailabilityTimes.front().EndTime = date;
    } else if (mEvent->PvPTournament) {
        mEvent->PvPTournament->TournamentEndTime = date;
    }
}

bool LiveEventAdvertisementTileScript::IsAdvert() const {
    return mEvent && mEvent->isAdvert;
}

// An advert tile is active only while the ads manager exists and has a video loaded.
bool LiveEventAdvertisementTileScript::IsAdvertActive() const {
    return IsAdvert() && QFAdsManager::HasInstance() && QFAdsManager::Instance()->isVideoLoaded();
}

// A gacha event decides by its own flag, and a league hides its timer when it is on the main quest
// line. Of the rest, tournaments and offers show one; grab bags, fight cards, feuds, rules-based
// events and bare entries do not.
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

// Writes only the text. Whether the timer's box is visible stays as Initialize left it, even when
// the countdown later becomes empty.
void LiveEventAdvertisementTileScript::Update() {
    // A hidden timer sits in a hidden holder, so writing it shows nothing.
    if (mEvent && mTextTimer) {
        mTextTimer->SetText(mEvent->GetCountDownTime());
    }
}

// Builds the tile's objects by hand and wires them to the fields Populate uses. The parent may be
// null, as it is when a template is built. Timer, starburst and prize labels each get a box of
// their own because the code shows and hides them through their parent; placed directly under the
// tile, they would take the whole tile with them.
LiveEventAdvertisementTileScript* LiveEventAdvertisementTileScript::Spawn(Engine::Transform* parent) {
    using namespace ScreenLayout;
    Engine::Button* button = MakeButton("EventTile", parent, {0, 0}, {600, 240}, "");
    Engine::Transform* t = button->transform();
    auto* tile = button->gameObject()->AddComponent<LiveEventAdvertisementTileScript>();
    button->onClick.AddPersistentListener(tile, "OnClickAdButton");
    // The name, description and countdown labels are found by their names when the tile fills.
    BlankText("Val_EventName", t, {0, 80}, {560, 60}, 42);
    Engine::TextLabel* description = BlankText("Val_Description", t, {0, 25}, {560, 44}, 28);
    // Starts hidden; StartAdDescriptionScroll turns it on once there is a message.
    description->gameObject()->SetActive(false);
    tile->mDescriptionRoots.emplace_back(description->gameObject());
    Engine::GameObject* timer = Box("ActiveTimer", t, {0, -95}, {300, 44});
    BlankText("Val_ActiveTimer", timer->transform(), {0, 0}, {300, 44}, 28);
    tile->mLogos.emplace_back(ArtImage("Logo", t, {-240, 70}, {90, 90}));
    // Three columns at x -160, 0 and 160, with group 1 at y -25 and group 2 at y -58. The column
    // is the outer loop, so each group's vectors fill from left to right and index i matches
    // reward i of the row.
    for (int i = 0; i < 3; ++i) {
        for (int row = 1; row <= 2; ++row) {
            Engine::GameObject* slot = Box("Prize" + std::to_string(row) + "_" + std::to_string(i), t,
                                           {-160.f + 160.f * float(i), row == 1 ? -25.f : -58.f}, {140, 32});
            slot->SetActive(false);
            Engine::Image* icon = ArtImage("Icon", slot->transform(), {-50, 0}, {30, 30});
            Engine::TextLabel* amount = BlankText("Amount", slot->transform(), {20, 0}, {100, 32}, 26);
            (row == 1 ? tile->mPrizeImageGroup1 : tile->mPrizeImageGroup2).emplace_back(icon);
            (row == 1 ? tile->mPrizeAmountGroup1 : tile->mPrizeAmountGroup2).emplace_back(amount);
        }
    }
    Engine::GameObject* starburst = Box("Starburst", t, {240, 80}, {120, 50});
    tile->mStarBurst.emplace_back(BlankText("Val_Starburst", starburst->transform(), {0, 0}, {120, 50}, 24));
    starburst->SetActive(false);
    tile->mTexturesGroup.emplace_back(ArtImage("Portrait", t, {230, -20}, {120, 160}));
    Engine::GameObject* price = Box("StorePrice", t, {200, -95}, {180, 44});
    tile->StorePriceText.Reset(BlankText("Val_Price", price->transform(), {0, 0}, {180, 44}, 28));
    tile->StorePriceGroup.Reset(price);
    // Stays off until ProductInfoReadyCallback receives a price.
    price->SetActive(false);
    return tile;
}

// A template that is already registered is kept, so these tiles only fill the gaps. What gets
// registered is a function that builds the tile under no parent, so no tile is made here.
void LiveEventAdvertisementTileScript::RegisterTemplates() {
    const auto path = [](const char* name) { return std::string(LimitedTimeEventItem::kAssetFolder) + name; };
    for (const char* name : kLiveTileTemplates) {
        if (!Engine::Resources::HasTemplate(path(name))) {
            Engine::Resources::RegisterTemplate(path(name), [] { return Spawn(nullptr)->gameObject(); });
        }
    }
    // Kept out of the loop because this tile is built by a different script class.
    if (!Engine::Resources::HasTemplate(path(kGachaTileTemplate))) {
        Engine::Resources::RegisterTemplate(path(kGachaTileTemplate), [] {
            return GachaEventAdvertisementTileScript::Spawn(nullptr)->gameObject();
        });
    }
}

// On failure the callback runs before this function returns, with false and no message, so a
// caller must be ready for an answer during the call itself.
void LiveEventAdvertisementTileScript::GetPvPTournamentEvent(OrvCore::MessageCallback callback) {
    SessionManager* sessions = SessionManager::HasInstance() ? SessionManager::Instance() : nullptr;
    if (!sessions || !sessions->session || !OrvCore::KQMultiplayer::HasInstance()) {
        Engine::Debug::LogWarning("no session to ask for the PVP tournaments with");
        // A caller waiting on the answer hears of the failure instead of waiting for ever.
        if (callback) {
            callback(false, nullptr);
        }
        return;
    }
    // The callback is moved into the request here, so nothing below may use it; the failure path
    // above has to come first.
    auto op = Multiplayer::Multiplayer::GetTournaments(*sessions->session, std::move(callback));
    // The wait is set up before Execute sends the request, so that even a very quick answer finds
    // it in place.
    OrvCore::KQMultiplayer::Instance()->BlockTillMessage(OrvCore::KQMPMessageType::GET_TOURNAMENTS, nullptr,
                                                         op);
    op->Execute();
}
