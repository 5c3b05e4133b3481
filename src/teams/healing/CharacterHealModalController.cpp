/*
 * Builds the heal popup, fills it from the current pack balance and carries its button taps
 * through to the server. Opening queues a screen info whose entries PushRoutine copies into the
 * members; Compute then derives the numbers and Refresh turns them into texts and visible buttons.
 * A tap sends a request through HealingManager, and the reply handler closes the popup, redraws it
 * or starts the next request. Buying and single heals therefore run as chains of replies, each
 * working from freshly read balances. Replies hold a Ref to the popup and check it, since it may
 * be gone when they arrive.
 */
#include "teams/healing/CharacterHealModalController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "characters/CharacterItem.h"
#include "core/data/MiscParams.h"
#include "core/data/OrvLocalization.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Text.h"
#include "gear/economy/CurrencyDataManager.h"
#include "session/economy/EconomyMessages.h"
#include "session/economy/QFResourceData.h"
#include "store/CurrencyPrompts.h"
#include "store/StoreDataManager.h"
#include "teams/healing/HealingManager.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"

namespace {

constexpr const char* kTemplatePath = "UI/Popups/CharacterHealModal";

// The buttons find their handlers by these strings, so each one must stay equal to the name
// BuildModal passes for it.
[[maybe_unused]] const bool registered = [] {
    using C = CharacterHealModalController;
    Engine::Methods::Register<C>("OnTapHeal", &C::OnTapHeal);
    Engine::Methods::Register<C>("OnTapBuyAndFullHeal", &C::OnTapBuyAndFullHeal);
    Engine::Methods::Register<C>("OnTapBattle", &C::OnTapBattle);
    Engine::Methods::Register<C>("OnTapCancel", &C::OnTapCancel);
    return true;
}();

std::string Loc(const char* key, const char* fallback) {
    return OrvCore::OrvLocalization::Get(key, fallback);
}

std::string Replace(std::string text, std::string_view token, const std::string& value) {
    Engine::ReplaceAll(text, token, value);
    return text;
}

int Balance(const std::string& currency) {
    // Without loaded resources the balance reads as 0, so every pack a heal takes counts as
    // missing.
    const QFResourceData* res = Economy::Resources();
    return res ? res->GetCurrencyAmount(currency) : 0;
}

std::string CurrencyNameOf(const std::string& id) {
    const CurrencyData* row =
        CurrencyDataManager::HasInstance() ? CurrencyDataManager::Instance().GetData(id, true) : nullptr;
    // An id with no currency row is shown as it is, which keeps the sentence in the popup
    // readable.
    return row ? row->CurrencyName() : id;
}

// The price icon of a group: a small image left of its price text, driven by a button art so
// that it shows the currency's icon as the game's other prices do.
UIButtonArt* PriceIcon(Engine::Transform* group, const char* name) {
    using namespace ScreenLayout;
    Engine::GameObject* holder = Box(name, group, {-160, -55}, {36, 36});
    auto* art = holder->AddComponent<UIButtonArt>();
    art->img_PurchaseIcon.Reset(
        Paint(Box("Icon", holder->transform(), {0, 0}, {36, 36}), Engine::Color::white()));
    return art;
}

// The icon of a currency on a group's price; a currency without icon art (or without a row)
// leaves the price alone rather than beside an empty square.
void ShowPriceIcon(const Engine::Ref<UIButtonArt>& art, const std::string& currencyId) {
    if (!art) {
        return;
    }
    const CurrencyData* row = UIButtonArt::CurrencyRow(currencyId);
    art->UpdateButtonPriceIconByCurrencyData(row);
    // The art is updated first even when row is null; the null then hides the whole icon object,
    // which also clears what an earlier Refresh showed.
    UIUtils::SetShown(art->gameObject(), row && !UIButtonArt::IconTextureOf(*row).empty());
}

Engine::GameObject* BuildModal() {
    using namespace ScreenLayout;
    Engine::GameObject* root = ScreenRoot("CharacterHealModal", 15);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -40}, {860, 760});
    auto* popup = root->AddComponent<CharacterHealModalController>();
    popup->showCloseButton = false;
    popup->valImproveDescription.Reset(
        Label(Box("Description", content->transform(), {0, 195}, {800, 330}), "", 30));
    // The buttons share one row; each group sits in its own place so no two overlap.
    Engine::GameObject* heal = Box("HealRoot", content->transform(), {-210, -110}, {380, 150});
    popup->healRoot.Reset(heal);
    // The heal button starts with an empty text and hands its label back through this pointer,
    // because Refresh rewrites the wording. The other buttons keep fixed keys.
    Engine::TextLabel* healLabel = nullptr;
    Engine::Button* healButton = MakeButton("HealButton", heal->transform(), {0, 20}, {360, 100}, "", &healLabel);
    healButton->onClick.AddPersistentListener(popup, "OnTapHeal");
    popup->healButtonArt.Reset(healButton);
    popup->healLabel.Reset(healLabel);
    popup->healPrice.Reset(BlankText("HealPrice", heal->transform(), {20, -55}, {300, 40}, 28));
    popup->healPriceArt.Reset(PriceIcon(heal->transform(), "HealPriceIcon"));
    Engine::GameObject* buy = Box("BuyRoot", content->transform(), {0, -275}, {380, 150});
    popup->buyRoot.Reset(buy);
    Engine::Button* buyButton =
        KeyButton("BuyButton", buy->transform(), {0, 20}, {360, 100}, "!!HEAL_BUY_BUTTON", popup, "OnTapBuyAndFullHeal");
    popup->buyButtonArt.Reset(buyButton);
    popup->buyPrice.Reset(BlankText("BuyPrice", buy->transform(), {20, -55}, {300, 40}, 28));
    popup->buyPriceArt.Reset(PriceIcon(buy->transform(), "BuyPriceIcon"));
    Engine::GameObject* cancel = Box("CancelRoot", content->transform(), {210, -110}, {380, 150});
    popup->cancelRoot.Reset(cancel);
    KeyButton("CancelButton", cancel->transform(), {0, 20}, {360, 100}, "!!BUTTON_CANCEL", popup, "OnTapCancel");
    // This group takes the same place as the cancel group, so Refresh must not show both at once.
    // It starts hidden until a health warning needs it.
    Engine::GameObject* go = Box("GoRoot", content->transform(), {210, -110}, {380, 150});
    popup->goRoot.Reset(go);
    KeyButton("GoButton", go->transform(), {0, 20}, {360, 100}, "!!PREMATCH_HEAL_CONTINUE", popup, "OnTapBattle");
    go->SetActive(false);
    popup->frameRoot.Reset(frameRoot);
    popup->contentRoot.Reset(content);
    return root;
}

} // namespace

