/*
 * Steps a story line by line and turns its raw lines into what a screen shows. LoadForScreen
 * builds the story, lets its variables replace screen settings and binds the controller's
 * functions; after that Continue moves on one line, and the text, speaker and choice methods read
 * the story's current state without keeping a copy. A choice spans two calls: ChooseOption
 * remembers it, and the next Continue files the tags found there under it. Tags that look like
 * calls go to NarrativeController's queue. Speakers live in speakerInfo until the engine goes.
 */
#include "tutorial/narrative/NarrativeEngine.h"

#include <cctype>

#include "battle/BattleSceneRegistry.h"
#include "battle/model/PlayerState.h"
#include "characters/CharacterItem.h"
#include "characters/tables/CharacterDataManager.h"
#include "characters/tables/SSGroupDataManager.h"
#include "core/data/Language.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "engine/util/Text.h"
#include "tutorial/narrative/NarrativeController.h"
#include "tutorial/narrative/NarrativeScriptDataManager.h"
#include "tutorial/narrative/NarrativeText.h"

namespace {

// A segment: an action "<...>" (no angle bracket inside) or a dialogue "\"...\"" (no quote inside).
std::vector<std::string> Segments(const std::string& line, char open, char close) {
    // The pieces keep their delimiters, which LocalizedTextOf needs for its lookup. In "a <b <c>"
    // the try from the first "<" stops at the second one; the search resumes there and finds
    // "<c>".
    std::vector<std::string> found;
    std::size_t at = 0;
    while ((at = line.find(open, at)) != std::string::npos) {
        std::size_t end = at + 1;
        bool ok = false;
        for (; end < line.size(); ++end) {
            if (line[end] == close) {
                ok = true;
                break;
            }
            if (open == '<' && line[end] == '<') {
                break;
            }
        }
        if (!ok) {
            if (end < line.size()) {
                at = end; // a second '<' starts the next try
                continue;
            }
            // The scan reached the end of the line without a closing character, so no later start
            // could find one either.
            break;
        }
        found.push_back(line.substr(at, end - at + 1));
        at = end + 1;
    }
    return found;
}

// Three bytes are enough, as Decode passes four hex digits, at most 0xFFFF. 0x201C becomes E2 80
// 9C: 0xE0 | 2, 0x80 | 0 and 0x80 | 0x1C.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Escapes decoded and typographic quotes made straight.
std::string Decode(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // i + 5 is the last of the escape's six characters and must lie inside the line. An escape
        // that is cut short or has a non-hex digit is copied as it stands.
        if (line[i] == '\\' && i + 5 < line.size() + 0 && (line[i + 1] == 'u' || line[i + 1] == 'U')) {
            bool hex = true;
            for (std::size_t k = i + 2; k < i + 6; ++k) {
                hex = hex && k < line.size() && std::isxdigit(static_cast<unsigned char>(line[k]));
            }
            if (hex) {
                AppendUtf8(out, static_cast<unsigned>(std::stoul(line.substr(i + 2, 4), nullptr, 16)));
                // Together with the loop's own step this passes over the six characters of the
                // escape.
                i += 5;
                continue;
            }
        }
        out += line[i];
    }
    Engine::ReplaceAll(out, "\xE2\x80\x9C", "\"");
    Engine::ReplaceAll(out, "\xE2\x80\x9D", "\"");
    return out;
}

// Removes them anywhere in the text, not just at its ends, so a translation may come with or
// without them.
void StripDelimiters(std::string& text) {
    std::erase_if(text, [](char c) { return c == '"' || c == '<' || c == '>'; });
}

std::string LocalizedOrSelf(const std::string& key) {
    std::string text = Language::Get(key);
    return text.empty() ? key : text;
}

// The digits are checked first because stoi alone would read "12a" as 12. "-3" gives -3; "", "+"
// and a number too large for int give nothing. SetSpeakerInfo uses this to tell a player index
// from a character id.
std::optional<int> WholeNumber(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) {
        return std::nullopt;
    }
    for (std::size_t k = i; k < text.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) {
            return std::nullopt;
        }
    }
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

void NarrativeEngine::Awake() {
    if (!sInstance) {
        sInstance.Reset(this);
    }
}

// An engine that does not hold the instance leaves it alone. When the holder goes, no engine
// already awake takes its place; the slot stays empty until another one wakes.
void NarrativeEngine::OnDestroy() {
    if (sInstance.Get() == this) {
        sInstance.Reset();
    }
}

// ---- story and progress ----

