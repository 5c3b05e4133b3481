// The costume compositor of a scene: the object under which the uniform packages' objects are
// made, and the progress of a costume set-up. The battle and roster drivers derive from it.
#pragma once
#include "core/Singleton.h"

class CostumeController : public OrvCore::Singleton<CostumeController> {
public:
    bool isCostumeSetupDone = false;
    bool isTexture2DAllDone = false;
    // The models to dress have been loaded.
    bool isCharacterODBDone = false;
};
