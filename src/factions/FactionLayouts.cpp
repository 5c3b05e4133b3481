#include "factions/FactionLayouts.h"
#include "factions/feud/FactionFeudLayouts.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "factions/FactionCreateController.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionHomeController.h"
#include "factions/FactionPlayerProfileController.h"
#include "factions/FactionPlayerProfileSlots.h"
#include "factions/FactionRosterController.h"
#include "factions/FactionSearchController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/ScreenRegistration.h"
#include "ui/tweens/UITweenController.h"

namespace {

using namespace ScreenLayout;

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<FactionSearchController>("OnClickSearch", &FactionSearchController::OnClickSearch);
    Register<FactionSearchController>("OnClickCreate", &FactionSearchController::OnClickCreate);
    Register<FactionCreateController>("OnClickConfirm", &FactionCreateController::OnClickConfirm);
    Register<FactionTileController>("OnClick", &FactionTileController::OnClick);
    Register<FactionDetailsController>("OnClickJoin", &FactionDetailsController::OnClickJoin);
    Register<FactionDetailsController>("OnClickRequest", &FactionDetailsController::OnClickRequest);
    Register<FactionDetailsController>("OnClickLeave", &FactionDetailsController::OnClickLeave);
    Register<FactionDetailsController>("OnClickMassMessage", &FactionDetailsController::OnClickMassMessage);
    Register<FactionMemberTileController>("OnClick", &FactionMemberTileController::OnClick);
    using Profile = FactionPlayerProfileController;
    Register<Profile>("OnClickPromote", &Profile::OnClickPromote);
    Register<Profile>("OnClickDemote", &Profile::OnClickDemote);
    Register<Profile>("OnClickKick", &Profile::OnClickKick);
    Register<Profile>("OnClickAccept", &Profile::OnClickAccept);
    Register<Profile>("OnClickReject", &Profile::OnClickReject);
    Register<Profile>("OnClickBack", &Profile::OnClickBack);
    return true;
}();

const Engine::Color kBackground(0.07f, 0.08f, 0.12f);
const Engine::Color kTile(0.13f, 0.15f, 0.22f);

Engine::Button* Action(const std::string& name, Engine::Transform* parent, Engine::Vector2 center, Engine::Vector2 size,
                       const std::string& label, Engine::Object* target, const char* method) {
    Engine::Button* button = MakeButton(name, parent, center, size, label);
    button->onClick.AddPersistentListener(target, method);
    return button;
}

Engine::InputField* TextField(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                              Engine::Vector2 size, const std::string& hint) {
    Engine::GameObject* input = Box(name, parent, center, size);
    Paint(input, Engine::Color(0.9f, 0.9f, 0.9f), "UI_InputField");
    auto* field = input->AddComponent<Engine::InputField>();
    auto* text = Label(Fill(name + "Text", input->transform()), "", 36);
    text->SetColor(Engine::Color::black());
    field->textComponent.Reset(text);
    auto* placeholder = Label(Fill(name + "Placeholder", input->transform()), hint, 36);
    placeholder->SetColor(Engine::Color(0.4f, 0.4f, 0.4f));
    field->placeholder.Reset(placeholder);
    return field;
}

// A faction tile: a button labelled by the faction's name, its tag, members and status below.
FactionTileController* Tile(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                            bool opensDetails) {
    Engine::TextLabel* nameText = nullptr;
    Engine::Button* button = MakeButton(name, parent, center, {960, 140}, "", &nameText);
    Paint(button->gameObject(), kTile, "UI_Button");
    auto* tile = button->gameObject()->AddComponent<FactionTileController>();
    tile->NameText.Reset(nameText);
    tile->InfoText.Reset(BlankText("Info", button->transform(), {0, -45}, {900, 40}, 24));
    if (opensDetails) {
        button->onClick.AddPersistentListener(tile, "OnClick");
    }
    return tile;
}

