// What the request builders and the login read of a session: the server client it owns. The
// session (session/Session) implements it, so the server client needs no session of its own.
#pragma once

class HXServer;

class ServerSession {
public:
    virtual ~ServerSession() = default;
    virtual HXServer& Server() = 0;
};
