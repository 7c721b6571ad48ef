// harfriz-online: the game's backend client from the command line.
//
//   harfriz-online [--url URL] [--api-key KEY] [--data-dir DIR] [--json] [--verbose] COMMAND
//
// Runs the client in the headless engine until the operation's callback has run, prints the
// result (--json: one JSON object) and exits 0 on Success, 1 on Faild, 2 on a usage error.
// The login token and the API key are never printed.
#include <charconv>
#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless/Harness.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "store/LeaderboardNames.h"
#include "store/ORVEXAPI.h"

using namespace harfriz;
using nlohmann::ordered_json;

namespace {

constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: harfriz-online [--url URL] [--api-key KEY] [--data-dir DIR] [--json] [--verbose] COMMAND\n"
    "commands:\n"
    "  init                                   fetch the server's init data (its clock)\n"
    "  register                               register this device (once)\n"
    "  leaderboard TAG TYPE                   read a board\n"
    "  set-score TAG SCORE TYPE MODE [--meta1 N] [--meta2 N]\n"
    "  move FROM TO SCORE                     move score between two boards (names as given)\n"
    "  match COUNT                            ask for COUNT opponents\n"
    "  nickname NAME                          change the nickname\n"
    "  public-object TEXT                     change the public object\n"
    "  board-name TAG TYPE [--date YYYY-MM-DD] the board name (the server's day without --date)\n"
    "  board-id TAG TYPE                      the board's numeric id\n"
    "TYPE: all week prevWeek month prevMount league_10Day prevLeague_10Day; MODE: Absolute Override\n"
    "URL and KEY default to the backend.url and backend.apiKey settings\n"
    "(HARFRIZ_BACKEND_URL, HARFRIZ_BACKEND_APIKEY); DIR to the game's data folder.\n";

// Not derived from std::exception, so the general handler in main does not catch it. Code that can
// throw it needs its own catch, as the option parsing and the call of Begin have.
struct UsageError {
    std::string problem;
};

// from_chars takes no leading space or plus sign, and the test of p refuses anything left over. So
// "-5" passes, while "+5", "12x", an empty text and "3000000000" (too large for int) all end in a
// usage error.
int ToInt(const std::string& text, const char* what) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size())
        throw UsageError{std::string(what) + " must be a whole number: " + text};
    return v;
}

LeaderboardType ToType(const std::string& text) {
    if (auto t = LeaderboardTypeFromName(text)) return *t;
    throw UsageError{"unknown leaderboard type " + text};
}

ScoreMode ToMode(const std::string& text) {
    if (auto m = ScoreModeFromName(text)) return *m;
    throw UsageError{"unknown score mode " + text};
}

// The day is completed to midnight so that the date-time parser can read it. The length test holds
// the input to the full form: 2024-3-5 has 8 characters and is refused whatever the parser makes
// of it.
CalendarDay ToDate(const std::string& text) {
    auto t = ParseDateTime(text + "T00:00:00");
    if (!t || text.size() != 10) throw UsageError{"--date must be YYYY-MM-DD: " + text};
    return CalendarOf(*t);
}

// The spelling "Faild" is part of the output, in text and in JSON, so scripts may compare against
// it. Every status other than Success prints as this word.
const char* StatusName(ResultStatus s) {
    return s == ResultStatus::Success ? "Success" : "Faild";
}

// What a command leaves for printing.
struct Outcome {
    // Ends the frame loop in main, so a callback sets it after it has filled the other fields.
    bool done = false;
    // Starts as a failure, so an operation that never answers exits with 1 without further
    // handling.
    ResultStatus status = ResultStatus::Faild;
    ordered_json fields = ordered_json::object();  // shown after the status
};

// Each inner pair starts with a string, which makes the JSON library build an object from the list
// rather than an array. The keys keep this order in the output.
ordered_json RowJson(const LeaderboardRow& r) {
    return {{"rank", r.rank},
            {"score", r.score},
            {"meta1", r.meta1},
            {"meta2", r.meta2},
            {"accountId", r.accountId},
            {"nickname", r.nickname},
            {"publicObject", r.publicObject},
            {"isOwner", r.isOwner}};
}

