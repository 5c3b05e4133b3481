// The templates of the mail screen, its message and reward tiles, the reveal popup and the
// rewards-claimed popup.
#include <memory>

#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "social/mail/MailScreens.h"
#include "ui/fades/GlobalBGScreenFadeController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/screens/UITabManager.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/GenericTabButtonLayout.h"

namespace {

using namespace ScreenLayout;
using Screen = MailMainController;
using Tile = MailTileScript;
using Reveal = MailRevealController;
using Earned = MailRewardEarnedController;

// Runs once during static initialisation, before any template is built, and nothing reads the flag
// afterwards. Names are kept per type, so OnDelete and OnClickBack can stand for both the screen
// and the reveal. The builders below wire their buttons by these strings, which the compiler does
// not check: a handler renamed here has to be renamed in its AddPersistentListener or KeyButton
// call too.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<Screen>("OnClickMessages", &Screen::OnClickMessages);
    Register<Screen>("OnClickRewards", &Screen::OnClickRewards);
    Register<Screen>("OnSelectAll", &Screen::OnSelectAll);
    Register<Screen>("OnClaimAll", &Screen::OnClaimAll);
    Register<Screen>("OnDelete", &Screen::OnDelete);
    Register<Screen>("OnClickBack", &Screen::OnClickBack);
    Register<Tile>("OnClicked", &Tile::OnClicked);
    Register<Tile>("OnCheckMarkClicked", &Tile::OnCheckMarkClicked);
    Register<Tile>("OnClaimClicked", &Tile::OnClaimClicked);
    Register<MailEventTileScript>("OnClick", &MailEventTileScript::OnClick);
    Register<Reveal>("OnNext", &Reveal::OnNext);
    Register<Reveal>("OnPrev", &Reveal::OnPrev);
    Register<Reveal>("OnClaim", &Reveal::OnClaim);
    Register<Reveal>("OnDelete", &Reveal::OnDelete);
    Register<Reveal>("ClickExternalUrl", &Reveal::ClickExternalUrl);
    Register<Reveal>("MenuHideFunc", &Reveal::MenuHideFunc);
    Register<Reveal>("ResetMail", &Reveal::ResetMail);
    Register<Reveal>("OnClickBack", &Reveal::OnClickBack);
    Register<Earned>("OnClickOK", &Earned::OnClickOK);
    return true;
}();

// A row that lays its reward item tiles out side by side, centred.
Engine::GameObject* RewardRow(Engine::GameObject* box) {
    auto* row = box->AddComponent<Engine::HorizontalLayoutGroup>();
    // The row neither resizes nor stretches its children, so item tiles keep their own size and
    // sit packed around the middle. Three tiles take their three widths plus two gaps of 16, which
    // is 32. The box is returned so that a call can be nested inside a Reset.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    row->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
    row->SetSpacing(16);
    return box;
}

