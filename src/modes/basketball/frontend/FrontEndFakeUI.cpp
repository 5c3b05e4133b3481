/*
 * Builds a mock front end out of code and switches between its three pages by index. Load
 * registers the builder as a template and activates a copy; Start then opens the first page
 * through GoToScreen, which shows one page, hides the others and has UpdateTutorialArrow place the
 * arrow by asking that page where it belongs. Buttons reach their handlers by registered method
 * name, while a map node raises an event that the map turns into a match start. The pages share
 * one piece of progress, the prototype feature's LevelsCompleted, which decides both the unlocked
 * nodes and the arrow's place on the map.
 */
#include "modes/basketball/frontend/FrontEndFakeUI.h"

#include <algorithm>
#include <string>

#include "core/SceneFlowManager.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/util/Journey.h"
#include "modes/basketball/VarnelloPrototypeFeature.h"
#include "ui/input/FullscreenBlocker.h"
#include "ui/screens/ScreenLayout.h"

namespace {

// The variable exists so that its initialiser runs at start-up. The names here must match the
// strings given to KeyButton and AddPersistentListener in Build, since a button knows its handler
// by name.
[[maybe_unused]] const bool registered = [] {
    using Engine::Methods::Register;
    Register<FrontEnd_FakeUI>("OnClickMenu", &FrontEnd_FakeUI::OnClickMenu);
    Register<FrontEnd_FakeUI>("OnClickGear", &FrontEnd_FakeUI::OnClickGear);
    Register<FrontEnd_FakeUI>("OnClickMap", &FrontEnd_FakeUI::OnClickMap);
    Register<FrontEnd_FakeUI_Map>("OnTapUnlockLevels", &FrontEnd_FakeUI_Map::OnTapUnlockLevels);
    Register<FrontEnd_FakeUI_MapNode>("OnClick", &FrontEnd_FakeUI_MapNode::OnClick);
    return true;
}();

bool IsOrigin(Engine::Vector3 v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

using namespace ScreenLayout;

// How far the tutorial arrow stands from its target's centre: half a target's height (150) and
// the arrow's own (60), and a gap.
constexpr float kArrowOffset = 115.0f;

// Makes a plain page with a title and hands back its screen component, so that the caller can add
// buttons and choose the arrow's target.
FrontEnd_FakeUI_Screen* Page(const std::string& name, Engine::Transform* parent, const char* title) {
    Engine::GameObject* page = Fill(name, parent);
    auto* screen = page->AddComponent<FrontEnd_FakeUI_Screen>();
    // Under the title strip (its bottom at 600).
    KeyLabel(Box("Title", page->transform(), {0, 540}, {900, 100}), title, 56);
    return screen;
}

Engine::GameObject* Build() {
    Engine::GameObject* root = ScreenRoot("FrontEnd_FakeUI", 40);
    // The template stays inactive; Load activates the copy it makes.
    root->SetActive(false);
    Paint(Fill("Background", root->transform()), Engine::Color(0.1f, 0.12f, 0.2f));
    auto* ui = root->AddComponent<FrontEnd_FakeUI>();
    Engine::GameObject* pages = Fill("Pages", root->transform());
    FrontEnd_FakeUI_Screen* menu = Page("Menu", pages->transform(), "!!MOCKUP_MENU");
    Engine::Button* toMap = KeyButton("ToMap", menu->transform(), {0, 0}, {520, 150}, "!!MOCKUP_PLAY", ui, "OnClickMap");
    // The arrow stands above this button and points down. The gear page and the map leave
    // tutorialPointDown false, so their arrow stands below the target and points up.
    menu->tutorialPointerRoot.Reset(toMap->gameObject());
    menu->tutorialPointDown = true;
    KeyButton("ToGear", menu->transform(), {0, -220}, {520, 150}, "!!MOCKUP_GEAR", ui, "OnClickGear");
    FrontEnd_FakeUI_Screen* gear = Page("Gear", pages->transform(), "!!MOCKUP_GEAR");
    Engine::Button* back = KeyButton("ToMenu", gear->transform(), {0, -600}, {520, 150}, "!!BACK", ui, "OnClickMenu");
    gear->tutorialPointerRoot.Reset(back->gameObject());
    // The map is laid out by hand rather than through Page, because it needs the map component,
    // with its own arrow rule, in place of the plain screen.
    Engine::GameObject* mapObject = Fill("Map", pages->transform());
    auto* map = mapObject->AddComponent<FrontEnd_FakeUI_Map>();
    KeyLabel(Box("Title", mapObject->transform(), {0, 540}, {900, 100}), "!!MOCKUP_MAP", 56);
    // Nodes zigzag down the page, 220 apart: node 0 is at (-200, 420), node 1 at (200, 200) and
    // node 4 at (-200, -460), which leaves room for the unlock button at -720.
    for (int i = 0; i < 5; ++i) {
        Engine::GameObject* nodeObject = Box("Node" + std::to_string(i), mapObject->transform(),
                                             {(i % 2 == 0) ? -200.0f : 200.0f, 420 - 220.0f * float(i)}, {300, 150});
        auto* node = nodeObject->AddComponent<FrontEnd_FakeUI_MapNode>();
        Engine::GameObject* locked = Fill("Locked", nodeObject->transform());
        Paint(locked, Engine::Color(0.25f, 0.25f, 0.3f));
        Engine::GameObject* open = Fill("Unlocked", nodeObject->transform());
        Paint(open, Engine::Color(0.3f, 0.6f, 0.95f));
        node->lockedRoot.Reset(locked);
        node->unlockedRoot.Reset(open);
        node->val_Name.Reset(BlankText("Name", nodeObject->transform(), {0, 0}, {280, 70}, 36));
        auto* tap = nodeObject->AddComponent<Engine::Button>();
        // A tap goes to the node first, whose OnClick passes it on through ClickEvent; the map
        // subscribes to that in Populate.
        tap->onClick.AddPersistentListener(node, "OnClick");
        map->mapNodes.emplace_back(node);
    }
    KeyButton("UnlockLevels", mapObject->transform(), {0, -720}, {520, 120}, "!!MOCKUP_UNLOCK", map, "OnTapUnlockLevels");
    KeyButton("MapBack", mapObject->transform(), {-380, 860}, {240, 110}, "!!BACK", ui, "OnClickMenu");
    // The order is the page index that GoToScreen takes and must match FakeScreenType: menu 0,
    // gear 1, map 2.
    ui->screens = {Engine::Ref<FrontEnd_FakeUI_Screen>(menu), Engine::Ref<FrontEnd_FakeUI_Screen>(gear),
                   Engine::Ref<FrontEnd_FakeUI_Screen>(map)};
    Engine::GameObject* arrow = Box("TutorialArrow", root->transform(), {0, 0}, {60, 60});
    // The arrow lets taps through to whatever lies beneath it.
    Paint(arrow, Engine::Color(1, 0.85f, 0.2f))->raycastTarget = false;
    ui->tutorialArrow.Reset(arrow);
    return root;
}

} // namespace

// ---- pages ----------------------------------------------------------------------------------------------

Engine::Vector3 FrontEnd_FakeUI_Screen::GetTutorialArrowLocation() const {
    // With no target set this gives the zero vector, which UpdateTutorialArrow takes as a wish for
    // no arrow.
    return tutorialPointerRoot ? tutorialPointerRoot->transform()->position() : Engine::Vector3{};
}

void FrontEnd_FakeUI_MapNode::SetUnlocked(bool unlocked) {
    if (unlockedRoot) {
        unlockedRoot->SetActive(unlocked);
    }
    if (lockedRoot) {
        lockedRoot->SetActive(!unlocked);
    }
}

void FrontEnd_FakeUI_MapNode::SetName(const std::string& name) {
    if (val_Name) {
        val_Name->SetText(name);
    }
}

void FrontEnd_FakeUI_MapNode::OnClick() {
    ClickEvent.Invoke(this);
}

unsigned FrontEnd_FakeUI_Map::LevelsCompleted() {
    const auto* feature = Orv::GameFeatures::VarnelloPrototypeFeature::Instance();
    // Without the feature the count is 0, so the map still shows its first node as unlocked.
    return feature ? feature->LevelsCompleted : 0;
}

void FrontEnd_FakeUI_Map::Start() {
    Populate();
}

// Runs at Start and again after each unlock, so it must be repeatable: states and names are simply
// set again, and the click subscription is guarded.
void FrontEnd_FakeUI_Map::Populate() {
    const unsigned done = LevelsCompleted();
    int unlocked = 0;
    for (std::size_t i = 0; i < mapNodes.size(); ++i) {
        FrontEnd_FakeUI_MapNode* node = mapNodes[i].Get();
        if (!node) {
            continue;
        }
        // A node opens once as many levels are done as its zero-based index. With 2 done, nodes 0,
        // 1 and 2 are open, shown as "Level 1" to "Level 3".
        node->SetUnlocked(done >= i);
        unlocked += done >= i ? 1 : 0;
        node->SetName("Level " + std::to_string(i + 1));
        // Without this flag each further Populate would add another subscription, and one tap
        // would then call OnClickNode several times.
        if (!node->boundToMap) {
            node->boundToMap = true;
            // The handler holds a reference it can test at the time of the click, instead of a
            // bare this pointer that could outlive the map.
            Engine::Ref<FrontEnd_FakeUI_Map> self(this);
            node->ClickEvent.Subscribe([self](FrontEnd_FakeUI_MapNode* clicked) {
                if (self) {
                    self->OnClickNode(clicked);
                }
            });
        }
    }
    Engine::Journey::Log("basketball mockup map unlocked=" + std::to_string(unlocked));
}

Engine::Vector3 FrontEnd_FakeUI_Map::GetTutorialArrowLocation() const {
    // The empty case must leave first, because size() - 1 below would wrap round to a huge
    // unsigned number.
    if (mapNodes.empty()) {
        return {};
    }
    // Picks the newest open node. With five nodes and 2 levels done that is node 2; with 5 done
    // the index is held at 4, the last node.
    const std::size_t at = std::min<std::size_t>(mapNodes.size() - 1, LevelsCompleted());
    return mapNodes[at] ? mapNodes[at]->transform()->position() : Engine::Vector3{};
}

void FrontEnd_FakeUI_Map::OnTapUnlockLevels() {
    auto* feature = Orv::GameFeatures::VarnelloPrototypeFeature::Instance();
    // The count may grow up to the number of nodes, one past the last index, which is why the
    // arrow lookup clamps it.
    if (!feature || feature->LevelsCompleted >= mapNodes.size()) {
        return;
    }
    ++feature->LevelsCompleted;
    Populate();
    // Populate doesn't move the arrow, so the mock-up is told to place it again at the node that
    // is now the newest.
    if (FrontEnd_FakeUI::HasInstance()) {
        FrontEnd_FakeUI::Instance()->UpdateTutorialArrow(this);
    }
}

// The match start receives the node's position in mapNodes, counted from 0, so "Level 3" starts
// with 2. A node that isn't in the list does nothing.
void FrontEnd_FakeUI_Map::OnClickNode(FrontEnd_FakeUI_MapNode* node) {
    for (std::size_t i = 0; i < mapNodes.size(); ++i) {
        if (mapNodes[i].Get() == node && FullscreenBlocker::HasInstance()) {
            FullscreenBlocker::Instance()->OnTapStart(int(i));
            return;
        }
    }
}

// ---- the mock-up ----------------------------------------------------------------------------------------

void FrontEnd_FakeUI::Start() {
    const auto* flow = OrvCore::SceneFlowManager::Instance();
    // Coming back from a battle opens the gear page; any other previous scene, or no scene flow,
    // opens the menu.
    GoToScreen(flow && flow->GetPreviousScene() == OrvCore::SceneFlowManager::Scene::Battle ? 1 : 0);
}

// An index outside the list hides all pages and leaves the arrow as it was.
void FrontEnd_FakeUI::GoToScreen(int index) {
    for (std::size_t i = 0; i < screens.size(); ++i) {
        if (screens[i]) {
            screens[i]->gameObject()->SetActive(int(i) == index);
        }
    }
    if (index >= 0 && index < int(screens.size())) {
        UpdateTutorialArrow(screens[std::size_t(index)].Get());
    }
    Engine::Journey::Log("basketball mockup page " + std::to_string(index));
}

void FrontEnd_FakeUI::UpdateTutorialArrow(const FrontEnd_FakeUI_Screen* screen) {
    if (!tutorialArrow || !screen) {
        return;
    }
    const Engine::Vector3 at = screen->GetTutorialArrowLocation();
    tutorialArrow->SetActive(!IsOrigin(at));
    if (IsOrigin(at)) {
        return;
    }
    // The target's world position is set first and the offset is then added in local units, the
    // units of the layout. Starting afresh from the target also keeps the offset from adding up
    // over repeated calls.
    tutorialArrow->transform()->SetPosition(at);
    // Beside the target, pointing at it: above it when it points down, below when up, so that
    // the target's own text stays in view.
    const bool down = screen->ShouldTutorialArrowPointDown();
    Engine::Vector3 local = tutorialArrow->transform()->localPosition();
    local.y += down ? kArrowOffset : -kArrowOffset;
    tutorialArrow->transform()->SetLocalPosition(local);
    tutorialArrow->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 0, down ? 0.0f : 180.0f));
}

FrontEnd_FakeUI* FrontEnd_FakeUI::Load() {
    // Registered on the first call; later calls make their copies from the same template.
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, Build);
    }
    const Engine::GameObject* original = Engine::Resources::Load(kTemplatePath);
    Engine::GameObject* root = original ? Engine::Instantiate(original) : nullptr;
    if (!root) {
        return nullptr;
    }
    root->SetActive(true);
    return root->GetComponent<FrontEnd_FakeUI>();
}
