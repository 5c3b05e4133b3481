/*
 * Plays one story as a scrolling history of lines and answer buttons, and builds the template of
 * that screen in code. PushRoutine reads the narrative id and StartNarrative loads the story, then
 * UpdateRoutine loops: it asks the engine for the next line, draws it with RenderLine, scrolls and
 * waits for the reader, or shows a choice item and idles until SelectedChoice passes the answer
 * on. The Ref openChoice links the two sides, being set while an answer is awaited and cleared by
 * the click. The second half builds the stage, the history and the inactive line and choice items
 * that AddItem copies.
 */
#include "tutorial/narrative/NarrativeUIController.h"

#include <algorithm>

#include "characters/tables/CharacterDataManager.h"
#include "content/OrvResourceManager.h"
#include "core/data/Language.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/util/Journey.h"
#include "engine/util/Log.h"
#include "engine/util/Unicode.h"
#include "tutorial/narrative/NarrativeActors.h"
#include "tutorial/narrative/NarrativeController.h"
#include "tutorial/narrative/NarrativeScriptDataManager.h"
#include "tutorial/narrative/NarrativeText.h"
#include "ui/lists/UIUtils.h"
#include "ui/screens/ScreenLayout.h"
#include "ui/screens/UIPrefabs.h"
#include "ui/text/OrvText.h"
#include "ui/text/OrvTextOutline.h"
#include "ui/text/OutlineDynamic.h"
#include "ui/tweens/Tweens.h"
#include "ui/tweens/UITweenController.h"

namespace {

// Serves both as the key of the template and as the path listed under PREFAB_NAME, so the two
// agree.
constexpr const char* kTemplatePath = "UI/All/UI_All_Narrative";

// Gives null when there is no instance, so callers test the result.
NarrativeController* Controller() {
    return NarrativeController::HasInstance() ? NarrativeController::Instance() : nullptr;
}

// Characters of the text as the reading pace counts them: UTF-16 units.
std::size_t Utf16Units(const std::string& text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Reads the length of a UTF-8 character from its first byte. Four-byte characters lie
        // outside the basic plane and take two UTF-16 units: "é" is two bytes and one unit, an
        // emoji such as a smiling face four bytes and two units.
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return units;
}

} // namespace

// ---- line items ----

void NarrativeTextController::SetText(const std::string& text) {
    UIUtils::SetText(Text, text);
}

void NarrativeTextController::SetName(const std::string& text) {
    UIUtils::SetText(Name, text);
}

void NarrativeTextController::SetImage(std::shared_ptr<Engine::Sprite> sprite) {
    if (Image) {
        Image->SetSprite(std::move(sprite));
    }
}

void NarrativeTextController::SetNamePortrait(NarrativeUIController* screen, const std::string& name,
                                              PlayerState::CharacterState state) {
    // Items without a portrait image, such as action lines, leave here and show no name. So does a
    // line without a speaker, whose name label keeps its present text.
    if (name.empty() || !Image || !screen) {
        return;
    }
    SetName(name);
    // Set before the load starts, because the load callback reaches the portrait cache through
    // this Ref.
    narrativeUIController.Reset(screen);
    const std::string key = NarrativeText::Lower(name);
    auto& cache = screen->PortraitSprites();
    // The cache lives on the screen and is keyed by lower-case name and then by state, so later
    // lines of the same speaker reuse the sprite without another load.
    if (auto byName = cache.find(key); byName != cache.end()) {
        if (auto sprite = byName->second.find(state); sprite != byName->second.end()) {
            SetImage(sprite->second);
            return;
        }
    }
    CharacterData* row = CharacterDataManager::HasInstance()
                             ? CharacterDataManager::Instance().Find([&](const CharacterData& data) {
                                   // The name only has to occur somewhere in the ID, ignoring
                                   // case, so "bob" finds an ID such as "npc_Bob_01".
                                   return NarrativeText::ContainsIgnoreCase(data.ID(), name);
                               })
                             : nullptr;
    // The image is cleared as well, so that the item does not keep a picture that belongs to
    // nobody.
    if (!row) {
        Engine::Debug::LogError("Could not get portrait texture because WrestlerData not found for: " + name);
        SetImage(nullptr);
        return;
    }
    // The character rows carry one portrait; it stands for every state.
    const std::string path = "UI/Wrestlers/" + row->PortraitTexture();
    OrvCore::OrvResourceManager* resources = OrvCore::OrvResourceManager::Instance();
    if (!resources) {
        return;
    }
    // The callback may run after this item or its screen has gone, so it holds a Ref and tests
    // item, screen and image again before using them.
    Engine::Ref<NarrativeTextController> self(this);
    resources->LoadOnDemandLooseTextureToImage(
        path, Image.Get(), {},
        [self, key, state](const std::string&, const std::shared_ptr<Engine::Texture>&, const std::any&) {
            NarrativeTextController* item = self.Get();
            if (!item || !item->narrativeUIController || !item->Image) {
                return;
            }
            // Stores the sprite that the load has put on the image. try_emplace keeps an existing
            // entry when two lines of one speaker were loading at the same time.
            item->narrativeUIController->PortraitSprites()[key].try_emplace(state, item->Image->sprite());
        },
        false, true, {}, 0.25f);
}