void CharacterHealModalController::RegisterTemplate() {
    // Both steps can be repeated: a template already registered is kept, and try_emplace leaves an
    // existing path for the short name alone.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildModal);
    }
    UIPrefabs::Paths.try_emplace(kShortName, kTemplatePath);
}

void CharacterHealModalController::OpenHealModal(const CharacterList& characters, bool single,
                                                 OrvCore::MessageCallback callback, ModalType type,
                                                 std::function<void()> battleContinueCallback, bool showAsWarning) {
    // With no UI manager the call ends here and neither callback is run, so a caller can't count
    // on an answer.
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    // PushRoutine reads each entry back by the same key and type, so a change to either has to be
    // made in both places.
    info->Add(kCharacterList, characters);
    info->Add(kCallBack, std::move(callback));
    info->Add(kContinueCallBack, std::move(battleContinueCallback));
    info->Add(kSingleHeal, single);
    info->Add(kType, type);
    info->Add(kShowAsWarning, showAsWarning);
    UIManager::Instance()->QueuePush(kShortName, std::move(info));
}

Engine::Routine CharacterHealModalController::PushRoutine(InfoPtr info) {
    // The members have to be filled before Populate, which reads them, and info is moved away to
    // the base routine at the end. Without an info the members keep their current values.
    if (info) {
        characters = info->TryGet<CharacterList>(kCharacterList);
        callback = info->TryGet<OrvCore::MessageCallback>(kCallBack);
        battleContinueCallback = info->TryGet<std::function<void()>>(kContinueCallBack);
        single = info->TryGet<bool>(kSingleHeal);
        type_ = info->TryGet<ModalType>(kType);
        showAsWarning = info->TryGet<bool>(kShowAsWarning);
    }
    // A list entry that is no character is left out: it has nothing to heal.
    std::erase(characters, nullptr);
    // A single heal works on the first remaining character. With an empty list it is null, which
    // the pack count, the description and HealingManager each handle.
    character = single && !characters.empty() ? characters.front() : nullptr;
    Populate(type_);
    co_await PopupContentScreen::PushRoutine(std::move(info));
}

void CharacterHealModalController::Populate(ModalType type) {
    // This title stays for a single heal; for a team, Refresh replaces it with one that fits the
    // type.
    SetTitle(Loc("!!HEAL_FULL_TITLE", "NEED HEALTH PACKS"), showAsWarning, titleWidth, true);
    Refresh(type);
}

