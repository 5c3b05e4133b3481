// The health widget: hidden at full HP, the bar and label of a hurt character, the injured mode
// at 0 HP and back to the heal mode once it regenerates, and a bar animation that ends at its
// duration, giving its lock back, even when its curve never reaches the end; the switch to asking
// the player's faction for help, and when that request can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "content/audio/OrvSoundPlayer.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "factions/AllianceData.h"
#include "factions/AllianceManager.h"
#include "session/economy/EconomyFixture.h"
#include "session/economy/QFResourceData.h"
#include "session/player/QFPlayerData.h"
#include "social/ChatChannel.h"
#include "store/StoreDataManager.h"
#include "teams/healing/CharacterHealModalController.h"
#include "teams/healing/HealingManager.h"
#include "teams/healing/HealthInfoGroup.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

using State = HealthInfoGroup::HealthInfoState;

class HealthWidget : public EconomyTest::Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        CharacterItem::ServerClock() = [this] { return now; };
        // 100 HP regenerating 1 HP a second; recovery from an injury takes 10 minutes.
        EconomyTest::Reload(CharacterDataManager::Instance(), R"([
          {"ID": "H1", "a0": "1", "e8": "A", "b0": "100", "b1": "100", "e4": "1"}])");
        EconomyTest::LoadParams(R"({"Parameter": "InjuryTimeInMin_1Star", "Value": 10})");
        using namespace ScreenLayout;
        auto* go = Engine::GameObject::Create("Health");
        widget = go->AddComponent<HealthInfoGroup>();
        Engine::GameObject* root = Box("HealthRoot", go->transform(), {0, 0}, {200, 40});
        widget->healthRootObject.Reset(root);
        widget->healthBar.Reset(Paint(Box("Bar", root->transform(), {0, 0}, {200, 20}), Engine::Color::white()));
        widget->healthLabel.Reset(Label(Box("Label", root->transform(), {0, 30}, {200, 30}), "", 20));
        character = CharacterItem::Create();
        character->Populate(std::string("H1"), 1);
    }
    // The clock and the heal requests the other tests read go back as they were, also after a
    // failed assertion.
    void TearDown() override {
        CharacterItem::ServerClock() = savedClock;
        HealingManager::SetRequests(nullptr);
    }
    std::function<std::uint32_t()> savedClock = CharacterItem::ServerClock();

    float Fill() const { return widget->healthBar->transform()->localScale().x; }

    std::uint32_t now = 1'800'000'000;
    HealthInfoGroup* widget = nullptr;
    std::shared_ptr<CharacterItem> character;
};

TEST_F(HealthWidget, AHurtCharacterShowsItsBarAndAFullOneHidesIt) {
    widget->Populate(character);
    EXPECT_FALSE(widget->healthRootObject->activeSelf()) << "full HP";
    character->SetCurrentHPBase(37);
    widget->Refresh(false);
    EXPECT_TRUE(widget->healthRootObject->activeSelf());
    EXPECT_EQ(widget->healthLabel->text(), "37/100");
    EXPECT_FLOAT_EQ(Fill(), 0.37f);
}

TEST_F(HealthWidget, AKnockedOutCharacterIsInjuredUntilItRegeneratesToOneHP) {
    character->SetCurrentHPBase(0);
    widget->Populate(character);
    world.Step(2);
    EXPECT_EQ(widget->currState(), State::INJURED);
    now += 10 * 60 + 5; // the injury is over and 5 HP came back
    widget->Refresh(false);
    world.Step(2);
    EXPECT_EQ(widget->currState(), State::MAX_HEAL);
    EXPECT_FALSE(widget->IsAnimating());
}

TEST_F(HealthWidget, TheBarAnimationEndsAtItsDurationAndGivesTheLockBack) {
    character->SetCurrentHPBase(20);
    widget->Populate(character);
    // A curve that only reaches half way: the fill would never meet its target.
    widget->healFillAnimCurve = Engine::AnimationCurve::Linear(0, 0, 1, 0.5f);
    widget->AnimateHealthChange(1.0f, 20, 100, 1.0f);
    world.StepSeconds(0.5f);
    EXPECT_TRUE(widget->IsAnimating());
    EXPECT_FALSE(widget->AcquireAnimationLock()) << "one animation at a time";
    world.StepSeconds(0.7f);
    EXPECT_FALSE(widget->IsAnimating());
    EXPECT_FLOAT_EQ(Fill(), 0.2f) << "the refresh at the end shows the HP the character has";
}

