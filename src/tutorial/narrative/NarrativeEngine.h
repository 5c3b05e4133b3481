// Runs one story for a narrative screen and reads each of its lines the way the screens show it:
// the speaker before the first colon, an action in angle brackets or the dialogue in double
// quotes (looked up as a localisation key, delimiters included), \uXXXX escapes, and the tags of
// the line handed to the narrative controller as calls. It keeps the speakers the story's tags
// define. Each narrative screen carries its own engine; the first to wake is Instance().
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "tutorial/narrative/NarrativeStory.h"
#include "tutorial/narrative/NarrativeTypes.h"

class NarrativeScriptData;

// A setting of a screen that a story variable of the same name may replace when the story starts.
struct InkOverride {
    std::string name;
    // Takes the story's value; false when the value's type does not fit the setting.
    std::function<bool(const NarrativeStory::Value&)> set;
};

class InkOverridable {
public:
    virtual ~InkOverridable() = default;
    virtual std::vector<InkOverride> InkOverrides() { return {}; }
};

class NarrativeEngine : public Engine::Behaviour {
public:
    static NarrativeEngine* Instance() { return sInstance.Get(); }
    static bool HasInstance() { return bool(sInstance); }
    void Awake() override;
    void OnDestroy() override;

    // ---- story and progress ----
    // Builds the row's story (a text that is no compiled story raises NarrativeStory::Error).
    void LoadNarrative(const NarrativeScriptData* scriptData);
    // A screen's start: the story of the script row with that id loaded, the screen's settings
    // overridden by it and the controller's external functions bound to it. False, with the
    // reason, when the row is missing or its text is no story the runtime can run.
    bool LoadForScreen(const std::string& id, InkOverridable& screen, std::string& error);
    bool StartNarrative();
    bool Continue();
    // An index outside the offered choices raises NarrativeStory::Error.
    void ChooseOption(int idx);
    bool HasStarted() const { return hasStarted; }
    void SetHasStarted(bool started) { hasStarted = started; }
    NarrativeStory* Story() const { return story.get(); }
    bool JustMadeChoice() const { return justMadeChoice; }
    void SetJustMadeChoice(bool value) { justMadeChoice = value; }
    bool HasFinished() const;
    bool WaitingForChoice() const;
    std::map<std::string, std::vector<std::string>> SelectedChoices() const;
    const std::vector<std::string>& LastChoiceTags() const { return lastChoiceTags; }

    // ---- the current line ----
    std::string Text() const;
    std::string CharacterName() const;
    bool IsActionText() const;
    std::string LocalizedText() const;
    std::vector<std::string> LocalizedChoices() const;

    // ---- tags and variables ----
    void ExecuteNarrativeTags();
    void ExecuteLastChoiceTags();
    void ExecuteNarrativeTags(std::vector<std::string> tags);
    bool TryGetGlobalVariable(const std::string& key, NarrativeStory::Value& value) const;
    void ApplyInkOverrides(InkOverridable& overrideable);

    // ---- speakers (ids compared without regard to case) ----
    NarrativeSpeakerData* SetSpeakerInfo(const std::string& speakerID, const std::optional<std::string>& characterID,
                                         bool left, const std::optional<std::string>& nameOverride = std::nullopt,
                                         const std::optional<std::string>& textureOverride = std::nullopt);
    NarrativeSpeakerData* GetSpeakerInfo(const std::string& speakerID, bool createIfNotExists = true);
    NarrativeSpeakerData* GetCurrentSpeaker(bool createIfNotExists = true);
    void SetSpeakerLocation(const std::string& speakerID, bool left);
    void SetSpeakerVisible(const std::string& speakerID, bool visible);

    // The line grammar on a given raw line (what the properties above read from the story).
    static std::string CharacterNameOf(const std::string& line);
    static bool IsActionTextOf(const std::string& line);
    static std::string LocalizedTextOf(const std::string& line);

private:
    static inline Engine::Ref<NarrativeEngine> sInstance;
    std::map<std::string, NarrativeSpeakerData> speakerInfo; // by lower-case id
    std::unique_ptr<NarrativeStory> story;
    bool hasStarted = false;
    std::optional<NarrativeStory::Choice> lastChoice;
    bool justMadeChoice = false;
    std::vector<std::pair<std::string, std::vector<std::string>>> selectedChoiceTags; // by source path
    std::vector<std::string> lastChoiceTags;
};