Engine::GameObject* BuildSearch() {
    Engine::GameObject* root = ScreenRoot("AllianceNoAlliance", 20);
    Paint(Fill("Background", root->transform()), kBackground);
    auto* screen = root->AddComponent<FactionSearchController>();
    Engine::Transform* top = root->transform();
    KeyLabel(Box("TitleKey", top, {0, 600}, {800, 70}), "!!ALLIANCE_JOINTHISFACTION", 44);
    screen->searchField.Reset(TextField("SearchField", top, {-180, 500}, {600, 100}, "Faction name"));
    Action("Search", top, {300, 500}, {280, 100}, "Search", screen, "OnClickSearch");
    Engine::GameObject* list = Box("FactionList", top, {0, -20}, {1000, 880});
    list->AddComponent<Engine::VerticalLayoutGroup>()->SetSpacing(12);
    screen->listRoot.Reset(list);
    screen->tilePrefab.Reset(Tile("FactionTile", top, {0, 0}, true)->gameObject());
    Engine::GameObject* empty = Box("Empty", top, {0, 100}, {900, 80});
    screen->emptyText.Reset(Label(empty, "No faction found", 32));
    empty->SetActive(false);
    screen->createButton.Reset(Action("Create", top, {0, -560}, {420, 110}, "Create", screen, "OnClickCreate")->gameObject());
    return root;
}

Engine::GameObject* BuildCreate() {
    Engine::GameObject* root = ScreenRoot("AllianceCreate", 25);
    Paint(Fill("Background", root->transform()), kBackground);
    auto* screen = root->AddComponent<FactionCreateController>();
    Engine::Transform* top = root->transform();
    KeyLabel(Box("TitleKey", top, {0, 600}, {800, 70}), "!!NAV_TITLE_ALLIANCE_CREATE", 44);
    // The name comes first, so that typed text lands in it.
    screen->nameField.Reset(TextField("NameField", top, {-60, 440}, {760, 100}, "Faction name"));
    screen->nameCounter.Reset(BlankText("NameCounter", top, {400, 440}, {140, 60}, 28));
    screen->problemText.Reset(BlankText("Problem", top, {0, 340}, {900, 50}, 26));
    Label(Box("PriceTitle", top, {-200, 0}, {400, 60}), "Founding price", 30);
    screen->priceText.Reset(BlankText("Price", top, {200, 0}, {400, 60}, 30));
    Action("Confirm", top, {0, -560}, {420, 110}, "Confirm", screen, "OnClickConfirm");
    return root;
}

Engine::GameObject* BuildDetails() {
    Engine::GameObject* root = ScreenRoot("AllianceDetail", 30);
    Paint(Fill("Background", root->transform()), kBackground);
    auto* screen = root->AddComponent<FactionDetailsController>();
    Engine::Transform* top = root->transform();
    screen->nameText.Reset(BlankText("Name", top, {0, 560}, {960, 70}, 44));
    screen->infoText.Reset(BlankText("Info", top, {0, 480}, {960, 50}, 30));
    screen->joinButton.Reset(Action("Join", top, {0, -560}, {420, 110}, "Join", screen, "OnClickJoin")->gameObject());
    screen->requestButton.Reset(
        Action("Request", top, {0, -560}, {420, 110}, "Request", screen, "OnClickRequest")->gameObject());
    screen->leaveButton.Reset(Action("Leave", top, {0, -560}, {420, 110}, "Leave", screen, "OnClickLeave")->gameObject());
    Engine::GameObject* closed = Box("Closed", top, {0, -560}, {700, 80});
    Label(closed, "This faction takes no new members", 30);
    screen->closedNote.Reset(closed);
    screen->currentLevelText.Reset(BlankText("CurrentLevel", top, {-420, 420}, {140, 50}, 32));
    screen->xpText.Reset(BlankText("XP", top, {0, 420}, {600, 44}, 28));
    screen->nextLevelText.Reset(BlankText("NextLevel", top, {420, 420}, {140, 50}, 32));
    Engine::GameObject* xpBar = Box("XPBar", top, {-500, 100}, {24, 560});
    Paint(xpBar, Engine::Color(0.35f, 0.8f, 0.45f));
    screen->xpBar.Reset(xpBar);
    screen->statusText.Reset(BlankText("Status", top, {-300, 360}, {360, 44}, 28));
    screen->recruitingText.Reset(BlankText("Recruiting", top, {180, 360}, {600, 44}, 24));
    Engine::GameObject* own = Box("OwnGroup", top, {-380, -560}, {260, 110});
    screen->ownGroup.Reset(own);
    screen->massMessageButton.Reset(
        Action("MassMessage", own->transform(), {0, 0}, {260, 110}, "Message", screen, "OnClickMassMessage")->gameObject());
    // The members, strongest first.
    Engine::GameObject* list = Box("MemberList", top, {0, -70}, {960, 820});
    list->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* view = list->AddComponent<Engine::ListView>();
    auto* scroller = list->AddComponent<MultiViewScrollerController>();
    scroller->myScroller.Reset(view);
    auto* roster = list->AddComponent<FactionRosterController>();
    roster->scroller.Reset(scroller);
    screen->roster.Reset(roster);
    return root;
}

