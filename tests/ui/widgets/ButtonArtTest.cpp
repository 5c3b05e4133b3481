// The standard buttons' look: price texts, the colours by action and by usability, the rows of
// prices, the spawner that holds settings until its button exists, and the press feedback.
#include <gtest/gtest.h>

#include <string>

#include "core/ScenicUtils.h"
#include "engine/components/Animator.h"
#include "engine/platform/Input.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFixture.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/widgets/ButtonArtTesting.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonArtSpawner.h"
#include "ui/widgets/UIButtonFeedback.h"

using namespace Engine;
using namespace UiTest;
using namespace ButtonArtTest;
using Action = UIButtonArt::UIButtonAction;

namespace {

// Runs the price formatter over shortage, plenty, an exact match and a cost of 0, in both forms.
// Red stands for too little owned, green for enough, and white for a free price or when white is
// asked for.
TEST_F(ButtonArt, PriceTextsInThePlainAndTheFractionForm) {
    // In the fraction form the first colour covers the owned amount alone; this separator closes
    // it and turns the cost after it white.
    const std::string bar = "</color><alpha=#C0> / <#FFFFFF>";
    // Owned amounts may be shortened, so the expected text takes the same formatter rather than a
    // fixed spelling of 1200.
    const std::string owned1200 = OrvCore::ScenicUtils::FormatTruncateLargeNum(1200);
    struct Case {
        int cost, owned;
        bool fraction;
        // The text for a cost of 0, as "Gratis" below; when it is empty, "!!FREE" appears.
        const char* zero;
        // Asks for white instead of green. It does not hide a shortage: the first case sets it and
        // is still red.
        bool white;
        std::string expected;
    };
    // 120 owned of 500 is red, 900 of 500 green, and 500 of 500 still green, so the comparison
    // includes equality. With a cost of 0 the text is white whatever is owned, even 0 of 0.
    const Case cases[] = {
        {500, 120, false, "", true, "<#fc5659>500"},
        {500, 900, false, "", false, "<#1cc746>500"},
        {500, 900, false, "", true, "<#FFFFFF>500"},
        {500, 500, false, "", false, "<#1cc746>500"}, // exactly affordable
        {0, 900, false, "", false, "<#FFFFFF>!!FREE"},
        {0, 0, false, "Gratis", false, "<#FFFFFF>Gratis"},
        {500, 1200, true, "", false, "<#1cc746>" + owned1200 + bar + "500"},
        {500, 120, true, "", false, "<#fc5659>120" + bar + "500"},
        {0, 120, true, "", false, "<#FFFFFF>120" + bar + "!!FREE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cost) + " of " + std::to_string(c.owned));
        EXPECT_EQ(UIButtonArt::FormatPriceText(c.cost, c.owned, c.fraction, "", c.zero, c.white), c.expected);
    }
}

TEST_F(ButtonArt, TheActionPicksBackgroundAndColours) {
    struct Case {
        // A plain int, so that values outside the enum can be cast to Action and tried as well.
        int action;
        const char* background;
        int colour;
    };
    // The colour index is not simply the action plus one: Positive uses 6, Negative 7 and System
    // 5. Values outside the enum, 9 and -1, fall back to Utility with colour 2.
    const Case cases[] = {{0, "Progress", 1}, {1, "Utility", 2}, {2, "Restore", 3}, {3, "Special", 4},
                          {4, "Positive", 6}, {5, "Negative", 7}, {6, "System", 5},  {9, "Utility", 2},
                          {-1, "Utility", 2}};
    // The same art goes through the cases one after another, so a case also has to replace what
    // the previous one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        auto* button = art->GetComponent<Button>();
        art->UpdateButtonBackground(Action(c.action), button, nullptr);
        EXPECT_EQ(art->img_Background->sprite()->name, c.background);
        // One index serves both colour arrays, so each needs at least eight entries for index 7.
        EXPECT_EQ(art->val_ButtonName->color(), art->MainFontColor[std::size_t(c.colour)]);
        EXPECT_EQ(art->val_PurchaseCost->color(), art->PriceFontColor[std::size_t(c.colour)]);
        EXPECT_EQ(button->transition, Selectable::Transition::SpriteSwap);
        // The pressed sprite is the action's own background, while the disabled sprite is the same
        // for each action.
        EXPECT_EQ(button->spriteState.pressedSprite->name, c.background);
        EXPECT_EQ(button->spriteState.disabledSprite->name, "Disabled");
    }
}

TEST_F(ButtonArt, AnUnusableButtonIsGreyedAndComesBackWhite) {
    auto* button = art->GetComponent<Button>();
    // Gives the button action colours first, so that the grey, and later the white, are visible
    // changes.
    art->UpdateButtonBackground(Action::Special, button, nullptr);
    art->UpdateButtonInteractivity(false);
    // Unusable shows in several places: the name turns grey, the price and icon turn partly
    // transparent at 0.66 and 0.5, the Button stops taking input, and the objects meant for a
    // usable button are hidden.
    EXPECT_EQ(art->val_ButtonName->color(), kGrey);
    EXPECT_FLOAT_EQ(art->val_PurchaseCost->color().a, 0.66f);
    EXPECT_FLOAT_EQ(art->img_PurchaseIcon->color().a, 0.5f);
    EXPECT_FALSE(button->interactable());
    EXPECT_FALSE(art->InteractiveObjects[0]->activeSelf());

    art->UpdateButtonInteractivity(true);
    EXPECT_EQ(art->val_ButtonName->color(), Color::white()); // not the action colour again
    EXPECT_FLOAT_EQ(art->val_PurchaseCost->color().a, 1.0f);
    EXPECT_TRUE(button->interactable());
    EXPECT_TRUE(art->InteractiveObjects[0]->activeSelf());
}

// The calls build on each other: the permission for lower case given in the second call still
// holds in the third, which does not pass it. Reordering them would change the expected texts.
TEST_F(ButtonArt, LabelsAreLocalisedUpperCaseUntilLowerCaseIsAllowed) {
    art->UpdateButtonName("Buy now");
    EXPECT_EQ(art->val_ButtonName->text(), "BUY NOW");
    art->UpdateButtonName("Buy now", true);
    EXPECT_EQ(art->val_ButtonName->text(), "Buy now");
    art->UpdateButtonName("again");
    EXPECT_EQ(art->val_ButtonName->text(), "again"); // lower case stays allowed
    art->UpdateButtonPriceText("25");
    // The price gets a leading tag that keeps it from being broken across lines.
    EXPECT_EQ(art->val_PurchaseCost->text(), "<nobr>25");
}

TEST_F(ButtonArt, TheRowOfPricesIsRebuiltOnlyWhenWhatItShowsChanged) {
    const std::vector<std::string> texts{"10", "20"};
    // The two names tell the entries apart below; the sprites are shared pointers that the later
    // calls pass again, so that an unchanged list really is the same list.
    const std::vector<UIButtonArt::SpritePtr> sprites{Sprite::Create("Gold", {8, 8}), Sprite::Create("Gems", {8, 8})};
    // Rows the table does not know: equal to each other, and no icon to load.
    const std::vector<const CurrencyData*> rows{nullptr, nullptr};
    art->UpdateMultiPurchase(texts, sprites, rows);
    auto first = Entries();
    ASSERT_EQ(first.size(), 2u);
    // Entry i takes text i and sprite i, so the second entry shows Gems.
    EXPECT_EQ(first[1]->GetComponent<UIButtonMultiCurrencySection>()->currencyIcon->sprite()->name, "Gems");
    EXPECT_EQ(first[0]->GetComponent<UIButtonMultiCurrencySection>()->currencyText->text(), "<nobr>10");
    // The single price and the row exclude each other. The template entry is hidden too, since it
    // is there to be copied and not to be shown as a price.
    EXPECT_FALSE(art->SinglePriceLayoutGroup->activeSelf());
    EXPECT_FALSE(art->MultiPriceSection_Template->activeSelf());

    // A rebuild destroys the entries; a handle tells whether its entry is still the one shown.
    auto kept = [&](const Ref<GameObject>& entry) { return bool(entry); };
    // A raw pointer could not tell that its object was destroyed; the Ref turns false when that
    // happens.
    Ref<GameObject> entry(first[0]);
    art->UpdateMultiPurchase(texts, sprites, rows);
    EXPECT_TRUE(kept(entry)); // the same texts, sprites and rows: nothing rebuilt

    struct Case {
        const char* name;
        // An absent list is not the same as an unchanged one, which is why both lists are optional
        // and passed as nullopt in the cases.
        std::optional<std::vector<UIButtonArt::SpritePtr>> sprites;
        std::optional<std::vector<const CurrencyData*>> rows;
    };
    // The texts stay the same in these cases, so a rebuild can come only from the sprites or the
    // rows.
    const Case changes[] = {
        {"no sprite list", std::nullopt, rows},
        {"no currency rows", sprites, std::nullopt},
        {"other sprites", std::vector<UIButtonArt::SpritePtr>{sprites[1], sprites[0]}, rows},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.name);
        // Without this step the second and third case would be compared with the row of the case
        // before them, and not with the one the test means.
        art->UpdateMultiPurchase(texts, sprites, rows); // back to the first row
        // Taken after the first row is back, as the handles of earlier entries may belong to
        // destroyed objects.
        Ref<GameObject> shown(Entries()[0]);
        art->UpdateMultiPurchase(texts, c.sprites, c.rows);
        EXPECT_FALSE(kept(shown));
        EXPECT_EQ(Entries().size(), 2u);
        if (!c.sprites) {
            // Repeats the identical call: without a sprite list nothing counts as unchanged, so
            // even this one replaces the entries.
            Ref<GameObject> again(Entries()[0]);
            art->UpdateMultiPurchase(texts, c.sprites, c.rows); // an absent sprite list: every time
            EXPECT_FALSE(kept(again));
        }
    }

