// The code-built faction home with its chat panel and tiles, and the request-help popup.
#include "content/audio/OrvSoundPlayer.h"
#include "engine/components/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "factions/FactionChatTiles.h"
#include "factions/FactionFeudChatController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionLayouts.h"
#include "factions/FactionRequestHelpController.h"
#include "factions/feud/FactionFeudLayouts.h"
#include "roster/RosterLayouts.h"
#include "social/ChatScrollerController.h"
#include "ui/lists/ScrollerController.h"
#include "ui/lists/ScrollerEdgeShadows.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvRichGlyphLabel.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"
#include "ui/widgets/UIButtonArt.h"
#include "ui/widgets/UIButtonFeedback.h"

namespace {

using namespace ScreenLayout;
using FactionLayouts::Action;

// Runs once during static initialisation, for its effect alone; the flag it yields is not read.
// The builders below bind buttons to handlers by name, so a name given to a button must match one
// registered here for the same class.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<FactionHomeController>("OpenFactionDetails", &FactionHomeController::OpenFactionDetails);
    Register<FactionHomeController>("OnClickEditMessageOfTheDay", &FactionHomeController::OnClickEditMessageOfTheDay);
    Register<FactionHomeController>("OnClickRequestHelp", &FactionHomeController::OnClickRequestHelp);
    Register<FactionHomeController>("OnClickFeud", &FactionHomeController::OnClickFeud);
    Register<FactionHomeController>("OnClickStore", &FactionHomeController::OnClickStore);
    Register<FactionFeudChatController>("OnClickSend", &FactionFeudChatController::OnClickSend);
    Register<FactionFeudChatController>("JumpUp", &FactionFeudChatController::JumpUp);
    Register<FactionFeudChatController>("JumpBack", &FactionFeudChatController::JumpBack);
    Register<FactionMessageTileController>("OnClickHelp", &FactionMessageTileController::OnClickHelp);
    Register<FactionMessageTileController>("OnClickAccept", &FactionMessageTileController::OnClickAccept);
    Register<FactionMessageTileController>("OnClickReject", &FactionMessageTileController::OnClickReject);
    Register<FactionMessageTileController>("OnClickWrestler", &FactionMessageTileController::OnClickWrestler);
    Register<FactionMessageTileController>("OnPlayerProfileClicked", &FactionMessageTileController::OnPlayerProfileClicked);
    Register<FactionMessageTileController>("OnClickChatMessage", &FactionMessageTileController::OnClickChatMessage);
    Register<FactionMessageTileController>("OnClickSystemMessage", &FactionMessageTileController::OnClickSystemMessage);
    Register<FactionMessageTileController>("OnClickInfo", &FactionMessageTileController::OnClickInfo);
    Register<FactionRequestHelpController>("OnClickBack", &FactionRequestHelpController::OnClickBack);
    return true;
}();

const Engine::Color kBackground(0.07f, 0.08f, 0.12f);
const Engine::Color kPanel(0.1f, 0.12f, 0.18f);
const Engine::Color kTile(0.16f, 0.18f, 0.26f);
// Width and height of a chat tile. Positions inside it are measured from its centre, so it reaches
// from -470 to 470 across and from -48 to 48 in height.
constexpr Engine::Vector2 kTileSize{940, 96};

// The art of a button that only names it; the layout's texts keep their case.
UIButtonArt* NameArt(Engine::Button* button) {
    auto* art = button->gameObject()->AddComponent<UIButtonArt>();
    // The label is looked up among the button's children, inactive ones included, so the button
    // must be complete before it is passed in.
    art->val_ButtonName.Reset(button->GetComponentInChildren<RGlyph::OrvRichGlyphLabel>(true));
    art->parentButton.Reset(button);
    art->forceUpperCase = false;
    return art;
}

// Shared by the fade in and the fade out, so a line leaves as quickly as it came.
constexpr float kTileFade = 0.25f;