int CharacterHealModalController::GetMaxHealHealthPackCount() const {
    if (single) {
        return character ? character->GetRequiredHealthPackCountToMaxHealth() : 0;
    }
    int sum = 0;
    // Entries are used without a null check because PushRoutine has already removed the null ones;
    // HealCharacter relies on the same.
    for (const auto& c : characters) {
        sum += c->GetRequiredHealthPackCountToMaxHealth();
    }
    return sum;
}

// Example: a heal that takes 12 packs with 5 owned gives need 7. If a package turns 100 of its
// source currency into 5 packs, 7 / 5 rounds up to 2 packages, so targetAmount is 10 and
// currencyAmount 200.
CharacterHealModalController::Figures CharacterHealModalController::Compute() const {
    Figures f;
    f.packCount = GetMaxHealHealthPackCount();
    f.owned = Balance("HealthPack");
    // Goes negative when more packs are owned than the heal takes. Callers test it against 0 or 1,
    // and the text clamps it.
    f.need = f.packCount - f.owned;
    // The test on CurrencyCountTo also guards the division below. Without a usable package the
    // amounts to buy stay 0.
    if (const StoreData* package = HealingManager::ConversionPackage(); package && package->CurrencyCountTo > 0) {
        const int packages =
            f.need > 0 ? static_cast<int>(std::ceil(float(f.need) / float(package->CurrencyCountTo))) : 0;
        f.targetAmount = packages * package->CurrencyCountTo;
        f.currencyAmount = packages * package->CurrencyCountFrom;
    }
    f.healAmount = f.owned * MiscParams::HealthPackHealAmount();
    return f;
}

