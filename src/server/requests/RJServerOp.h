// Server operations: one prepared request as an object that can be executed, and executed again
// after a failure, identically. The completion is moved to the main thread through the message
// bus's response-callback queue, so feature code never runs on a network thread.
#pragma once
#include <memory>
#include <string>

#include "engine/util/Json.h"
#include "server/bus/WireVocabulary.h"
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

// The shared state and answers of the operations that send a request. Made with
// std::make_shared: an execution keeps the operation alive until it completes.
template <class Handler>
class RJServerOpBase : public RJServerOp, public std::enable_shared_from_this<RJServerOpBase<Handler>> {
public:
    RJServerOpBase(RJServer* inServer, std::string inUrl, Handler inCallback)
        : server(inServer ? inServer->Handle() : std::weak_ptr<RJServer*>()), url_(std::move(inUrl)),
          callback(std::move(inCallback)) {}

    // Sends nothing once the engine (the session it belonged to) is gone.
    void Execute() override {
        completed = false;
        response.clear();
        ++numTries;
        if (Server()) {
            ExecuteInternal();
        }
    }
    bool Completed() const override { return completed; }
    int Status() const override { return statusCode; }
    std::string Response() const override { return response; }
    // Completed with status 100, 200 or 400: a refusal is a completed reply whose messages carry
    // the negative codes their handlers act on.
    bool Succeeded() const override {
        return completed && (statusCode == 100 || statusCode == 200 || statusCode == 400);
    }
    // Status 503 and fewer than 4 executions.
    bool ShouldAutoRetry() const override { return statusCode == 503 && numTries < 4; }
    void SetBlocking() override { blocking = true; }
    void SetNotCompleted() override { completed = false; }

    const std::string& url() const { return url_; }
    int NumTries() const { return numTries; }
    bool IsBlocking() const { return blocking; }

protected:
    virtual void ExecuteInternal() = 0;
    std::shared_ptr<RJServerOpBase> Self() { return this->shared_from_this(); }
    RJServer* Server() const {
        auto held = server.lock();
        return held ? *held : nullptr;
    }

    std::weak_ptr<RJServer*> server;
    std::string url_;
    Handler callback;
    int statusCode = 0;
    std::string response;
    bool completed = false;
    bool blocking = false;
    int numTries = 0;
};

// The JSON kinds: the parsed reply reaches the handler on the main thread; a failed blocking
// execution leaves the reply to the bus's retry and disconnect flow.
class RJServerOpJson : public RJServerOpBase<RJServer::JsonResponseHandler> {
public:
    using RJServerOpBase::RJServerOpBase;

protected:
    RJServer::JsonResponseHandler Completion();

private:
    void OnReply(const Engine::Json::Object* dict, int status);
};

// Posts its payload record (form-encoded) to its URL and hands the parsed reply to its handler.
class RJServerOpPostJson : public RJServerOpJson {
public:
    // Only stores; nothing is sent until Execute.
    RJServerOpPostJson(RJServer* inServer, std::string inUrl, Engine::Json::Object inPayload,
                       RJServer::JsonResponseHandler inCallback)
        : RJServerOpJson(inServer, std::move(inUrl), std::move(inCallback)), payload_(std::move(inPayload)) {}
    const Engine::Json::Object& payload() const { return payload_; }

protected:
    // The payload goes out unchanged on every execution, so a retry sends the identical form.
    void ExecuteInternal() override { Server()->PostToJSON(url_, payload_, Completion()); }

private:
    Engine::Json::Object payload_;
};

class RJServerOpGetJson : public RJServerOpJson {
public:
    using RJServerOpJson::RJServerOpJson;

protected:
    void ExecuteInternal() override { Server()->GetToJSON(url_, Completion()); }
};

// Posts its payload and hands the raw reply text to its handler, blocking or not.
class RJServerOpPostString : public RJServerOpBase<RJServer::JsonStringHandler> {
public:
    RJServerOpPostString(RJServer* inServer, std::string inUrl, Engine::Json::Object inPayload,
                         RJServer::JsonStringHandler inCallback)
        : RJServerOpBase(inServer, std::move(inUrl), std::move(inCallback)), payload_(std::move(inPayload)) {}

protected:
    void ExecuteInternal() override;

private:
    Engine::Json::Object payload_;
};

// Never touches the network: completed, succeeded, status 200, never calls back.
class RJServerOpDummy : public RJServerOp {
public:
    void Execute() override {}
    bool Completed() const override { return true; }
    int Status() const override { return 200; }
    std::string Response() const override { return {}; }
    bool Succeeded() const override { return true; }
    bool ShouldAutoRetry() const override { return false; }
    void SetBlocking() override {}
    void SetNotCompleted() override {}
};

// An entry of the operation queues other subsystems keep.
struct ServerOpQueItem {
    std::shared_ptr<RJServerOp> op;
    bool block = false;
    int messageType = Number(KQMPMessageType::NONE);
    ServerOpQueItem(std::shared_ptr<RJServerOp> inOp, int inMessageType)
        : op(std::move(inOp)), block(true), messageType(inMessageType) {}
    explicit ServerOpQueItem(std::shared_ptr<RJServerOp> inOp) : op(std::move(inOp)) {}
};

} // namespace OrvCore