// The fill plays its sound and makes the heal effect at its start, and a bar that ends full plays
// the full sound; a bar that ends short of full does not.
TEST_F(HealthWidget, TheBarAnimationPlaysItsSoundsAndMakesTheHealEffect) {
    widget->healthBarFill = Engine::AudioClip::Register("HealthTest/Fill", 0.5f);
    widget->healthBarFull = Engine::AudioClip::Register("HealthTest/Full", 0.5f);
    Engine::GameObject* effect = Engine::GameObject::Create("HealEffect");
    effect->SetActive(false);
    widget->healVFXPrefab.Reset(effect);
    widget->healVFXRoot.Reset(ScreenLayout::Box("Effects", widget->transform(), {0, 0}, {10, 10})->transform());
    character->SetCurrentHPBase(20);
    widget->Populate(character);
    for (const float target : {1.0f, 0.6f}) {
        const int before = OrvCore::OrvSoundPlayer::playCount();
        const int effects = widget->healVFXRoot->childCount();
        widget->AnimateHealthChange(target, 20, int(100 * target), 0.5f);
        EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), before + 1) << target;
        EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "HealthTest/Fill");
        EXPECT_EQ(widget->healVFXRoot->childCount(), effects + 1);
        EXPECT_TRUE(widget->healVFXRoot->GetChild(effects)->gameObject()->activeSelf());
        world.StepSeconds(0.7f);
        EXPECT_FALSE(widget->IsAnimating());
        const bool full = target >= 1.0f;
        EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), before + (full ? 2 : 1)) << target;
        if (full) {
            EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "HealthTest/Full");
        }
    }
}

// The switch to the faction's help shows only in a named faction; the request button can be
// tapped only with a free slot, the faction's room known and no request for the racer open or
// on its way.
TEST_F(HealthWidget, AskingTheFactionForHelpNeedsAFactionAFreeSlotAndNoOpenRequest) {
    EconomyTest::LoadParams(R"({"Parameter": "HelpCount", "Value": 2})");
    using namespace ScreenLayout;
    Engine::TextLabel* label = Label(Box("ButtonName", widget->transform(), {0, -40}, {200, 30}), "", 20);
    widget->buttonLabel.Reset(label);
    widget->HealButtonArt.Reset(Box("Button", widget->transform(), {0, -80}, {200, 30})->AddComponent<Engine::Button>());
    widget->toggleButtonGroup.Reset(Box("Toggle", widget->transform(), {0, -120}, {200, 30}));
    widget->val_HealthPackCost.Reset(Label(Box("Cost", widget->transform(), {0, -160}, {200, 30}), "", 20));
    auto* chats = Engine::GameObject::Create("Chat")->AddComponent<ChatChannelManager>();
    auto& faction = AllianceManager::Instance().PlayerAlliance;
    const auto kept = faction;
    const struct Case {
        const char* what;
        const char* factionName;
        int open;
        bool requesting;
        bool toggled, tappable;
    } cases[] = {
        {"no faction: no switch", "", 0, false, false, false},
        {"a free slot", "Quills", 1, false, true, true},
        {"every slot taken", "Quills", 2, false, true, false},
        {"a request on its way", "Quills", 0, true, true, false},
    };
    character->SetCurrentHPBase(40);
    for (const Case& c : cases) {
        faction = std::make_shared<AllianceData>();
        faction->Name = c.factionName;
        holder->SaveData.PlayerData->HealRequestedSS.assign(std::size_t(c.open), "other");
        chats->FactionChannel()->requestingHelp = c.requesting;
        widget->SetState(State::MAX_HEAL);
        widget->Populate(character);
        EXPECT_EQ(widget->toggleButtonGroup->activeSelf(), c.toggled) << c.what;
        widget->OnClickToggleHealButton();
        world.Step(2);
        if (!c.toggled) {
            EXPECT_EQ(widget->currState(), State::MAX_HEAL) << c.what;
            continue;
        }
        ASSERT_EQ(widget->currState(), State::REQUEST_HELP) << c.what;
        EXPECT_EQ(widget->HealButtonArt->interactable(), c.tappable) << c.what;
        EXPECT_EQ(label->text(), OrvCore::OrvLocalization::Get(c.tappable ? "!!FACTION_JOIN_REQUEST"
                                                                          : "!!ALLIANCE_REQUESTED_LABEL"))
            << c.what;
        EXPECT_NE(widget->val_HealthPackCost->text().find(std::to_string(2 - c.open)), std::string::npos)
            << c.what << ": " << widget->val_HealthPackCost->text();
        widget->OnClickToggleHealButton();
        EXPECT_EQ(widget->currState(), State::MAX_HEAL) << c.what << ": the switch goes back";
        EXPECT_EQ(label->text(), OrvCore::OrvLocalization::Get("!!BUTTON_USE")) << c.what;
    }
    faction = kept;
    holder->SaveData.PlayerData->HealRequestedSS.clear();
}

} // namespace

