// The server's request framer, which reads what any client sends before anything else does:
// it never reads past what it was given, a complete request is never longer than the bytes
// received, and it reaches the same end or refusal whether the bytes come at once or in pieces.
//
// Input: a first byte (the piece size, 1 to 256), then the bytes a client sends.
#include "FuzzSupport.h"
#include "core/RequestFramer.h"

using harfriz::server::RequestFramer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    size_t piece = static_cast<size_t>(data[0]) + 1;
    std::string bytes = fuzz::Text(data + 1, size - 1);
    RequestFramer::Limits limits{256, 1024};  // small, so the limits are reached too

    RequestFramer whole(limits);
    auto all = whole.Feed(bytes);
    RequestFramer pieces(limits);
    auto got = RequestFramer::State::NeedMore;
    for (size_t n = std::min(piece, bytes.size()); got == RequestFramer::State::NeedMore;
         n = std::min(n + piece, bytes.size())) {
        got = pieces.Feed(std::string_view(bytes).substr(0, n));
        if (n == bytes.size()) break;
    }
    if (got != all) std::abort();
    if (all == RequestFramer::State::Complete &&
        (whole.length() > bytes.size() || whole.length() != pieces.length()))
        std::abort();
    return 0;
}
