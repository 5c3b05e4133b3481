// The obstacles' single-name level values, checked while a level file is read: a rocket's colour
// and direction, a potion's starting colour, a soda bottle's and a rotator piece's colour.
#pragma once
#include "engine/util/Json.h"

namespace GXProto {

// Throws the level reader's format error naming the first key whose value names no value of its
// kind. Only the cells of the grid (flat index below cellCount) are looked at, and in each only
// the keys that the obstacle its "_objectprefab" places reads: a stray key is read by nothing.
void CheckObstacleLevelKeys(const Engine::Json::Object& level, int cellCount);

} // namespace GXProto
