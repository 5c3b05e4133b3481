// What the screens read of the player's session: whether it is ready, and the player's id that
// the loading panel shows. The session installs its view at start-up; without one there is no
// session.
#pragma once
#include <optional>
#include <string>

class SessionView {
public:
    virtual ~SessionView() = default;

    // The installed view, or the one of a program without a session.
    static SessionView& Current();
    // nullptr puts back the view without a session. The view must outlive its use.
    static void Install(SessionView* view);

    // Whether the session manager's session is ready.
    virtual bool IsReady() { return false; }
    // Whether the player's info holder exists.
    virtual bool HasPlayerInfo() { return false; }
    // The session player's id; none without a session or a player in it.
    virtual std::optional<std::string> PlayerId() { return std::nullopt; }
};
