#include "server/KQWaitIndicator.h"

#include "ui/InputLock.h"

void KQWaitIndicator::Show() {
    if (disabled) {
        return;
    }
    ++shownCount_;
    InputLock::Lock();
}

void KQWaitIndicator::Hide() {
    if (shownCount_ == 0) {
        return;
    }
    --shownCount_;
    InputLock::Unlock();
}
