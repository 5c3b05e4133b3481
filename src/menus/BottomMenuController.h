// The front end's bottom menu. Only what the toasts ask of it exists yet: whether its expansion
// is locked.
#pragma once
#include "core/Singleton.h"

class BottomMenuController : public OrvCore::Singleton<BottomMenuController> {
public:
    bool isExpandLocked = false;
};
