// The command-line options: any arguments (one per line of the input) are taken or refused
// with a message, never an exception.
#include "Options.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string text = fuzz::Text(data, size), arg;
    for (char c : text) {
        if (c == '\n') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += c;
        }
    }
    if (!arg.empty()) args.push_back(arg);
    std::string error;
    auto o = harfriz::app::ParseOptions(args, error);
    if (!o && error.empty()) std::abort();
    return 0;
}