    // Two sprites are passed for one price; the single row takes the first, Gold.
    art->UpdateMultiPurchase({"5"}, sprites, std::nullopt); // one price: the single row
    EXPECT_TRUE(art->SinglePriceLayoutGroup->activeSelf());
    EXPECT_FALSE(art->MultiPriceLayoutGroup->activeSelf());
    EXPECT_EQ(art->val_PurchaseCost->text(), "<nobr>5");
    EXPECT_EQ(art->img_PurchaseIcon->sprite()->name, "Gold");

    // The same row of prices again after the single price: shown again, not taken as unchanged.
    art->UpdateMultiPurchase(texts, sprites, rows);
    // Texts, sprites and rows equal those of the last row built, so a check of the contents alone
    // would skip this call and leave the single price showing.
    EXPECT_TRUE(art->MultiPriceLayoutGroup->activeSelf());
    EXPECT_FALSE(art->SinglePriceLayoutGroup->activeSelf());
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(ButtonArt, CostsInCurrenciesTheTableLacksCountAsNothingOwned) {
    // Claims 1000 of any currency. A cost of 5 would be green if that balance were used; the red
    // below shows that a currency missing from the table counts as 0 owned.
    UIButtonArt::CurrencyBalance = [](const std::string&) { return 1000; };
    art->UpdateMultipurchaseByCosts({UIButtonArt::CostEntry("NoSuchCurrency", 5),
                                     UIButtonArt::CostEntry(std::vector<std::string>{"A", "B"}, 0)});
    auto entries = Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The tag against line breaks goes in front of the colour tag that the price formatter adds.
    EXPECT_EQ(entries[0]->GetComponent<UIButtonMultiCurrencySection>()->currencyText->text(), "<nobr><#fc5659>5");
    EXPECT_EQ(entries[1]->GetComponent<UIButtonMultiCurrencySection>()->currencyText->text(),
              "<nobr><#FFFFFF>!!FREE");
}

TEST_F(ButtonArt, ASpawnerAppliesWhatItWasGivenOnceItsButtonExists) {
    // The spawner reaches its template in two steps: its prefab name maps to a path, and the path
    // to this function. Both have to be set before the frames below.
    Resources::RegisterTemplate("Test/ActionButton", [] {
        GameObject* holder = GameObject::Create("ActionButtonTemplate");
        holder->AddComponent<RectTransform>();
        // The art sits below the holder, so the spawner has to look for it in the children of what
        // it creates.
        BuildArt(holder->transform());
        return holder;
    });
    UIPrefabs::Paths[UIButtonArtSpawner::ActionButtonPrefabName] = "Test/ActionButton";
    GameObject* slot = MakeBox("Slot", root(), {0, -400}, {400, 160});
    // Opaque white, so that the alpha of 0 checked later shows the slot's own image was made
    // invisible.
    AddImage(slot, Color(1, 1, 1, 1));
    MakeBox("Placeholder", slot->transform(), {0, 0}, {10, 10});
    auto* spawner = slot->AddComponent<UIButtonArtSpawner>();
    // No button exists yet, so these calls can only be stored; the checks after the frames show
    // that they were applied later.
    spawner->UpdateButtonName("Upgrade");
    spawner->UpdateButtonPriceText("300");
    spawner->UpdateMaxFontSize(28);
    spawner->UpdateButtonBackground(Action::Positive);
    EXPECT_FALSE(spawner->loadedButtonPrefab);
    Frame(2);

    ASSERT_TRUE(spawner->isInit);
    // The spawner holds the button by handle; the pointer is taken once the asserts show that the
    // button was made.
    UIButtonArt* made = spawner->loadedButtonPrefab.Get();
    ASSERT_NE(made, nullptr);
    // Upper case, so the stored name went through the art's own naming rule and was not copied
    // straight into the label.
    EXPECT_EQ(made->val_ButtonName->text(), "UPGRADE");
    EXPECT_EQ(made->val_PurchaseCost->text(), "<nobr>300");
    EXPECT_FLOAT_EQ(made->val_ButtonName->fontSizeMax, 28.0f);
    EXPECT_EQ(made->img_Background->sprite()->name, "Positive");
    EXPECT_FLOAT_EQ(slot->GetComponent<Image>()->color().a, 0.0f);
    EXPECT_NE(slot->GetComponent<HorizontalLayoutGroup>(), nullptr);
    EXPECT_EQ(slot->transform()->childCount(), 1); // the placeholder made way for the button

    spawner->UpdateButtonName("Later"); // settings after the start go straight through
    EXPECT_EQ(made->val_ButtonName->text(), "LATER");
    spawner->UpdateButtonInteractivity(false);
    EXPECT_EQ(made->val_ButtonName->color(), kGrey);
}

// The same slot and the same number of frames as in the successful case, but no path for the
// purchase style. The spawner must not count as initialised, and the name given to it stays
// stored.
TEST_F(ButtonArt, ASpawnerWithoutATemplateStaysEmptyAndKeepsItsSettings) {
    // The path table is shared between tests, so the entry is removed here rather than assumed
    // absent.
    UIPrefabs::Paths.erase(UIButtonArtSpawner::PurchaseButtonPrefabName);
    GameObject* slot = MakeBox("Slot", root(), {0, -400}, {400, 160});
    auto* spawner = slot->AddComponent<UIButtonArtSpawner>();
    spawner->uiButtonStyle = UIButtonArt::UIButtonStyle::Purchase;
    spawner->UpdateButtonName("Buy");
    Frame(2);
    EXPECT_FALSE(spawner->loadedButtonPrefab);
    EXPECT_FALSE(spawner->isInit);
    EXPECT_EQ(spawner->buttonNameText, "Buy");
}

TEST_F(ButtonArt, TheStandardTemplatesFillAnEmptySlotWithEitherStyle) {
    struct PathsGuard {
        // Runs on leaving the test, also when a failed assert returns early, so that the templates
        // registered here do not reach other tests.
        ~PathsGuard() {
            UIPrefabs::Paths.erase(UIButtonArtSpawner::ActionButtonPrefabName);
            UIPrefabs::Paths.erase(UIButtonArtSpawner::PurchaseButtonPrefabName);
        }
    } guard;
    // Removes what an earlier test may have set, such as the "Test/ActionButton" path, before the
    // standard templates register theirs.
    UIPrefabs::Paths.erase(UIButtonArtSpawner::ActionButtonPrefabName);
    UIPrefabs::Paths.erase(UIButtonArtSpawner::PurchaseButtonPrefabName);
    UIButtonArtSpawner::RegisterTemplates();

    auto spawn = [this](const char* name, UIButtonArt::UIButtonStyle style, float x) {
        auto* spawner = MakeBox(name, root(), {x, -400}, {360, 130})->AddComponent<UIButtonArtSpawner>();
        // Set before the first frame, because the style decides which template the spawner loads.
        spawner->uiButtonStyle = style;
        return spawner;
    };
    UIButtonArtSpawner* buy = spawn("BuySlot", UIButtonArt::UIButtonStyle::Purchase, -200);
    UIButtonArtSpawner* go = spawn("GoSlot", UIButtonArt::UIButtonStyle::Action, 200);
    auto* goButton = go->gameObject()->AddComponent<Button>(); // the slot is the button the art drives
    // Buy receives a full set of settings and go just a name, so go shows what the template brings
    // by itself.
    buy->UpdateButtonName("Buy");
    buy->UpdateButtonPriceText("250");
    buy->UpdateButtonPriceIcon(Sprite::Create("Icon_Gold", {10, 10}));
    buy->UpdateMaxFontSize(30);
    buy->UpdateButtonBackground(Action::Negative);
    go->UpdateButtonName("Go");
    Frame(2);

    ASSERT_TRUE(buy->isInit);
    UIButtonArt* bought = buy->loadedButtonPrefab.Get();
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(bought->uiButtonStyle, UIButtonArt::UIButtonStyle::Purchase);
    EXPECT_EQ(bought->val_ButtonName->text(), "BUY");
    EXPECT_FLOAT_EQ(bought->val_ButtonName->fontSizeMax, 30.0f);
    EXPECT_EQ(bought->val_PurchaseCost->text(), "<nobr>250");
    EXPECT_EQ(bought->img_PurchaseIcon->sprite()->name, "Icon_Gold");
    EXPECT_TRUE(bought->BottomPriceGroup->activeSelf());
    EXPECT_EQ(bought->img_Background->sprite(), bought->NegativeSprite);
    // Index 7 is the colour of Negative, as in the table of TheActionPicksBackgroundAndColours.
    EXPECT_EQ(bought->val_ButtonName->color(), bought->MainFontColor[7]);

    // Two prices make a row of two entries from the template's own entry.
    bought->UpdateMultiPurchase({"10", "20"}, std::nullopt, std::nullopt);
    int entries = 0;
    for (Transform* t : bought->MultiPriceLayoutGroup->transform()->children()) {
        // Inactive children are left out, so a hidden template entry in the group is not counted
        // as a price.
        entries += t->gameObject()->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(entries, 2);
    EXPECT_FALSE(bought->SinglePriceLayoutGroup->activeSelf());

    ASSERT_TRUE(go->isInit);
    UIButtonArt* action = go->loadedButtonPrefab.Get();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->uiButtonStyle, UIButtonArt::UIButtonStyle::Action);
    EXPECT_EQ(action->val_ButtonName->text(), "GO");
    EXPECT_FALSE(action->BottomPriceGroup); // an action button has no price line
    // No background was ever asked for, so this is the default action, Progress.
    EXPECT_EQ(action->img_Background->sprite(), action->ProgressSprite);
    go->UpdateButtonInteractivity(false);
    // Colour 0 is the one for an unusable button; the actions use 1 to 7.
    EXPECT_EQ(action->val_ButtonName->color(), action->MainFontColor[0]);
    // The Button on the slot, not one inside the template, is the one that was switched off and
    // given the disabled sprite.
    EXPECT_FALSE(goButton->interactable());
    EXPECT_EQ(goButton->spriteState.disabledSprite, action->DisabledSprite);

    // The templates carry the press feedback: the animated press and the frame that follows the
    // template's button.
    GameObject* made = bought->gameObject();
    EXPECT_TRUE(bought->initOnStart);
    auto* press = made->GetComponent<UIButtonScaleAnim>();
    ASSERT_NE(press, nullptr);
    ASSERT_NE(press->AnimController.Get(), nullptr);
    PointerEventData p(nullptr);
    // The press gets no enter event before it, so the pointer does not count as over the button
    // and letting go plays nothing more.
    press->OnPointerDown(p);
    press->OnPointerUp(p);
    EXPECT_EQ(press->AnimController->played(), (std::vector<std::string>{"UIButtonScale_Press"}))
        << "released off the button: no release state";
    auto* swap = made->GetComponent<UIButtonSpriteSwap>();
    ASSERT_NE(swap, nullptr);
    ASSERT_NE(swap->targetGraphic.Get(), nullptr);
    EXPECT_NE(swap->targetGraphic.Get(), bought->img_Background.Get()) << "a second image";
    // Acts on the template's own Button. The second image follows it at the next frame, hence the
    // step before the checks.
    made->GetComponent<Button>()->SetInteractable(false);
    Frame();
    // Rules out null first: if both sprites were null, the comparison after it would pass without
    // showing anything.
    ASSERT_NE(swap->targetGraphic->overrideSprite(), nullptr);
    EXPECT_EQ(swap->targetGraphic->overrideSprite(), swap->disabledSprite);
}

TEST_F(ButtonArt, AStandardTemplatePlacedWithoutASpawnerAppliesItsOwnArt) {
    // Builds the template directly and places it by hand, so no spawner passes settings on; the
    // art has to apply its own at its start.
    GameObject* made = UIButtonArtSpawner::BuildButtonTemplate(UIButtonArt::UIButtonStyle::Action);
    made->transform()->SetParent(root(), false);
    auto* placed = made->GetComponent<UIButtonArt>();
    // Action and label are written before the first frame, since the art reads them when it
    // starts. The label is set directly in lower case, and its change to CLAIM shows that the
    // start applied the naming rule to existing text.
    placed->uiButtonAction = Action::Restore;
    placed->val_ButtonName->SetText("claim");
    Frame();
    EXPECT_EQ(placed->img_Background->sprite(), placed->RestoreSprite);
    EXPECT_EQ(placed->val_ButtonName->text(), "CLAIM");
    // With no slot around it, the art drives the Button on its own object.
    EXPECT_EQ(placed->parentButton.Get(), made->GetComponent<Button>());
    EXPECT_EQ(made->GetComponent<Button>()->spriteState.pressedSprite, placed->RestoreSprite);
}

// --- press feedback -----------------------------------------------------------------------------

class PressFeedback : public UiFixture {
protected:
    // A positive id or 0 stands for a finger and has to match the id given to Input::BeginTouch;
    // -1 is the mouse.
    PointerEventData Pointer(int id) {
        PointerEventData data;
        data.pointerId = id;
        return data;
    }
};

TEST_F(PressFeedback, AHeldFingerShrinksTheButtonAndItSpringsBack) {
    GameObject* go = MakeBox("Scaled", root(), {0, 0}, {200, 100});
    go->AddComponent<Button>();
    auto* scale = go->AddComponent<UIButtonScale>();
    GameObject* extra = MakeBox("Shadow", root(), {0, -60}, {200, 20});
    // A start scale other than 1 tells multiplying by the press factor apart from setting it: the
    // object must reach 2 * 0.9 = 1.8, not 0.9.
    extra->transform()->SetLocalScale({2, 2, 1});
    scale->SetAdditionalScaleObjects({Ref<Transform>(extra->transform())});
    Frame();

    // The scaler checks whether its pointer is still held, so a pointer event alone is not enough;
    // a touch with the same id has to be down.
    Input::BeginTouch(0, {540, 960});
    auto finger = Pointer(0);
    scale->OnPointerDown(finger);
    Frame(3); // 0.05 s of 0.1 s
    EXPECT_NEAR(scale->currentScaleState(), 0.5f, 0.01f);
    // Six more frames make nine, about 0.15 s, longer than the 0.1 s of the animation. The state
    // stops at 1 and does not run past it.
    Frame(6);
    EXPECT_FLOAT_EQ(scale->currentScaleState(), 1.0f);
    EXPECT_NEAR(go->transform()->localScale().x, 0.9f, 1e-5f);
    EXPECT_NEAR(extra->transform()->localScale().x, 1.8f, 1e-5f); // from its own stored scale
    // Both the touch and the event end, as they would with a real finger; ten frames then leave
    // time for the way back.
    Input::EndTouch(0);
    scale->OnPointerUp(finger);
    Frame(10);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);