// Builds both kinds of mail tile. The reward flag changes the object's name, adds the reward grid
// and sets the click sound; the rest is shared, so a layout change here moves both kinds.
Engine::GameObject* BuildTile(Engine::Transform* parent, bool reward) {
    Engine::GameObject* root = Box(reward ? "MailRewardTile" : "MailMessageTile", parent, {0, 0}, {980, 150});
    Paint(root, Engine::Color(0.13f, 0.15f, 0.22f), "UI_Button");
    auto* tile = root->AddComponent<Tile>();
    tile->rewardTile = reward;
    // The whole tile is a button for opening the mail; the check box and the claim button below
    // carry handlers of their own on top of it.
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClicked");
    Engine::Transform* t = root->transform();
    tile->TitleText.Reset(Label(Box("Title", t, {-120, 40}, {600, 44}), "", 32));
    // Two lines of the message fit under its title.
    tile->DescText.Reset(Label(Box("Desc", t, {-120, -5}, {600, 40}), "", 20));
    if (reward) {
        // Reached for reward tiles only. On a message tile RewardGrid stays unset, so code that
        // handles both kinds has to test it or rewardTile first.
        tile->RewardGrid.Reset(RewardRow(Box("RewardGrid", t, {-120, -25}, {600, 90})));
    }
    tile->SenderName.Reset(Label(Box("Sender", t, {-120, -45}, {600, 34}), "", 22));
    Engine::GameObject* dot = Box("Unread", t, {-460, 55}, {24, 24});
    // Not a raycast target, so a press on the dot goes to the tile's button beneath it.
    Paint(dot, Engine::Color(0.95f, 0.3f, 0.25f))->raycastTarget = false;
    tile->UnreadStackObject.Reset(dot);
    Engine::GameObject* check = Box("CheckBox", t, {-430, -20}, {70, 70});
    Paint(check, Engine::Color(0.3f, 0.32f, 0.4f));
    check->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnCheckMarkClicked");
    KeyLabel(Box("Label", check->transform(), {0, -50}, {120, 30}), "!!MAIL_SELECT", 20);
    Engine::GameObject* mark = Box("CheckMark", check->transform(), {0, 0}, {50, 50});
    // The mark covers most of the box (50 of 70), so it lets presses through to the box's button;
    // otherwise it would be the thing hit when unticking.
    Paint(mark, Engine::Color(0.3f, 0.8f, 0.4f))->raycastTarget = false;
    tile->CheckMark.Reset(mark);
    // The group, not the button inside it, is what gets switched on and off, and it starts hidden.
    // Positions are centres: at x 370 and 200 wide it spans 270 to 470, clear of the texts, which
    // end at -120 + 300 = 180, and inside the tile's right edge at 490.
    Engine::GameObject* claim = Box("ClaimButtonGroup", t, {370, 0}, {200, 90});
    KeyButton("Claim", claim->transform(), {0, 0}, {200, 90}, "!!BUTTON_CLAIM", tile, "OnClaimClicked");
    claim->SetActive(false);
    tile->ClaimButtonGroup.Reset(claim);
    if (reward) {
        tile->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    }
    // Stays inactive because the finished tile is a pattern hanging under the screen's root: left
    // active, it would be drawn at the centre of the screen.
    root->SetActive(false);
    return root;
}

Engine::GameObject* BuildEventTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("MailEventTile", parent, {0, 0}, {980, 200});
    Paint(root, Engine::Color(0.13f, 0.15f, 0.22f), "UI_Button");
    auto* tile = root->AddComponent<MailEventTileScript>();
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(tile, "OnClick");
    Engine::Transform* t = root->transform();
    // The picture is as large as the tile and is created before the texts, so as an earlier
    // sibling it is drawn beneath them. White leaves the colours of its texture untinted.
    Engine::GameObject* picture = Box("TileImage", t, {0, 0}, {980, 200});
    Paint(picture, Engine::Color::white())->raycastTarget = false;
    tile->TileImages.emplace_back(picture->GetComponent<Engine::Image>());
    tile->TitleText.Reset(Label(Box("Title", t, {-100, 50}, {700, 44}), "", 32));
    tile->DescText.Reset(Label(Box("Desc", t, {-100, 0}, {700, 40}), "", 24));
    // The countdown text sits on the blade's own object, so it stays invisible, whatever is
    // written to it, until the blade is activated.
    Engine::GameObject* blade = Box("InfoBlade", t, {300, -65}, {320, 50});
    tile->TimeLimitText.Reset(Label(blade, "", 24));
    blade->SetActive(false);
    tile->mInfoBlade.Reset(blade);
    root->SetActive(false);
    return root;
}

// A group of tweens on the mail's card, built inactive so that it collects them when it wakes; fill
// it with its tweens, then activate it.
UITweenController* CardGroup(const char* name, Engine::Transform* parent) {
    Engine::GameObject* holder = Engine::GameObject::Create(name, parent);
    holder->SetActive(false);
    auto* group = holder->AddComponent<UITweenController>();
    // Holds for every group made here, the reveal's slides included: the player can press buttons
    // while a group is still playing.
    group->DisableInput = false;
    group->ResetOnPlay = true;
    return group;
}

// The tween is added to the group's holder and pointed at the card, so one card can be the target
// of many tweens of the same type, each in its own group. The cast yields null if the card has no
// RectTransform, leaving the tween without a target. Any from or to value the caller does not set
// keeps the default of T, which the scale tweens of the reveal rely on.
template <class T> T* CardTween(UITweenController* group, Engine::GameObject* card, float duration) {
    auto* tween = group->gameObject()->AddComponent<T>();
    tween->target.Reset(dynamic_cast<Engine::RectTransform*>(card->transform()));
    tween->duration = duration;
    // Played by its group only.
    tween->SetEnabled(false);
    return tween;
}

