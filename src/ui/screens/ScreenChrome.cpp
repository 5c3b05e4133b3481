#include "ui/screens/ScreenChrome.h"

namespace {
// Set during static initialisation by the front end's files: constant-initialised, so no
// dynamic initialiser can run after an install and wipe it.
constinit ScreenChrome* installed = nullptr;
} // namespace

ScreenChrome& ScreenChrome::Current() {
    static ScreenChrome none;
    return installed ? *installed : none;
}

void ScreenChrome::Install(ScreenChrome* chrome) {
    installed = chrome;
}