// The list's layout owns a tile's position, so a tile comes and goes by its group's alpha.
UITweenController* TileFade(Engine::GameObject* tile, const std::string& name, float from, float to) {
    // The tween sits on a child of its own, so one tile can carry two separate controllers, one
    // for showing and one for removing.
    Engine::GameObject* holder = Engine::GameObject::Create(name, tile->transform());
    holder->AddComponent<Engine::RectTransform>();
    holder->SetActive(false); // the group collects its tween when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    // The chat stays usable while lines fade in and out.
    controller->DisableInput = false;
    auto* fade = holder->AddComponent<TweenAlpha>();
    // The target is the tile, not the holder, so the whole tile fades with everything on it.
    fade->target.Reset(Engine::AsRectTransform(tile->transform()));
    fade->from = from;
    fade->to = to;
    fade->duration = kTileFade;
    // Switched on after the fade has its target, range and duration, so what the group collects on
    // waking is complete.
    holder->SetActive(true);
    return controller;
}

// A message tile: the line with its sender, the notice, and the help request, one shown at a time.
Engine::GameObject* MessageTile(const std::string& name, Engine::Transform* parent, bool own) {
    // Builds one template with three full-size groups lying on each other: chat line, system
    // notice and help request. The controller gets a reference to each group and to the widgets in
    // it. The own flag changes the background colour and nothing else.
    Engine::GameObject* root = Box(name, parent, {0, 0}, kTileSize);
    Paint(root, own ? Engine::Color(0.2f, 0.24f, 0.34f) : kTile, "UI_Button");
    auto* tile = root->AddComponent<FactionMessageTileController>();
    tile->systemGoodColor = Engine::Color(0.35f, 0.85f, 0.4f);
    tile->systemBadColor = Engine::Color(0.9f, 0.3f, 0.3f);
    tile->helpNormalColor = Engine::Color::white();
    tile->helpGivenOrDisabledColor = Engine::Color(0.5f, 0.5f, 0.5f);
    // The fades below work on this group's alpha, so the tile needs it.
    root->AddComponent<Engine::CanvasGroup>();
    // Showing runs from clear to opaque, removing the other way round; both act on the same alpha.
    tile->showTween.Reset(TileFade(root, "ShowTween", 0, 1));
    tile->removeTween.Reset(TileFade(root, "RemoveTween", 1, 0));
    Engine::Transform* top = root->transform();

    Engine::GameObject* chat = Fill("ChatObject", top);
    tile->chatObject.Reset(chat);
    // The button's text is handed back through this pointer, so the controller can write the
    // sender's name straight onto the button.
    Engine::TextLabel* nameLabel = nullptr;
    Engine::Button* nameButton = MakeButton("UserName", chat->transform(), {-300, 26}, {320, 40}, "", &nameLabel);
    nameButton->onClick.AddPersistentListener(tile, "OnPlayerProfileClicked");
    tile->userName.Reset(nameLabel);
    // Blank for now, like the other labels that depend on a message; the tile is a template and
    // holds no message of its own.
    tile->timeStamp.Reset(BlankText("TimeStamp", chat->transform(), {340, 26}, {240, 36}, 22));
    // The line itself opens the context menu for its sender.
    Engine::TextLabel* line = nullptr;
    Engine::Button* lineButton = MakeButton("Message", chat->transform(), {-100, -18}, {720, 44}, "", &line);
    lineButton->onClick.AddPersistentListener(tile, "OnClickChatMessage");
    tile->message.Reset(line);
    tile->MessageButton.Reset(lineButton);
    tile->ButtonScale.Reset(lineButton->gameObject()->AddComponent<UIButtonScale>());
    // The box is 260 wide and holds two buttons of 120. Centred at -65 and 65, they cover -125 to
    // -5 and 5 to 125, which leaves a gap of 10 between them and 5 at either side.
    Engine::GameObject* buttons = Box("ChatButtons", chat->transform(), {330, -18}, {260, 50});
    tile->yesButton.Reset(
        KeyButton("Accept", buttons->transform(), {-65, 0}, {120, 48}, "!!ACCEPT", tile, "OnClickAccept"));
    tile->noButton.Reset(
        KeyButton("Reject", buttons->transform(), {65, 0}, {120, 48}, "!!REJECT", tile, "OnClickReject"));
    // Comes after both buttons exist, because NameArt searches them for their labels.
    tile->yesButtonArt.Reset(NameArt(tile->yesButton.Get()));
    tile->noButtonArt.Reset(NameArt(tile->noButton.Get()));
    tile->chatButtonsObject.Reset(buttons);

    // Lies over the same area as the chat group, so the two must not be active together.
    Engine::GameObject* system = Fill("SystemMessageObject", top);
    tile->systemMessageObject.Reset(system);
    tile->systemSprite.Reset(Paint(Box("SystemSprite", system->transform(), {-440, 0}, {30, 30}), Engine::Color::white()));
    Engine::TextLabel* notice = nullptr;
    Engine::Button* noticeButton = MakeButton("SystemMessage", system->transform(), {-40, 0}, {760, 44}, "", &notice);
    noticeButton->onClick.AddPersistentListener(tile, "OnClickSystemMessage");
    tile->systemMessage.Reset(notice);
    tile->SystemMessageButton.Reset(noticeButton);
    tile->SystemButtonScale.Reset(noticeButton->gameObject()->AddComponent<UIButtonScale>());
    tile->systemTimeStamp.Reset(BlankText("SystemTimeStamp", system->transform(), {380, 0}, {160, 36}, 22));

    // The third group over the same area. Its contents run from left to right: the racer's card,
    // the names, the progress, and the help button with its price.
    Engine::GameObject* help = Fill("HelpObject", top);
    tile->helpObject.Reset(help);
    tile->helpUserName.Reset(BlankText("HelpUserName", help->transform(), {-240, 26}, {280, 36}, 24));
    // The requested character's card, small at the tile's left; tapping it is tapping the name.
    tile->wrestlerTileParent.Reset(Box("WrestlerTileParent", help->transform(), {-440, 0}, {60, 80}));
    // The roster's own card is reused, shrunk to 35 percent to suit a tile 96 high. It stays
    // inactive as a template, next to the separate slot that is handed over as its parent.
    Engine::GameObject* card = RosterLayouts::BuildCard();
    card->transform()->SetParent(help->transform(), false);
    card->transform()->SetLocalScale({0.35f, 0.35f, 1});
    card->SetActive(false);
    tile->wrestlerTileTemplate.Reset(card);
    Engine::TextLabel* racer = nullptr;
    Engine::Button* racerButton =
        MakeButton("HelpWrestler", help->transform(), {-240, -20}, {280, 40}, "", &racer);
    // The racer's name is a button, so its text and its tap handler come from the same widget.
    racerButton->onClick.AddPersistentListener(tile, "OnClickWrestler");
    tile->helpWrestlerName.Reset(racer);
    tile->helpProgress.Reset(BlankText("HelpProgress", help->transform(), {0, 26}, {160, 36}, 26));
    tile->helpProgressBar.Reset(Paint(Box("HelpProgressBar", help->transform(), {0, -20}, {200, 16}), Engine::Color(0.35f, 0.85f, 0.4f)));
    tile->helpTimeStamp.Reset(BlankText("HelpTimeStamp", help->transform(), {180, 26}, {160, 36}, 22));
    tile->factionTokenCount.Reset(BlankText("FactionTokenCount", help->transform(), {180, -20}, {120, 36}, 22));
    // Raised so that the price under it stays inside the tile's own height.
    tile->helpButton.Reset(
        Action("Help", help->transform(), {380, 12}, {140, 56}, "Help", tile, "OnClickHelp"));
    tile->helpButtonImage.Reset(tile->helpButton->gameObject()->GetComponent<Engine::Image>());
    // The price of a help under the button: one token over those owned.
    auto* helpArt = tile->helpButton->gameObject()->AddComponent<UIButtonArt>();
    // Placed from the button's centre at height 12, the price is centred at -28 and covers -42 to
    // -14, just inside the tile's lower edge at -48. With the button at 0 it would reach down to
    // -54 and stick out.
    helpArt->val_PurchaseCost.Reset(
        KeyLabel(Box("HelpPrice", tile->helpButton->transform(), {0, -40}, {140, 28}), "", 20));
    helpArt->parentButton.Reset(tile->helpButton.Get());
    tile->helpButtonArt.Reset(helpArt);
    // A tiny label centred at -60, below the tile's lower edge at -48. It gives the controller a
    // text object to write to without taking room in the layout.
    tile->helpInfoText.Reset(BlankText("HelpInfo", help->transform(), {0, -60}, {10, 10}, 1));
    Action("Info", help->transform(), {290, 26}, {44, 44}, "i", tile, "OnClickInfo");
    tile->toolTipRoot.Reset(help);
    // Switched off last: this is a template, and it must not appear in the panel as a line of its
    // own.
    root->SetActive(false);
    return root;
}

