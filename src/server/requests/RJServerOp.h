// Server operations: one prepared request as an object that can be executed, and executed again
// after a failure. The completion is moved to the main thread through the message bus's
// response-callback queue, so feature code never runs on a network thread.
#pragma once
#include <memory>
#include <string>

#include "engine/Json.h"
#include "server/http/RJServer.h"

namespace OrvCore {

class RJServerOp {
public:
    virtual ~RJServerOp() = default;
    virtual void Execute() = 0;
    virtual bool Completed() const = 0;
    virtual int Status() const = 0;
    virtual std::string Response() const = 0;
    virtual bool Succeeded() const = 0;
    virtual bool ShouldAutoRetry() const = 0;
    virtual void SetBlocking() = 0;
    virtual void SetNotCompleted() = 0;
};

// Posts its payload record (form-encoded) to its URL and hands the parsed reply to its handler.
// Made with std::make_shared: an execution keeps the operation alive until it completes.
class RJServerOpPostJson : public RJServerOp, public std::enable_shared_from_this<RJServerOpPostJson> {
public:
    // Only stores; nothing is sent until Execute.
    RJServerOpPostJson(RJServer* inServer, std::string inUrl, Engine::Json::Object inPayload,
                       RJServer::JsonResponseHandler inCallback);

    void Execute() override;
    bool Completed() const override { return completed; }
    int Status() const override { return statusCode; }
    std::string Response() const override { return response; }
    // Completed with status 100, 200 or 400.
    bool Succeeded() const override;
    // Status 503 and fewer than 4 executions.
    bool ShouldAutoRetry() const override { return statusCode == 503 && numTries < 4; }
    void SetBlocking() override { blocking = true; }
    void SetNotCompleted() override { completed = false; }

    const std::string& url() const { return url_; }
    const Engine::Json::Object& payload() const { return payload_; }
    int NumTries() const { return numTries; }
    bool IsBlocking() const { return blocking; }

private:
    void OnReply(const Engine::Json::Object* dict, int status);

    RJServer* server;
    std::string url_;
    Engine::Json::Object payload_;
    RJServer::JsonResponseHandler callback;
    int statusCode = 0;
    std::string response;
    bool completed = false;
    bool blocking = false;
    int numTries = 0;
};

} // namespace OrvCore