// A claim bar button's show and hide: a short fade of its canvas group, the groups kept on the
// screen's root so that they stay awake while the bar and its buttons are hidden. The fades do not
// lock input: the rest of the screen stays usable while a button comes and goes.
TweenVisibility* ButtonFades(const std::string& name, Engine::GameObject* button, Engine::Transform* root) {
    // The alpha tweens fade through this group. It is fetched if the button already has one, so a
    // button never ends up with two.
    button->GetOrAddComponent<Engine::CanvasGroup>();
    const auto fade = [&](const std::string& groupName, float from, float to) {
        UITweenController* group = CardGroup(groupName.c_str(), root);
        auto* alpha = CardTween<TweenAlpha>(group, button, 0.15f);
        alpha->from = from;
        alpha->to = to;
        // Activated last, once the tween and its end values are in place, because the group
        // collects its tweens on waking.
        group->gameObject()->SetActive(true);
        return group;
    };
    // Three objects are made under the root from one name: "Delete" gives DeleteVisibility,
    // DeleteShowTween and DeleteHideTween. The returned component ties the button to its two
    // fades.
    auto* visibility = Engine::GameObject::Create(name + "Visibility", root)->AddComponent<TweenVisibility>();
    visibility->target.Reset(button);
    visibility->ShowTween.Reset(fade(name + "ShowTween", 0, 1));
    visibility->HideTween.Reset(fade(name + "HideTween", 1, 0));
    return visibility;
}