namespace {

struct HealSends : HealingManager::Requests {
    std::vector<std::string> sent;
    void HealMax(const std::string& id, OrvCore::MessageCallback callback) override {
        sent.push_back("heal " + id);
        callback(true, nullptr);
    }
    void HealListMax(const std::vector<std::string>&, OrvCore::MessageCallback) override { sent.push_back("batch"); }
    void Heal(const std::string& id, OrvCore::MessageCallback callback) override {
        sent.push_back("partial " + id);
        callback(true, nullptr);
    }
    void Convert(const std::string&, int, OrvCore::MessageCallback) override { sent.push_back("convert"); }
    void PromptHardCurrency(const std::string&, const std::string&, const std::string&, int,
                            std::function<void()>) override {}
    void Notice(const std::string&) override {}
};

// With a pack in hand the find-item offer passes at once and the heal asked for goes out; a
// character at full health sends nothing.
TEST_F(HealthWidget, HealingFromTheWidgetGoesThroughOneHealthPack) {
    auto sends = std::make_shared<HealSends>();
    HealingManager::SetRequests(sends);
    Res().SetCurrencyToInventoryLocal("HealthPack", 1, nullptr);
    widget->Populate(character);
    int answered = 0;
    const auto told = [&answered](bool success, const Engine::Json::Object*) { answered += success ? 1 : 0; };

    widget->OnClickHealWrestler(true, told);
    EXPECT_TRUE(sends->sent.empty()) << "full health";
    character->SetCurrentHPBase(37);
    widget->OnClickHealWrestler(true, told);
    widget->OnClickHealWrestler(false, told);
    EXPECT_EQ(sends->sent, (std::vector<std::string>{"heal H1", "partial H1"}));
    EXPECT_EQ(answered, 2);

    EXPECT_EQ(widget->GetHealButtonRoot(), nullptr) << "no button bound";
    auto* button = Engine::GameObject::Create("Heal")->AddComponent<Engine::Button>();
    widget->HealButtonArt.Reset(button);
    EXPECT_EQ(widget->GetHealButtonRoot(), button->gameObject());
    HealingManager::SetRequests(nullptr);
}

// The callback given with a heal from the widget hears the heal the action button sends next,
// whether the owned packs cover it (straight to the server) or not (through the heal popup).
TEST_F(HealthWidget, TheActionButtonsHealReachesTheStoredCallback) {
    auto sends = std::make_shared<HealSends>();
    HealingManager::SetRequests(sends);
    int answered = 0;
    widget->Populate(character);
    widget->OnClickHealWrestler(
        true, [&answered](bool success, const Engine::Json::Object*) { answered += success ? 1 : 0; });
    ASSERT_TRUE(sends->sent.empty()) << "full health: nothing sent yet";
    // 10 HP a pack: 63 HP missing takes 7 packs, all owned.
    EconomyTest::LoadParams(R"({"Parameter": "HealthPackHealAmount", "Value": 10})");
    character->SetCurrentHPBase(37);
    Res().SetCurrencyToInventoryLocal("HealthPack", 7, nullptr);
    widget->OnClickHeal();
    EXPECT_EQ(sends->sent, (std::vector<std::string>{"heal H1"}));
    EXPECT_EQ(answered, 1);
}

// A heal the widget sends animates its bar when the reply comes back: from the HP shown before to
// the HP the heal gave, with the fill sound, and the stored callback still hears the reply.
TEST_F(HealthWidget, AHealsReplyAnimatesTheBarToTheNewHealth) {
    struct Healing : HealSends {
        std::shared_ptr<CharacterItem> healed;
        void HealMax(const std::string& id, OrvCore::MessageCallback callback) override {
            healed->SetCurrentHPBase(100);
            HealSends::HealMax(id, std::move(callback));
        }
    };
    auto sends = std::make_shared<Healing>();
    sends->healed = character;
    HealingManager::SetRequests(sends);
    widget->healthBarFill = Engine::AudioClip::Register("HealthTest/Fill", 0.5f);
    EconomyTest::LoadParams(R"({"Parameter": "HealthPackHealAmount", "Value": 10})");
    character->SetCurrentHPBase(40);
    Res().SetCurrencyToInventoryLocal("HealthPack", 6, nullptr);
    widget->Populate(character);
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
    const int sounds = OrvCore::OrvSoundPlayer::playCount();
    widget->OnClickHeal();
    ASSERT_EQ(sends->sent, (std::vector<std::string>{"heal H1"}));
    EXPECT_TRUE(widget->IsAnimating()) << "the reply starts the bar's animation";
    EXPECT_EQ(OrvCore::OrvSoundPlayer::playCount(), sounds + 1);
    EXPECT_EQ(OrvCore::OrvSoundPlayer::lastClipName(), "HealthTest/Fill");
    world.StepSeconds(1.0f);
    EXPECT_GT(Fill(), 0.4f);
    EXPECT_LT(Fill(), 1.0f) << "half way through its two seconds";
    world.StepSeconds(1.5f);
    EXPECT_FALSE(widget->IsAnimating());
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
}

// The action button carries the price icon of its mode at its scale and the price as the owned
// count over the cost; the description counts the HP with thousands separated, and a label set
// below a readable size is hidden.
TEST_F(HealthWidget, TheActionButtonShowsTheModesIconAndPrice) {
    using namespace ScreenLayout;
    auto* spawner =
        Box("HealButton", widget->transform(), {0, -80}, {200, 30})->AddComponent<UIButtonArtSpawner>();
    widget->HealButtonArtSpawner.Reset(spawner);
    widget->HealModeSprite = Engine::Sprite::Create("HealthPackIcon", {32, 32});
    widget->FactionModeSprite = Engine::Sprite::Create("FactionIcon", {32, 32});
    widget->descriptionLabel.Reset(Label(Box("Desc", widget->transform(), {0, -120}, {200, 30}), "", 20));
    EconomyTest::LoadParams(R"({"Parameter": "HealthPackHealAmount", "Value": 250})");
    character->SetCurrentHPBase(37); // 63 HP missing: one pack of 250
    Res().SetCurrencyToInventoryLocal("HealthPack", 0, nullptr);
    widget->Populate(character);
    widget->SetState(State::MAX_HEAL);
    widget->RefreshCurrState();
    EXPECT_EQ(spawner->purchaseIconSprite, widget->HealModeSprite);
    EXPECT_FLOAT_EQ(spawner->iconScale, 0.8f);
    EXPECT_EQ(spawner->buttonNameText, OrvCore::OrvLocalization::Get("!!BUTTON_USE"));
    EXPECT_EQ(spawner->purchaseCostText, UIButtonArt::FormatPriceText(1, 0, true));
    EXPECT_EQ(widget->descriptionLabel->text(), "+250 " + OrvCore::OrvLocalization::Get("!!HP", "HP"));

    widget->SetState(State::REQUEST_HELP);
    EXPECT_EQ(spawner->purchaseIconSprite, widget->FactionModeSprite);
    EXPECT_FLOAT_EQ(spawner->iconScale, 0.9f);

    // 1,000 HP a pack, no more than the 63 missing: the description separates the thousands.
    EconomyTest::LoadParams(R"({"Parameter": "HealthPackHealAmount", "Value": 1000})");
    widget->SetState(State::MAX_HEAL);
    widget->RefreshCurrState();
    EXPECT_EQ(widget->descriptionLabel->text(), "+1,000 " + OrvCore::OrvLocalization::Get("!!HP", "HP"));

    auto* tiny = Label(Box("Tiny", widget->transform(), {0, 30}, {200, 30}), "", 8);
    widget->healthLabel.Reset(tiny);
    widget->Refresh(false);
    EXPECT_FALSE(tiny->gameObject()->activeSelf()) << "8 is below a readable size";
}

// The heal popup for one character always asks for the heal to full; a refused heal sends
// nothing more and leaves the popup open.
TEST_F(HealthWidget, TheHealPopupSendsTheHealToFullForOneCharacterWhateverThePacks) {
    struct Refusing : HealSends {
        void HealMax(const std::string& id, OrvCore::MessageCallback callback) override {
            sent.push_back("heal " + id);
            callback(false, nullptr);
        }
    };
    // 10 HP a pack: 63 HP missing takes 7 packs.
    EconomyTest::LoadParams(R"({"Parameter": "HealthPackHealAmount", "Value": 10})");
    character->SetCurrentHPBase(37);
    for (const int packs : {2, 6, 7, 9}) {
        SCOPED_TRACE(packs);
        auto sends = std::make_shared<Refusing>();
        HealingManager::SetRequests(sends);
        Res().SetCurrencyToInventoryLocal("HealthPack", packs, nullptr);
        auto* popup = Engine::GameObject::Create("HealPopup")->AddComponent<CharacterHealModalController>();
        popup->single = true;
        popup->character = character;
        popup->characters = {character};
        popup->OnTapHeal();
        EXPECT_EQ(sends->sent, (std::vector<std::string>{"heal H1"}));
        EXPECT_FALSE(popup->closeScreenActive || popup->screenClosed);
        HealingManager::SetRequests(nullptr);
    }
}

// A server that heals as far as the packs held reach: a knocked-out character is revived at 1 HP
// for one pack, any other takes every pack and 10 HP for each.
struct PackServer : HealSends {
    std::shared_ptr<CharacterItem> healed;
    QFResourceData* resources = nullptr;
    void HealMax(const std::string& id, OrvCore::MessageCallback callback) override {
        sent.push_back("heal " + id);
        const int held = resources->HealthPack();
        const int hp = healed->CalculateCurrentHP();
        const int spent = hp == 0 ? 1 : std::min(held, (100 - hp + 9) / 10);
        healed->SetCurrentHPBase(hp == 0 ? 1 : std::min(100, hp + spent * 10));
        resources->SetCurrencyToInventoryLocal("HealthPack", held - spent, nullptr);
        callback(true, nullptr);
    }
};

// The single heal goes on with the packs left after each reply: until the character is full (the
// popup closes) or the packs run out (the popup shows the buying offer with its heal group hidden).
TEST_F(HealthWidget, TheHealPopupRevivesThenHealsWithThePacksLeft) {
    EconomyTest::LoadParams(R"({"Parameter": "HealthPackHealAmount", "Value": 10})");
    CharacterHealModalController::RegisterTemplate();
    struct Case {
        const char* name;
        int packs;
        int hpAfter;
        bool closed;
        std::size_t heals;
        int replies;
    };
    for (const Case& c : {Case{"revive, then two packs heal 20 HP", 3, 21, false, 2, 2},
                          Case{"revive, then ten packs heal to full", 11, 100, true, 2, 2},
                          Case{"one pack revives only", 1, 1, false, 1, 1}}) {
        SCOPED_TRACE(c.name);
        character->SetCurrentHPBase(0);
        auto sends = std::make_shared<PackServer>();
        sends->healed = character;
        sends->resources = &Res();
        HealingManager::SetRequests(sends);
        Res().SetCurrencyToInventoryLocal("HealthPack", c.packs, nullptr);
        auto* popup = Engine::Instantiate(Engine::Resources::Load(
                                              UIPrefabs::Paths.at(CharacterHealModalController::kShortName)))
                          ->GetComponent<CharacterHealModalController>();
        ASSERT_NE(popup, nullptr);
        popup->single = true;
        popup->character = character;
        popup->characters = {character};
        int replies = 0;
        popup->callback = [&replies](bool success, const Engine::Json::Object*) {
            replies += success ? 1 : 0;
        };
        popup->Refresh(CharacterHealModalController::ModalType::REGULAR);
        // The revive costs one pack, in the paying colour (green) since at least one is held.
        EXPECT_EQ(popup->healPrice->text(), "<#1cc746>1");
        popup->OnTapHeal();
        HealingManager::SetRequests(nullptr);
        EXPECT_EQ(sends->sent.size(), c.heals);
        EXPECT_EQ(replies, c.replies);
        EXPECT_EQ(character->CalculateCurrentHP(), c.hpAfter);
        EXPECT_EQ(popup->closeScreenActive || popup->screenClosed, c.closed);
        if (!c.closed) {
            EXPECT_FALSE(popup->healRoot->activeSelf()) << "no packs left to heal with";
            EXPECT_TRUE(popup->buyRoot->activeSelf());
        }
    }
}

} // namespace