Engine::GameObject* AchievementTile(Engine::Transform* parent) {
    // Simpler than a message tile: it has no buttons, no fades and a single layout, so the
    // controller just fills in texts and images.
    Engine::GameObject* root = Box("AchievementTile", parent, {0, 0}, kTileSize);
    Paint(root, kTile, "UI_Button");
    auto* tile = root->AddComponent<FactionAchievementTileController>();
    tile->userName.Reset(BlankText("UserName", root->transform(), {-300, 26}, {320, 36}, 24));
    tile->timeStamp.Reset(BlankText("TimeStamp", root->transform(), {340, 26}, {240, 36}, 22));
    tile->message.Reset(BlankText("Message", root->transform(), {40, -18}, {800, 44}, 28));
    tile->portrait.Reset(ArtImage("Portrait", root->transform(), {-420, -10}, {70, 70}));
    // Takes the same 70 by 70 place as the portrait. Being added later, it would cover the
    // portrait if both were shown.
    tile->milestoneIcon.Reset(ArtImage("MilestoneIcon", root->transform(), {-420, -10}, {70, 70}));
    root->SetActive(false);
    return root;
}

constexpr float kPopupTween = 0.2f;

// The hub's chat popup growing in and shrinking away.
UITweenController* PopupScale(Engine::GameObject* root, const std::string& name, float from, float to) {
    // Built like the tile's fade, with the tween on a child of its own so that one root can carry
    // both a show and a hide controller.
    Engine::GameObject* holder = Engine::GameObject::Create(name, root->transform());
    holder->AddComponent<Engine::RectTransform>();
    holder->SetActive(false); // the group collects its tween when it wakes
    auto* controller = holder->AddComponent<UITweenController>();
    // The hide plays as the popup goes away: it must not hold the input while it cannot finish.
    controller->DisableInput = false;
    auto* scale = holder->AddComponent<TweenScale>();
    // The root is scaled, so the whole panel grows or shrinks around it, the holder included.
    scale->target.Reset(Engine::AsRectTransform(root->transform()));
    // Width and height change together and depth stays at 1. For showing, the panel goes from 80
    // percent to full size.
    scale->from = {from, from, 1};
    scale->to = {to, to, 1};
    scale->duration = kPopupTween;
    holder->SetActive(true);
    return controller;
}

