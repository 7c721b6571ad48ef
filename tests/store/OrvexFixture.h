// The backend client against servers on loopback: the stand-in backend (in this process, on a
// free port) or a scripted server that answers what a test says. Frames are stepped while
// real time passes, bounded by a wall-clock limit.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/BackendServer.h"
#include "engine/backend/headless/Harness.h"
#include "engine/platform/Hash.h"
#include "engine/platform/Settings.h"
#include "store/ORVEXAPI.h"

namespace harfriz_test {

inline constexpr const char* kTestApiKey = "0123456789ABCDEF0123456789ABC";

// An HTTP server on loopback that hands every decoded envelope to `answer`.
class ScriptedServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    struct Received {
        nlohmann::ordered_json envelope;  // null when the body did not decode
        std::string body;
        std::string contentType;
        std::string contentLength;
        std::string transferEncoding;
    };
    using Answer = std::function<Reply(const nlohmann::ordered_json& envelope)>;

    explicit ScriptedServer(Answer answer) : answer_(std::move(answer)) {
        server_.Post("/orvexserver/", [this](const httplib::Request& req, httplib::Response& res) {
            Received r;
            r.body = req.body;
            r.contentType = req.get_header_value("Content-Type");
            r.contentLength = req.get_header_value("Content-Length");
            r.transferEncoding = req.get_header_value("Transfer-Encoding");
            try {
                r.envelope = nlohmann::ordered_json::parse(
                    engine::Base64Decode(req.get_param_value("inputParams")).value());
            } catch (const std::exception&) {
            }
            Reply reply = Reply{200, R"({"now":"2025-02-10T12:00:00"})"};
            if (!r.envelope.is_object() || r.envelope.value("type", "") != "GET_INIT_DATA" || initAnswered_)
                reply = answer_(r.envelope);
            {
                std::lock_guard lock(mu_);
                received_.push_back(std::move(r));
            }
            res.status = reply.status;
            res.set_content(reply.body, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() before the loop has begun would be lost.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedServer() {
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/orvexserver/"; }
    // Let `answer` see GET_INIT_DATA too (by default it gets a fixed clock reading).
    void AnswerInitData() { initAnswered_ = true; }
    std::vector<Received> Requests() const {
        std::lock_guard lock(mu_);
        return received_;
    }
    // The requests other than GET_INIT_DATA.
    std::vector<Received> OwnRequests() const {
        std::vector<Received> out;
        for (auto& r : Requests())
            if (!r.envelope.is_object() || r.envelope.value("type", "") != "GET_INIT_DATA") out.push_back(r);
        return out;
    }

  private:
    Answer answer_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    bool initAnswered_ = false;
    mutable std::mutex mu_;
    std::vector<Received> received_;
};

class OrvexTest : public ::testing::Test {
  protected:
    OrvexTest() {
        engine::Settings::Set("backend.apiKey", kTestApiKey);
        engine::Settings::Set("backend.url", "");  // no server until a test starts one
    }
    ~OrvexTest() override { engine::Settings::Reset(); }

    // A restart of the game on the same data folder: a fresh client, the store read again,
    // the client's settings given again.
    void Restart() {
        const std::string url = engine::Settings::GetString("backend.url");
        harness.Restart();
        engine::Settings::Set("backend.apiKey", kTestApiKey);
        engine::Settings::Set("backend.url", url);
    }

    // The stand-in backend, started on a free port, and the client pointed at it.
    harfriz::server::BackendServer& StartBackend(const std::filesystem::path& db = ":memory:") {
        backend_.reset();
        backend_ = std::make_unique<harfriz::server::BackendServer>(
            harfriz::server::ServerOptions{db, kTestApiKey, 0});
        backend_->Start();
        engine::Settings::Set("backend.url", backend_->Url());
        return *backend_;
    }
    ScriptedServer& StartScripted(ScriptedServer::Answer answer) {
        scripted_ = std::make_unique<ScriptedServer>(std::move(answer));
        engine::Settings::Set("backend.url", scripted_->Url());
        return *scripted_;
    }

    // Steps frames while real time passes until `done` holds; false after `wallSeconds`.
    bool Pump(const std::function<bool()>& done, double wallSeconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            harness.Step(1.0f / 60.0f);
        }
        return true;
    }

    // Runs one request through the pipeline and waits for its end.
    struct RestOutcome {
        bool succeeded = false;
        bool failed = false;
        nlohmann::json reply;
        std::string failText;
    };
    RestOutcome Rest(const std::string& type, harfriz::ORVEXAPI::Params fields, int useCacheTime = -1,
                     bool getGameData = false, bool registerFlag = false) {
        RestOutcome out;
        auto* api = harfriz::ORVEXAPI::instance();
        auto handle = api->StartRoutine(api->IERestApi(
            type, std::move(fields), [&out](const nlohmann::json& r) { out.succeeded = true, out.reply = r; },
            [&out](const std::string& t) { out.failed = true, out.failText = t; }, useCacheTime, getGameData,
            registerFlag));
        EXPECT_TRUE(Pump([&] { return handle.IsDone(); }));
        return out;
    }

    // Runs a status operation and waits for its callback.
    harfriz::ORVEXAPI::Status Await(const std::function<void(harfriz::ORVEXAPI::StatusCallback)>& start) {
        std::optional<harfriz::ORVEXAPI::Status> got;
        start([&got](harfriz::ORVEXAPI::Status s) { got = s; });
        EXPECT_TRUE(Pump([&] { return got.has_value(); }));
        return got.value_or(harfriz::ORVEXAPI::Status{harfriz::ResultStatus::Faild, "no callback"});
    }

    engine::Harness harness;

  private:
    std::unique_ptr<harfriz::server::BackendServer> backend_;
    std::unique_ptr<ScriptedServer> scripted_;
};

}  // namespace harfriz_test
