// The list scroller of a chat window: a pull past the top edge asks the pager (a chat channel)
// for older lines, and it keeps asking until enough rows have arrived or the start is reached; the
// rows the player saw stay in place while lines are inserted above; and an animated jump moves the
// list to a position on fixed steps with input locked meanwhile.
#pragma once
#include <cstdint>

#include "engine/objects/Component.h"
#include "engine/objects/Event.h"
#include "engine/util/Math.h"
#include "social/ChatChannel.h"

class ChatScrollerController : public Engine::Behaviour {
public:
    // The scrolled list: position 0 is the top, Extent() (content minus view height) the end.
    class View {
    public:
        virtual ~View() = default;
        virtual float Position() const = 0;
        virtual void SetPosition(float position) = 0;
        virtual float Extent() const = 0;
        virtual Engine::Vector2 Velocity() const = 0;
        virtual void SetVelocity(Engine::Vector2 velocity) = 0;
        virtual void SetUserScrolling(bool on) = 0;
        virtual int RowCount() const = 0;
    };
    // A jump ends within this distance of its target; each fixed step covers this share of the rest.
    static constexpr float kJumpSnap = 2.0f;
    static constexpr float kJumpShare = 0.2f;

    View* view = nullptr;
    ChatChannelLoadMoreMessages* loadMore = nullptr;
    Engine::Event<bool> OnLoadStatusChanged;

    bool loadingMore() const { return m_LoadingMore; }
    void SetLoadingMore(bool value);
    bool autoScrolling() const { return autoScrolling_; }

    // The list's scrolled notification.
    void OnScrolled(float position);
    void LoadMoreChatMessages(int direction, std::int64_t timeToken, int count);
    void ScrollToPosition(float position);
    void FixedUpdate() override;
    // A jump cannot finish while its list is away: it ends, and the input is free again.
    void OnDisable() override;

private:
    void Ask(int direction, std::int64_t timeToken);
    void Done(bool success, int direction, int messageCount);
    void CancelJump();

    bool m_LoadingMore = false;
    bool checkForLoadingMore = true;
    bool autoScrolling_ = false;
    float prevScrollSize = 0;
    Engine::Vector2 prevScrollVelocity;
    float prevScrollerPos = 0;
    float autoScrollToPos = 0;
    int prevMessageCount = 0;
    int expectedMessageCount = 0;
    // Asks made and answered, so that an answer during the ask itself is told apart.
    int askSeq_ = 0;
    int answeredSeq_ = 0;
};
