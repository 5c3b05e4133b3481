// The template of the boosts panel's screen: the close button, the header of three boost slots
// and the link slot, the detail row of the open slot, and the drop-down area with the layout,
// filter and reverse-sort controls, the remove button and the two recycling lists (rows of the
// list, inventory tiles of the grid). The area and the detail row start faded out; the panel's
// show tweens bring them in.
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "roster/boosts/BoostsController.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/tweens/UITweenController.h"

namespace {

using namespace ScreenLayout;

// A button's press carried to the panel with what the press means: the panel's slot and filter
// handlers take an index, which a layout-bound click cannot pass.
class BoostsPanelPress : public Engine::Behaviour {
public:
    enum class Kind { Slot, Filter, Close };
    Kind kind = Kind::Slot;
    int index = 0;
    Engine::Ref<BoostsController> panel;

    void OnClick() {
        if (!panel) {
            return;
        }
        switch (kind) {
        case Kind::Slot:
            panel->OnClickBoostButton(index);
            break;
        case Kind::Filter:
            panel->OnClickFilter(index);
            break;
        case Kind::Close:
            // The whole screen goes: the panel closes its area and leaves the link event.
            Engine::Object::Destroy(panel->gameObject());
            break;
        }
    }
};

[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<BoostsController>("OnClickChangeLayout", &BoostsController::OnClickChangeLayout);
    Register<BoostsController>("OnClickRemoveBoost", &BoostsController::OnClickRemoveBoost);
    Register<BoostsController>("OnClickReverseSort", &BoostsController::OnClickReverseSort);
    Register<BoostsListItemScript>("OnItemClick", &BoostsListItemScript::OnItemClick);
    Register<BoostsPanelPress>("OnClick", &BoostsPanelPress::OnClick);
    return true;
}();

const Engine::Color kPanel(0.1f, 0.12f, 0.2f, 0.95f);
constexpr float kRowHeight = 110;
constexpr Engine::Vector2 kGridTile{220, 240};

Engine::Button* Press(const std::string& name, Engine::Transform* parent, Engine::Vector2 at,
                      Engine::Vector2 size, const std::string& label, BoostsController* panel,
                      BoostsPanelPress::Kind kind, int index) {
    Engine::Button* button = MakeButton(name, parent, at, size, label);
    auto* press = button->gameObject()->AddComponent<BoostsPanelPress>();
    press->kind = kind;
    press->index = index;
    press->panel.Reset(panel);
    button->onClick.AddPersistentListener(press, "OnClick");
    return button;
}

// A faded-out start for a part its show tween brings in.
void StartFaded(Engine::GameObject* part) {
    part->GetOrAddComponent<Engine::CanvasGroup>()->SetAlpha(0);
}

void BuildSlot(BoostsController* panel, Engine::Transform* header, int slot, float x) {
    const bool link = slot == BoostsController::LinkBoostIndex;
    Engine::Button* button = Press(link ? "LinkSlot" : "BoostSlot" + std::to_string(slot + 1), header, {x, 0},
                                   {200, 160}, "", panel, BoostsPanelPress::Kind::Slot, slot + 1);
    Engine::Transform* b = button->transform();
    auto* script = button->gameObject()->AddComponent<BoostsButtonScript>();
    Engine::GameObject* selected = Box("SelectedState", b, {0, 0}, {200, 160});
    Paint(selected, Engine::Color(1, 0.85f, 0.3f, 0.5f))->raycastTarget = false;
    script->SelectedStateGraphic.Reset(selected);
    Engine::GameObject* pointer = Box("PopupPointer", b, {0, -95}, {40, 24});
    Paint(pointer, Engine::Color(1, 0.85f, 0.3f))->raycastTarget = false;
    script->PopupPointerGraphic.Reset(pointer);
    script->BoostIcon.Reset(ArtImage("BoostIcon", b, {0, 20}, {90, 90}));
    Label(Box("Caption", b, {0, -55}, {190, 40}), link ? "Link" : "Boost " + std::to_string(slot + 1), 26)
        ->raycastTarget = false;
    panel->BoostButtons.emplace_back(button->gameObject());
}

// The list's row: its inventory tile is made under ItemParent from the row's tile template.
Engine::GameObject* BuildRow(Engine::Transform* parent) {
    Engine::GameObject* root = Box("BoostRow", parent, {0, 0}, {960, kRowHeight - 10});
    root->AddComponent<ScrollerTileCellView>();
    auto* row = root->AddComponent<BoostsListItemScript>();
    row->BGImage.Reset(Paint(root, Engine::Color::white()));
    row->BGColor1 = Engine::Color(0.16f, 0.18f, 0.26f);
    row->BGColor2 = Engine::Color(0.2f, 0.22f, 0.32f);
    row->BGColorSelected = Engine::Color(0.75f, 0.6f, 0.2f);
    root->AddComponent<Engine::Button>()->onClick.AddPersistentListener(row, "OnItemClick");
    Engine::GameObject* itemParent = Box("ItemParent", root->transform(), {-410, 0}, {90, 90});
    row->ItemParent.Reset(itemParent);
    Engine::GameObject* tile = Box("RowTile", root->transform(), {0, 0}, {90, 90});
    Paint(tile, Engine::Color(0.3f, 0.32f, 0.42f))->raycastTarget = false;
    auto* tileScript = tile->AddComponent<InventoryTileScript>();
    tileScript->ItemImage.Reset(ArtImage("ItemImage", tile->transform(), {0, 0}, {80, 80}));
    tile->SetActive(false);
    row->InventoryTilePrefab.Reset(tile);
    row->ItemName.Reset(BlankText("ItemName", root->transform(), {80, 22}, {700, 40}, 28));
    row->ItemDecription.Reset(BlankText("ItemDescription", root->transform(), {80, -22}, {700, 40}, 24));
    return root;
}

// The grid's cell: an inventory tile whose click is the one its fill hands over.
Engine::GameObject* BuildGridTile(Engine::Transform* parent) {
    Engine::GameObject* root = Box("BoostTile", parent, {0, 0}, {kGridTile.x - 20, kGridTile.y - 20});
    root->AddComponent<ScrollerTileCellView>();
    Paint(root, Engine::Color(0.18f, 0.2f, 0.3f), "UI_Button");
    auto* tile = root->AddComponent<InventoryTileScript>();
    Engine::Button* button = root->AddComponent<Engine::Button>();
    button->onClick.AddPersistentListener(tile, "OnClickItem");
    tile->button.Reset(button);
    tile->ItemImage.Reset(ArtImage("ItemImage", root->transform(), {0, 20}, {130, 130}));
    auto* quantity = Box("Quantity", root->transform(), {50, -80}, {100, 40})->AddComponent<Engine::Text>();
    quantity->SetFontSize(28);
    quantity->raycastTarget = false;
    tile->QuantityLabel.Reset(quantity);
    Engine::GameObject* highlight =
        Box("Highlight", root->transform(), {0, 0}, {kGridTile.x - 20, kGridTile.y - 20});
    Paint(highlight, Engine::Color(1, 0.85f, 0.3f, 0.4f))->raycastTarget = false;
    highlight->SetActive(false);
    tile->Highlight.Reset(highlight);
    return root;
}

ScrollerController* BuildList(const std::string& name, Engine::Transform* parent, float tileHeight,
                              Engine::GameObject* cell) {
    Engine::GameObject* list = Box(name, parent, {0, -110}, {1000, 620});
    list->AddComponent<Engine::ScrollRect>()->movementType = Engine::ScrollRect::MovementType::Clamped;
    auto* scroller = list->AddComponent<ScrollerController>();
    scroller->myScroller.Reset(list->AddComponent<Engine::ListView>());
    scroller->SetTileSize(1000, tileHeight);
    scroller->SetCellViewPrefab(cell);
    return scroller;
}

Engine::GameObject* BuildScreen() {
    Engine::GameObject* root = ScreenRoot("BoostsPanel", 96);
    Engine::Transform* top = root->transform();
    Paint(Fill("Background", top), Engine::Color(0.06f, 0.06f, 0.1f, 0.97f));
    auto* panel = root->AddComponent<BoostsController>();
    Press("Close", top, {410, 820}, {180, 90}, "Close", panel, BoostsPanelPress::Kind::Close, 0);

    Engine::GameObject* header = Box("BoostHeader", top, {0, 640}, {1000, 200});
    Paint(header, kPanel)->raycastTarget = false;
    for (int slot = 0; slot <= BoostsController::LinkBoostIndex; ++slot) {
        BuildSlot(panel, header->transform(), slot, -360.0f + 240.0f * float(slot));
    }

    // What the open slot is: the link's logo, name and description, or empty for a boost slot.
    Engine::GameObject* detail = Box("ActiveDetail", top, {0, 440}, {1000, 150});
    Paint(detail, kPanel)->raycastTarget = false;
    StartFaded(detail);
    panel->ActiveBoostIcon.Reset(ArtImage("ActiveBoostIcon", detail->transform(), {-420, 0}, {110, 110}));
    panel->ActiveBoostName.Reset(BlankText("ActiveBoostName", detail->transform(), {70, 35}, {820, 50}, 32));
    panel->ActiveBoostDescription.Reset(
        BlankText("ActiveBoostDescription", detail->transform(), {70, -30}, {820, 70}, 24));
    panel->ShowLinkTween.Reset(Fade(detail, top, "ShowLink", true, 0.2f, false));
    panel->HideLinkTween.Reset(Fade(detail, top, "HideLink", false, 0.2f, false));
    // The sample content has no no-link picture: without a link the slot and the detail row show
    // no icon, and the text says why.
    panel->NoLinkTextRef = "!!BOOSTS_NO_LINK";

    // The drop-down area: its controls on top, the list or the grid under them.
    Engine::GameObject* area = Box("BoostsArea", top, {0, -110}, {1040, 900});
    Paint(area, kPanel)->raycastTarget = false;
    StartFaded(area);
    Engine::Transform* a = area->transform();
    Engine::Button* layout = MakeButton("LayoutToggle", a, {-390, 370}, {200, 90}, "");
    layout->onClick.AddPersistentListener(panel, "OnClickChangeLayout");
    Engine::GameObject* asList = Box("LayoutList", layout->transform(), {0, 0}, {180, 80});
    Label(asList, "List", 30)->raycastTarget = false;
    panel->LayoutToggleImageList.Reset(asList);
    Engine::GameObject* asGrid = Box("LayoutGrid", layout->transform(), {0, 0}, {180, 80});
    Label(asGrid, "Grid", 30)->raycastTarget = false;
    panel->LayoutToggleImageGrid.Reset(asGrid);
    Engine::Button* filter =
        Press("FilterCombobox", a, {-140, 370}, {260, 90}, "", panel, BoostsPanelPress::Kind::Filter, 0);
    panel->FilterCombobox.Reset(filter->gameObject());
    panel->FilterLabel.Reset(Label(Box("FilterLabel", filter->transform(), {0, 0}, {240, 80}), "Filter", 30));
    panel->FilterLabel->raycastTarget = false;
    Engine::Button* reverse = MakeButton("ReverseSort", a, {80, 370}, {120, 90}, "^v");
    reverse->onClick.AddPersistentListener(panel, "OnClickReverseSort");
    Engine::Button* remove = MakeButton("RemoveButton", a, {370, 370}, {220, 90}, "Remove");
    remove->onClick.AddPersistentListener(panel, "OnClickRemoveBoost");
    remove->gameObject()->SetActive(false);
    panel->RemoveButtonRoot.Reset(remove->gameObject());

    Engine::GameObject* row = BuildRow(a);
    row->SetActive(false);
    panel->BoostsListScrollerControl.Reset(BuildList("BoostsList", a, kRowHeight, row));
    Engine::GameObject* cell = BuildGridTile(a);
    cell->SetActive(false);
    panel->BoostsGridScrollerControl.Reset(BuildList("BoostsGrid", a, kGridTile.y, cell));
    panel->ShowBoostsTween.Reset(Fade(area, top, "ShowBoosts", true, 0.2f, false));
    panel->HideBoostsTween.Reset(Fade(area, top, "HideBoosts", false, 0.2f, false));
    return root;
}

} // namespace

void BoostsController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildScreen);
    }
}
