// The developer log: info, warning and error lines. Lines go to stderr and to every
// attached sink; tests attach a capturing sink to read them back.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Whether lines are echoed to stderr: on by default, off from the start when the app's
    // <environment prefix>QUIET is 1 (see AppIdentity).
    static void SetEcho(bool on);
    // The least level echoed to stderr (Info by default): a program that keeps its own
    // output on the terminal sends its chatter to a file sink and echoes errors only.
    static void SetEchoLevel(LogLevel least);
};

// Runs `fn` and hands what an exception escaping it says to `report`: a std::exception's
// what(), any other exception "unknown exception". Returns whether `fn` ran to its end. This
// is where the engine stops an exception that must not end the frame or the thread (a hook,
// a routine, a listener, a queued task); see the error policy in docs/ARCHITECTURE.md.
template <class Fn, class Report>
bool CatchAndReport(Fn&& fn, Report&& report) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown exception");
    }
    return false;
}

// Runs `fn`, logging an exception escaping it as the error "<context>: <what it says>".
template <class Fn>
bool RunLogged(const char* context, Fn&& fn) {
    return CatchAndReport(std::forward<Fn>(fn),
                          [context](const char* what) { Log::Error(std::string(context) + ": " + what); });
}

// Collects every line written while it lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<LogLine>& Lines() const { return lines_; }
    // Whether any line of the level contains the fragment.
    bool Contains(LogLevel level, const std::string& fragment) const;
    bool Contains(const std::string& fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    int id_;
};

}  // namespace engine
