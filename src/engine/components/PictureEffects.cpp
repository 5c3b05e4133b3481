/*
 * Picks the colour filter for the picture by scanning the volumes in the scene once and reading
 * the winner's colour grade.
 */
#include "engine/components/PictureEffects.h"

#include "engine/objects/Find.h"

namespace Engine {

std::optional<Color> PictureVolume::ColourFilter() {
    const PictureVolume* chosen = nullptr;
    const ColourGrade* grade = nullptr;
    for (const PictureVolume* volume : FindObjectsOfType<PictureVolume>()) {
        if (!volume->isGlobal || !volume->isActiveAndEnabled() ||
            (chosen && volume->priority <= chosen->priority)) {
            continue;
        }
        const PictureProfile* profile = volume->profile.Get();
        const ColourGrade* found = profile ? profile->Find<ColourGrade>() : nullptr;
        // A volume counts only once its grade qualifies: priority 5 without an overridden filter
        // leaves the picture to priority 2 with one.
        if (found && found->active && found->colourFilter.overridden) {
            chosen = volume;
            grade = found;
        }
    }
    return grade ? std::optional<Color>(grade->colourFilter.value) : std::nullopt;
}

} // namespace Engine
