// The level scene's stand-in effect art: the glow over a doomed cell, the laser line shot to it and
// the burst at the end of an ability, each an effect object that ends its own life.
#pragma once
#include <string_view>

class VFXManagerVRN;

namespace GXProto {

class SharedSpritesHolderGX;

// Registers the templates once and hands them to the scene's effect tables, with the board's
// effect rows of the content's "Prefabs/board_effects.json" when it is there.
void FillEffectTemplates(SharedSpritesHolderGX& holder, VFXManagerVRN& manager);

// The board's effect rows from their text: the effect templates (a name, a lifetime in seconds,
// whether its particles loop, a particle finisher, a prop's wait and named parts below it), each
// gem type's convert and destroy effects, each power effect type's, each combined type's merge
// effect with its offset, each power effect type's trigger prop, the colour clear's spin of each
// gem type, the board clear's rainbow spin and burst, the colour clear's spin sound, the power-ups'
// effects by trigger script, and the holder's two flights (the goals' default trail set and the
// colour clear's beam set) with their templates and flight settings.
// A row naming an unknown kind or template is left out and reported; a text that is no JSON
// record fills nothing.
void FillBoardEffectRows(SharedSpritesHolderGX& holder, std::string_view text);

} // namespace GXProto
