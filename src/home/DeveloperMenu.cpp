/*
 * Builds the developer button on the home screen and the popups behind it. BuildDevButton makes
 * the overlay, the option list, the viewers list and the console input once, then connects them
 * with handlers that know an option only by its index. The button fills the option list at each
 * tap, and the choice handler maps the index back to an action, so the order of the labels and the
 * order of the branches must agree. The viewers list works the same way, with a ViewerList shared
 * between the handler that fills it and the one that reads it.
 */
#include "home/DeveloperMenu.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "campaign/tables/QuestDataManager.h"
#include "characters/tables/CharacterDataManager.h"
#include "core/devtools/DebugRemoteConsoleController.h"
#include "core/devtools/DeveloperMode.h"
#include "engine/objects/Find.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Methods.h"
#include "engine/objects/Resources.h"
#include "engine/objects/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "home/MainMenuController.h"
#include "home/viewers/ViewerScenes.h"
#include "roster/boosts/BoostsController.h"
#include "store/CurrencyPurchaseScreen.h"
#include "ui/debug/DebugDisplays.h"
#include "ui/debug/DebugMenuDropdown.h"
#include "ui/screens/BackButtonEnableDisable.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIManager.h"
#include "ui/screens/UIScreen.h"
#include "ui/text/OrvRichGlyphLabel.h"

