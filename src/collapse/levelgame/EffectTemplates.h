// The level scene's stand-in effect art: the glow over a doomed cell, the laser line shot to it and
// the burst at the end of an ability, each an effect object that ends its own life.
#pragma once

class VFXManagerVRN;

namespace GXProto {

class SharedSpritesHolderGX;

// Registers the templates once and hands them to the scene's effect tables.
void FillEffectTemplates(SharedSpritesHolderGX& holder, VFXManagerVRN& manager);

} // namespace GXProto
