#include "ui/screens/SessionView.h"

namespace {
// Constant-initialised, so an install during static initialisation is never wiped.
constinit SessionView* installed = nullptr;
} // namespace

SessionView& SessionView::Current() {
    static SessionView none;
    return installed ? *installed : none;
}

void SessionView::Install(SessionView* view) {
    installed = view;
}
