/*
 * Turns a pull past either end of a chat list into page loads, and moves the list on animated
 * jumps. A pull goes from OnScrolled through LoadMoreChatMessages, which records the scroll state,
 * to Ask; the pager's answer lands in Done, which asks again while rows are short or puts the
 * scroll back. A load and a jump exclude each other once the pager accepts, since Ask then cancels
 * the jump.
 */
#include "social/ChatScrollerController.h"

#include <cmath>

#include "engine/objects/Object.h"

#include "ui/input/InputLock.h"

// Listeners hear changes only, so follow-up asks within one load raise no further event.
void ChatScrollerController::SetLoadingMore(bool value) {
    if (value == m_LoadingMore) {
        return;
    }
    m_LoadingMore = value;
    OnLoadStatusChanged.Invoke(value);
}

void ChatScrollerController::OnScrolled(float position) {
    if (!loadMore || !view || view->Extent() <= 0 || m_LoadingMore) {
        return;
    }
    const float extent = view->Extent();
    if (position >= 0 && position <= extent) {
        // Back in range re-arms the pull: one held past the edge asks once, however many
        // notifications it sends.
        checkForLoadingMore = true;
        return;
    }
    const int direction = position < 0 ? -1 : 1;
    if (!checkForLoadingMore || !loadMore->ShouldLoadMoreChatMessages(direction)) {
        return;
    }
    checkForLoadingMore = false;
    std::optional<std::int64_t> start, end;
    loadMore->GetStartEndTimes(start, end);
    if (direction < 0 && start) {
        LoadMoreChatMessages(-1, *start, loadMore->loadMoreMessageCount());
    } else if (direction > 0 && end && *end > 0) {
        LoadMoreChatMessages(1, *end, loadMore->loadMoreMessageCount());
    }
    view->SetVelocity({0, 0});
}

void ChatScrollerController::LoadMoreChatMessages(int direction, std::int64_t timeToken, int count) {
    if (view) {
        // Recorded before Ask, because the pager may answer inside that call and Done reads these
        // values.
        prevScrollSize = view->Extent();
        prevScrollVelocity = view->Velocity();
        view->SetPosition(direction > 0 ? view->Extent() : 0);
        prevScrollerPos = view->Position();
        prevMessageCount = view->RowCount();
    }
    expectedMessageCount = count;
    Ask(direction, timeToken);
}

void ChatScrollerController::Ask(int direction, std::int64_t timeToken) {
    if (timeToken == 0 || !loadMore) {
        Done(false, direction, 0);
        return;
    }
    const int seq = ++askSeq_;
    // The pager keeps the callback and may answer after the window has gone (a chat closed while
    // a page loads): the answer then finds no scroller and is dropped.
    const bool asked = loadMore->LoadMoreChatMessages(
        direction, timeToken, expectedMessageCount,
        [self = Engine::Ref<ChatScrollerController>(this)](bool success, int d, int n) {
            if (ChatScrollerController* scroller = self.Get()) {
                scroller->Done(success, d, n);
            }
        });
    // With seq 1 answered during the call, answeredSeq_ is already 1; going on would switch
    // loading back on with no answer left to end it.
    if (answeredSeq_ >= seq) {
        return; // a pager that answered at once has finished the load already
    }
    SetLoadingMore(asked);
    if (view) {
        view->SetUserScrolling(!asked);
    }
    if (asked) {
        CancelJump();
    }
}

void ChatScrollerController::Done(bool success, int direction, int messageCount) {
    (void)messageCount;
    answeredSeq_ = askSeq_;
    // Counted from the rows before the first ask, so pages add up: with 20 expected, 12 rows ask
    // again and 9 more end the load.
    const int added = view ? view->RowCount() - prevMessageCount : 0;
    if (success && added < expectedMessageCount && loadMore) {
        std::optional<std::int64_t> start, end;
        loadMore->GetStartEndTimes(start, end);
        if (direction < 0 && start && loadMore->ShouldLoadMoreChatMessages(-1)) {
            Ask(-1, *start);
            return;
        }
        if (direction > 0 && end && *end > 0 && loadMore->ShouldLoadMoreChatMessages(1)) {
            Ask(1, *end);
            return;
        }
    }
    SetLoadingMore(false);
    if (!view) {
        return;
    }
    view->SetUserScrolling(true);
    const float extent = view->Extent();
    // The load began at position 0, so an extent grown from 1000 to 1600 puts the old top row at
    // 600.
    if (success && direction < 0 && extent > prevScrollSize) {
        // The rows the player saw stay where they were.
        view->SetPosition(extent - prevScrollSize);
    }
    prevScrollSize = extent;
    if (success && direction > 0) {
        // Works out to prevScrollerPos, the old end, leaving newer lines below.
        view->SetPosition(view->Position() - (view->Position() - prevScrollerPos));
    }
    view->SetVelocity(prevScrollVelocity);
}

void ChatScrollerController::ScrollToPosition(float position) {
    autoScrollToPos = position;
    // A jump under way only takes the new target; a second Lock would outlast CancelJump's single
    // Unlock.
    if (autoScrolling_) {
        return;
    }
    InputLock::Lock();
    if (view) {
        view->SetVelocity({0, 0});
    }
    autoScrolling_ = true;
}

void ChatScrollerController::FixedUpdate() {
    if (!autoScrolling_ || !view) {
        return;
    }
    const float d = autoScrollToPos - view->Position();
    if (std::fabs(d) <= kJumpSnap) {
        view->SetPosition(autoScrollToPos);
        CancelJump();
        return;
    }
    // From 100 away the rest shrinks to 80, 64 and so on; the share alone would never arrive,
    // hence the snap.
    view->SetPosition(view->Position() + kJumpShare * d);
}

void ChatScrollerController::OnDisable() {
    CancelJump();
}

void ChatScrollerController::CancelJump() {
    // Keeps an idle call from releasing a lock this scroller does not hold.
    if (!autoScrolling_) {
        return;
    }
    autoScrolling_ = false;
    InputLock::Unlock();
}