namespace {

// A server that sells packs by the package and heals to full: each conversion turns 20 hard
// currency into 5 packs; a batch heal records the characters asked for.
struct ShopServer : HealSends {
    QFResourceData* resources = nullptr;
    std::vector<std::shared_ptr<CharacterItem>> healed;
    std::vector<std::string> batch;
    void HealMax(const std::string& id, OrvCore::MessageCallback callback) override {
        sent.push_back("heal " + id);
        for (const auto& c : healed) {
            c->SetCurrentHPBase(100);
        }
        callback(true, nullptr);
    }
    void HealListMax(const std::vector<std::string>& ids, OrvCore::MessageCallback callback) override {
        sent.push_back("batch");
        batch = ids;
        callback(true, nullptr);
    }
    void Convert(const std::string& package, int, OrvCore::MessageCallback callback) override {
        sent.push_back("convert " + package);
        resources->SetCurrencyToInventoryLocal("HealthPack", resources->HealthPack() + 5, nullptr);
        resources->SetCurrencyToInventoryLocal("HardCurrency",
                                               resources->GetCurrencyAmount("HardCurrency") - 20, nullptr);
        callback(true, nullptr);
    }
};

class HealPopup : public HealthWidget {
protected:
    void SetUp() override {
        HealthWidget::SetUp();
        EconomyTest::Reload(CharacterDataManager::Instance(), R"([
          {"ID": "H1", "a0": "1", "e8": "A", "b0": "100", "b1": "100"},
          {"ID": "H2", "a0": "1", "e8": "B", "b0": "100", "b1": "100"},
          {"ID": "H3", "a0": "1", "e8": "C", "b0": "100", "b1": "100"}])");
        // The parameters resolve the upsell package when they load: the store table comes first.
        EconomyTest::Reload(StoreDataManager::Instance(), R"([{"PackageID": "HC_to_HP_5",
          "Conversion": true, "Convert_Currency_From": "HardCurrency", "CurrencyCountFrom": 20,
          "Convert_Currency_To": "HealthPack", "CurrencyCountTo": 5}])");
        EconomyTest::Reload(MiscParams::Instance(),
                            R"([{"Parameter": "BattlePrepHealthWarning", "Value": 0.25},
          {"Parameter": "BattlePrepTalentWarning", "Value": "0.75"}, {"Parameter": "ChildDirectedAdsAge", "Value": 13},
          {"Parameter": "HealthPackHealAmount", "Value": 10}, {"Parameter": "Upsell_HealthPack", "Value": "HC_to_HP_5"}])");
        CharacterHealModalController::RegisterTemplate();
        server = std::make_shared<ShopServer>();
        server->resources = &Res();
        HealingManager::SetRequests(server);
    }
    std::shared_ptr<CharacterItem> At(const char* id, int hp) {
        auto c = CharacterItem::Create();
        c->Populate(std::string(id), 1);
        c->SetCurrentHPBase(hp);
        return c;
    }
    CharacterHealModalController* Made() {
        return Engine::Instantiate(
                   Engine::Resources::Load(UIPrefabs::Paths.at(CharacterHealModalController::kShortName)))
            ->GetComponent<CharacterHealModalController>();
    }
    std::shared_ptr<ShopServer> server;
};

