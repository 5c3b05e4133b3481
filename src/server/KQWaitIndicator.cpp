/*
 * Counts waits, one input lock each; a Hide without a Show releases nothing.
 */
#include "server/KQWaitIndicator.h"

#include "ui/InputLock.h"

void KQWaitIndicator::Show() {
    ++showCount;
    InputLock::Lock();
}

void KQWaitIndicator::Hide() {
    if (showCount > 0) {
        --showCount;
        InputLock::Unlock();
    }
}
