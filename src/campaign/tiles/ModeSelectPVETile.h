// The base of every tile of the mode select screen's limited-time list: it carries the tap event
// the screen listens to.
#pragma once
#include "engine/objects/Component.h"
#include "engine/objects/Event.h"

class LeagueData;

class ModeSelectPVETile : public Engine::Behaviour {
public:
    Engine::Event<ModeSelectPVETile*> OnClickEvent;

    void OnClicked() { OnClickEvent.Invoke(this); }
    // The league the list sorts the tile by; null for none.
    virtual LeagueData* TileLeague() const { return nullptr; }
};