// The chat panel: the tiles in the chat list scroller, the input line and "Send".
FactionFeudChatController* ChatPanel(Engine::Transform* parent, Engine::Vector2 center, Engine::Vector2 size) {
    // Builds the panel for two users: the home, which gives a parent, and the feud hub's template,
    // which gives none. Heights are derived from the size, but the input line and its button have
    // fixed widths and sideways positions that suit a panel 1000 wide.
    Engine::GameObject* root = Box("FactionChat", parent, center, size);
    Paint(root, kPanel);
    auto* panel = root->AddComponent<FactionFeudChatController>();
    // The two tweens mirror each other, 0.8 to 1 and 1 to 0.8, so a hide ends at the size from
    // which the next show starts.
    panel->showChatPopupTween.Reset(PopupScale(root, "ShowChatPopupTween", 0.8f, 1));
    panel->hideChatPopupTween.Reset(PopupScale(root, "HideChatPopupTween", 1, 0.8f));
    panel->expandSound = Engine::AudioClip::Named("SFX_Chat_Expand");
    panel->collapseSound = Engine::AudioClip::Named("SFX_Chat_Collapse");
    panel->clickSound2 = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip2);
    Engine::Transform* top = root->transform();
    panel->val_ChatTitle.Reset(BlankText("ChatTitle", top, {0, size.y / 2 - 30}, {600, 50}, 30));
    // For 1000 by 740 the list is 980 by 520 and covers heights -240 to 280. The title above it
    // starts at 315 and the input line below it ends at -265, so neither overlaps the list. The
    // 940 wide tiles fit its width.
    const Engine::Vector2 listCenter{0, 20}, listSize{size.x - 20, size.y - 220};
    Engine::GameObject* list = Box("ChatList", top, listCenter, listSize);
    // Cuts off tiles that stick out of the list's area; without it lines would run over the title
    // and the input while scrolling.
    list->AddComponent<Engine::RectMask2D>();
    list->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Elastic;
    panel->chatList.Reset(list->AddComponent<Engine::ListView>());
    panel->chatScrollerController.Reset(list->AddComponent<ChatScrollerController>());
    // The field covers -470 to 210 and the button beside it 260 to 460, both 60 above the panel's
    // lower edge.
    panel->chatInput.Reset(FactionLayouts::TextField("ChatInput", top, {-130, -size.y / 2 + 60}, {680, 90}, "Say something"));
    // Limits what can be typed, so a longer line is stopped at the field and not after sending.
    panel->chatInput->SetCharacterLimit(200);
    Action("Send", top, {360, -size.y / 2 + 60}, {200, 90}, "Send", panel, "OnClickSend");
    // Added after the list, so it is drawn over it. It starts hidden and the controller gets a
    // reference to switch it.
    Engine::GameObject* spinner = Box("Spinner_Root", top, {0, 0}, {80, 80});
    Paint(spinner, Engine::Color(1, 1, 1, 0.6f), "UI_Spinner");
    spinner->SetActive(false);
    panel->Spinner_Root.Reset(spinner);
    // Up to the nearest request (or older lines), back down to the newest.
    Engine::GameObject* up =
        Action("JumpUp", top, {size.x / 2 - 70, size.y / 2 - 30}, {110, 50}, "Up", panel, "JumpUp")->gameObject();
    // Both jump buttons start hidden, as an empty list has nowhere to jump to.
    up->SetActive(false);
    panel->JumpToButton.Reset(up);
    Engine::GameObject* down =
        Action("JumpBack", top, {size.x / 2 - 70, -size.y / 2 + 130}, {110, 50}, "Down", panel, "JumpBack")->gameObject();
    down->SetActive(false);
    panel->JumpBackButton.Reset(down);
    // Shades over the list's ends where more lines lie beyond them; the jump buttons follow them.
    auto* shadows = list->AddComponent<ScrollerEdgeShadows>();
    // Half the list's height less half a shade's. With a list 520 high this is 240, so the top
    // shade covers 240 to 280 and the lower one -240 to -200, each flush with its end of the list.
    const float edge = listSize.y / 2 - 20;
    for (bool atTop : {true, false}) {
        // The shades hang on the panel and not on the list, so they stay in place while the lines
        // scroll beneath them.
        Engine::GameObject* shade =
            Box(atTop ? "TopShadow" : "BottomShadow", top,
                {listCenter.x, listCenter.y + (atTop ? edge : -edge)}, {listSize.x, 40});
        Paint(shade, Engine::Color(0, 0, 0, 0.45f),
              atTop ? "UI_Scroll_Shadow_Top" : "UI_Scroll_Shadow_Bottom")
            ->raycastTarget = false;
        // The group's alpha fades a shade as a whole. It starts at 0, so no shade shows before
        // there are lines beyond that end, and it lets touches through to the lines under it.
        auto* group = shade->AddComponent<Engine::CanvasGroup>();
        group->SetAlpha(0);
        group->SetBlocksRaycasts(false);
        (atTop ? shadows->topShadow : shadows->bottomShadow).Reset(shade);
        (atTop ? panel->topShadow : panel->bottomShadow).Reset(group);
    }
    // The tile templates hang on the panel and are inactive. Other people's lines and the player's
    // own have separate ones, so the background need not be changed when a line is shown.
    panel->messageTemplate.Reset(MessageTile("MessageTile", top, false));
    panel->selfTemplate.Reset(MessageTile("MessageTileSelf", top, true));
    panel->achievementTemplate.Reset(AchievementTile(top));
    return panel;
}

