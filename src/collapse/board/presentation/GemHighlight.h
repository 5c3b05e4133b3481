// The marker of a picked cell's highlight objects: both boards' ability help put it on the
// highlights they add, and look for it to take them down again.
#pragma once
#include "engine/objects/Component.h"

class GemHighlight : public Engine::Behaviour {};