constexpr float kMemberTileHeight = 130;
constexpr const char* kMemberTilePath = "UI/FrontEnd/Faction/MemberTile";

// A member's cell: a button labelled by the member's name, with role, level, power and when the
// member was last seen.
Engine::GameObject* BuildMemberTile() {
    Engine::GameObject* root = Box("FactionMemberTile", nullptr, {0, 0}, {980, kMemberTileHeight});
    root->AddComponent<ScrollerTileCellView>();
    auto* height = root->AddComponent<Engine::LayoutElement>();
    height->SetMinHeight(kMemberTileHeight);
    height->SetPreferredHeight(kMemberTileHeight);
    Engine::TextLabel* name = nullptr;
    Engine::Button* button = MakeButton("Member", root->transform(), {0, 0}, {960, 120}, "", &name);
    Paint(button->gameObject(), kTile, "UI_Button");
    auto* tile = root->AddComponent<FactionMemberTileController>();
    button->onClick.AddPersistentListener(tile, "OnClick");
    tile->nameLabel.Reset(name);
    tile->roleLabel.Reset(BlankText("Role", button->transform(), {-330, -40}, {280, 36}, 24));
    tile->levelLabel.Reset(BlankText("Level", button->transform(), {-80, -40}, {200, 36}, 24));
    tile->powerLabel.Reset(BlankText("Power", button->transform(), {130, -40}, {200, 36}, 24));
    tile->lastOnlineLabel.Reset(BlankText("LastOnline", button->transform(), {340, -40}, {260, 36}, 22));
    return root;
}

Engine::GameObject* BuildProfileInfoSlot(Engine::Transform* parent) {
    Engine::GameObject* root = Box("InfoSlot", parent, {0, 0}, {900, 420});
    auto* slot = root->AddComponent<FactionPlayerProfileInfoSlotController>();
    Engine::Transform* t = root->transform();
    slot->nameLabel.Reset(BlankText("Name", t, {0, 170}, {880, 56}, 36));
    slot->levelLabel.Reset(BlankText("Level", t, {-300, 100}, {260, 44}, 28));
    slot->powerLabel.Reset(BlankText("Power", t, {0, 100}, {260, 44}, 28));
    slot->notorietyLabel.Reset(BlankText("Notoriety", t, {300, 100}, {260, 44}, 28));
    slot->factionTile.Reset(Tile("FactionTile", t, {0, -10}, false));
    Engine::GameObject* noFaction = Box("NoFaction", t, {0, -10}, {700, 60});
    KeyLabel(noFaction, "!!FACTION_PROFILE_NO_FACTION", 28);
    slot->noFactionObject.Reset(noFaction);
    slot->favouritesLabel.Reset(BlankText("Favourites", t, {0, -120}, {880, 44}, 26));
    slot->leagueLabel.Reset(BlankText("League", t, {0, -180}, {600, 44}, 28));
    Engine::GameObject* noLeague = Box("NoLeague", t, {0, -180}, {600, 44});
    KeyLabel(noLeague, "!!FACTION_PROFILE_NO_LEAGUE", 26);
    slot->noLeagueObject.Reset(noLeague);
    return root;
}

Engine::GameObject* BuildProfileStatSlot(Engine::Transform* parent) {
    Engine::GameObject* root = Box("StatSlot", parent, {0, 0}, {900, 260});
    auto* slot = root->AddComponent<FactionPlayerProfileStatSlotController>();
    slot->groupTitle.Reset(BlankText("Title", root->transform(), {0, 100}, {880, 50}, 32));
    Engine::GameObject* large = Box("LargeTiles", root->transform(), {0, -30}, {900, 180});
    large->AddComponent<Engine::HorizontalLayoutGroup>()->SetSpacing(16);
    slot->largeRoot.Reset(large);
    Engine::GameObject* tileRoot = Box("StatTile", root->transform(), {0, -30}, {280, 170});
    Paint(tileRoot, kTile);
    auto* tile = tileRoot->AddComponent<FactionPlayerProfileStatTileController>();
    tile->titleLabel.Reset(BlankText("Title", tileRoot->transform(), {0, 45}, {260, 40}, 24));
    tile->valueLabel.Reset(BlankText("Value", tileRoot->transform(), {0, -25}, {260, 70}, 40));
    tileRoot->SetActive(false);
    slot->largeTileTemplate.Reset(tileRoot);
    return root;
}

