/*
 * Parses an HTTP/1 reply that arrives in pieces of any size. Feed appends bytes to buffer_, and
 * Run moves a state machine over them: status line, headers, then a body delimited by chunks, by a
 * length or by the end of the connection. OnLine handles the line-based states, HeadersDone picks
 * the body form, and Compact drops consumed input before Run waits for more. End must be called
 * when the connection closes, since a body without a length is complete only then.
 */
#include "engine/platform/HttpReply.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/util/Text.h"

namespace Engine::Http {

namespace {
// Whether a comma-separated header value names the token, in any case.
bool HasToken(std::string_view value, std::string_view token) {
    // Items are compared whole after trimming, so "keep-alive, Close" names close but "closed"
    // does not.
    for (std::size_t start = 0; start <= value.size();) {
        const std::size_t comma = value.find(',', start);
        if (EqualsIgnoreCase(
                Trim(value.substr(start, comma == std::string_view::npos ? comma : comma - start)), token)) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return false;
}

// The "timeout=N" of a Keep-Alive header ("timeout=5, max=100"); none when it gives none.
std::optional<std::uint64_t> KeepAliveTimeout(std::string_view value) {
    for (std::size_t start = 0; start < value.size();) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const std::string_view part = Trim(value.substr(start, comma - start));
        // The length test asks for at least one character after the equals sign.
        if (part.size() > 8 && EqualsIgnoreCase(part.substr(0, 8), "timeout=")) {
            std::uint64_t seconds = 0;
            auto [end, ec] = std::from_chars(part.data() + 8, part.data() + part.size(), seconds);
            // The number must fill the item: "timeout=5" gives 5, while "timeout=5s" is passed
            // over and the search goes on.
            if (ec == std::errc() && end == part.data() + part.size()) {
                return seconds;
            }
        }
        start = comma + 1;
    }
    return std::nullopt;
}
} // namespace

ReplyReader::Result ReplyReader::Feed(const char* data, std::size_t size) {
    buffer_.append(data, size);
    anyByte_ = anyByte_ || size > 0;
    return Run();
}

// The connection has closed. That completes a body read to the end of the connection; in the other
// unfinished states the reply was cut short, which is a fault.
ReplyReader::Result ReplyReader::End() {
    if (state_ == State::ToEnd) {
        state_ = State::Done;
        return Result::Done;
    }
    return state_ == State::Done ? Result::Done : Result::Fault;
}

// Takes the next complete line without its ending, or none while the newline is still to come. The
// view points into buffer_, so it must be used before the buffer is appended to or compacted.
std::optional<std::string_view> ReplyReader::Line() {
    const std::size_t end = buffer_.find('\n', pos_);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    std::string_view line(buffer_.data() + pos_, end - pos_);
    // A bare newline is accepted as a line ending too.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    pos_ = end + 1;
    return line;
}

ReplyReader::Result ReplyReader::Fail(std::string why) {
    fault = std::move(why);
    return Result::Fault;
}

ReplyReader::Result ReplyReader::Run() {
    while (true) {
        switch (state_) {
        case State::StatusLine:
        case State::Headers:
        case State::ChunkSize:
        case State::ChunkEnd:
        case State::Trailers: {
            const auto line = Line();
            if (!line) {
                // Without this limit, a peer that sends no newline could make the buffer grow for
                // as long as it keeps sending.
                if (buffer_.size() - pos_ > kMaxHeaderBytes) {
                    return Fail("reply header too long");
                }
                Compact();
                return Result::More;
            }
            // More from OnLine means that the line was taken and the loop should go on with what
            // is buffered; it is not yet a request for input.
            if (Result r = OnLine(*line); r != Result::More) {
                return r;
            }
            break;
        }
        case State::Body:
        case State::ChunkData: {
            // The length was checked against the limit before any of it was taken.
            const std::size_t take = std::min<std::size_t>(remaining_, buffer_.size() - pos_);
            body.append(buffer_, pos_, take);
            pos_ += take;
            remaining_ -= take;
            if (remaining_ > 0) {
                Compact();
                return Result::More;
            }
            // A chunk's data is followed by a line ending of its own, which ChunkEnd consumes.
            state_ = state_ == State::Body ? State::Done : State::ChunkEnd;
            break;
        }
        case State::ToEnd:
            // Checked before appending, so body does not grow past the limit. A maxBody_ of 0
            // means no limit.
            if (maxBody_ > 0 && body.size() + (buffer_.size() - pos_) > maxBody_) {
                return TooLarge();
            }
            body.append(buffer_, pos_, std::string::npos);
            pos_ = buffer_.size();
            Compact();
            return Result::More;
        case State::Done:
            return Result::Done;
        }
    }
}

ReplyReader::Result ReplyReader::OnLine(std::string_view line) {
    if (line.size() > kMaxHeaderBytes) {
        return Fail("reply header too long");
    }
    // Only the header blocks count (interim replies' headers, the final reply's, the trailers): a
    // long chunked body brings as many chunk-size lines as it has chunks.
    if (state_ != State::ChunkSize && state_ != State::ChunkEnd) {
        // The two extra bytes stand for the line ending that Line has removed, so that empty or
        // very short lines use up the limit too.
        headerBytes_ += line.size() + 2;
        if (headerBytes_ > kMaxHeaderBytes) {
            return Fail("reply header too long");
        }
    }
    switch (state_) {
    case State::StatusLine: {
        // "HTTP/1.1 200 OK" or "HTTP/1.1 200": the status is three digits, then a blank or the end.
        auto digit = [&](std::size_t i) { return line[i] >= '0' && line[i] <= '9'; };
        // The length test comes first and makes the indexes up to 11 valid. A leading zero is
        // refused, so the status lies between 100 and 999.
        if (line.size() < 12 || line.substr(0, 5) != "HTTP/" || line[8] != ' ' || !digit(9) || !digit(10) ||
            !digit(11) || line[9] == '0' || (line.size() > 12 && line[12] != ' ')) {
            return Fail("not an HTTP reply");
        }
        status = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
        // HTTP/1.1 keeps the connection open by default; other versions need a Connection header
        // that says so.
        keepAlive_ = line.substr(5, 3) == "1.1";
        // An interim reply may have come before this line, so what its headers set is cleared and
        // cannot leak into the final reply.
        headers.clear();
        contentLength_.reset();
        keepAliveSeconds_.reset();
        chunked_ = false;
        state_ = State::Headers;
        return Result::More;
    }
    case State::Headers:
        if (line.empty()) {
            return HeadersDone();
        }
        if (line.front() == ' ' || line.front() == '\t') {
            return Result::More; // an obsolete folded line: ignored
        }
        if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            std::string name(Trim(line.substr(0, colon)));
            std::string value(Trim(line.substr(colon + 1)));
            if (EqualsIgnoreCase(name, "Content-Length")) {
                std::uint64_t length = 0;
                auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
                // The whole value has to be one number that fits 64 bits. A repeated header is
                // tolerated when it gives the same length; two different lengths would leave the
                // end of the body ambiguous.
                if (ec != std::errc() || end != value.data() + value.size() ||
                    (contentLength_ && *contentLength_ != length)) {
                    return Fail("bad Content-Length");
                }
                contentLength_ = length;
            } else if (EqualsIgnoreCase(name, "Transfer-Encoding")) {
                // Chunked when it is the last coding applied.
                const std::size_t comma = value.rfind(',');
                // "gzip, chunked" counts as chunked and "chunked, gzip" does not. If the header is
                // repeated, the last one decides.
                chunked_ = EqualsIgnoreCase(
                    Trim(std::string_view(value).substr(comma == std::string::npos ? 0 : comma + 1)),
                    "chunked");
            } else if (EqualsIgnoreCase(name, "Keep-Alive")) {
                keepAliveSeconds_ = KeepAliveTimeout(value);
            } else if (EqualsIgnoreCase(name, "Connection")) {
                // Close wins when one value names both tokens.
                if (HasToken(value, "close")) {
                    keepAlive_ = false;
                } else if (HasToken(value, "keep-alive")) {
                    keepAlive_ = true;
                }
            }
            headers.emplace_back(std::move(name), std::move(value));
        }
        return Result::More;
    case State::ChunkSize: {
        // A chunk extension after the semicolon is dropped and the rest is read as hexadecimal:
        // "1A;x=1" announces 26 bytes.
        std::string_view size = Trim(line.substr(0, line.find(';')));
        std::uint64_t length = 0;
        auto [end, ec] = std::from_chars(size.data(), size.data() + size.size(), length, 16);
        if (size.empty() || ec != std::errc() || end != size.data() + size.size()) {
            return Fail("bad chunk size");
        }
        // A zero size ends the body. Otherwise the limit is tested by subtraction, because adding
        // a huge length to body.size() could wrap around; body is within the limit here, so the
        // difference cannot go below zero. With a limit of 100 and 60 bytes held, a chunk of 40
        // passes and one of 41 is refused.
        if (length == 0) {
            state_ = State::Trailers;
        } else if (maxBody_ > 0 && length > maxBody_ - body.size()) {
            return TooLarge();
        } else {
            remaining_ = length;
            state_ = State::ChunkData;
        }
        return Result::More;
    }
    case State::ChunkEnd:
        // Anything left on this line means that the chunk was longer than its announced size.
        if (!line.empty()) {
            return Fail("bad chunk end");
        }
        state_ = State::ChunkSize;
        return Result::More;
    case State::Trailers:
        if (line.empty()) {
            state_ = State::Done;
            return Result::Done;
        }
        // Trailer fields are read past and not added to headers; the empty line ends the reply.
        return Result::More;
    default:
        return Result::More;
    }
}

