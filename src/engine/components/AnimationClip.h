// Animation clips as data: a name, a length and the events placed along the clip. An event names
// an operation of the components on the animated object and carries a text, a whole number and a
// real number. Clips are known by name for the run, so that code holding a clip's name (an
// animation package's clip field, an animator's override) can read its events.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

struct ClipEvent {
    // Seconds from the clip's start.
    float time = 0.0f;
    std::string functionName;
    std::string text;
    int whole = 0;
    float real = 0.0f;
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    // In time order (AddEvent keeps them so; events at one time keep their order of adding).
    const std::vector<ClipEvent>& events() const { return events_; }
    void AddEvent(ClipEvent event);

    // How many events call exactly that operation.
    int CountEvents(std::string_view functionName) const;
    // The time of the first event calling that operation; none when no event does.
    std::optional<float> FirstEventTime(std::string_view functionName) const;

    // Makes the clip known by its name; a later clip of the same name replaces it.
    static void Register(std::shared_ptr<AnimationClip> clip);
    // The clip of that name; none when no clip has it.
    static std::shared_ptr<AnimationClip> Find(std::string_view name);
    // Forgets every clip (tests, reloads).
    static void ClearAll();

private:
    std::vector<ClipEvent> events_;
};

// Delivers a clip event to the object: every component of the object that has the operation
// gets it, with the argument its parameter takes (the whole event, the text, the whole number,
// the real number, or nothing); an operation of several parameters gets one of those per
// parameter, by its type. An object that is inactive takes no event. With no component
// having the operation, the event is dropped and a warning is logged. Returns how many
// components received it.
int DispatchClipEvent(GameObject& target, const ClipEvent& event);

} // namespace Engine