// ---- choice items ----

void NarrativeChoiceController::Awake() {
    // Collects the buttons that are set and switches them off, since AddChoice takes a
    // switched-off button as free. It has to run before the first AddChoice.
    buttons.clear();
    for (const auto* button : {&Choice0, &Choice1}) {
        if (*button) {
            buttons.push_back(*button);
            (*button)->gameObject()->SetActive(false);
        }
    }
    if (buttons.empty()) {
        Engine::Debug::LogError("No buttons defined");
    }
}

// Uses the first free button and returns its position, or -1 when all are taken. Buttons fill in
// order, so the position of an answer equals its index among the choices as long as they are added
// in story order to a fresh item.
int NarrativeChoiceController::AddChoice(const std::string& text, ClickChoice callback, bool needsLoc) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Engine::Button* button = buttons[i].Get();
        if (button && !(button->gameObject()->activeSelf() && button->enabled())) {
            // The callback is moved inside the loop, which is fine because the next statement
            // leaves it.
            SetChoiceText(static_cast<int>(i), text, std::move(callback), needsLoc);
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An index without a button is ignored. The click listener is added, not replaced, so a button
// should be filled once in the life of its item.
void NarrativeChoiceController::SetChoiceText(int index, const std::string& text, ClickChoice callback,
                                              bool needsLoc) {
    if (index < 0 || index >= static_cast<int>(buttons.size()) || !buttons[static_cast<std::size_t>(index)]) {
        return;
    }
    Engine::Button* button = buttons[static_cast<std::size_t>(index)].Get();
    button->gameObject()->SetActive(true);
    if (callback) {
        // The listener outlives this call, so it holds Refs and does nothing once the item or the
        // button is gone.
        Engine::Ref<NarrativeChoiceController> self(this);
        Engine::Ref<Engine::Button> target(button);
        button->onClick.AddListener([self, target, index, callback] {
            if (self && target) {
                // The buttons are locked before the callback runs, so a second click cannot answer
                // the same choice again.
                self->MarkChosen(target.Get());
                callback(index, target.Get());
            }
        });
    }
    Engine::TextLabel* label = button->gameObject()->GetComponentInChildren<Engine::TextLabel>();
    if (!label) {
        Engine::Debug::LogError("Couldn't find OrvText component in children");
        return;
    }
    label->SetText(needsLoc ? Language::Get(text) : text);
}

// Locks the whole group, not just the clicked button. The item stays in the history, and the
// chosen button takes its highlight colour as its disabled colour so that the answer remains
// visible.
void NarrativeChoiceController::MarkChosen(Engine::Button* chosen) {
    for (const auto& button : buttons) {
        UIUtils::SetInteractable(button, false);
    }
    if (chosen) {
        chosen->colors.disabledColor = chosen->colors.highlightedColor;
    }
}

// ---- the screen ----

void NarrativeUIController::Awake() {
    UIScreen::Awake();
    NarrativeEngine* engine = gameObject()->GetComponent<NarrativeEngine>();
    // Reuses an engine already on the object and adds one only if there is none, so StartNarrative
    // finds it set.
    narrativeEngine.Reset(engine ? engine : gameObject()->AddComponent<NarrativeEngine>());
    if (ActorsPrefab) {
        Engine::Transform* parent = ActorsParent ? ActorsParent->transform() : gameObject()->transform();
        // Works on a copy of the stage; the template itself stays switched off.
        if (auto* stage = Engine::Instantiate(ActorsPrefab.Get(), parent)) {
            stage->SetActive(true);
            narrativeActors.Reset(stage->GetComponent<::NarrativeActors>());
        }
    }
}

Engine::Routine NarrativeUIController::PushRoutine(InfoPtr info) {
    std::string id;
    // The id is read before info is moved into the base call. Without the key the id stays empty
    // and is passed on like that.
    if (info && info->KeyExists(NARRATIVE_ID)) {
        id = info->TryGet<std::string>(NARRATIVE_ID);
    }
    StartNarrative(id);
    co_await UIScreen::PushRoutine(std::move(info));
}

// Pairs names of story variables with setters for this screen's settings. A setter returns false
// and changes nothing when the value has the wrong type, for instance a whole number for
// InstantText. The setters write straight into the members, so they must not be used after the
// screen is gone.
std::vector<InkOverride> NarrativeUIController::InkOverrides() {
    auto number = [](float& field) {
        // Captures the member that field refers to, not a copy, so the write reaches the screen.
        return [&field](const NarrativeStory::Value& value) {
            if (const float* f = std::get_if<float>(&value)) {
                field = *f;
                return true;
            }
            if (const int* i = std::get_if<int>(&value)) {
                field = static_cast<float>(*i); // a whole number is a fine decimal setting
                return true;
            }
            return false;
        };
    };
    return {
        {"TextCharacterSpeed", number(TextCharacterSpeed)},
        {"SentenceWaitTime", number(SentenceWaitTime)},
        {"InstantText",
         [this](const NarrativeStory::Value& value) {
             if (const bool* b = std::get_if<bool>(&value)) {
                 InstantText = *b;
                 return true;
             }
             return false;
         }},
        {"ScrollerVelocity", number(ScrollerVelocity)},
    };
}

void NarrativeUIController::StartNarrative(const std::string& id) {
    // Stored first, because EndWithError quotes it in its message.
    narrativeID = id;
    if (!narrativeEngine) {
        Engine::Debug::LogError("Narrative Engine not set");
        EndWithError("no narrative engine");
        return;
    }
    if (std::string error; !narrativeEngine->LoadForScreen(id, *this, error)) {
        EndWithError(error);
        return;
    }
    Engine::Journey::Log("narrative play " + id);
    // Started only after a successful load, which is why UpdateRoutine can use narrativeEngine
    // without a test.
    StartRoutine(UpdateRoutine(), "NarrativeUpdate");
}

void NarrativeUIController::EndWithError(const std::string& what) {
    Engine::Debug::LogError("DATA ERROR: " + std::string(NarrativeScriptData::BLUEPRINT_FILENAME) + " [" +
                            narrativeID + "]: " + what);
    // Set before closing, so HasNarrativeFinished already reports true for a story that broke off
    // before its end.
    failed = true;
    CloseScreen();
}

bool NarrativeUIController::HasNarrativeFinished() const {
    return failed || !narrativeEngine || narrativeEngine->HasFinished();
}

float NarrativeUIController::ReadingWait(std::size_t units) const {
    // Allows one second for 20 units, but at least SentenceWaitTime. With a SentenceWaitTime of
    // 1.5, a line of 80 units waits 4 seconds and one of 10 units waits 1.5, not 0.5.
    return std::max(static_cast<float>(units) / 20.0f, SentenceWaitTime);
}

// Each pass handles one step of the story: its end, one line, one new choice, or one idle frame.
Engine::Routine NarrativeUIController::UpdateRoutine() {
    while (true) {
        NarrativeEngine& engine = *narrativeEngine;
        // Read before the tags of the last choice run, and those tags run in either case, so they
        // still take effect when the choice was the last thing in the story.
        const bool finished = engine.HasFinished();
        engine.ExecuteLastChoiceTags();
        if (finished) {
            Engine::Journey::Log("narrative end " + narrativeID);
            if (NarrativeController* controller = Controller()) {
                // The screen stays open until the controller's follow-up has finished.
                co_await controller->OnPostNarrative();
            }
            CloseScreen();
            co_return;
        }
        engine.SetHasStarted(true);
        bool advanced = false;
        try {
            advanced = engine.Continue();
        } catch (const NarrativeStory::Error& error) {
            EndWithError(error.what());
            co_return;
        }
        if (!advanced) {
            // With a choice already on screen the loop only waits, which keeps it from adding the
            // same choice again on every frame. SelectedChoice clears openChoice and so lets the
            // story move on.
            if (openChoice || !engine.WaitingForChoice()) {
                co_await Engine::NextFrame{};
                continue;
            }
            const std::vector<std::string> choices = engine.LocalizedChoices();
            Engine::GameObject* prefab = choices.size() == 2 ? TwoChoicePrefab.Get() : OneChoicePrefab.Get();
            if (!TwoChoicePrefab || !OneChoicePrefab) {
                Engine::Debug::LogError("No ChoicesPrefabs defined");
            }
            Engine::GameObject* item = AddItem(prefab);
            openChoice.Reset(item);
            // The copy has been switched on by AddItem, so its component can be filled now.
            currentChoiceController.Reset(item ? item->GetComponent<NarrativeChoiceController>() : nullptr);
            if (currentChoiceController) {
                Engine::Ref<NarrativeUIController> self(this);
                for (const std::string& choice : choices) {
                    // The answers come localised from the engine, hence the false for needsLoc.
                    currentChoiceController->AddChoice(
                        choice,
                        [self](int index, Engine::Button* button) {
                            // The screen may be gone by the time of the click, so the Ref is
                            // tested first.
                            if (self) {
                                self->SelectedChoice(index, button);
                            }
                        },
                        false);
                }
            }
            co_await Engine::WaitForSeconds{0.001f};
            co_await ScrollToBottom();
            co_await Engine::NextFrame{};
            continue;
        }
        // Copied into a local so that the reading time further down is worked out from the line
        // that was shown.
        const std::string text = engine.LocalizedText();
        // An empty line adds no item and costs no frame; the loop asks for the next line at once.
        if (text.empty()) {
            continue;
        }
        // Runs before RenderLine, so what the tags change is in place when the line is drawn.
        engine.ExecuteNarrativeTags();
        co_await RenderLine();
        co_await ScrollToBottom();
        // The reading time starts only after the text has been fully typed out.
        co_await Engine::WaitForSeconds{ReadingWait(Utf16Units(text))};
        co_await Engine::NextFrame{};
    }
}

// Picks an item by the kind of line, fills in the speaker, brings that speaker forward on the
// stage and then shows the text, either at once or character by character.
Engine::Routine NarrativeUIController::RenderLine() {
    NarrativeEngine& engine = *narrativeEngine;
    const std::string name = engine.CharacterName();
    const std::string text = engine.LocalizedText();
    Engine::GameObject* prefab = nullptr;
    // Tested first, so the line after an answer uses the choice item whoever speaks it. The flag
    // is cleared here, and the following line is treated normally again.
    if (engine.JustMadeChoice()) {
        prefab = ChoiceMadePrefab.Get();
        engine.SetJustMadeChoice(false);
    } else if (engine.IsActionText()) {
        prefab = ActionLinePrefab.Get();
    } else {
        NarrativeController* controller = Controller();
        // Speakers in the roster stand on the left, others on the right. Without a controller the
        // right side is used.
        prefab = controller && controller->CharacterInRoster(name) ? LeftLinePrefab.Get() : RightLinePrefab.Get();
    }
    Engine::GameObject* item = AddItem(prefab);
    currentTextController.Reset(item ? item->GetComponent<NarrativeTextController>() : nullptr);
    if (!currentTextController) {
        Engine::Debug::LogError("No NarrativeTextController component");
        co_return;
    }
    Engine::Journey::Log("narrative line " + (name.empty() ? std::string("-") : name) + ": " + text);
    currentTextController->SetNamePortrait(this, name, PlayerState::CharacterState::Normal);
    if (narrativeActors) {
        narrativeActors->FocusCharacter(name);
    }
    if (InstantText) {
        currentTextController->SetText(text);
        co_await Engine::NextFrame{};
        co_return;
    }
    // The empty item is scrolled into view first, so the typing takes place where the player can
    // see it.
    currentTextController->SetText("");
    co_await ScrollToBottom();
    std::string shown;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Adds whole UTF-8 characters. Cutting by bytes would put half a character on screen for
        // one step.
        shown += text.substr(i, length);
        i += length;
        // The item can disappear during the waits, so the Ref is tested at every step.
        if (currentTextController) {
            currentTextController->SetText(shown);
        }
        // A speed of 40 waits 0.025 seconds per character. The lower limit avoids a division by
        // zero when the story sets the speed to 0.
        co_await Engine::WaitForSeconds{1.0f / std::max(TextCharacterSpeed, 0.001f)};
    }
}

