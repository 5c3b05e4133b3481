// Full-screen picture effects as data: effect settings gathered in a profile, and volumes that put
// a profile on the picture. Nothing is drawn; the picture's colour filter is what the highest
// priority global volume's colour grade says, and screens and tests read it back.
//
// Effect settings and profiles are assets, not scene objects: whoever makes one at run time owns
// it and destroys it; every Ref to it reads missing from then on.
#pragma once
#include <optional>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/util/Math.h"

namespace Engine {

// One effect's settings; a switched-off effect changes nothing.
class PictureEffect : public Object {
public:
    bool active = true;
};

// A setting that takes part only when overridden; otherwise the picture keeps its own.
template <class T> struct OverridableSetting {
    bool overridden = false;
    T value{};
};

// How the grade works its colours: over the full range, over the low-definition range, or from an
// external lookup table.
enum class ColourGradeRange { Full = 0, LowDefinition = 1, External = 2 };

// Colour grading: the range it works in and the colour the picture is multiplied with.
class ColourGrade : public PictureEffect {
public:
    ColourGradeRange range = ColourGradeRange::Full;
    OverridableSetting<Color> colourFilter{false, Color::white()};
};

// The effects one volume applies.
class PictureProfile : public Object {
public:
    std::vector<Ref<PictureEffect>> effects;

    // The first live effect of the kind, or null.
    template <class T> T* Find() const {
        for (const Ref<PictureEffect>& effect : effects) {
            if (auto* found = dynamic_cast<T*>(effect.Get())) {
                return found;
            }
        }
        return nullptr;
    }
};

// Puts a profile on the picture: a global volume everywhere, with the highest priority winning.
class PictureVolume : public Behaviour {
public:
    bool isGlobal = false;
    float priority = 0;
    Ref<PictureProfile> profile;

    // The colour filter on the picture now: that of the enabled global volume of the highest
    // priority (the first found on a tie) whose live profile holds an active colour grade with an
    // overridden filter; none when no volume sets one.
    static std::optional<Color> ColourFilter();
};

} // namespace Engine
