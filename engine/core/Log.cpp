/*
 * Sends log lines to stderr and to the registered sinks, from one process-wide state guarded by a
 * mutex. Write copies what it needs under the lock and calls out after releasing it, so a sink may
 * itself log or add and remove sinks. LogCapture is such a sink, registered for as long as the
 * object lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

#include "engine/core/AppIdentity.h"

namespace engine {
namespace {
struct LogState {
    std::mutex mu;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    // The app's quiet switch (<environment prefix>QUIET=1) turns the echo off from the start.
    bool echo = [] {
        const char* q = std::getenv((TheAppIdentity().environmentPrefix + "QUIET").c_str());
        // Only the exact value "1" silences the echo; "0" or "true" leaves it on.
        return !(q && std::strcmp(q, "1") == 0);
    }();
    LogLevel echoLevel = LogLevel::Info;
};
LogState& State() {
    // Built on first use, so the environment is read once, at the first call that touches the log.
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
    auto& s = State();
    std::vector<Sink> sinks;
    bool echo;
    {
        std::lock_guard lock(s.mu);
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
        // Relies on LogLevel being declared from least to most severe. The level limits stderr
        // only: with echoLevel at Error, a warning still reaches the sinks.
        echo = s.echo && level >= s.echoLevel;
    }
    if (echo) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
    LogLine line{level, text};
    for (auto& sink : sinks) sink(line);
}

void Log::Info(const std::string& text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(const std::string& text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(const std::string& text) {
    Write(LogLevel::Error, text);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    // Ids count up from 1 and are not reused, so a stale id cannot remove a later sink.
    int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

void Log::SetEcho(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    s.echo = on;
}

void Log::SetEchoLevel(LogLevel least) {
    auto& s = State();
    std::lock_guard lock(s.mu);
    s.echoLevel = least;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why the class cannot be copied.
    id_ = Log::AddSink([this](const LogLine& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(LogLevel level, const std::string& fragment) const {
    // The match is case-sensitive, and an empty fragment matches any line of the level.
    for (auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}
bool LogCapture::Contains(const std::string& fragment) const {
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}
int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

}  // namespace engine