namespace DeveloperMenu {

namespace {

using namespace ScreenLayout;

constexpr const char* kConsole = "Console";
constexpr const char* kViewers = "Viewers";
constexpr const char* kScreenshot = "Screenshot";
// Ends the home carousel's second tile soon, to watch a tile expire.
constexpr const char* kCarouselCountdown = "End 2nd Carousel Tile In 10 s";
constexpr double kCarouselCountdownSeconds = 10;
// The boosts panel with its placeholder entries and the link slot.
constexpr const char* kBoostsPanel = "Boosts panel";
// The currency purchase screen in its two forms, which nothing else in the game opens: pushed on
// the stack (the back key pops it), and the front end's panel.
constexpr const char* kCurrencyPurchase = "Currency purchase";
constexpr const char* kCurrencyPurchasePanel = "Currency purchase panel";
// The viewer scenes follow the first two options.
constexpr int kFirstViewer = 2;

// The developer's settings as they stand in this run.
class DeveloperSettings : public Engine::Behaviour {
public:
    PerformanceDebug performance;
};

// The aids of the overlay: the menu root that hides itself, the on-screen log of the developer
// tools' journey lines, the console's settings and the debug switches.
void AddDeveloperAids(Engine::GameObject* root) {
    // The menu controller gets a child object of its own, so that hiding that object leaves the
    // rest of the overlay, which hangs on root, as it is.
    Engine::GameObject::Create("DebugMenu", root->transform())->AddComponent<DebugMenuController>();
    root->AddComponent<KQUIDeveloperConsole>();
    root->AddComponent<DeveloperSettings>();
    Engine::GameObject* column = Box("OnScreenLog", root->transform(), {0, -560}, {1000, 240});
    auto* stack = column->AddComponent<Engine::VerticalLayoutGroup>();
    // The log lines keep the height they were made with instead of being stretched to fill the
    // column.
    stack->SetChildControlHeight(false);
    stack->SetChildForceExpandHeight(false);
    stack->SetChildAlignment(Engine::TextAnchor::UpperLeft);
    auto* log = column->AddComponent<DebugLogController>();
    Engine::TextLabel* line = BlankText("LogLine", column->transform(), {0, 0}, {1000, 34}, 24);
    // The log lies over the screen, so its text must not catch taps meant for what is under it.
    line->raycastTarget = false;
    // Hidden because it serves as the pattern for log lines and isn't a line itself.
    line->gameObject()->SetActive(false);
    log->lineTemplate.Reset(line);
    log->LogParent.Reset(column->transform());
    // One subscription for the run: a front end built again takes the log over.
    static Engine::Ref<DebugLogController> current;
    static bool subscribed = false;
    // Set on every build, outside the check below. The subscriber captures nothing and reads this
    // static at the time of each line, which is how it finds the newest log.
    current.Reset(log);
    if (!subscribed) {
        subscribed = true;
        Engine::Journey::lineLogged().Subscribe([](const std::string& text) {
            // The developer tools' own lines: commands, their answers and scene changes.
            const bool tools =
                text.rfind("dev ", 0) == 0 || text.rfind("saved ", 0) == 0 || text.rfind("scene ", 0) == 0;
            // Lines that arrive while the log is hidden are dropped and not kept for later.
            if (tools && current && current->gameObject()->activeInHierarchy()) {
                current->AddLine(text);
            }
        });
    }
}

// While the popup is open the back key closes it, rather than reaching the screen under it.
void CloseOnBack(Engine::GameObject* panel, const OrvCore::Delegate<>& close) {
    panel->AddComponent<BackButtonEnableDisable>()->onBackButton.Add(close);
}

DebugTextInput* MakeTextInput(Engine::Transform* root) {
    Engine::GameObject* panel = Box("ConsolePopup", root, {0, 300}, {900, 500});
    Paint(panel, Engine::Color(0.1f, 0.1f, 0.15f, 0.95f));
    auto* popup = panel->AddComponent<DebugTextInput>();
    popup->header.Reset(BlankText("Header", panel->transform(), {0, 180}, {800, 90}, 40));
    Engine::GameObject* input = Box("ConsoleInput", panel->transform(), {0, 0}, {800, 110});
    Paint(input, Engine::Color(0.9f, 0.9f, 0.9f), "UI_InputField");
    auto* field = input->AddComponent<Engine::InputField>();
    auto* text = Label(Fill("ConsoleInputText", input->transform()), "", 36);
    text->SetColor(Engine::Color::black());
    field->textComponent.Reset(text);
    popup->textInput.Reset(field);
    popup->buttonClose.Reset(MakeButton("Close", panel->transform(), {330, 180}, {140, 90}, "Close"));
    // Comes after header, input field and close button have been set, so that all three are there
    // to be connected.
    popup->Bind();
    CloseOnBack(panel, OrvCore::Delegate<>::Bind(popup, &DebugTextInput::Close));
    return popup;
}

// One panel at a time: a second choice while one is open leaves it as it is. Its close button
// destroys it.
void OpenBoostsPanel() {
    if (Engine::FindObjectOfType<BoostsController>()) {
        return;
    }
    // Registered first, since the Load below asks for the template by this path.
    BoostsController::RegisterTemplate();
    Engine::GameObject* copy = Engine::Instantiate(Engine::Resources::Load(BoostsController::kTemplatePath));
    if (!copy) {
        return;
    }
    // The test population with a tag team: placeholder entries in both layouts, and the link slot
    // showing the player's active link where a link controller runs.
    copy->GetComponent<BoostsController>()->PopulateTest(true);
    Engine::Journey::Log("popup \"" + std::string(kBoostsPanel) + "\"");
}

void PushCurrencyPurchase() {
    // Without a UIManager there is no stack to push on, so the choice does nothing beyond closing
    // the menu.
    if (!UIManager::HasInstance()) {
        return;
    }
    auto info = std::make_shared<UIScreen::ScreenInfo>();
    info->Add(CurrencyPurchaseScreenTVW::infoIsOverlay, true);
    UIManager::Instance()->QueuePush(CurrencyPurchaseScreenTVW::kShortName, info);
}

void ShowCurrencyPurchasePanel() {
    if (CurrencyPurchaseScreen::HasInstance()) {
        CurrencyPurchaseScreen::Instance()->Show();
    }
}

} // namespace

// Lays the panel out from its size. For 800 by 1700, top is 770, so the header spans 720 to 820.
// The option column is 1400 high around -40 and spans -740 to 660, which leaves 60 between the
// two. The fixed margins need a height well above 300, or no room is left for options.
DebugMenuDropdown* MakeDropdown(const std::string& name, Engine::Transform* root, Engine::Vector2 center,
                                Engine::Vector2 size) {
    Engine::GameObject* panel = Box(name, root, center, size);
    Paint(panel, Engine::Color(0.1f, 0.1f, 0.15f, 0.95f));
    auto* dropdown = panel->AddComponent<DebugMenuDropdown>();
    const float top = size.y / 2 - 80;
    dropdown->header.Reset(
        KeyLabel(Box("Header", panel->transform(), {0, top}, {size.x - 100, 100}), "", 44));
    Engine::GameObject* holder = Box("Options", panel->transform(), {0, -40}, {size.x - 100, size.y - 300});
    auto* column = holder->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(10);
    dropdown->dropdownHolder.Reset(holder->transform());
    Engine::Button* item = MakeButton("Option", panel->transform(), {0, 0}, {size.x - 120, 90}, "");
    // A hidden pattern for the option buttons. It is a child of the panel and not of the holder,
    // so it takes no place in the column.
    item->gameObject()->SetActive(false);
    dropdown->itemTemplate.Reset(item);
    dropdown->buttonClose.Reset(
        MakeButton("Close", panel->transform(), {size.x / 2 - 100, top}, {140, 90}, "Close"));
    // Comes last, once the header, holder, pattern and close button are all set.
    dropdown->Bind();
    return dropdown;
}

// Gives each pair of track and prop once, in the order of the quest table. A row without a track
// is skipped, while a row without a prop is kept with nothing after the slash, so every entry has
// a slash for OnViewerChosen to split at.
std::vector<std::string> GenerateBGListForViewer() {
    std::vector<std::string> list;
    if (!QuestDataManager::HasInstance()) {
        return list;
    }
    for (const QuestData* row : QuestDataManager::Instance().GetDatabase()) {
        const auto track = row ? row->TrackPrefab() : std::nullopt;
        if (!track || track->empty()) {
            continue;
        }
        const std::string entry = *track + "/" + row->TrackPropPrefab().value_or("");
        if (std::find(list.begin(), list.end(), entry) == list.end()) {
            list.push_back(entry);
        }
    }
    return list;
}

std::vector<std::string> KartListForViewer() {
    std::vector<std::string> list;
    // Without the character table the list is empty and the viewers list offers tracks only.
    if (CharacterDataManager::HasInstance()) {
        for (const CharacterData* row : CharacterDataManager::Instance().GetDatabase()) {
            if (row) {
                list.push_back(row->ID());
            }
        }
    }
    return list;
}

// Index 0 is the prompt, then come the tracks, then the karts. With 3 tracks and 2 karts, 1 to 3
// are tracks and 4 to 5 are karts, so 4 gives karts[4 - 3 - 1], the first one. False tells the
// caller that nothing was shown and the list should stay open.
bool OnViewerChosen(const ViewerList& list, int index) {
    const int tracks = int(list.tracks.size());
    if (index >= 1 && index <= tracks) {
        const std::string& entry = list.tracks[std::size_t(index - 1)];
        const auto slash = entry.find('/');
        // An entry "T/P" shows track T with prop P, and "T/" shows T with an empty prop name.
        ViewerScenes::ShowTrack(entry.substr(0, slash),
                                slash == std::string::npos ? std::string() : entry.substr(slash + 1));
        Engine::Journey::Log("viewer show track " + entry);
        return true;
    }
    if (index > tracks && index <= tracks + int(list.karts.size())) {
        const std::string& kart = list.karts[std::size_t(index - tracks - 1)];
        ViewerScenes::ShowKart(kart);
        Engine::Journey::Log("viewer show kart " + kart);
        return true;
    }
    return false; // the prompt
}

void BuildDevButton(Engine::Transform* parent) {
    // Outside a developer run nothing at all is built: no button, no popups and no log
    // subscription.
    if (!DevTools::IsDeveloperRun()) {
        return;
    }
    Engine::GameObject* root = ScreenRoot("DeveloperMenu", 95);
    AddDeveloperAids(root);
    auto* screenshots = root->AddComponent<TakeScreenShot>();
    // Tall enough for every option in one column.
    DebugMenuDropdown* menu = MakeDropdown("DevMenu", root->transform(), {0, 0}, {800, 1700});
    DebugMenuDropdown* viewers = MakeDropdown("ViewersMenu", root->transform());
    DebugTextInput* console = MakeTextInput(root->transform());
    // Each popup gets its own back key handler on its own panel, so back closes the one that is
    // open.
    CloseOnBack(menu->gameObject(), OrvCore::Delegate<>::Bind(menu, &DebugMenuDropdown::Close));
    CloseOnBack(viewers->gameObject(), OrvCore::Delegate<>::Bind(viewers, &DebugMenuDropdown::Close));
    // What the viewers list offers, as it was when it opened: the prompt, the tracks, the karts.
    auto listed = std::make_shared<ViewerList>();
    // The handlers hold the list by shared pointer, since it has to outlive this function. The
    // popups are captured as plain pointers, which hold only as long as the overlay's objects do.
    viewers->onSelect.Subscribe([viewers, listed](int index) {
        if (OnViewerChosen(*listed, index)) {
            viewers->Close();
        }
    });
    // The branches follow the order in which the button's listener adds the labels. With 3 viewer
    // scenes, 0 is the console, 1 the viewers, 2 to 4 the scenes, 5 the screenshot, 6 the carousel
    // countdown, 7 the boosts panel, 8 the purchase screen and 9 its panel. A new option goes at
    // the same place in both, and one put before the scenes also moves kFirstViewer. Each branch
    // closes the menu before it acts, so the menu doesn't cover what opens.
    menu->onSelect.Subscribe([menu, viewers, console, screenshots, listed](int index) {
        if (index == 0) {
            menu->Close();
            // The journey line is written only if the console reports that it opened. The last
            // response is handed over as the popup's second text.
            if (console->Open(kConsole, DebugRemoteConsoleController::Response())) {
                Engine::Journey::Log("popup \"" + std::string(kConsole) + "\"");
            }
        } else if (index == 1) {
            menu->Close();
            // The prompt takes index 0, which is why OnViewerChosen counts its tracks from 1.
            std::vector<std::string> options{"Choose A Track"};
            // Both lists are read anew at each opening and stored before the options are made from
            // them. The chosen index is looked up in these same copies, so a table that changes
            // meanwhile can't shift the choice.
            listed->tracks = GenerateBGListForViewer();
            listed->karts = KartListForViewer();
            for (const std::string& track : listed->tracks) {
                options.push_back(track);
                Engine::Journey::Log("viewer track " + track);
            }
            for (const std::string& kart : listed->karts) {
                options.push_back(kart);
                Engine::Journey::Log("viewer kart " + kart);
            }
            // Starts on index 0, the prompt, so no track or kart stands as chosen yet.
            viewers->Init(kViewers, options, 0);
            viewers->Open();
            Engine::Journey::Log("popup \"" + std::string(kViewers) + "\"");
        } else if (index >= kFirstViewer && index < kFirstViewer + int(ViewerScenes::Entries().size())) {
            menu->Close();
            ViewerScenes::OpenViewer(ViewerScenes::Entries()[std::size_t(index - kFirstViewer)].scene);
        } else if (index == kFirstViewer + int(ViewerScenes::Entries().size())) {
            menu->Close();
            // Only raises a flag on the component. The menu has been closed just before, so that
            // it stays out of the picture.
            screenshots->takeScreenShot = true;
        } else if (index == kFirstViewer + int(ViewerScenes::Entries().size()) + 1) {
            menu->Close();
            if (MainMenuController::HasInstance()) {
                // The method is called by its name as text, so renaming it on the controller gives
                // no compile error here. Without a home controller the option only closes the
                // menu.
                Engine::Methods::Call(*MainMenuController::Instance(), "SetCountdownSec",
                                      kCarouselCountdownSeconds);
            }
        } else if (index == kFirstViewer + int(ViewerScenes::Entries().size()) + 2) {
            menu->Close();
            OpenBoostsPanel();
        } else if (index == kFirstViewer + int(ViewerScenes::Entries().size()) + 3) {
            menu->Close();
            PushCurrencyPurchase();
        } else if (index == kFirstViewer + int(ViewerScenes::Entries().size()) + 4) {
            menu->Close();
            ShowCurrencyPurchasePanel();
        }
    });
    // Low on the home's left side.
    Engine::Button* dev = MakeButton("DEV", parent, {-420, -330}, {220, 100}, "DEV");
    // The options are put together at each tap, and the scenes come from the same Entries list
    // that the choice handler counts with, so added scenes move the later options on both sides
    // alike.
    dev->onClick.AddListener([menu] {
        std::vector<std::string> options{kConsole, kViewers};
        for (const ViewerScenes::Entry& entry : ViewerScenes::Entries()) {
            options.emplace_back(entry.label);
        }
        options.emplace_back(kScreenshot);
        options.emplace_back(kCarouselCountdown);
        options.emplace_back(kBoostsPanel);
        options.emplace_back(kCurrencyPurchase);
        options.emplace_back(kCurrencyPurchasePanel);
        // The -1 matches no option index, unlike the viewers list, which starts on its prompt at
        // 0. Init comes before Open, so the menu opens with its options already in place.
        menu->Init("DEV", options, -1);
        menu->Open();
        Engine::Journey::Log("popup \"DEV\"");
    });
}

} // namespace DeveloperMenu
