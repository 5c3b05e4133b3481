// The front end's roster backgrounds: each is the prop package of its name, whose template is
// named as the package. Packages are kept by name, so a background asked for again is made from
// the held package.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "content/bundles/PackageBundle.h"
#include "core/Singleton.h"
#include "engine/objects/Routine.h"

namespace Engine {
class GameObject;
}

class RosterODBManager : public OrvCore::OrvSingleton<RosterODBManager> {
public:
    using ModelCallback = std::function<void(Engine::GameObject*)>;

    std::map<std::string, std::shared_ptr<OrvCore::PackageBundle>> RosterBGDict;

    // Calls back once with a new copy of the background, or none when it cannot be had (no name,
    // no bundle, no template, models not taken from bundles).
    void LoadRosterBG(const std::string& name, ModelCallback callback);

private:
    Engine::Routine LoadRosterBGCo(std::shared_ptr<OrvCore::PackageBundle> pkg, ModelCallback callback);
};