void NarrativeEngine::LoadNarrative(const NarrativeScriptData* scriptData) {
    // A null row leaves the story as it was, and so does a text the story's constructor rejects,
    // since the error leaves before the assignment. A successful load replaces just the story:
    // hasStarted, the remembered choice and the speakers stay.
    if (!scriptData) {
        Engine::Debug::LogError("Couldn't load invalid NarrativeScriptData");
        return;
    }
    // Shuffles and random numbers in the story follow the run's seed.
    story = std::make_unique<NarrativeStory>(scriptData->NarrativeJSON(), Engine::Random::RunSeed());
}

bool NarrativeEngine::LoadForScreen(const std::string& id, InkOverridable& screen, std::string& error) {
    NarrativeScriptData* script = NarrativeScriptDataManager::HasInstance()
                                      ? NarrativeScriptDataManager::Instance().GetData(id, true)
                                      : nullptr;
    if (!script) {
        Engine::Debug::LogError("Can't load " + id);
        error = "no script row";
        return false;
    }
    try {
        LoadNarrative(script);
    } catch (const NarrativeStory::Error& fault) {
        error = fault.what();
        return false;
    }
    // Both steps need the loaded story: the overrides read its variables, and the functions are
    // bound before the first Continue runs a line that may call them.
    ApplyInkOverrides(screen);
    if (NarrativeController::HasInstance() && story) {
        NarrativeController::Instance()->BindExternalFunctions(*story);
    }
    return true;
}

bool NarrativeEngine::StartNarrative() {
    hasStarted = true;
    return Continue();
}

bool NarrativeEngine::Continue() {
    if (!hasStarted || !story || !story->canContinue()) {
        return false;
    }
    story->Continue();
    // The tags of a choice are those of the first line reached after it, so they are filed here
    // and not in ChooseOption. Resetting lastChoice keeps the lines that follow from being filed
    // under it too.
    if (lastChoice) {
        const std::vector<std::string>& tags = story->currentTags();
        selectedChoiceTags.emplace_back(lastChoice->sourcePath, tags);
        lastChoiceTags = tags;
        Engine::Debug::Log("User selected choice " + lastChoice->text);
        lastChoice.reset();
    }
    return true;
}

void NarrativeEngine::ChooseOption(int idx) {
    if (!story) {
        throw NarrativeStory::Error("no story to choose in");
    }
    const std::vector<NarrativeStory::Choice>& choices = story->currentChoices();
    // Copied before choosing, because choices refers to the story's own list, which choosing may
    // change. With an index out of range ChooseChoiceIndex raises its error, and neither
    // lastChoice nor justMadeChoice is touched.
    std::optional<NarrativeStory::Choice> choice;
    if (idx >= 0 && static_cast<std::size_t>(idx) < choices.size()) {
        choice = choices[static_cast<std::size_t>(idx)];
    }
    story->ChooseChoiceIndex(idx);
    lastChoice = choice;
    justMadeChoice = true;
}

// A story that stands at choices is not finished, and neither is one that was never started or
// loaded.
bool NarrativeEngine::HasFinished() const {
    return hasStarted && story && !story->canContinue() && story->currentChoices().empty();
}

bool NarrativeEngine::WaitingForChoice() const {
    return story && !story->canContinue() && !LocalizedChoices().empty();
}

std::map<std::string, std::vector<std::string>> NarrativeEngine::SelectedChoices() const {
    std::map<std::string, std::vector<std::string>> out;
    // A choice taken more than once, as in a loop of the story, keeps the tags of its last time.
    for (const auto& [path, tags] : selectedChoiceTags) {
        out[path] = tags;
    }
    return out;
}

// ---- the current line ----

std::string NarrativeEngine::Text() const {
    return story ? story->currentText() : std::string();
}

std::string NarrativeEngine::CharacterName() const {
    return CharacterNameOf(Text());
}

bool NarrativeEngine::IsActionText() const {
    return IsActionTextOf(Text());
}

std::string NarrativeEngine::LocalizedText() const {
    return LocalizedTextOf(Text());
}

// The first colon decides: Rex: "At 5:30" gives Rex. A line without a colon gives a warning and an
// empty name, for which GetSpeakerInfo returns null.
std::string NarrativeEngine::CharacterNameOf(const std::string& line) {
    if (line.empty()) {
        return {};
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
        Engine::Debug::LogWarning("Character name missing from text line " + line);
        return {};
    }
    std::string prefix = line.substr(0, colon + 1);
    std::erase(prefix, ':');
    return std::string(Engine::Trim(prefix));
}