Engine::GameObject* BuildScreen() {
    Engine::GameObject* root = ScreenRoot("MailMain", 20);
    Paint(Fill("Background", root->transform()), Engine::Color(0.07f, 0.08f, 0.12f));
    auto* screen = root->AddComponent<Screen>();
    Engine::Transform* top = root->transform();
    // The screen switches its own lists: the bar only reports the tab clicked, and wears the badges.
    Engine::GameObject* tabBar = Box("Tabs", top, {0, 500}, {900, 90});
    auto* tabs = tabBar->AddComponent<UITabManager>();
    tabs->tabSwitchingMethod = UITabManager::TabSwitchingMethod::indexedAction;
    const char* tabKeys[] = {"!!MAIL_TAB_MESSAGES", "!!MAIL_TAB_REWARDS"};
    const char* tabNames[] = {"TabMessages", "TabRewards"};
    // The two arrays are read side by side by index, so a new tab needs an entry in both and a
    // higher bound. Index 0, the messages tab, is the one that starts on.
    for (int i = 0; i < 2; ++i) {
        auto config = std::make_shared<UITabManager::TabConfig>();
        config->tabLocString = tabKeys[i];
        config->tabInstanceName = tabNames[i];
        config->isOn = i == 0;
        tabs->tabs.push_back(config);
    }
    // Comes after the loop, since the buttons are made from the tab configurations pushed there.
    GenericTabButtonLayout::GenerateButtonsInto(tabs, tabBar, 100);
    screen->tabManager.Reset(tabs);
    screen->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    screen->deleteSound = Engine::AudioClip::Named("SFX_Mail_Delete");
    Engine::GameObject* selectAll = Box("SelectAll", top, {350, 410}, {280, 70});
    KeyButton("SelectAllButton", selectAll->transform(), {0, 0}, {280, 70}, "!!MAIL_SELECT_ALL", screen, "OnSelectAll");
    // The wrapper is hidden rather than the button inside it, so selectAllObject alone brings the
    // button back.
    selectAll->SetActive(false);
    screen->selectAllObject.Reset(selectAll);

    Engine::GameObject* list = Box("MailList", top, {0, -40}, {1000, 820});
    // Five tiles at their built height of 150 with four gaps of 12 take 798 of the list's 820
    // units.
    auto* layout = list->AddComponent<Engine::VerticalLayoutGroup>();
    layout->SetSpacing(12);
    screen->listRoot.Reset(list);
    // Both patterns are parented to the root and not to the list, so clearing out the list's
    // children does not destroy them.
    screen->messageTilePrefab.Reset(BuildTile(top, false));
    screen->rewardTilePrefab.Reset(BuildTile(top, true));
    // Has the same place and size as the mail list, so only one of the two should be active at a
    // time; the mail list is the one that starts shown.
    Engine::GameObject* events = Box("EventList", top, {0, -40}, {1000, 820});
    events->AddComponent<Engine::VerticalLayoutGroup>()->SetSpacing(12);
    events->SetActive(false);
    screen->eventListRoot.Reset(events);
    screen->eventTilePrefab.Reset(BuildEventTile(top));

    Engine::GameObject* empty = Box("Empty", top, {0, 100}, {900, 80});
    screen->emptyText.Reset(Label(empty, "", 32));
    empty->SetActive(false);
    screen->emptyRoot.Reset(empty);

    // Built at its raised position. The y of -560 is also where the show slide ends and the hide
    // slide starts, so the three values have to change together. At 110 high its top edge is at
    // -505, below the lists' bottom edge at -450.
    Engine::GameObject* bar = Box("ClaimBar", top, {0, -560}, {1000, 110});
    Engine::GameObject* del =
        KeyButton("Delete", bar->transform(), {-250, 0}, {360, 100}, "!!MAIL_DELETE", screen, "OnDelete")->gameObject();
    Engine::GameObject* claimAll =
        KeyButton("ClaimAll", bar->transform(), {250, 0}, {360, 100}, "!!MAIL_BUTTON_CLAIM_ALL", screen, "OnClaimAll")
            ->gameObject();
    screen->claimBar.Reset(bar);
    // Mind the capitals: deleteButton and claimAllButton are the button objects, while
    // DeleteButton and ClaimAllButton are the components that fade those same objects in and out.
    screen->deleteButton.Reset(del);
    screen->claimAllButton.Reset(claimAll);
    screen->DeleteButton.Reset(ButtonFades("Delete", del, top));
    screen->ClaimAllButton.Reset(ButtonFades("ClaimAll", claimAll, top));

    // The list fades out and in across a tab change, and away while the player visits an event;
    // the claim bar rises from under the screen's edge the first time a mail is selected.
    list->GetOrAddComponent<Engine::CanvasGroup>();
    // These fades target the mail list alone; the event list is given no canvas group and no tween
    // here.
    const auto fade = [&](const char* name, float from, float to) {
        UITweenController* group = CardGroup(name, top);
        auto* alpha = CardTween<TweenAlpha>(group, list, 0.15f);
        alpha->from = from;
        alpha->to = to;
        group->gameObject()->SetActive(true);
        return group;
    };
    // The two pairs carry the same numbers but are separate groups, so a tab change and a visit to
    // an event can be played and adjusted independently.
    screen->AnimateMailItemsOut.Reset(fade("AnimateMailItemsOut", 1, 0));
    screen->AnimateMailItemsIn.Reset(fade("AnimateMailItemsIn", 0, 1));
    screen->HideForRedirectTween.Reset(fade("HideForRedirectTween", 1, 0));
    screen->ShowFromRedirectTween.Reset(fade("ShowFromRedirectTween", 0, 1));
    const auto slide = [&](const char* name, float fromY, float toY) {
        UITweenController* group = CardGroup(name, top);
        auto* position = CardTween<TweenPosition>(group, bar, 0.2f);
        // The tween writes the whole position, so x is 0 here because the bar is built at x 0; a
        // bar moved sideways would jump back to the centre on its first slide.
        position->from = Engine::Vector3(0, fromY, 0);
        position->to = Engine::Vector3(0, toY, 0);
        group->gameObject()->SetActive(true);
        return group;
    };
    screen->ShowClaimBarTween.Reset(slide("ShowClaimBarTween", -700, -560));
    screen->HideClaimBarTween.Reset(slide("HideClaimBarTween", -560, -700));
    return root;
}

