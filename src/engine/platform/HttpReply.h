// Reading one HTTP/1.x reply as its bytes arrive: the status line and headers (interim 1xx replies
// skipped), then the body by length, by chunks or up to the connection's end. The web request
// backend feeds it what a connection reads; nothing a server sends can make it read past its
// limits or run without end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/WebRequest.h"

namespace Engine::Http {

class ReplyReader {
public:
    enum class Result { More, Done, Fault };

    // A reply's header block, its trailer block and each line (a chunk-size line too) may not grow
    // past this.
    static constexpr std::size_t kMaxHeaderBytes = 100 * 1024;

    // noBody: the reply to a HEAD, whose headers tell of a body that does not come. maxBody: the
    // most body bytes taken (0: no bound); a reply that announces or brings more is a fault, found
    // before more than that is held.
    explicit ReplyReader(bool noBody, std::uint64_t maxBody = 0) : noBody_(noBody), maxBody_(maxBody) {}

    Result Feed(const char* data, std::size_t size);
    // The connection ended: a body that runs to the end is complete; anything else was cut short.
    Result End();

    bool anyByte() const { return anyByte_; }
    // The body's announced length, once the headers have given one.
    std::optional<std::uint64_t> contentLength() const { return contentLength_; }
    bool done() const { return state_ == State::Done; }
    // Whether the connection can carry another request after this reply.
    bool reusable() const { return state_ == State::Done && keepAlive_ && pos_ == buffer_.size(); }
    // How long the server keeps the connection open while idle, when its "Keep-Alive" header says.
    std::optional<std::uint64_t> keepAliveSeconds() const { return keepAliveSeconds_; }
    // The fault was a body past the limit.
    bool tooLarge() const { return tooLarge_; }

    long status = 0;
    Headers headers;
    std::string body;
    std::string fault; // why the reply is no reply, after a Fault

private:
    enum class State { StatusLine, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, ToEnd, Done };

    std::optional<std::string_view> Line();
    Result Fail(std::string why);
    Result Run();
    Result OnLine(std::string_view line);
    Result HeadersDone();
    Result TooLarge();
    void Compact();

    bool noBody_;
    std::uint64_t maxBody_;
    State state_ = State::StatusLine;
    std::string buffer_;
    std::size_t pos_ = 0;
    std::size_t headerBytes_ = 0;
    std::uint64_t remaining_ = 0;
    std::optional<std::uint64_t> contentLength_;
    bool chunked_ = false;
    bool keepAlive_ = false;
    bool anyByte_ = false;
    bool tooLarge_ = false;
    std::optional<std::uint64_t> keepAliveSeconds_;
};

} // namespace Engine::Http
