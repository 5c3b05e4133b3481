// The gem types a gem type stands for, as a sequence made lazily and walkable more than once: a
// colour, None and an unexpanded Rainbow stand for themselves; any other value for each declared
// type but Rainbow that shares a bit with it, in increasing order.
#pragma once
#include <iterator>
#include <vector>

#include "core/data/GemType.h"
#include "engine/util/Generator.h"

namespace GemTypeExtensions {

class GemTypeSequence {
public:
    GemTypeSequence(GemType gemType, bool expandRainbow) : gemType_(gemType), expandRainbow_(expandRainbow) {}
    // Each walk runs the sequence afresh; the walk holds its own copy of the values.
    Engine::Generator<GemType> Walk() const { return Make(gemType_, expandRainbow_); }
    std::vector<GemType> ToVector() const;

private:
    static Engine::Generator<GemType> Make(GemType gemType, bool expandRainbow);
    GemType gemType_;
    bool expandRainbow_;
};

inline GemTypeSequence GetGemTypes(GemType gemType, bool expandRainbow) { return {gemType, expandRainbow}; }

} // namespace GemTypeExtensions
