// The outline effect under the name the layouts use for outlines that change at run time.
#pragma once
#include "engine/ui/Outline.h"

class OutlineDynamic : public Engine::Outline {};