Engine::GameObject* BuildHome() {
    Engine::GameObject* root = ScreenRoot("AllianceMain", 20);
    Paint(Fill("Background", root->transform()), kBackground);
    // Added before the buttons, because each of them is bound to this controller as it is made.
    auto* screen = root->AddComponent<FactionHomeController>();
    Engine::Transform* top = root->transform();
    screen->factionTile.Reset(FactionLayouts::Tile("MyFaction", top, {0, 480}, true));
    // This row at height 350 is shared with two more buttons: asking for help covers -480 to -120,
    // the feud -100 to 100 and the details 150 to 450. A wider button or longer caption has little
    // room.
    Action("Details", top, {300, 350}, {300, 80}, "Details", screen, "OpenFactionDetails");
    Engine::GameObject* help = Action("AskForHelp", top, {-300, 350}, {360, 80}, "Ask for help", screen, "OnClickRequestHelp")
                                   ->gameObject();
    // The count of requests offered stands on a badge of its own at the button's corner.
    Engine::GameObject* helpBadge = Box("HelpBadge", help->transform(), {170, 40}, {44, 40});
    // The badge lies over the button's corner; it must not catch touches, or a tap there would
    // miss the button.
    Paint(helpBadge, Engine::Color(0.85f, 0.2f, 0.2f))->raycastTarget = false;
    helpBadge->SetActive(false);
    // The label has to be a direct child of the badge: the controller shows and hides the label's
    // parent, and with another object in between the red box would stay as it is.
    screen->helpStackBadge.Reset(Label(Fill("Count", helpBadge->transform()), "", 24));
    screen->messageOfTheDay.Reset(BlankText("MessageOfTheDay", top, {-120, 260}, {760, 70}, 28));
    // The controller switches this button by the player's role each time it fills the screen, so
    // it needs the reference as well as the handler.
    screen->messageOfTheDayButton.Reset(
        Action("EditMessageOfTheDay", top, {400, 260}, {160, 70}, "Edit", screen, "OnClickEditMessageOfTheDay"));
    Action("Feud", top, {0, 350}, {200, 80}, "Feud", screen, "OnClickFeud");
    Action("Store", top, {0, 620}, {200, 60}, "Store", screen, "OnClickStore");
    // The panel stretches itself over the area that holds it.
    Engine::GameObject* chatArea = Box("FactionChatArea", top, {0, -170}, {1000, 740});
    // The area and the panel have the same size, so the panel's own centre is 0, 0 here. Resizing
    // one means resizing the other.
    screen->chatController.Reset(ChatPanel(chatArea->transform(), {0, 0}, {1000, 740}));
    // Over the top edge of the chat panel, so it is drawn after it.
    Engine::GameObject* tray = Box("FeudTray", top, {0, 195}, {900, 80});
    // The chat area reaches up to 200 and the tray covers 155 to 235, so the tray lies across the
    // panel's upper edge by 45.
    FactionFeudLayouts::BuildTray(tray);
    // Hidden until the controller finds a feud to show; while the feud feature is off this is how
    // it stays.
    tray->SetActive(false);
    screen->feudTray.Reset(tray);
    return root;
}