// An array prints as its key and then one indented line per element, whose items must be objects:
// a row with rank 1 and nickname ab becomes "  rank=1 nickname=ab". Strings are written bare,
// other values as JSON.
void PrintText(const Outcome& o) {
    std::cout << StatusName(o.status) << "\n";
    for (auto& [key, value] : o.fields.items()) {
        if (value.is_array()) {
            std::cout << key << ":\n";
            for (auto& item : value) {
                std::cout << " ";
                for (auto& [k, v] : item.items())
                    std::cout << " " << k << "=" << (v.is_string() ? v.get<std::string>() : v.dump());
                std::cout << "\n";
            }
        } else {
            std::cout << key << ": " << (value.is_string() ? value.get<std::string>() : value.dump()) << "\n";
        }
    }
}

// Starts the command; its callback fills `out`.
void Begin(const std::vector<std::string>& args, Outcome& out) {
    // n counts the command word too, so need(3) asks for two arguments, and the message says 2.
    // args[0] is there because main refuses an empty command line.
    auto need = [&](size_t n) {
        if (args.size() != n) throw UsageError{args[0] + " takes " + std::to_string(n - 1) + " argument(s)"};
    };
    // Shared by the commands that report only success or failure. It holds a reference to out,
    // which must therefore outlive the operation.
    auto status = [&out](ORVEXAPI::Status s) {
        out.status = s.status;
        out.done = true;
    };
    const std::string& cmd = args[0];
    if (cmd == "init") {
        need(1);
        ORVEXAPI* api = ORVEXAPI::instance();
        api->StartRoutine(api->_GetInitData([&out](ORVEXAPI::Status s) {
            out.status = s.status;
            if (s.status == ResultStatus::Success)
                out.fields["serverTime"] = FormatDateTime(ORVEXAPI::serverTime());
            out.done = true;
        }));
    } else if (cmd == "register") {
        need(1);
        ORVEXAPI* api = ORVEXAPI::instance();
        // IERegister reports nothing itself: the outcome is whether a token is stored afterwards.
        auto wrapper = [](ORVEXAPI* a, Outcome* o) -> engine::Routine {
            co_await a->IERegister();
            o->status = ORVEXAPI::isRegisterd() ? ResultStatus::Success : ResultStatus::Faild;
            o->fields["registered"] = ORVEXAPI::isRegisterd();
            o->fields["nickname"] = ORVEXAPI::nickname();
            o->done = true;
        };
        // The coroutine gets the client and the outcome as parameters, which are copied into its
        // frame. Captures would live in the lambda object instead, and that is gone once Begin
        // returns, while the routine is still waiting.
        api->StartRoutine(wrapper(api, &out));
    } else if (cmd == "leaderboard") {
        need(3);
        LeaderboardType type = ToType(args[2]);
        ORVEXAPI::GetLeaderboard(args[1], type, [&out, tag = args[1], type](LeaderboardResult r) {
            out.status = r.status.status;
            // Set whatever the status, so a failed read still shows which board name was asked
            // for.
            out.fields["board"] = ORVEXAPI::LeaderboardTagMaker(tag, type);
            // No rows at all leaves the field out, while a board that was read but is empty prints
            // an empty list.
            if (r.rows) {
                ordered_json rows = ordered_json::array();
                for (const auto& row : *r.rows) rows.push_back(RowJson(row));
                out.fields["rows"] = std::move(rows);
            }
            out.done = true;
        });
    } else if (cmd == "set-score") {
        // Four arguments follow the command, and each option adds a name and a value: 5, 7 or 9
        // entries in all. Any other count would leave an option without its value.
        if (args.size() != 5 && args.size() != 7 && args.size() != 9)
            throw UsageError{"set-score takes TAG SCORE TYPE MODE"};
        int meta1 = 0, meta2 = 0;
        // The options stand after MODE, at 5 and 7. If one is given twice, the later value wins;
        // one not given sends 0.
        for (size_t i = 5; i + 1 < args.size(); i += 2) {
            if (args[i] == "--meta1")
                meta1 = ToInt(args[i + 1], "--meta1");
            else if (args[i] == "--meta2")
                meta2 = ToInt(args[i + 1], "--meta2");
            else
                throw UsageError{"unknown option " + args[i]};
        }
        // The conversions run before the call, so a bad SCORE, TYPE or MODE throws before any
        // request is made.
        ORVEXAPI::SetScore(args[1], ToInt(args[2], "SCORE"), meta1, meta2, ToType(args[3]), ToMode(args[4]),
                           status);
    } else if (cmd == "move") {
        need(4);
        ORVEXAPI::MoveLeaderboard(args[1], args[2], ToInt(args[3], "SCORE"), LeaderboardType::all, status);
    } else if (cmd == "match") {
        need(2);
        int count = ToInt(args[1], "COUNT");
        // Only the lower bound is checked here. The upper one is left to the server; the one in
        // BackendServer.cpp refuses more than 50.
        if (count < 1) throw UsageError{"COUNT must be 1 or more: " + args[1]};
        ORVEXAPI::Match(count, [&out](MatchResult r) {
            out.status = r.status.status;
            ordered_json list = ordered_json::array();
            for (const auto& o : r.opponents)
                list.push_back({{"accountId", o.account_id},
                                {"nickname", o.nickname},
                                {"publicObject", o.publicObject}});
            out.fields["opponents"] = std::move(list);
            out.done = true;
        });
    } else if (cmd == "nickname") {
        need(2);
        ORVEXAPI::SetNickname(args[1], status);
    } else if (cmd == "public-object") {
        need(2);
        ORVEXAPI::SetPublicObject(args[1], status);
    } else if (cmd == "board-name") {
        // With a given day the name is worked out on the spot, without a request. done is already
        // true when Begin returns, so main's loop makes no step.
        if (args.size() == 5 && args[3] == "--date") {
            out.fields["name"] = LeaderboardTagMaker(args[1], ToType(args[2]), ToDate(args[4]));
            out.status = ResultStatus::Success;
            out.done = true;
            return;
        }
        need(3);
        LeaderboardType type = ToType(args[2]);
        ORVEXAPI* api = ORVEXAPI::instance();
        // The name depends on the server's day, so the init data is fetched first and the name is
        // made inside the callback, once that has succeeded.
        api->StartRoutine(api->_GetInitData([&out, tag = args[1], type](ORVEXAPI::Status s) {
            out.status = s.status;
            if (s.status == ResultStatus::Success)
                out.fields["name"] = ORVEXAPI::LeaderboardTagMaker(tag, type);
            out.done = true;
        }));
    } else if (cmd == "board-id") {
        need(3);
        ORVEXAPI::GetLeaderboardId(args[1], ToType(args[2]), [&out](ORVEXAPI::Status s) {
            out.status = s.status;
            if (s.status == ResultStatus::Success) out.fields["id"] = s.data;
            out.done = true;
        });
    } else {
        throw UsageError{"unknown command " + cmd};
    }
}

}  // namespace

