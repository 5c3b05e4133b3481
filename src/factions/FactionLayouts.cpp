#include "factions/FactionLayouts.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "factions/FactionCreateController.h"
#include "factions/FactionDetailsController.h"
#include "factions/FactionHomeController.h"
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
    ScreenRegistration::Register(FactionDetailsController::PREFAB_NAME, FactionDetailsController::kTemplatePath,
                                 "!!BUTTON_ALLIANCE", BuildDetails);
}