// A line with two actions does not count as one; LocalizedTextOf reports it as faulty instead.
bool NarrativeEngine::IsActionTextOf(const std::string& line) {
    return !line.empty() && Segments(line, '<', '>').size() == 1;
}

std::string NarrativeEngine::LocalizedTextOf(const std::string& line) {
    if (line.empty()) {
        return line;
    }
    std::string text = Decode(line);
    std::vector<std::string> segments = Segments(text, '<', '>');
    // Quotes are looked for only when the line has no action, so quoted words beside an action do
    // not count as a second piece.
    if (segments.empty()) {
        segments = Segments(text, '"', '"');
    }
    if (segments.size() > 1) {
        // Shown as it stands, so that the faulty line is seen and reported.
        const std::string error =
            "Narrative exception: more than 1 piece of dialog found in a single line near \"" + text + "\"";
        Engine::Debug::LogError(error);
        return error;
    }
    // Without a segment the whole line is kept, speaker included: Rex: Hello stays Rex: Hello.
    if (segments.size() == 1) {
        text = LocalizedOrSelf(segments[0]);
    }
    StripDelimiters(text);
    return text;
}

std::vector<std::string> NarrativeEngine::LocalizedChoices() const {
    std::vector<std::string> out;
    if (!story) {
        return out;
    }
    // The order is the story's own, so a position in this list is the index that ChooseOption
    // takes.
    for (const NarrativeStory::Choice& choice : story->currentChoices()) {
        std::string text = LocalizedOrSelf(choice.text);
        std::erase(text, '"');
        out.push_back(std::move(text));
    }
    return out;
}

// ---- tags and variables ----

void NarrativeEngine::ExecuteNarrativeTags() {
    ExecuteNarrativeTags(story ? story->currentTags() : std::vector<std::string>{});
}

void NarrativeEngine::ExecuteLastChoiceTags() {
    ExecuteNarrativeTags(lastChoiceTags);
}

// The tags come by value: ExecuteLastChoiceTags passes lastChoiceTags, which is cleared at the
// end. Without a controller nothing runs and lastChoiceTags is kept.
void NarrativeEngine::ExecuteNarrativeTags(std::vector<std::string> tags) {
    NarrativeController* controller = NarrativeController::HasInstance() ? NarrativeController::Instance() : nullptr;
    if (!controller) {
        Engine::Debug::LogError("narrative controller not found");
        return;
    }
    for (const std::string& tag : tags) {
        const std::size_t open = tag.find('(');
        const std::size_t close = tag.rfind(')');
        // A tag is a call if a "(" stands before its last ")": "Open(Shop)" is queued, "mood" is
        // passed over.
        if (open != std::string::npos && close != std::string::npos && open < close) {
            controller->AddFunctionQueue(tag);
        }
    }
    // Started after the loop, so that the line's calls are all queued, in the order of the tags,
    // before the queue is asked to move.
    controller->UpdateFunctionQueue();
    lastChoiceTags.clear();
}

bool NarrativeEngine::TryGetGlobalVariable(const std::string& key, NarrativeStory::Value& value) const {
    if (!story) {
        return false;
    }
    const NarrativeStory::Variable found = story->GetVariable(key);
    // A variable that is undeclared or holds nothing counts as absent, and the caller's value
    // stays untouched.
    if (!found.declared || std::holds_alternative<std::monostate>(found.value)) {
        return false;
    }
    value = found.value;
    return true;
}

void NarrativeEngine::ApplyInkOverrides(InkOverridable& overrideable) {
    if (!story) {
        Engine::Debug::LogError("No InkOverrides to apply because story has not been set.");
        return;
    }
    for (InkOverride& field : overrideable.InkOverrides()) {
        NarrativeStory::Value value;
        // A setting the story does not name keeps the screen's own value.
        if (!TryGetGlobalVariable(field.name, value)) {
            continue;
        }
        if (field.set(value)) {
            Engine::Debug::Log("Property " + field.name + " overriden to " + NarrativeStory::ToText(value));
        } else {
            Engine::Debug::LogError("Property " + field.name + " cannot take the story's value " +
                                    NarrativeStory::ToText(value));
        }
    }
}

// ---- speakers ----