Engine::GameObject* BuildRequestHelp() {
    Engine::GameObject* root = ScreenRoot("FactionRequestHelp", 40);
    // Made before the content, so whatever the frame draws lies behind the panel.
    Engine::GameObject* frame = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, 0}, {900, 1100});
    Paint(content, kPanel);
    auto* screen = root->AddComponent<FactionRequestHelpController>();
    // The popup builds no close button of its own here but asks its base for one.
    screen->showCloseButton = true;
    screen->frameRoot.Reset(frame);
    screen->contentRoot.Reset(content);
    Engine::Transform* top = content->transform();
    // Left blank, since the controller writes the free and the total slots into it whenever those
    // may have changed.
    screen->mPIPAvailability.Reset(BlankText("Availability", top, {0, 460}, {800, 50}, 28));
    screen->clickSound = Engine::AudioClip::Named(OrvCore::OrvSoundPlayer::kClickClip1);
    // A recycling strip of racer cards: however many are injured, the list scrolls to the last.
    Engine::GameObject* list = Box("Racers", top, {0, 0}, {860, 250});
    // Stops firmly at both ends, unlike the chat list, which may be pulled beyond them and springs
    // back.
    list->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* view = list->AddComponent<Engine::ListView>();
    view->scrollDirection = Engine::ListView::ScrollDirection::Horizontal;
    auto* scroller = list->AddComponent<ScrollerController>();
    // The scroller drives the view on the same object, so it must be given the view before it gets
    // any records.
    scroller->myScroller.Reset(view);
    // The cells are as high as the strip, 250. At 190 wide, a strip of 860 has room for about four
    // and a half of them, so a cut-off card hints that there are more.
    scroller->SetTileSize(190, 250);
    // Each racer on the roster's own card.
    Engine::GameObject* card = RosterLayouts::BuildCard();
    // Added to the roster's card because the scroller works with cells of this type, while the
    // card's own script still shows the racer.
    card->AddComponent<ScrollerTileCellView>();
    card->transform()->SetParent(top, false);
    // Inactive as a template, so the popup does not show an extra, empty card over its content.
    card->SetActive(false);
    scroller->SetCellViewPrefab(card);
    screen->mScroller.Reset(scroller);
    return root;
}

} // namespace

