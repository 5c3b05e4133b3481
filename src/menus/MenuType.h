// The front-end menus and features, as the bottom menu and the feature locks name them. Only the
// values other code relies on so far are named; the menus' own code adds the rest.
#pragma once

enum class MenuType {
    None = 0, // no menu: nothing is locked
    Main = 18,
    LTECharacterBoosts = 108, // the limited-time character boosts
};