// Can run again while the popup is open, for instance when a warning turns into the buying offer,
// so it sets the text and visibility of every group afresh instead of relying on what was shown
// before.
void CharacterHealModalController::Refresh(ModalType type) {
    type_ = type;
    const Figures f = Compute();
    const StoreData* package = HealingManager::ConversionPackage();
    const std::string target = CurrencyNameOf("HealthPack");
    const std::string source = package ? CurrencyNameOf(package->CurrencyConvertFrom) : std::string();
    // Decided for a single character only; it switches the description, the price and the button
    // text together to a revival at 1 HP for one pack.
    const bool knockedOut = single && character && character->CalculateIsInjured();
    std::string text;
    if (single) {
        text = Loc("!!HEAL_FULL_DESC", "You need <healthpack_amount> more <target_currency> to completely heal this "
                                       "survivor. Purchase <target_amount> <target_currency> for <currency_amount> "
                                       "<source_currency>?") +
               "\n\n" +
               (knockedOut ? Loc("!!HEAL_SINGLE_KOED_DESC",
                                 "You may insted revive at 1 HP using 1 health packs from your inventory.")
                           : Loc("!!HEAL_SINGLE_DESC", "You may insted partially heal for <heal_amount> HP using "
                                                       "only the health packs remaining in your inventory."));
    } else {
        // A warning keeps its own offer even when packs are missing. The shortage comes up on the
        // tap, when OnTapHeal refreshes as REGULAR and lands in the buying branch.
        switch (type) {
        case ModalType::HEALTH_WARNING:
            SetTitle(Loc("!!PREMATCH_LOW_HEALTH_WARNING_TITLE", "LOW HEALTH"), showAsWarning, titleWidth, true);
            text = Loc("!!PREMATCH_LOW_HEALTH_WARNING_DESC",
                       "Your team's health is low.\n\nRevive and heal all survivors for <heal_currency_amount> "
                       "<target_currency> before entering battle?");
            break;
        case ModalType::KO_WARNING:
            SetTitle(Loc("!!PREMATCH_KOED_WARNING_TITLE", "SURVIVORS KO'ED"), showAsWarning, titleWidth, true);
            text = Loc("!!PREMATCH_KOED_WARNING_DESC", "KO'ed survivors cannot enter battle.\n\nRevive and heal all "
                                                       "survivors for <heal_currency_amount> <target_currency>?");
            break;
        case ModalType::REGULAR:
            if (f.need > 0) {
                SetTitle(Loc("!!HEAL_FULL_TITLE", "NEED HEALTH PACKS"), showAsWarning, titleWidth, true);
                text = Loc("!!HEAL_FULL_ALL_DESC", "You need <healthpack_amount> more <target_currency> to "
                                                   "completely heal all survivors. Purchase <target_amount> "
                                                   "<target_currency> for <currency_amount> <source_currency>?");
            } else {
                SetTitle(Loc("!!HEAL_FULL_ALL_TITLE", "HEAL ALL"), showAsWarning, titleWidth, true);
                // The buying text's key cannot also hold the plain offer: it has a key of its own.
                text = Loc("!!HEAL_FULL_ALL_OFFER", "Repair all racers for <heal_currency_amount> <target_currency>?");
            }
            break;
        }
        text = Replace(text, "<heal_currency_amount>", std::to_string(f.packCount));
    }
    // With 5 packs owned and 3 required, need is -2, and the clamp keeps a negative amount out of
    // the text.
    text = Replace(text, "<healthpack_amount>", std::to_string(std::max(0, f.need)));
    text = Replace(text, "<target_currency>", target);
    text = Replace(text, "<target_amount>", std::to_string(f.targetAmount));
    text = Replace(text, "<currency_amount>", std::to_string(f.currencyAmount));
    text = Replace(text, "<source_currency>", source);
    if (single) {
        text = Replace(text, "<heal_amount>", std::to_string(f.healAmount));
    }
    UIUtils::SetText(valImproveDescription, text);

    if (single) {
        // Holding no pack leaves nothing to spend on a partial heal, so just the purchase is
        // offered.
        UIUtils::SetShown(healRoot, f.owned > 0);
        // The second argument is the balance held. A revival costs 1 pack; a partial heal is
        // priced at the whole balance, matching the HP figure computed from all owned packs.
        UIUtils::SetText(healPrice, knockedOut ? UIButtonArt::FormatPriceText(1, f.owned)
                                               : UIButtonArt::FormatPriceText(f.owned, f.owned));
        UIUtils::SetText(healLabel,
                         knockedOut ? Loc("!!!!HEAL_SINGLE_BUTTON_KOED_DESC", "REVIVE AT 1 HP")
                                    : Replace(Loc("!!HEAL_SINGLE_BUTTON_DESC", "HEAL <amount> HP"), "<amount>",
                                              std::to_string(f.healAmount)));
        UIUtils::SetShown(cancelRoot, false);
        UIUtils::SetShown(buyRoot, true);
        UIUtils::SetShown(goRoot, false);
    } else {
        // For a team, heal and buy exclude each other, and so do cancel and go. A health warning
        // gives heal and go, a KO warning heal and cancel, REGULAR with packs missing buy and
        // cancel, and REGULAR with enough packs heal and cancel.
        const bool warning = type == ModalType::HEALTH_WARNING;
        const bool buying = type == ModalType::REGULAR && f.need > 0;
        UIUtils::SetShown(healRoot, !buying);
        UIUtils::SetShown(buyRoot, buying);
        UIUtils::SetShown(cancelRoot, !warning);
        UIUtils::SetShown(goRoot, warning);
        UIUtils::SetText(healPrice, UIButtonArt::FormatPriceText(f.packCount, f.owned));
        UIUtils::SetText(healLabel, Loc("!!HEAL_ALL_BUTTON", "HEAL ALL"));
    }
    ShowPriceIcon(healPriceArt, "HealthPack");
    UIUtils::SetText(buyPrice, std::to_string(f.currencyAmount));
    ShowPriceIcon(buyPriceArt, package ? package->CurrencyConvertFrom : std::string());
}

void CharacterHealModalController::OnTapHeal() {
    Engine::Ref<CharacterHealModalController> self(this);
    if (single) {
        // Always the heal to full: with fewer packs than it takes, the server revives a knocked-out
        // character at 1 HP with one pack, or spends every pack held, and the reply handler goes on.
        const int packsBefore = Balance("HealthPack");
        HealCharacter([self, packsBefore](bool success, const Engine::Json::Object* payload) {
            if (self) {
                self->CharacterSingleHealCallBack(success, payload, packsBefore);
            }
        });
        return;
    }
    // A team heal is not sent while packs are missing: the same popup turns into the purchase
    // offer, and the next tap is on the buy button.
    if (Compute().need > 0) {
        Refresh(ModalType::REGULAR);
        return;
    }
    HealCharacter([self](bool success, const Engine::Json::Object* payload) {
        if (self) {
            self->CharacterHealMaxCallBack(success, payload);
        }
    });
}

void CharacterHealModalController::HealCharacter(OrvCore::MessageCallback done) {
    if (single) {
        HealingManager::SendHealMax(character, std::move(done));
        return;
    }
    CharacterList hurt;
    for (const auto& c : characters) {
        // Stat 0 serves as the full HP here. Characters already at it are left out, so the batch
        // names just those with something to heal.
        if (c->CalculateCurrentHP() < c->GetStat(0)) {
            hurt.push_back(c);
        }
    }
    HealingManager::SendHealListMax(hurt, std::move(done));
}