    // With no duration the state jumps; a mouse pointer never counts as held.
    scale->duration = 0;
    auto mouse = Pointer(-1);
    scale->OnPointerDown(mouse);
    // The press is accepted at first. The next frame finds no touch with id -1 and clears the
    // pointer, so the state is 0 again.
    EXPECT_EQ(scale->pointerID, -1);
    Frame();
    EXPECT_FLOAT_EQ(scale->currentScaleState(), 0.0f);
    EXPECT_EQ(scale->pointerID, UIButtonScale::INVALID_POINTER_ID);

    go->GetComponent<Button>()->SetInteractable(false); // an unusable button does not press
    // The same finger was accepted at the start of the test; now that the Button is not
    // interactable, the id is not even stored.
    scale->OnPointerDown(finger);
    EXPECT_EQ(scale->pointerID, UIButtonScale::INVALID_POINTER_ID);
}

TEST_F(PressFeedback, TheAnimatedPressPlaysItsStatesAndSwitchesThePlainScalerOff) {
    GameObject* go = MakeBox("Animated", root(), {0, 0}, {200, 100});
    go->AddComponent<Button>();
    auto* plain = go->AddComponent<UIButtonScale>();
    auto* animator = go->AddComponent<Animator>();
    auto* anim = go->AddComponent<UIButtonScaleAnim>();
    anim->AnimController.Reset(animator);
    // Holds without a frame in between: the animated press switches the plain scaler off as soon
    // as it is set up, as both would otherwise write the same scale.
    EXPECT_FALSE(plain->enabled());
    auto p = Pointer(0);
    // Entering without a press plays nothing. After the press, leaving plays Reset, coming back
    // plays Press again, and letting go over the button plays Release: four states from six
    // events.
    anim->OnPointerEnter(p);
    anim->OnPointerDown(p);
    anim->OnPointerExit(p);
    anim->OnPointerEnter(p);
    anim->OnPointerUp(p);
    anim->OnPointerUp(p); // not down: nothing
    EXPECT_EQ(animator->played(), (std::vector<std::string>{"UIButtonScale_Press", "UIButtonScale_Reset",
                                                             "UIButtonScale_Press", "UIButtonScale_Release"}));
}

