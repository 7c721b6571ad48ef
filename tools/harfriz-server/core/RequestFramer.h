// Finds where one HTTP/1.1 request ends in the bytes a connection has received so far, so that a
// request is handed to a worker only once all of it is there. It reads each byte once however the
// request arrives (a byte at a time costs no more than all at once) and refuses a request as soon
// as it is known to be too large, before its body arrives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace harfriz::server {

class RequestFramer {
  public:
    struct Limits {
        size_t maxHeader = 32 << 10;  // request line and headers
        size_t maxBody = 1 << 20;     // the body, after any chunked coding is undone
    };
    enum class State {
        NeedMore,
        Complete,        // length() bytes make the request
        HeaderTooLarge,  // 431
        BodyTooLarge,    // 413
        Malformed,       // 400, problem() says why
    };

    explicit RequestFramer(Limits limits) : limits_(limits) {}

    // `received` is every byte received since the request began (the same bytes as in the last
    // call and perhaps more); reading goes on where the last call stopped.
    State Feed(std::string_view received);
    // Forgets the request, for the next one on the connection.
    void Reset() { *this = RequestFramer(limits_); }

    size_t length() const { return end_; }
    const std::string& problem() const { return problem_; }
    // The headers are in, they ask for "100 Continue" and the body has not all arrived.
    bool WaitsForContinue() const {
        return phase_ != Phase::Headers && phase_ != Phase::Done && expectContinue_;
    }

  private:
    enum class Phase { Headers, Body, ChunkSize, ChunkData, Trailers, Done };
    enum class Read { Whole, Partial, TooLong };
    State Advance(std::string_view received);
    State ReadHeaders(std::string_view header);
    State Fail(State s, std::string why);
    // The next CRLF-ended line from the cursor on, without its CRLF.
    Read Line(std::string_view received, size_t maxLength, std::string_view& line);

    Limits limits_;
    Phase phase_ = Phase::Headers;
    State failed_ = State::NeedMore;
    size_t cursor_ = 0;    // bytes read so far
    size_t scanned_ = 0;   // how far the current line has been searched for its end
    size_t end_ = 0;       // where the body (or the current chunk) ends
    uint64_t body_ = 0;    // body bytes declared so far
    size_t trailers_ = 0;  // where the trailers begin
    bool expectContinue_ = false;
    std::string problem_;
};

}  // namespace harfriz::server