// Works in three stages: read the options, start the command in a headless engine, then step
// frames until the callback has run or time is up. The exit code comes from the outcome's status,
// which makes a timeout a failure.
int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string url, key, dataDir;
    bool json = false, verbose = false;
    try {
        int i = 1;
        for (; i < argc; ++i) {
            std::string a = argv[i];
            // Moves i on to the value, so the loop does not read that value as an option or as the
            // command.
            auto value = [&](std::string& out) {
                if (i + 1 >= argc) throw UsageError{a + " needs a value"};
                out = argv[++i];
            };
            if (a == "--url")
                value(url);
            else if (a == "--api-key")
                value(key);
            else if (a == "--data-dir")
                value(dataDir);
            else if (a == "--json")
                json = true;
            else if (a == "--verbose")
                verbose = true;
            else if (a == "--help" || a == "-h") {
                std::cout << kUsageText;
                return 0;
            } else if (a.rfind("--", 0) == 0)
                throw UsageError{"unknown option " + a};
            else
                break;
        }
        // Option reading stopped at the first word without a leading "--", so the global options
        // must come before the command. All that follows goes to Begin untouched, including
        // --meta1, --date or a nickname that starts with dashes.
        for (; i < argc; ++i) args.emplace_back(argv[i]);
        if (args.empty()) throw UsageError{"no command"};
        std::error_code ec;
        // Only an existing path that is not a folder is refused. A missing one passes, and if it
        // cannot be used later, the exception handler below reports it.
        if (!dataDir.empty() && std::filesystem::exists(dataDir, ec) &&
            !std::filesystem::is_directory(dataDir, ec))
            throw UsageError{"--data-dir must be a folder: " + dataDir + " is a file"};
    } catch (const UsageError& e) {
        std::cerr << "harfriz-online: " << e.problem << "\n" << kUsageText;
        return kUsage;
    }

    // An option overrides the stored setting, and an empty one leaves it as it is. Both are set
    // before the harness exists and the command starts.
    if (!url.empty()) engine::Settings::Set("backend.url", url);
    if (!key.empty()) engine::Settings::Set("backend.apiKey", key);
    // With the echo off, log lines reach the terminal through the sink below, which writes to
    // stderr. That keeps stdout for the result, so --json output can be piped.
    engine::Log::SetEcho(false);
    int sink = engine::Log::AddSink([verbose](const engine::LogLine& line) {
        if (verbose || line.level == engine::LogLevel::Error) std::cerr << line.text << "\n";
    });

    engine::Harness::Options options;
    options.dataDir = dataDir.empty() ? engine::Paths::DataFolder() : std::filesystem::path(dataDir);
    options.randomSeed = static_cast<unsigned>(std::random_device{}());  // the guest nickname's number
    // Declared before the harness so that it is destroyed after it: callbacks and routines still
    // pending at a timeout hold references to it.
    Outcome out;
    int code = 0;
    // The data folder may be one that cannot be made or written (no exception goes uncaught).
    try {
        engine::Harness harness(options);
        try {
            Begin(args, out);
        } catch (const UsageError& e) {
            std::cerr << "harfriz-online: " << e.problem << "\n" << kUsageText;
            // This return skips the removal at the end of main, so the sink is taken out here.
            engine::Log::RemoveSink(sink);
            return kUsage;
        }
        // Frames at the pace of the wall clock, until the callback has run. Every exchange is
        // bounded (30 s), and an operation makes at most three in a row.
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        // Three exchanges of 30 s make 90 s, so the limit of 100 s leaves 10 s to spare before the
        // command gives up.
        while (!out.done && std::chrono::steady_clock::now() - start < std::chrono::seconds(100)) {
            // The short pause keeps the loop from using a whole processor core while it waits for
            // the network.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            auto now = std::chrono::steady_clock::now();
            // The engine gets the real time since the last step in seconds, so its timers run at
            // true speed even when a sleep takes longer than asked.
            harness.Step(std::chrono::duration<float>(now - last).count());
            last = now;
        }
        // The status is still Faild here, so the message goes with exit code 1.
        if (!out.done) out.fields["error"] = "no answer in time";
        if (json) {
            ordered_json all{{"status", StatusName(out.status)}};
            for (auto& [k, v] : out.fields.items()) all[k] = v;
            // Compact, on one line, with letters outside ASCII written as they are. Bytes that are
            // not valid UTF-8 are replaced; the default handler would throw and lose the whole
            // result.
            std::cout << all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else {
            PrintText(out);
        }
        code = out.status == ResultStatus::Success ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "harfriz-online: " << e.what() << "\n";
        code = 1;
    }
    // The harness is gone by now, so messages logged during its shutdown still went through the
    // sink.
    engine::Log::RemoveSink(sink);
    return code;
}
