// The stand-in backend's speed over loopback, each figure beside its floor measured in the same
// run: a minimal cpp-httplib server that answers the same route with a constant body (TCP_NODELAY
// on, as many requests per connection as ours), reached by the same client.
//
//   BM_KeptAlive/floor, BM_KeptAlive/init, BM_KeptAlive/board, BM_KeptAlive/score: one client,
//     one kept-alive connection, one request after the other (init data; a 100-row board read;
//     a score write, in the WAL before its answer); real time per request.
//   BM_Board100k/floor, BM_Board100k/server: 8 clients at once, each on its own connection,
//     reading a board of 100,000 rows as players placed at random on it; `median_ms` and
//     `p90_ms` per request.
//   BM_HandleBoard/rows:100, /rows:100000: the same board read without HTTP (the handler alone).
//   BM_HandleScore: the score write without HTTP, in the WAL before it returns.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/BackendServer.h"
#include "core/ServerDb.h"
#include "engine/platform/Hash.h"
#include "engine/services/Http.h"

namespace fs = std::filesystem;
using harfriz::server::BackendServer;
using harfriz::server::ServerOptions;

namespace {

constexpr const char* kKey = "0123456789ABCDEF0123456789ABC";
constexpr const char* kForm = "application/x-www-form-urlencoded";
constexpr int kClients = 8;
constexpr int kBoardRows = 100000;

// A request's fields with the envelope's, as the form field "inputParams" carries them.
std::string Input(nlohmann::json fields, const std::string& token = "NONE") {
    fields["apikey"] = kKey;
    fields["loginToken"] = token;
    fields["pakageName"] = "ir.harfriz.game";
    return engine::Base64Encode(fields.dump());
}

std::string Form(nlohmann::json fields, const std::string& token = "NONE") {
    return "inputParams=" + engine::FormEncode(Input(std::move(fields), token));
}

// The score write the benchmarks repeat: 5 points added each time.
nlohmann::json ScoreWrite() {
    return {{"type", "SET_SCORE"}, {"tag", "all_main_0"}, {"score", 5},
            {"meta1", 0},          {"meta2", 0},          {"mode", "Absolute"}};
}

// The floor: the library's own server with a constant answer.
struct Floor {
    httplib::Server http;
    std::thread thread;
    int port = 0;
    explicit Floor(std::string body) {
        http.set_tcp_nodelay(true);
        http.set_keep_alive_max_count(100);
        http.Post("/orvexserver/", [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json; charset=utf-8");
        });
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Floor() {
        http.stop();
        thread.join();
    }
};

std::unique_ptr<httplib::Client> Connect(int port) {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    c->set_read_timeout(10);
    return c;
}

// A database file for one benchmark, removed afterwards.
struct TempDb {
    fs::path path =
        fs::temp_directory_path() / ("harfriz-bench-" + std::to_string(std::random_device{}()) + ".sqlite");
    ~TempDb() {
        for (const char* end : {"", "-wal", "-shm"}) fs::remove(path.string() + end);
    }
};

// Accounts t1..tN, all of them on board "all_main_0" with scores drawn at random.
void FillBoard(const fs::path& file, int rows) {
    { harfriz::server::ServerDb schema(file); }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* account = nullptr;
    sqlite3_stmt* score = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO accounts(id, device_id, token, nickname, public_object) VALUES(?, 'd', ?, ?, ?)", -1,
        &account, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO scores VALUES('all_main_0', ?, ?, 3, 4, ?)", -1, &score, nullptr);
    std::mt19937 rng(1);
    for (int i = 1; i <= rows; ++i) {
        std::string token = "t" + std::to_string(i), nick = "player" + std::to_string(i);
        sqlite3_bind_int64(account, 1, i);
        sqlite3_bind_text(account, 2, token.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(account, 3, nick.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(account, 4, "{\"avatar\":7}", -1, SQLITE_STATIC);
        sqlite3_step(account);
        sqlite3_reset(account);
        sqlite3_bind_int64(score, 1, i);
        sqlite3_bind_int64(score, 2, static_cast<int64_t>(rng() % 1000000));
        sqlite3_bind_int64(score, 3, i);
        sqlite3_step(score);
        sqlite3_reset(score);
    }
    sqlite3_finalize(account);
    sqlite3_finalize(score);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void Request(benchmark::State& state, httplib::Client& client, const std::string& body) {
    auto r = client.Post("/orvexserver/", body, kForm);
    if (!r || r->status != 200) state.SkipWithError("request failed");
}

// arg 0: floor, 1: init data, 2: a 100-row board, 3: a score write
void BM_KeptAlive(benchmark::State& state) {
    TempDb db;
    std::unique_ptr<Floor> floor;
    std::unique_ptr<BackendServer> server;
    std::string body = Form({{"type", "GET_INIT_DATA"}});
    int port = 0;
    if (state.range(0) == 0) {
        floor = std::make_unique<Floor>("{\"now\":\"2026-12-31T20:00:00\"}");
        port = floor->port;
    } else {
        if (state.range(0) == 2) FillBoard(db.path, 100);
        server = std::make_unique<BackendServer>(ServerOptions{db.path, kKey, 0});
        port = server->Start();
    }
    if (state.range(0) == 2) body = Form({{"type", "GET_LEADERBOARD"}, {"tag", "all_main_0"}}, "t50");
    auto client = Connect(port);
    if (state.range(0) == 3) {
        auto r = client->Post(
            "/orvexserver/", Form({{"type", "REGISTER"}, {"nickname", "n"}, {"deviceUniqueID", "d"}}), kForm);
        std::string token = r ? nlohmann::json::parse(r->body).value("loginToken", "") : "";
        body = Form(ScoreWrite(), token);
    }
    for (int i = 0; i < 20; ++i) Request(state, *client, body);  // connection and statements warm
    for (auto _ : state) Request(state, *client, body);
}
BENCHMARK(BM_KeptAlive)
    ->ArgName("floor0_init1_board2_score3")
    ->DenseRange(0, 3)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// arg 0: floor (a constant body as large as the board's reply), 1: the server
void BM_Board100k(benchmark::State& state) {
    static TempDb db;
    static bool filled = false;
    if (!filled) {
        FillBoard(db.path, kBoardRows);
        filled = true;
    }
    std::unique_ptr<Floor> floor;
    std::unique_ptr<BackendServer> server;
    server = std::make_unique<BackendServer>(ServerOptions{db.path, kKey, 0});
    int port = server->Start();
    std::mt19937 rng(2);
    std::vector<std::string> bodies;
    for (int i = 0; i < kClients; ++i)
        bodies.push_back(Form({{"type", "GET_LEADERBOARD"}, {"tag", "all_main_0"}},
                              "t" + std::to_string(1 + rng() % kBoardRows)));
    if (state.range(0) == 0) {
        auto sample = Connect(port)->Post("/orvexserver/", bodies[0], kForm);
        floor = std::make_unique<Floor>(sample ? sample->body : std::string(12000, ' '));
        port = floor->port;
    }
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int i = 0; i < kClients; ++i) clients.push_back(Connect(port));
    for (int i = 0; i < kClients; ++i) Request(state, *clients[i], bodies[i]);

    constexpr int kEach = 100;
    std::vector<double> ms;
    for (auto _ : state) {
        std::vector<std::vector<double>> got(kClients);
        std::vector<std::thread> threads;
        for (int i = 0; i < kClients; ++i)
            threads.emplace_back([&, i] {
                for (int k = 0; k < kEach; ++k) {
                    auto start = std::chrono::steady_clock::now();
                    auto r = clients[i]->Post("/orvexserver/", bodies[i], kForm);
                    if (!r || r->status != 200) return;
                    got[i].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                            .count());
                }
            });
        for (auto& t : threads) t.join();
        for (auto& g : got) ms.insert(ms.end(), g.begin(), g.end());
    }
    if (ms.size() < static_cast<size_t>(kClients * kEach)) {
        state.SkipWithError("requests failed");
        return;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 9 / 10];
    state.counters["requests"] = static_cast<double>(ms.size());
}
BENCHMARK(BM_Board100k)
    ->ArgName("floor0_server1")
    ->DenseRange(0, 1)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The handler alone, without HTTP: a board read of 100 or 100,000 rows by a player placed on it
// at random (cycling through 8 of them), for what HTTP adds to the figures above.
void BM_HandleBoard(benchmark::State& state) {
    TempDb db;
    int rows = static_cast<int>(state.range(0));
    FillBoard(db.path, rows);
    BackendServer server(ServerOptions{db.path, kKey, 0});
    std::mt19937 rng(2);
    std::vector<std::string> inputs;
    for (int i = 0; i < kClients; ++i)
        inputs.push_back(Input({{"type", "GET_LEADERBOARD"}, {"tag", "all_main_0"}},
                               "t" + std::to_string(1 + rng() % rows)));
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(server.Handle(inputs[k++ % inputs.size()]));
}
BENCHMARK(BM_HandleBoard)->ArgName("rows")->Arg(100)->Arg(kBoardRows)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A score write without HTTP (the handler alone), in the WAL before it returns.
void BM_HandleScore(benchmark::State& state) {
    TempDb db;
    BackendServer server(ServerOptions{db.path, kKey, 0});
    auto reg = server.Handle(Input({{"type", "REGISTER"}, {"nickname", "n"}, {"deviceUniqueID", "d"}}));
    std::string input = Input(ScoreWrite(), nlohmann::json::parse(reg.body).value("loginToken", ""));
    for (auto _ : state) benchmark::DoNotOptimize(server.Handle(input));
}
BENCHMARK(BM_HandleScore)->Unit(benchmark::kMicrosecond);

}  // namespace
