// The front end's top bar. Only what the price texts ask of it exists yet: which currencies its
// resource bars show.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "core/Singleton.h"

class TopMenuController : public OrvCore::Singleton<TopMenuController> {
public:
    // The currencies of the resource bars that are shown, in bar order.
    std::vector<std::string> visibleResourceBars;

    // True when a shown resource bar of the top bar displays that currency.
    bool IsResourceBarVisible(const std::string& currencyId) const {
        return std::find(visibleResourceBars.begin(), visibleResourceBars.end(), currencyId) !=
               visibleResourceBars.end();
    }
};