TEST_F(PressFeedback, ASecondImageFollowsTheButtonsStates) {
    GameObject* go = MakeBox("Swapped", root(), {0, 0}, {200, 100});
    auto* button = go->AddComponent<Button>();
    // The followed image is a child apart from the button, so the Button's own transition does not
    // touch it.
    auto* image = AddImage(MakeBox("Face", go->transform(), {0, 0}, {100, 50}));
    auto* swap = go->AddComponent<UIButtonSpriteSwap>();
    swap->targetGraphic.Reset(image);
    swap->highlightedSprite = Sprite::Create("Lit", {4, 4});
    swap->pressedSprite = Sprite::Create("Down", {4, 4});
    swap->disabledSprite = Sprite::Create("Off", {4, 4});
    Frame();
    // Reads the override sprite by name; "(own)" means there is no override and the image shows
    // its own sprite.
    auto shown = [&] { return image->overrideSprite() ? image->overrideSprite()->name : std::string("(own)"); };

    auto p = Pointer(0);
    swap->OnPointerEnter(p);
    EXPECT_EQ(shown(), "Lit");
    // Marks this object as the one being pressed in the event data before the down event is sent.
    p.SetPointerPress(go);
    swap->OnPointerDown(p);
    EXPECT_EQ(shown(), "Down");
    swap->OnPointerExit(p); // moved off while down: lit
    EXPECT_EQ(shown(), "Lit");
    // The pointer has already left, so letting go returns to the image's own sprite and not to the
    // lit one.
    swap->OnPointerUp(p);
    EXPECT_EQ(shown(), "(own)");

    button->SetInteractable(false);
    // Nothing tells the follower that the Button changed; it finds out during its frame update, so
    // a step is needed in both directions.
    Frame();
    EXPECT_EQ(swap->currentSelectionState(), UIButtonSpriteSwap::SelectionState::Disabled);
    EXPECT_EQ(shown(), "Off");
    button->SetInteractable(true);
    Frame();
    EXPECT_EQ(shown(), "(own)");

    // Disabled follows the button's being active and unusable, not the follower's own switch.
    swap->SetEnabled(false);
    button->SetInteractable(false);
    BaseEventData select;
    // The select event makes the follower work out its state anew. No frame runs here, so the
    // result cannot come from the update.
    swap->OnSelect(select);
    EXPECT_EQ(swap->currentSelectionState(), UIButtonSpriteSwap::SelectionState::Disabled);
    EXPECT_EQ(shown(), "Off");
    swap->SetEnabled(true);
    button->SetInteractable(true);
    // With the button usable again and the selection gone, no special state is left, and the event
    // alone brings it back to Normal.
    swap->OnDeselect(select);
    EXPECT_EQ(swap->currentSelectionState(), UIButtonSpriteSwap::SelectionState::Normal);
    // A switched-off button is not active: its unusable state does not show Disabled.
    button->SetEnabled(false);
    button->SetInteractable(false);
    // Here the frame update is what is tested: the Button is unusable, but since it is also
    // switched off, the follower keeps the image's own sprite.
    Frame();
    EXPECT_NE(swap->currentSelectionState(), UIButtonSpriteSwap::SelectionState::Disabled);
    EXPECT_EQ(shown(), "(own)");
}

} // namespace