NarrativeSpeakerData* NarrativeEngine::SetSpeakerInfo(const std::string& speakerID,
                                                      const std::optional<std::string>& characterID, bool left,
                                                      const std::optional<std::string>& nameOverride,
                                                      const std::optional<std::string>& textureOverride) {
    if (speakerID.empty()) {
        return nullptr;
    }
    const SSGroupData* group = nullptr;
    SSGroupDataManager* groups = SSGroupDataManager::HasInstance() ? &SSGroupDataManager::Instance() : nullptr;
    if (characterID && !characterID->empty()) {
        // A whole number is a position among the user's players in the running battle, "0" being
        // the first; other text is the id of a group row.
        if (const std::optional<int> index = WholeNumber(*characterID)) {
            IBattleGame* game = BattleSceneRegistry::HasInstance() && BattleSceneRegistry::Instance()
                                    ? BattleSceneRegistry::Instance()->BattleGame()
                                    : nullptr;
            if (game) {
                const std::vector<PlayerState*> players = IBattleGameExtensions::GetUserPlayers(*game);
                if (*index >= 0 && *index < static_cast<int>(players.size()) && players[*index] &&
                    players[*index]->Character() && players[*index]->Character()->Form) {
                    group = players[*index]->Character()->Form->SSGroup();
                }
            }
            if (!group) {
                Engine::Debug::LogError("Cannot find PlayerState for index: " + std::to_string(*index));
            }
        } else {
            group = groups ? groups->GetData(*characterID, true) : nullptr;
            if (!group) {
                Engine::Debug::LogError("Cannot find WrestlerData for character ID: " + *characterID);
            }
        }
    }
    // With both a name and a texture given, no row is needed. Otherwise a missing or failed
    // characterID leads to a search for a row whose id contains the speaker's: "rex" fits
    // "Hero_Rex". Without one, no speaker is stored.
    const bool bothOverrides = nameOverride && !nameOverride->empty() && textureOverride && !textureOverride->empty();
    if (!group && !bothOverrides) {
        Engine::Debug::LogError("Now guessing which character should be used for speaker name: " + speakerID);
        if (groups) {
            group = groups->Find([&](const SSGroupData& row) {
                return NarrativeText::ContainsIgnoreCase(row.ID(), speakerID);
            });
        }
        if (!group) {
            Engine::Debug::LogError("Cannot find WrestlerData for speaker ID: " + speakerID);
            return nullptr;
        }
    }
    NarrativeSpeakerData speaker;
    speaker.id = speakerID;
    speaker.left = left;
    speaker.visible = true;
    // The overrides come first; the row fills just what they leave empty.
    speaker.name = nameOverride.value_or("");
    speaker.texture = textureOverride.value_or("");
    if (group) {
        speaker.characterID = group->ID();
        if (speaker.name.empty()) {
            speaker.name = group->ShortName().empty() ? group->Name() : group->ShortName();
        }
        if (speaker.texture.empty()) {
            speaker.texture = group->PortraitTextureBig();
        }
    }
    // Defining a speaker again overwrites the entry in place, visibility included. The returned
    // pointer stays valid while other speakers are added, since map entries do not move.
    NarrativeSpeakerData& stored = speakerInfo[NarrativeText::Lower(speakerID)];
    stored = std::move(speaker);
    return &stored;
}

NarrativeSpeakerData* NarrativeEngine::GetSpeakerInfo(const std::string& speakerID, bool createIfNotExists) {
    if (speakerID.empty()) {
        return nullptr;
    }
    if (auto found = speakerInfo.find(NarrativeText::Lower(speakerID)); found != speakerInfo.end()) {
        return &found->second;
    }
    Engine::Debug::LogError("Speaker info has not been set for: " + speakerID);
    // A speaker met before being defined is placed on the left with no character id, so
    // SetSpeakerInfo searches for a row by the speaker's id and may still return null.
    return createIfNotExists ? SetSpeakerInfo(speakerID, std::nullopt, true) : nullptr;
}

NarrativeSpeakerData* NarrativeEngine::GetCurrentSpeaker(bool createIfNotExists) {
    return GetSpeakerInfo(CharacterName(), createIfNotExists);
}

void NarrativeEngine::SetSpeakerLocation(const std::string& speakerID, bool left) {
    NarrativeSpeakerData* speaker = GetSpeakerInfo(speakerID, true);
    if (!speaker) {
        Engine::Debug::LogError("Cannot place a speaker that hasn't yet been defined: " + speakerID);
        return;
    }
    // Changes the stored entry. The full screen draws from a copy of it, so a line already up
    // stays where it is.
    speaker->left = left;
}

void NarrativeEngine::SetSpeakerVisible(const std::string& speakerID, bool visible) {
    NarrativeSpeakerData* speaker = GetSpeakerInfo(speakerID, true);
    if (!speaker) {
        Engine::Debug::LogError("Cannot set visibility on a speaker that hasn't yet been defined: " + speakerID);
        return;
    }
    speaker->visible = visible;
}