// The slides of the reveal: the card fades out to one side and in from the other (their x set by
// the direction of each step), shrinks away when deleted, and pops its rewards when claimed.
void BuildRevealTweens(Reveal* reveal, Engine::GameObject* card, Engine::GameObject* rewards) {
    card->GetOrAddComponent<Engine::CanvasGroup>();
    Engine::Transform* parent = reveal->transform();
    // Each slide runs fade, movement and scale together in one group for 0.2. The y of 0 matches
    // the card's place in BuildReveal and has to follow it if the card is moved.
    const auto slide = [&](const char* name, float fromAlpha, float toAlpha, float fromX, float toX) {
        UITweenController* group = CardGroup(name, parent);
        auto* alpha = CardTween<TweenAlpha>(group, card, 0.2f);
        alpha->from = fromAlpha;
        alpha->to = toAlpha;
        auto* position = CardTween<TweenPosition>(group, card, 0.2f);
        position->from = Engine::Vector3(fromX, 0, 0);
        position->to = Engine::Vector3(toX, 0, 0);
        // Back at full size after a delete shrank it.
        CardTween<TweenScale>(group, card, 0.2f);
        group->gameObject()->SetActive(true);
        return group;
    };
    // As built, the card leaves to the left (0 to -250) and returns from the right (250 to 0). A
    // step the other way needs both signs turned.
    reveal->SwapStartTween.Reset(slide("SwapStartTween", 1, 0, 0, -250));
    reveal->SwapFinishTween.Reset(slide("SwapFinishTween", 0, 1, 250, 0));
    // Leaves the card transparent and at 0.8 of its size, 720 by 680 instead of 900 by 850. The
    // finishing slide then undoes both, as it fades from 0 to 1 and carries a scale tween.
    UITweenController* gone = CardGroup("SwapDeleteTween", parent);
    auto* fade = CardTween<TweenAlpha>(gone, card, 0.25f);
    fade->from = 1;
    fade->to = 0;
    auto* shrink = CardTween<TweenScale>(gone, card, 0.25f);
    shrink->to = Engine::Vector3(0.8f, 0.8f, 1);
    gone->gameObject()->SetActive(true);
    reveal->SwapDeleteTween.Reset(gone);
    UITweenController* claimed = CardGroup("MailClaimTween", parent);
    // Targets the reward row only, so the mail's text holds still. The row starts at 1.2 and
    // settles to the tween's default end scale, since no end is set.
    auto* pop = CardTween<TweenScale>(claimed, rewards, 0.3f);
    pop->from = Engine::Vector3(1.2f, 1.2f, 1);
    claimed->gameObject()->SetActive(true);
    reveal->MailClaimTween.Reset(claimed);
}

Engine::GameObject* BuildReveal() {
    Engine::GameObject* root = ScreenRoot("MailReveal", 60);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    // Within the frame's content holder and clear of the frame's title bar, which reaches 5 into
    // the holder's top: the bar and its close button show whole.
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {900, 850});
    Paint(content, Engine::Color(0.12f, 0.13f, 0.2f));
    auto* reveal = root->AddComponent<Reveal>();
    reveal->showCloseButton = true;
    reveal->frameRoot.Reset(frameRoot);
    reveal->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();
    // The mail itself slides; the buttons stay.
    Engine::GameObject* card = Box("Card", c, {0, 0}, {900, 850});
    Engine::Transform* m = card->transform();
    // The parts are stacked from the top by centre and height: title 410 to 350, sender 340 to
    // 300, spacer 294 to 290, text 290 to -10, rewards -30 to -190. Below them, outside the card,
    // come support at -210 to -290 and the bottom buttons at -325 to -415, just above the
    // content's edge at -425. Making one part taller means shifting its neighbours.
    reveal->MessageTitleText.Reset(Label(Box("MessageTitle", m, {0, 380}, {820, 60}), "", 38));
    Engine::GameObject* sender = Box("MessageSender", m, {0, 320}, {820, 40});
    reveal->MessageSenderText.Reset(Label(sender, "", 26));
    // The object is kept next to its text, as is the spacer's, so that the line can be hidden
    // altogether and not merely emptied.
    reveal->MessageSenderObj.Reset(sender);
    Engine::GameObject* spacer = Box("MessageSpacer", m, {0, 292}, {700, 4});
    Paint(spacer, Engine::Color(0.3f, 0.32f, 0.4f))->raycastTarget = false;
    reveal->MessageSpacerObj.Reset(spacer);
    Engine::GameObject* desc = Box("MessageDesc", m, {0, 140}, {820, 300});
    reveal->MessageDescText.Reset(Label(desc, "", 28));
    Engine::GameObject* rewards = RewardRow(Box("Rewards", m, {0, -110}, {820, 160}));
    reveal->RewardGrid.Reset(rewards);
    // The ban notice's support link: a release on its text, and this button too, which shows the
    // player there is something to press.
    Engine::GameObject* support = KeyButton("Support", c, {0, -250}, {420, 80}, "!!MAIL_SUPPORT_LINK", reveal,
                                            "ClickExternalUrl")
                                      ->gameObject();
    reveal->SupportButton.Reset(support);
    // One row of four buttons with gaps between them, so that two shown side by side read as two.
    reveal->PrevButton.Reset(KeyButton("Prev", c, {-330, -370}, {200, 90}, "!!MAIL_PREV", reveal, "OnPrev")->gameObject());
    // With centres 220 apart and widths of 200, the gaps are 20: Prev spans -430 to -230, Delete
    // -210 to -10, Claim 10 to 210 and Next 230 to 430. All four are built active; the references
    // are what the reveal has for hiding those a mail does not need.
    reveal->NextButton.Reset(KeyButton("Next", c, {330, -370}, {200, 90}, "!!MAIL_NEXT", reveal, "OnNext")->gameObject());
    reveal->DeleteButton.Reset(
        KeyButton("Delete", c, {-110, -370}, {200, 90}, "!!MAIL_DELETE", reveal, "OnDelete")->gameObject());
    reveal->ClaimButton.Reset(
        KeyButton("Claim", c, {110, -370}, {200, 90}, "!!BUTTON_CLAIM", reveal, "OnClaim")->gameObject());
    // Needs the finished card and reward row as targets. The groups go under the reveal's root and
    // not the card, so they are not faded or scaled along with it.
    BuildRevealTweens(reveal, card, rewards);
    return root;
}

