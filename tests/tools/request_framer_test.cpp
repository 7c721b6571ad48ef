/*
 * Feeds hand-written HTTP requests to a RequestFramer and checks whether it reports them complete,
 * unfinished or refused, and at which byte a complete one ends. One table is run twice per row,
 * first as a whole and then as a growing prefix, with a new framer each time. Every call to Feed
 * passes all the bytes received so far, not just the new ones. The second test checks when a
 * client waiting to send its body should be told to continue.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/RequestFramer.h"

using harfriz::server::RequestFramer;
using State = RequestFramer::State;

namespace {

// Each line in headers must bring its own CRLF; the one added here is the blank line that ends the
// header block.
std::string Post(const std::string& headers, const std::string& body) {
    return "POST /orvexserver/ HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n" + body;
}

// Where each request ends, or why it is refused, is the same whether it arrives whole or a
// byte at a time; bytes after its end belong to the next request.
TEST(RequestFramer, FindsTheEndOfARequestHoweverItArrives) {
    const std::string mb(1 << 20, 'x');
    // Lengths count from the first byte of the request: 16 for the request line, 9 for Host and 2
    // for the blank line make 27. Chunk sizes are hexadecimal, so A is ten bytes and 100000 is
    // exactly 1 MB, which the following chunk of 1 then exceeds.
    struct Case {
        const char* what;
        std::string bytes;
        State state;
        size_t length;  // of a complete request
    } cases[] = {
        {"no body", "GET / HTTP/1.1\r\nHost: x\r\n\r\n", State::Complete, 27},
        {"sized body, next request after it", Post("Content-Length: 5\r\n", "helloGET /"), State::Complete,
         Post("Content-Length: 5\r\n", "hello").size()},
        {"header names in any case", Post("content-LENGTH:  3 \r\n", "abc"), State::Complete,
         Post("content-LENGTH:  3 \r\n", "abc").size()},
        {"chunks with an extension and a trailer",
         Post("Transfer-Encoding: chunked\r\n", "5;x=1\r\nhello\r\nA\r\n0123456789\r\n0\r\nT: 1\r\n\r\nnext"),
         State::Complete,
         Post("Transfer-Encoding: chunked\r\n", "5;x=1\r\nhello\r\nA\r\n0123456789\r\n0\r\nT: 1\r\n\r\n")
             .size()},
        {"a body of exactly 1 MB", Post("Content-Length: 1048576\r\n", mb), State::Complete,
         Post("Content-Length: 1048576\r\n", mb).size()},
        {"body still to come", Post("Content-Length: 10\r\n", "abc"), State::NeedMore, 0},
        {"headers still to come", "POST / HTTP/1.1\r\nContent-Len", State::NeedMore, 0},
        {"declared over 1 MB, nothing sent yet", Post("Content-Length: 1048577\r\n", ""), State::BodyTooLarge,
         0},
        {"declared far over", Post("Content-Length: 99999999999999\r\n", ""), State::BodyTooLarge, 0},
        {"chunks over 1 MB", Post("Transfer-Encoding: chunked\r\n", "100000\r\n" + mb + "\r\n1\r\n"),
         State::BodyTooLarge, 0},
        {"one chunk declared over 1 MB", Post("Transfer-Encoding: chunked\r\n", "100001\r\n"),
         State::BodyTooLarge, 0},
        {"headers without end", "POST / HTTP/1.1\r\nX: " + std::string(40 << 10, 'a'), State::HeaderTooLarge,
         0},
        {"length not a number", Post("Content-Length: 5x\r\n", "hello"), State::Malformed, 0},
        {"negative length", Post("Content-Length: -1\r\n", ""), State::Malformed, 0},
        {"two different lengths", Post("Content-Length: 1\r\nContent-Length: 2\r\n", "ab"), State::Malformed,
         0},
        {"unknown coding", Post("Transfer-Encoding: gzip, chunked\r\n", ""), State::Malformed, 0},
        {"chunk longer than its size", Post("Transfer-Encoding: chunked\r\n", "2\r\nabc\r\n"),
         State::Malformed, 0},
        {"chunk size not hex", Post("Transfer-Encoding: chunked\r\n", "zz\r\n"), State::Malformed, 0},
    };
    for (const auto& c : cases) {
        RequestFramer whole({});
        EXPECT_EQ(whole.Feed(c.bytes), c.state) << c.what;
        if (c.state == State::Complete) {
            EXPECT_EQ(whole.length(), c.length) << c.what;
        }

        RequestFramer dribbled({});
        State s = State::NeedMore;
        // The loop stops at the first state other than NeedMore, so a verdict given too early is
        // kept and fails the check below. In the row with a following request it ends at the last
        // letter of hello. The 1 MB rows make about a million calls, so a framer that rescanned
        // the body on each would make this test extremely slow.
        for (size_t n = 1; n <= c.bytes.size() && s == State::NeedMore; ++n)
            s = dribbled.Feed(std::string_view(c.bytes).substr(0, n));
        EXPECT_EQ(s, c.state) << c.what << " (a byte at a time)";
        if (c.state == State::Complete) {
            EXPECT_EQ(dribbled.length(), c.length) << c.what;
        }
    }
}

TEST(RequestFramer, AsksForContinueOnlyWhileTheBodyIsToCome) {
    std::string head = Post("Expect: 100-continue\r\nContent-Length: 5\r\n", "");
    RequestFramer f({});
    EXPECT_EQ(f.Feed(head), State::NeedMore);
    EXPECT_TRUE(f.WaitsForContinue());
    // The head is passed again in front of the body, since Feed takes the request from its start.
    EXPECT_EQ(f.Feed(head + "hello"), State::Complete);
    EXPECT_FALSE(f.WaitsForContinue());

    // The body is missing here too, but without an Expect header nobody is waiting for an answer.
    RequestFramer plain({});
    EXPECT_EQ(plain.Feed(Post("Content-Length: 5\r\n", "")), State::NeedMore);
    EXPECT_FALSE(plain.WaitsForContinue());
}

}  // namespace
