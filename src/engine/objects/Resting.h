// Resting behaviours: one whose per-frame hooks have nothing to do until something changes it may
// rest, and gets no Update, LateUpdate or FixedUpdate calls until it is woken. It keeps its place
// in the frame's call lists, so once awake it is called in the order it always was; resting and
// waking are cheap (no list is rebuilt). Whatever gives its hooks work again must wake it. A
// behaviour that overrides none of the three hooks never rests (it has no calls to skip).
#pragma once

namespace Engine {

class Behaviour;

void SetResting(Behaviour& behaviour, bool value);
bool IsResting(const Behaviour& behaviour);

} // namespace Engine
