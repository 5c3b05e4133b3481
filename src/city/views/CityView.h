// The city view of the front end. Only its canvas exists yet: the main-menu root switches it
// off while another screen covers the home screen.
#pragma once
#include "core/Singleton.h"
#include "engine/objects/Object.h"
#include "engine/ui/Canvas.h"

class CityView : public OrvCore::Singleton<CityView> {
public:
    Engine::Ref<Engine::Canvas> canvas;
};
