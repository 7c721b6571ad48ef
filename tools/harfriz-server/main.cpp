// harfriz-server: a local stand-in for the game's backend.
//
//   harfriz-server [--port P] [--db FILE] [--api-key KEY]
//
// Listens on 127.0.0.1 (port 8765 by default; 0: any free one) at /orvexserver/ and keeps accounts, nicknames
// and boards in the SQLite file (default: server.sqlite in the game's data folder). The API
// key comes from --api-key, else the "backend.apiKey" setting (HARFRIZ_BACKEND_APIKEY).
// Stops on Ctrl-C or SIGTERM. Exit codes: 0 stopped, 1 cannot start (a port another program
// listens on, a database that cannot be opened), 2 bad command line.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/BackendServer.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

namespace {

const char* const kUsage = "usage: harfriz-server [--port P] [--db FILE] [--api-key KEY]\n";

int Usage(const std::string& problem) {
    std::cerr << "harfriz-server: " << problem << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    harfriz::server::ServerOptions options;
    options.port = 8765;
    std::string db, key;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--port") {
            if (!value(v)) return Usage("--port needs a number");
            try {
                size_t used = 0;
                options.port = std::stoi(v, &used);
                if (used != v.size() || options.port < 0 || options.port > 65535) throw std::out_of_range(v);
            } catch (const std::exception&) {
                return Usage("--port needs a number from 0 to 65535");
            }
        } else if (a == "--db") {
            if (!value(db)) return Usage("--db needs a file");
        } else if (a == "--api-key") {
            if (!value(key)) return Usage("--api-key needs a key");
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            return Usage("unknown option " + a);
        }
    }
    try {
        options.apiKey = key.empty() ? engine::Settings::GetString("backend.apiKey") : key;
        if (options.apiKey.empty()) return Usage("no API key: pass --api-key or set HARFRIZ_BACKEND_APIKEY");
        options.db = db.empty() ? engine::Paths::DataFolder() / "server.sqlite" : std::filesystem::path(db);

        // Ctrl-C and SIGTERM are taken by sigwait below, in this thread only.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        harfriz::server::BackendServer server(options);
        server.OnExchange([](const harfriz::server::Exchange& e) {
            std::fprintf(stderr, "%s -> %d%s\n", e.type.empty() ? "(unreadable)" : e.type.c_str(), e.status,
                         e.account ? (" account " + std::to_string(e.account)).c_str() : "");
        });
        server.Start();
        std::cout << "harfriz-server: listening on " << server.Url() << " (database " << options.db.string()
                  << ")" << std::endl;
        int sig = 0;
        sigwait(&stopSignals, &sig);
        server.Stop();
        std::cout << "harfriz-server: stopped" << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "harfriz-server: " << e.what() << "\n";
        return 1;
    }
}