Engine::GameObject* BuildEarned() {
    Engine::GameObject* root = ScreenRoot("MailRewardEarned", 70);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {800, 700});
    Paint(content, Engine::Color(0.12f, 0.13f, 0.2f));
    auto* earned = root->AddComponent<Earned>();
    earned->frameRoot.Reset(frameRoot);
    earned->contentRoot.Reset(content);
    // The same key is given to the popup's title string and to the label in its content, so a
    // change of title has to be made in both places.
    earned->titleString = "!!MAIL_REWARDSCLAIMED";
    Engine::Transform* c = content->transform();
    KeyLabel(Box("Title", c, {0, 280}, {700, 60}), "!!MAIL_REWARDSCLAIMED", 40);
    // Starts empty, like the reward row under it: the template provides only the places, and the
    // popup fills them for each claim.
    earned->SubTitle.Reset(Label(Box("SubTitle", c, {0, 210}, {700, 50}), "", 30));
    earned->RewardGrid.Reset(RewardRow(Box("Rewards", c, {0, 0}, {700, 300})));
    KeyButton("OK", c, {0, -260}, {260, 90}, "!!BUTTON_OK", earned, "OnClickOK");
    return root;
}

// Stores the build function without calling it. The method registration at the top is also called
// Register, but its using declaration is confined to that lambda, so the two do not clash.
void Register(const char* path, const char* shortName, Engine::GameObject* (*build)()) {
    if (!Engine::Resources::HasTemplate(path)) {
        Engine::Resources::RegisterTemplate(path, build);
    }
    // Done even when the template was already there. An existing entry for the short name is kept,
    // so the first path registered under it wins.
    UIPrefabs::Paths.try_emplace(shortName, path);
}

} // namespace

// One call registers the screen and both popups, so it has to run before any of the three is
// looked up. Calling it again changes nothing, since each step skips what already exists.
void MailMainController::RegisterTemplate() {
    Register(kTemplatePath, PREFAB_NAME, BuildScreen);
    // The title strip names the mail (a title of the screen's own would lie under the strip).
    UIPrefabs::Titles.try_emplace(PREFAB_NAME, "!!NAV_TITLE_MAIL");
    // The popups get a path but no entry in Titles; that entry is made for the main screen only.
    Register(MailRevealController::kTemplatePath, MailRevealController::PREFAB_NAME, BuildReveal);
    Register(MailRewardEarnedController::kTemplatePath, MailRewardEarnedController::PREFAB_NAME, BuildEarned);
}