// Updates the layout and lets a frame pass before pushing the scroller, so that the new item
// already counts in the content. It sets a velocity, which makes the history glide rather than
// jump.
Engine::Routine NarrativeUIController::ScrollToBottom() {
    Engine::Canvas::ForceUpdateCanvases();
    co_await Engine::NextFrame{};
    if (Scroller) {
        Scroller->SetVelocity({0, ScrollerVelocity});
    }
    Engine::Canvas::ForceUpdateCanvases();
    co_await Engine::NextFrame{};
}

// Copies an inactive template to the end of the history and switches the copy on. Returns null
// without a template or without Content, and callers test for that.
Engine::GameObject* NarrativeUIController::AddItem(Engine::GameObject* prefab) {
    if (!prefab || !Content) {
        return nullptr;
    }
    Engine::GameObject* item = Engine::Instantiate(prefab, Content->transform());
    if (item) {
        item->SetActive(true);
        // Comes after the activation, since the spacer calculation skips inactive children.
        AdjustSpacer();
    }
    return item;
}

// Sizes the blank element that fills the view while the history is still short. With a view height
// of 1500, spacing 16 and no padding, three lines of 200 add up to 648, and the spacer gets a
// preferred height of 852. Seven lines reach 1512, more than the view, so the spacer is switched
// off.
void NarrativeUIController::AdjustSpacer() {
    if (!Content) {
        return;
    }
    Engine::Transform* spacer = Content->transform()->Find("EmptySpace");
    if (!spacer) {
        return;
    }
    auto* group = Content->GetComponent<Engine::VerticalLayoutGroup>();
    const float spacing = group ? group->spacing() : 0;
    const float insets = group ? static_cast<float>(group->padding().vertical()) : 0;
    float sum = 0;
    Engine::Transform* parent = Content->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        Engine::Transform* child = parent->GetChild(i);
        if (child == spacer || !child->gameObject()->activeInHierarchy()) {
            continue;
        }
        // Uses the minimum height set on the item when its template was built; a child without a
        // LayoutElement adds no height of its own.
        const auto* element = child->gameObject()->GetComponent<Engine::LayoutElement>();
        sum += (element ? element->minHeight() : 0) + spacing + insets;
    }
    auto* view = Scroller ? dynamic_cast<Engine::RectTransform*>(Scroller->gameObject()->transform()) : nullptr;
    const float height = view ? view->rect().height : 0;
    auto* spacerElement = spacer->gameObject()->GetComponent<Engine::LayoutElement>();
    if (height - sum <= 0) {
        spacer->gameObject()->SetActive(false);
        return;
    }
    // Puts the spacer after the item just added, so the blank room stays at the end of the
    // history.
    spacer->SetAsLastSibling();
    if (spacerElement) {
        spacerElement->SetPreferredHeight(height - sum);
    }
    spacer->gameObject()->SetActive(true);
}

