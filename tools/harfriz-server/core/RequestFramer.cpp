/*
 * Finds where one HTTP request ends in a buffer that grows between calls, without copying or
 * decoding the body. The caller passes the buffer from the request's first byte each time;
 * positions kept between calls let the search go on where it stopped. Feed runs Advance through
 * the headers, then either a body of known length or chunks and trailers, and checks the total
 * size. The first failure is kept and returned from then on.
 */
#include "RequestFramer.h"

#include <algorithm>
#include <cctype>

namespace harfriz::server {
namespace {

// Bounds a chunk size line with its extensions, which would otherwise count for nothing in the
// body's size.
constexpr size_t kMaxChunkLine = 4 << 10;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Compares without regard to case. The cast is needed because tolower is undefined for negative
// char values, which bytes above 127 can be.
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

RequestFramer::State RequestFramer::Fail(State s, std::string why) {
    failed_ = s;
    problem_ = std::move(why);
    return s;
}

// Takes the next line from cursor_ without its line end and moves past it. On Partial cursor_
// stays, so the next call tries the same line again with more bytes.
RequestFramer::Read RequestFramer::Line(std::string_view received, size_t maxLength, std::string_view& line) {
    // Steps back one byte, as "\r" may have been the last byte seen: after "400\r" the search
    // resumes at the "\r" and finds the line end once "\n" arrives.
    size_t from = std::max(cursor_, scanned_ > 0 ? scanned_ - 1 : 0);
    size_t eol = received.find("\r\n", from);
    if (eol == std::string_view::npos) {
        // The "+ 1" below leaves room for a "\r" whose "\n" is still to come: with a limit of
        // 4096, 4097 bytes may yet be a line that fits, 4098 can't.
        scanned_ = received.size();
        // Too long already, wherever its end comes.
        return received.size() - cursor_ > maxLength + 1 ? Read::TooLong : Read::Partial;
    }
    if (eol - cursor_ > maxLength) return Read::TooLong;
    line = received.substr(cursor_, eol - cursor_);
    cursor_ = eol + 2;
    scanned_ = cursor_;
    return Read::Whole;
}

// `header` must still hold the line end of its last line, so that each search for `next` succeeds.
// NeedMore here means that no fault was found and phase_ is set.
RequestFramer::State RequestFramer::ReadHeaders(std::string_view header) {
    bool chunked = false, sized = false;
    uint64_t length = 0;
    // The request line first, then one "Name: value" a line.
    size_t pos = header.find("\r\n");
    while (pos != std::string_view::npos && pos + 2 < header.size()) {
        size_t next = header.find("\r\n", pos + 2);
        std::string_view line = header.substr(pos + 2, next - pos - 2);
        pos = next;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;  // the library skips such lines too
        std::string_view name = line.substr(0, colon), value = Trim(line.substr(colon + 1));
        if (SameWord(name, "Content-Length")) {
            // At most 18 digits always fit in 64 bits, so stoull can't throw and adding cursor_
            // can't overflow. A sign such as "+5" is refused as well.
            if (value.empty() || value.size() > 18 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return Fail(State::Malformed, "a Content-Length that is not a number");
            uint64_t v = std::stoull(std::string(value));
            // A repeated equal length does no harm, but two different ones would leave the
            // request's end open to choice.
            if (sized && v != length) return Fail(State::Malformed, "two different Content-Lengths");
            sized = true;
            length = v;
        } else if (SameWord(name, "Transfer-Encoding")) {
            if (!SameWord(value, "chunked"))
                return Fail(State::Malformed, "a transfer coding other than chunked");
            chunked = true;
        } else if (SameWord(name, "Expect")) {
            expectContinue_ = SameWord(value, "100-continue");
        }
    }
    if (chunked) {
        phase_ = Phase::ChunkSize;
    } else {
        if (length > limits_.maxBody) return Fail(State::BodyTooLarge, "the body is larger than 1 MB");
        // Without a Content-Length the length is 0, and the request ends with its headers.
        body_ = length;
        end_ = cursor_ + length;
        phase_ = Phase::Body;
    }
    return State::NeedMore;
}

RequestFramer::State RequestFramer::Feed(std::string_view received) {
    if (failed_ != State::NeedMore) return failed_;
    // Every limit is one on what the request holds, never on how it arrives: the outcome is the
    // same for the same bytes, whole or in pieces. Chunk sizes and line ends add to the body's
    // bytes; a fair coding adds little.
    const size_t maxRequest = limits_.maxHeader + limits_.maxBody + limits_.maxBody / 8;
    // With 32 KB of headers and a 1 MB body the total may reach 1212416 bytes. This stops a body
    // sent in tiny chunks, whose size lines could outweigh its data many times.
    State s = Advance(received);
    if ((s == State::Complete && end_ > maxRequest) || (s == State::NeedMore && received.size() > maxRequest))
        return Fail(State::BodyTooLarge, "the body is larger than 1 MB");
    return s;
}

RequestFramer::State RequestFramer::Advance(std::string_view received) {
    for (;;) {
        std::string_view line;
        switch (phase_) {
            case Phase::Headers: {
                // Up to three bytes of the blank line may have been seen already: if 100 bytes
                // ended in "\r\n\r", the search resumes at 97.
                size_t from = scanned_ >= 3 ? scanned_ - 3 : 0;
                size_t blank = received.find("\r\n\r\n", from);
                if (blank == std::string_view::npos) {
                    scanned_ = received.size();
                    // The blank line could still begin in the last three bytes.
                    if (received.size() >= limits_.maxHeader)
                        return Fail(State::HeaderTooLarge, "the request's headers are too large");
                    return State::NeedMore;
                }
                if (blank + 4 > limits_.maxHeader)
                    return Fail(State::HeaderTooLarge, "the request's headers are too large");
                cursor_ = scanned_ = blank + 4;
                // Passes the text up to and including the last header's line end, leaving out the
                // empty line.
                if (State s = ReadHeaders(received.substr(0, blank + 2)); s != State::NeedMore) return s;
                break;
            }
            case Phase::Body:
                if (received.size() < end_) return State::NeedMore;
                cursor_ = end_;
                phase_ = Phase::Done;
                break;
            case Phase::ChunkSize: {
                Read r = Line(received, kMaxChunkLine, line);
                if (r == Read::TooLong) return Fail(State::Malformed, "a chunk size line that does not end");
                if (r == Read::Partial) return State::NeedMore;
                line = Trim(line.substr(0, line.find(';')));
                // Eight hex digits stay below 2^32, so the sums below can't overflow; leading
                // zeros count as digits too. "400" gives 4 * 256 = 1024.
                if (line.empty() || line.size() > 8) return Fail(State::Malformed, "a broken chunk size");
                uint64_t size = 0;
                for (char c : line) {
                    int d = Hex(c);
                    if (d < 0) return Fail(State::Malformed, "a broken chunk size");
                    size = size * 16 + static_cast<uint64_t>(d);
                }
                // Adds the announced size, so a body that is too large is refused before the
                // chunk's data arrives.
                body_ += size;
                if (body_ > limits_.maxBody) return Fail(State::BodyTooLarge, "the body is larger than 1 MB");
                end_ = cursor_ + size;
                // Matters after the last chunk, of size 0: the trailers' total length is measured
                // from here.
                trailers_ = cursor_;
                phase_ = size == 0 ? Phase::Trailers : Phase::ChunkData;
                break;
            }
            case Phase::ChunkData:
                // Waits for the line end after the data too, so that it can be checked in one go.
                if (received.size() < end_ + 2) return State::NeedMore;
                if (received.substr(end_, 2) != "\r\n")
                    return Fail(State::Malformed, "a chunk longer than its size");
                cursor_ = scanned_ = end_ + 2;
                phase_ = Phase::ChunkSize;
                break;
            case Phase::Trailers: {
                // All trailer lines share one allowance: after 100 bytes of them, 32668 of 32768
                // are left. The min keeps the unsigned difference from wrapping below 0.
                size_t left = limits_.maxHeader - std::min(limits_.maxHeader, cursor_ - trailers_);
                Read r = Line(received, left, line);
                if (r == Read::TooLong)
                    return Fail(State::HeaderTooLarge, "the request's trailers are too large");
                if (r == Read::Partial) return State::NeedMore;
                // Without trailers this empty line follows the "0" line directly.
                if (line.empty()) phase_ = Phase::Done;
                break;
            }
            case Phase::Done:
                // For chunks end_ still marked the last chunk, so it is moved past the trailers.
                // Bytes beyond it belong to the next request.
                end_ = cursor_;
                return State::Complete;
        }
    }
}

}  // namespace harfriz::server