// Chooses how the body is delimited. The order matters: an interim status first, then replies
// without a body, then chunked coding, which overrides a Content-Length, then the length, and last
// the end of the connection.
ReplyReader::Result ReplyReader::HeadersDone() {
    if (status < 200) {
        // headerBytes_ is not reset on this path, so a run of interim replies shares one header
        // limit with the final reply.
        state_ = State::StatusLine; // an interim reply: the real one follows
        return Result::More;
    }
    // The trailers of a chunked body start with a full allowance.
    headerBytes_ = 0;
    // These replies end at their headers even if a Content-Length is given; waiting for that many
    // bytes would stall.
    if (noBody_ || status == 204 || status == 304) {
        state_ = State::Done;
        return Result::Done;
    }
    if (chunked_) {
        state_ = State::ChunkSize;
    } else if (contentLength_) {
        if (maxBody_ > 0 && *contentLength_ > maxBody_) {
            return TooLarge();
        }
        remaining_ = *contentLength_;
        state_ = remaining_ == 0 ? State::Done : State::Body;
        // The reservation stops at 1 MiB, so a large announced length does not claim memory before
        // the bytes arrive.
        body.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, 1 << 20)));
    } else {
        // The closing connection marks the end of this body, so it cannot serve another request.
        keepAlive_ = false;
        state_ = State::ToEnd;
    }
    return state_ == State::Done ? Result::Done : Result::More;
}

ReplyReader::Result ReplyReader::TooLarge() {
    // Set besides the fault text so that an oversized reply can be told from a malformed one.
    tooLarge_ = true;
    return Fail("the reply is larger than the " + std::to_string(maxBody_) + " bytes expected");
}

void ReplyReader::Compact() {
    if (pos_ > 0 && pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    } else if (pos_ > 65536) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
}

} // namespace Engine::Http
