#include "ui/widgets/CurrencyView.h"

namespace {
// Constant-initialised, so an install during static initialisation is never wiped.
constinit CurrencyView* installed = nullptr;
} // namespace

CurrencyView& CurrencyView::Current() {
    static CurrencyView none;
    return installed ? *installed : none;
}

void CurrencyView::Install(CurrencyView* view) {
    installed = view;
}