Engine::GameObject* BuildProfile() {
    Engine::GameObject* root = ScreenRoot("PlayerProfile", 40);
    Engine::GameObject* frameRoot = Fill("FrameRoot", root->transform());
    Engine::GameObject* content = Box("Content", root->transform(), {0, -20}, {960, 1300});
    auto* popup = root->AddComponent<FactionPlayerProfileController>();
    popup->frameRoot.Reset(frameRoot);
    popup->contentRoot.Reset(content);
    Engine::Transform* c = content->transform();
    Engine::GameObject* rank = Box("RankGroup", c, {0, 590}, {600, 56});
    popup->rankLabel.Reset(Label(rank, "", 30));
    popup->rankGroup.Reset(rank);
    Engine::GameObject* stats = Box("StatList", c, {0, 110}, {920, 880});
    stats->AddComponent<Engine::VerticalLayoutGroup>()->SetSpacing(20);
    popup->statList.Reset(stats);
    popup->infoSlotTemplate.Reset(BuildProfileInfoSlot(c));
    popup->statSlotTemplate.Reset(BuildProfileStatSlot(c));
    Engine::GameObject* bar = Box("ManagementBar", c, {0, -440}, {920, 120});
    popup->managementBar.Reset(bar);
    Engine::Transform* b = bar->transform();
    popup->promoteButton.Reset(Action("Promote", b, {-300, 0}, {280, 100}, "Promote", popup, "OnClickPromote")->gameObject());
    popup->demoteButton.Reset(Action("Demote", b, {0, 0}, {280, 100}, "Demote", popup, "OnClickDemote")->gameObject());
    popup->kickButton.Reset(Action("Kick", b, {300, 0}, {280, 100}, "Kick", popup, "OnClickKick")->gameObject());
    popup->acceptButton.Reset(Action("Accept", b, {-150, 0}, {280, 100}, "Accept", popup, "OnClickAccept")->gameObject());
    popup->rejectButton.Reset(Action("Reject", b, {150, 0}, {280, 100}, "Reject", popup, "OnClickReject")->gameObject());
    KeyButton("Back", c, {0, -580}, {360, 100}, "!!BUTTON_BACK", popup, "OnClickBack");
    return root;
}

} // namespace

Engine::Button* FactionLayouts::Action(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                                       Engine::Vector2 size, const std::string& label, Engine::Object* target,
                                       const char* method) {
    return ::Action(name, parent, center, size, label, target, method);
}

Engine::InputField* FactionLayouts::TextField(const std::string& name, Engine::Transform* parent,
                                              Engine::Vector2 center, Engine::Vector2 size, const std::string& hint) {
    return ::TextField(name, parent, center, size, hint);
}

FactionTileController* FactionLayouts::Tile(const std::string& name, Engine::Transform* parent, Engine::Vector2 center,
                                            bool opensDetails) {
    return ::Tile(name, parent, center, opensDetails);
}

void FactionLayouts::RegisterTemplates() {
    ScreenRegistration::Register(FactionSearchController::PREFAB_NAME, FactionSearchController::kTemplatePath,
                                 "!!ALLIANCE_JOINTHISFACTION", BuildSearch);
    ScreenRegistration::Register(FactionCreateController::PREFAB_NAME, FactionCreateController::kTemplatePath,
                                 "!!NAV_TITLE_ALLIANCE_CREATE", BuildCreate);
    FactionLayouts::RegisterHomeTemplates();
    FactionFeudLayouts::RegisterTemplates();
    ScreenRegistration::Register(FactionDetailsController::PREFAB_NAME, FactionDetailsController::kTemplatePath,
                                 "!!BUTTON_ALLIANCE", BuildDetails);
    // A list cell has no title of its own.
    if (!Engine::Resources::HasTemplate(kMemberTilePath)) {
        Engine::Resources::RegisterTemplate(kMemberTilePath, BuildMemberTile);
    }
    UIPrefabs::Paths.try_emplace(FactionMemberTileData::kPrefabName, kMemberTilePath);
    ScreenRegistration::Register(FactionPlayerProfileController::PREFAB_NAME, FactionPlayerProfileController::kTemplatePath,
                                 "!!BUTTON_ALLIANCE", BuildProfile);
}