// Runs from the click callback. The index is the button position given out by AddChoice and is
// handed to the engine as the choice index; the label is needed only for the logs.
void NarrativeUIController::SelectedChoice(int index, Engine::Button* button) {
    std::string label;
    if (button) {
        if (auto* text = button->gameObject()->GetComponentInChildren<Engine::TextLabel>()) {
            label = text->text();
        }
    }
    Engine::Debug::Log("User clicked choice " + std::to_string(index) + ": " + label);
    try {
        narrativeEngine->ChooseOption(index);
    } catch (const NarrativeStory::Error& error) {
        EndWithError(error.what());
        return;
    }
    Engine::Journey::Log("narrative choice " + label);
    // Comes last, once the engine has accepted the answer, because clearing it lets UpdateRoutine
    // show another choice.
    openChoice.Reset();
}

// ---- the template ----

namespace {

using namespace ScreenLayout;

// Builds one line template. Without a portrait, Name and Image stay unset, and SetNamePortrait
// then leaves the item alone.
Engine::GameObject* LineItem(const char* name, Engine::Transform* holder, Engine::Color color, bool portrait,
                             Engine::TextAnchor align) {
    Engine::GameObject* item = Box(name, holder, {0, 0}, {1000, 200});
    // AdjustSpacer adds up this minimum height, so it has to match the height of the box above.
    item->AddComponent<Engine::LayoutElement>()->SetMinHeight(200);
    Paint(item, color);
    auto* line = item->AddComponent<NarrativeTextController>();
    Engine::TextLabel* text = Label(Box("Text", item->transform(), {portrait ? 90.0f : 0.0f, -20}, {800, 140}), "", 36);
    // The alignment is set only when the label turns out to be an Engine::Text; other label types
    // keep their own.
    if (auto* plain = dynamic_cast<Engine::Text*>(text)) {
        plain->alignment = align;
    }
    line->Text.Reset(text);
    if (portrait) {
        Engine::TextLabel* name = Label(Box("Name", item->transform(), {90, 70}, {800, 50}), "", 32);
        // The speaker's name stands out from the line it heads.
        name->gameObject()->AddComponent<OutlineDynamic>();
        line->Name.Reset(name);
        line->Image.Reset(Paint(Box("Portrait", item->transform(), {-420, 0}, {150, 150}), Engine::Color(1, 1, 1)));
    }
    // Kept switched off as a pattern to copy; AddItem switches on the copies.
    item->SetActive(false);
    return item;
}

// Builds a template for one or two answers, as there are only the two fields Choice0 and Choice1
// to fill. Each answer takes 130 units of height.
Engine::GameObject* ChoiceItem(const char* name, Engine::Transform* holder, int count) {
    Engine::GameObject* item = Box(name, holder, {0, 0}, {1000, 130.0f * static_cast<float>(count)});
    item->AddComponent<Engine::LayoutElement>()->SetMinHeight(130.0f * static_cast<float>(count));
    auto* choices = item->AddComponent<NarrativeChoiceController>();
    for (int i = 0; i < count; ++i) {
        const std::string name = "Choice" + std::to_string(i);
        // Two answers sit at 65 and -65, so with buttons 110 high a gap of 20 remains between
        // them. A single answer sits at 0.
        Engine::GameObject* go =
            Box(name, item->transform(), {0, count == 2 ? 65.0f - 130.0f * static_cast<float>(i) : 0.0f},
                {900, 110});
        Paint(go, Engine::Color(0.16f, 0.45f, 0.85f), "UI_Button");
        auto* button = go->AddComponent<Engine::Button>();
        // An answer is a line of the story, of any length: its caption shrinks until it fits the
        // button, never breaking a word. The story localises its answers itself.
        Engine::GameObject* caption = Fill(name + "Label", go->transform());
        caption->AddComponent<OrvTextNotLocalize>();
        caption->AddComponent<OrvTextBreakCheck>();
        auto* text = caption->AddComponent<OrvText>();
        text->SetFontSize(40);
        text->alignment = Engine::TextAnchor::MiddleCenter;
        // The caption covers the button, so it must let clicks through to it.
        text->raycastTarget = false;
        // The soft glow that sets the answers apart from the story's lines.
        auto* glow = caption->AddComponent<OrvTextOutline>();
        glow->m_glowColor = Engine::Color(0.45f, 0.75f, 1.0f, 0.6f);
        (i == 0 ? choices->Choice0 : choices->Choice1).Reset(button);
    }
    item->SetActive(false);
    return item;
}

// The stage's looks: a portrait fades and grows into its slot and fades out of it; the speaker
// stands a little larger than the others; the darkened background fades to half black.
constexpr float kEnterSeconds = 0.25f;
constexpr float kLeaveSeconds = 0.25f;
constexpr float kHideSeconds = 0.15f;
constexpr float kFocusSeconds = 0.2f;
constexpr float kEnterScale = 0.9f;
// Used by both the focus and the unfocus group, so each starts at the size where the other ends.
constexpr float kFocusScale = 1.08f;
constexpr float kBackgroundSeconds = 0.3f;
// Also the painted alpha of the background, so the fades meet the resting look without a jump.
constexpr float kBackgroundAlpha = 0.5f;

// One group of the stage on a holder under holderParent. It takes no input lock, since the story
// reads on and takes answers meanwhile, and starts again from its first values at every play, as
// portraits come and go many times in one story. The holder is switched off while its tweens are
// added: the group collects them when it wakes.
struct StageGroup {
    StageGroup(const std::string& name, Engine::Transform* holderParent)
        : holder(Engine::GameObject::Create(name, holderParent)) {
        holder->SetActive(false);
        group = holder->AddComponent<UITweenController>();
        group->DisableInput = false;
        group->ResetOnPlay = true;
    }
    // Returns the group itself so that calls can be chained. The chain runs on a temporary that
    // lives until the end of the statement, and Done closes it by returning a Ref by value.
    StageGroup& Alpha(Engine::GameObject* part, float from, float to, float seconds) {
        auto* tween = holder->AddComponent<TweenAlpha>();
        Aim(tween, part, seconds);
        tween->from = from;
        tween->to = to;
        return *this;
    }
    StageGroup& Scale(Engine::GameObject* part, float from, float to, float seconds) {
        auto* tween = holder->AddComponent<TweenScale>();
        Aim(tween, part, seconds);
        tween->from = Engine::Vector3(from, from, 1);
        tween->to = Engine::Vector3(to, to, 1);
        return *this;
    }
    // Must be the last call of the chain, because switching the holder on is what makes the group
    // collect its tweens; one added later would be missed.
    Engine::Ref<UITweenController> Done() {
        holder->SetActive(true);
        return Engine::Ref<UITweenController>(group);
    }

private:
    static void Aim(UITweener* tween, Engine::GameObject* part, float seconds) {
        tween->target.Reset(dynamic_cast<Engine::RectTransform*>(part->transform()));
        tween->duration = seconds;
    }
    Engine::GameObject* holder;
    UITweenController* group;
};

// Adds one group to each of the five lists, so entry n of every list belongs to slot n. Call it
// once per slot, in slot order.
void AddSlotGroups(NarrativeActors* actors, Engine::GameObject* slotObject) {
    // The slot fades as a whole, both of its images together; a change of look fades the images.
    slotObject->AddComponent<Engine::CanvasGroup>();
    Engine::Transform* holders = slotObject->transform();
    actors->EnterTweens.push_back(StageGroup("EnterTween", holders)
                                      .Alpha(slotObject, 0, 1, kEnterSeconds)
                                      .Scale(slotObject, kEnterScale, 1, kEnterSeconds)
                                      .Done());
    // Leaving and hiding are the same fade from 1 to 0; only their duration differs, 0.25 against
    // 0.15 seconds.
    actors->LeaveTweens.push_back(
        StageGroup("LeaveTween", holders).Alpha(slotObject, 1, 0, kLeaveSeconds).Done());
    actors->HideTweens.push_back(
        StageGroup("HideTween", holders).Alpha(slotObject, 1, 0, kHideSeconds).Done());
    actors->FocusTweens.push_back(
        StageGroup("FocusTween", holders).Scale(slotObject, 1, kFocusScale, kFocusSeconds).Done());
    actors->UnfocusTweens.push_back(
        StageGroup("UnfocusTween", holders).Scale(slotObject, kFocusScale, 1, kFocusSeconds).Done());
}

// Builds the whole screen once as a template and wires its parts into the controller's fields.
Engine::GameObject* BuildDialogue() {
    Engine::GameObject* root = ScreenRoot("NarrativeDialogue", 30);
    Paint(Fill("Backdrop", root->transform()), Engine::Color(0.05f, 0.06f, 0.1f, 0.92f));
    auto* screen = root->AddComponent<NarrativeUIController>();
    screen->NoTitleBarTrigger = true;

    // The stage behind the history.
    Engine::GameObject* actorsParent = Box("ActorsParent", root->transform(), {0, 200}, {1080, 600});
    screen->ActorsParent.Reset(actorsParent);
    Engine::GameObject* stage = Fill("Actors", root->transform());
    auto* actors = stage->AddComponent<NarrativeActors>();
    Engine::GameObject* dark = Fill("Background", stage->transform());
    Paint(dark, Engine::Color(0, 0, 0, kBackgroundAlpha));
    // Entry 0 of BackgroundTweens fades the background in and entry 1 fades it out, so the order
    // of these two additions matters.
    actors->BackgroundTweens.push_back(StageGroup("BackgroundIn", stage->transform())
                                           .Alpha(dark, 0, kBackgroundAlpha, kBackgroundSeconds)
                                           .Done());
    actors->BackgroundTweens.push_back(StageGroup("BackgroundOut", stage->transform())
                                           .Alpha(dark, kBackgroundAlpha, 0, kBackgroundSeconds)
                                           .Done());
    dark->SetActive(false);
    actors->Background.Reset(dark);
    // Slots are 200 apart starting at -400, so slot 2 is at 0. Each is 220 wide, and neighbours
    // overlap by 20.
    for (int slot = 0; slot < NarrativeActors::kSlotCount; ++slot) {
        Engine::GameObject* slotObject = Box("Slot" + std::to_string(slot), stage->transform(),
                                             {-400.0f + 200.0f * static_cast<float>(slot), 200}, {220, 300});
        actors->CharacterSlots.emplace_back(slotObject);
        AddSlotGroups(actors, slotObject);
        NarrativeActors::CharacterSet set;
        // Two stacked pictures per slot let one look fade into another. Both start disabled, so an
        // empty slot shows nothing.
        for (int image = 0; image < 2; ++image) {
            Engine::Image* picture = Paint(Fill("Image" + std::to_string(image), slotObject->transform()),
                                           Engine::Color(1, 1, 1));
            picture->SetEnabled(false);
            set.images.emplace_back(picture);
        }
        actors->CharacterSets.push_back(std::move(set));
    }
    // Switched off like the other templates; Awake of the screen makes the copy that is shown.
    stage->SetActive(false);
    screen->ActorsPrefab.Reset(stage);

    // The history, below the title strip.
    Engine::GameObject* view = Box("Scroller", root->transform(), {0, -250}, {1040, 1500});
    auto* scroll = view->AddComponent<Engine::ScrollRect>();
    screen->Scroller.Reset(scroll);
    Engine::GameObject* content = Box("Content", view->transform(), {0, 0}, {1000, 1500});
    auto* column = content->AddComponent<Engine::VerticalLayoutGroup>();
    // The column only places its children. Lines and choices keep the sizes their templates were
    // built with.
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    column->SetSpacing(16);
    scroll->SetContent(dynamic_cast<Engine::RectTransform*>(content->transform()));
    screen->Content.Reset(content);
    // AdjustSpacer looks this child up by name, so the two spellings must stay equal.
    Engine::GameObject* spacer = Box("EmptySpace", content->transform(), {0, 0}, {1000, 10});
    spacer->AddComponent<Engine::LayoutElement>();

    // The patterns live outside Content, so they take no place in the history.
    Engine::Transform* templates = Box("Templates", root->transform(), {0, 0}, {0, 0})->transform();
    screen->LeftLinePrefab.Reset(
        LineItem("LeftLine", templates, Engine::Color(0.16f, 0.3f, 0.5f), true, Engine::TextAnchor::MiddleLeft));
    screen->RightLinePrefab.Reset(
        LineItem("RightLine", templates, Engine::Color(0.35f, 0.2f, 0.4f), true, Engine::TextAnchor::MiddleRight));
    screen->ActionLinePrefab.Reset(
        LineItem("ActionLine", templates, Engine::Color(0.1f, 0.1f, 0.12f), false, Engine::TextAnchor::MiddleCenter));
    screen->ChoiceMadePrefab.Reset(
        LineItem("ChoiceMade", templates, Engine::Color(0.2f, 0.4f, 0.25f), false, Engine::TextAnchor::MiddleRight));
    screen->TwoChoicePrefab.Reset(ChoiceItem("TwoChoices", templates, 2));
    screen->OneChoicePrefab.Reset(ChoiceItem("OneChoice", templates, 1));
    return root;
}

} // namespace

// Can be called repeatedly: a registered template is not registered again, and try_emplace leaves
// an existing path for PREFAB_NAME as it is. BuildDialogue is handed over as a function and not
// called here.
void NarrativeUIController::RegisterTemplate() {
    if (!Engine::Resources::HasTemplate(kTemplatePath)) {
        Engine::Resources::RegisterTemplate(kTemplatePath, BuildDialogue);
    }
    UIPrefabs::Paths.try_emplace(PREFAB_NAME, kTemplatePath);
}
