// The store's scene manager: the front end places one. It holds nothing and does nothing of its
// own; the store screen and its tiles carry the store's state.
#pragma once
#include "core/Singleton.h"

class StoreManager : public OrvCore::Singleton<StoreManager> {};