// Empties a container of its rows and leaves the container itself in place. A null container is
// accepted and nothing happens.
void FactionLayouts::ClearRows(Engine::GameObject* root) {
    if (!root) {
        return;
    }
    for (Engine::Transform* row : root->transform()->children()) {
        // Rows are switched off before they are destroyed, so they stop showing and taking touches
        // at once, even if their destruction takes effect later.
        row->gameObject()->SetActive(false);
    }
    UIUtils::DestroyChildren(Engine::Ref<Engine::GameObject>(root));
}

void FactionLayouts::RegisterHomeTemplates() {
    // Each entry ties a screen name to its template path, its title key and the function that
    // builds it. The builder is passed, not called, so no screen is made here.
    ScreenRegistration::Register(FactionHomeController::PREFAB_NAME, FactionHomeController::kTemplatePath,
                                 "!!BUTTON_ALLIANCE", BuildHome);
    ScreenRegistration::Register(FactionRequestHelpController::kShortName, FactionRequestHelpController::kTemplatePath,
                                 "!!REQUEST_HELP_OLD", BuildRequestHelp);
    // The feud hub's team chat is the same panel, made from its template.
    constexpr const char* kFeudChatPath = "UI/FrontEnd/FactionFeudChatTile";
    // Tested first so that a repeated call does not register the same path twice.
    if (!Engine::Resources::HasTemplate(kFeudChatPath)) {
        // Built without a parent, so the panel is a root object that can serve as a template. Its
        // size equals the home's, which the fixed positions in the input line rely on.
        Engine::Resources::RegisterTemplate(
            kFeudChatPath, [] { return ChatPanel(nullptr, {0, 0}, {1000, 740})->gameObject(); });
    }
    // An entry that is already there for this name is kept, as try_emplace does not overwrite.
    UIPrefabs::Paths.try_emplace(FactionFeudChatController::kTemplate, kFeudChatPath);
}