// The last step of the buying path. OnTapBuyAndFullHeal calls it directly with success once the
// packs suffice, so there it answers no request of its own.
void CharacterHealModalController::MaxHealStartCallBack(bool success, const Engine::Json::Object*) {
    if (!success) {
        return;
    }
    Engine::Ref<CharacterHealModalController> self(this);
    HealCharacter([self](bool healed, const Engine::Json::Object* payload) {
        if (self) {
            self->CharacterHealMaxCallBack(healed, payload);
        }
    });
}

void CharacterHealModalController::CurrencyConversionCallBack(bool success, const Engine::Json::Object*) {
    if (success) {
        // Going back to the buy handler makes the purchase a loop: it measures the need again from
        // the new balance, then either buys the next package or heals.
        OnTapBuyAndFullHeal();
    }
}

// A failed heal leaves the popup as it was; the refusal was reported.
void CharacterHealModalController::CharacterHealMaxCallBack(bool success,
                                                            const Engine::Json::Object* payload) {
    if (!success) {
        return;
    }
    // The opener's callback runs before the popup closes, and on success only; a refusal does not
    // reach it.
    if (callback) {
        callback(true, payload);
    }
    CloseScreen();
}

void CharacterHealModalController::CharacterSingleHealCallBack(bool success,
                                                               const Engine::Json::Object* payload,
                                                               int packsBefore) {
    if (!success) {
        return;
    }
    // Runs after every successful round, so one tap on heal can call the opener's callback more
    // than once.
    if (callback) {
        callback(true, payload);
    }
    if (!character || character->CalculateCurrentHP() >= character->GetStat(0)) {
        CloseScreen();
        return;
    }
    // A heal that spent no pack would be asked again for ever: the popup shows what is left instead.
    const int packs = Balance("HealthPack");
    // Example: a knocked-out character with 5 packs is revived for 1, so 4 are left, fewer than
    // the 5 before, and another heal is sent. When that one spends all 4, the balance is 0 and the
    // popup is redrawn with the purchase offer.
    if (packs < 1 || packs >= packsBefore) {
        Refresh(ModalType::REGULAR);
    } else {
        OnTapHeal();
    }
}

void CharacterHealModalController::OnTapBuyAndFullHeal() {
    const Figures f = Compute();
    const StoreData* package = HealingManager::ConversionPackage();
    // Checked before the package, so a heal that the owned packs already cover works even when no
    // package is on sale.
    if (f.need < 1) {
        MaxHealStartCallBack(true, nullptr);
        return;
    }
    if (!package || package->CurrencyCountTo <= 0) {
        HealingManager::BuyPacks(0, nullptr); // says that packs cannot be bought
        return;
    }
    // Prices everything still missing, not just the next package. With need 7 and 5 packs per
    // package the test asks for two packages; after the first exchange need is 2 and it asks for
    // one.
    const int cost = static_cast<int>(std::ceil(float(f.need) / float(package->CurrencyCountTo))) *
                     package->CurrencyCountFrom;
    Engine::Ref<CharacterHealModalController> self(this);
    // Testing the full price up front keeps the chain from starting when the balance covers just
    // some of the packages.
    if (Balance(package->CurrencyConvertFrom) >= cost) {
        // One package per exchange, until the packs cover the heal.
        HealingManager::BuyPacks(0, [self](bool success, const Engine::Json::Object* payload) {
            if (self) {
                self->CurrencyConversionCallBack(success, payload);
            }
        });
        return;
    }
    std::string message = Loc("!!Wrestler_Resurrect_Body", "Spend <cost> <currency>?");
    message = Replace(message, "<cost>", std::to_string(cost));
    message = Replace(message, "<currency>", CurrencyNameOf(package->CurrencyConvertFrom));
    // The prompt gets the full cost, and its continuation enters this method again from the top,
    // so need and balance are measured anew before anything is exchanged.
    CurrencyPrompts::ShowHardCurrencyPurchasePrompt(message, Loc("!!CURRENCY_CASH_HEALTHPACK_PURCHASE", ""), cost,
                                                    [self] {
                                                        if (self) {
                                                            self->OnTapBuyAndFullHeal();
                                                        }
                                                    },
                                                    Loc("!!Wrestler_Resurrect", ""), {}, {}, {"roster", "revive"});
}

void CharacterHealModalController::OnTapBattle() {
    // The match goes on from the popup's own close, so the start's warnings find it gone.
    auto go = battleContinueCallback;
    CloseScreen();
    if (go) {
        go();
    }
}

void CharacterHealModalController::OnTapCancel() {
    CloseScreen();
}