// 63 HP missing at 10 HP a pack takes 7 packs; none owned. Packages of 5: two, 10 packs for 40,
// bought one package per exchange before the heal goes out.
TEST_F(HealPopup, BuyingTheMissingPacksConvertsOnePackageAtATimeThenHeals) {
    auto hurt = At("H1", 37);
    server->healed = {hurt};
    Res().SetCurrencyToInventoryLocal("HealthPack", 0, nullptr);
    Res().SetCurrencyToInventoryLocal("HardCurrency", 100, nullptr);
    CharacterHealModalController* popup = Made();
    ASSERT_NE(popup, nullptr);
    popup->single = true;
    popup->character = hurt;
    popup->characters = {hurt};
    int replies = 0;
    popup->callback = [&replies](bool success, const Engine::Json::Object*) { replies += success ? 1 : 0; };
    popup->Refresh(CharacterHealModalController::ModalType::REGULAR);
    EXPECT_EQ(popup->buyPrice->text(), "40");
    EXPECT_NE(popup->valImproveDescription->text().find("10"), std::string::npos)
        << popup->valImproveDescription->text();
    EXPECT_EQ(popup->healPriceArt->currentPriceIconCurrencyData, UIButtonArt::CurrencyRow("HealthPack"));
    EXPECT_EQ(popup->buyPriceArt->currentPriceIconCurrencyData, UIButtonArt::CurrencyRow("HardCurrency"));
    ASSERT_NE(popup->buyPriceArt->currentPriceIconCurrencyData, nullptr);
    EXPECT_FALSE(popup->buyPriceArt->gameObject()->activeSelf())
        << "the fixture's hard currency has no icon art";

    popup->OnTapBuyAndFullHeal();
    EXPECT_EQ(server->sent,
              (std::vector<std::string>{"convert HC_to_HP_5", "convert HC_to_HP_5", "heal H1"}));
    EXPECT_EQ(Res().GetCurrencyAmount("HardCurrency"), 60);
    EXPECT_EQ(replies, 1);
    EXPECT_TRUE(popup->closeScreenActive || popup->screenClosed);
}

// The team heal, with packs enough, asks for the hurt characters only, in one batch, then tells
// the caller and closes.
TEST_F(HealPopup, TheTeamHealSendsTheHurtCharactersInOneBatch) {
    auto a = At("H1", 50), full = At("H2", 100), c = At("H3", 90);
    Res().SetCurrencyToInventoryLocal("HealthPack", 6, nullptr); // 5 + 1 packs needed
    CharacterHealModalController* popup = Made();
    ASSERT_NE(popup, nullptr);
    popup->single = false;
    popup->characters = {a, full, c};
    int replies = 0;
    popup->callback = [&replies](bool success, const Engine::Json::Object*) { replies += success ? 1 : 0; };
    popup->Refresh(CharacterHealModalController::ModalType::REGULAR);
    EXPECT_EQ(popup->healPrice->text(), UIButtonArt::FormatPriceText(6, 6));
    popup->OnTapHeal();
    EXPECT_EQ(server->sent, std::vector<std::string>{"batch"});
    EXPECT_EQ(server->batch, (std::vector<std::string>{"H1", "H3"}));
    EXPECT_EQ(replies, 1);
    EXPECT_TRUE(popup->closeScreenActive || popup->screenClosed);
}

} // namespace
