// The stand-in server over its sockets: slow and oversized clients, a port in use, a kill.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

// POSIX leaves this declaration to the program; posix_spawn gets it below so that the server
// inherits the test's environment.
extern char** environ;

using harfriz::server::BackendServer;
using harfriz::server::ServerOptions;
using namespace std::chrono_literals;

namespace {

// The servers are started with this key and Form puts it in each request, so both sides agree.
constexpr const char* kKey = "0123456789ABCDEF0123456789ABC";
constexpr const char* kForm = "application/x-www-form-urlencoded";

// Wraps an envelope the way a client sends it: JSON, then Base64, then form encoding. The last
// step matters because Base64 can hold '+', which a form decoder reads as a space. The envelope is
// taken by value, so the caller's object is not changed, and a loginToken it already has is kept.
std::string Form(nlohmann::json envelope) {
    envelope["apikey"] = kKey;
    envelope["pakageName"] = "ir.harfriz.game";
    if (!envelope.contains("loginToken")) envelope["loginToken"] = "NONE";
    return "inputParams=" + engine::FormEncode(engine::Base64Encode(envelope.dump()));
}

// The random number keeps test runs at the same time from sharing a database file.
std::filesystem::path TempPath(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string(name) + "-" + std::to_string(std::random_device{}()) + ".sqlite");
}

// SQLite in write-ahead mode keeps "-wal" and "-shm" files beside the database, and a killed
// server can leave them behind. Removing a file that does not exist is not an error here.
void RemoveDb(const std::filesystem::path& db) {
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(db.string() + end);
}

// Resolves the test's own executable through /proc, so the program is found whatever the working
// directory is.
std::filesystem::path Beside(const char* program) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / program;
}

// A client on a bare socket, to send requests in any shape.
class Raw {
  public:
    explicit Raw(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    // The object owns the socket, so destroying it also ends the connection.
    ~Raw() { ::close(fd_); }
    bool connected() const { return connected_; }
    // Loops because send may take only part of the bytes. MSG_NOSIGNAL turns a write to a closed
    // connection into a false result; without it SIGPIPE would end the whole test program.
    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    // The next answer's status line and headers ("" when none comes within 3 s).
    std::string Head() {
        size_t end;
        // Fill may read past the blank line. What follows the headers stays in buf_, where Status
        // finds the body or the next Head finds another answer.
        while ((end = buf_.find("\r\n\r\n")) == std::string::npos)
            if (!Fill(3000)) return "";
        std::string head = buf_.substr(0, end + 4);
        buf_.erase(0, end + 4);
        return head;
    }
    // The status of the next final answer, reading its body; 0 when none comes.
    int Status(std::string* body = nullptr) {
        // An interim answer is not skipped: if the server sent a 100 first, this would return 100.
        // The tests rely on that to notice an unwanted or repeated "100 Continue".
        std::string head = Head();
        if (head.rfind("HTTP/1.1 ", 0) != 0) return 0;
        // The name is matched in exactly this spelling, and an answer without it counts as having
        // no body. 16 is the length of "Content-Length: ".
        size_t at = head.find("Content-Length: ");
        size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 16));
        while (buf_.size() < length)
            if (!Fill(3000)) return 0;
        if (body) *body = buf_.substr(0, length);
        buf_.erase(0, length);
        // "HTTP/1.1 " takes 9 characters, so the three digits of the status start at index 9.
        return std::stoi(head.substr(9, 3));
    }
    // Whether the server has closed the connection (within `ms`).
    bool Closed(int ms) {
        // A closed connection also polls as readable, so one byte is read to tell the cases apart:
        // 0 or an error means closed, while a byte of data means it is still open. A timeout
        // counts as open.
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return false;
        char c;
        return ::recv(fd_, &c, 1, MSG_DONTWAIT) <= 0;
    }

  private:
    // Adds what one recv gives to buf_. False covers a timeout, a closed connection and an error
    // alike, so callers just give up.
    bool Fill(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return false;
        char chunk[4096];
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buf_.append(chunk, static_cast<size_t>(n));
        return true;
    }
    int fd_;
    bool connected_ = false;
    std::string buf_;
};

// Each line in headers must end with its own "\r\n", since the one added after them is the blank
// line that closes the header block.
std::string Request(const std::string& headers, const std::string& body) {
    return "POST /orvexserver/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + std::string(kForm) + "\r\n" +
           headers + "\r\n" + body;
}

// More clients than the server has threads, each sending its request a byte now and then: a
// normal request is answered at once all the same, and each slow one is cut at its deadline.
TEST(BackendServerHttp, SlowClientsHoldUpNoOne) {
    ServerOptions options{":memory:", kKey, 0};
    // Two threads against ten slow clients: a server that tied up a thread for each connection
    // would have none left for the normal request.
    options.threads = 2;
    options.requestTimeout = 1s;
    BackendServer server(options);
    int port = server.Start();
    std::vector<std::unique_ptr<Raw>> slow;
    for (int i = 0; i < 10; ++i) slow.push_back(std::make_unique<Raw>(port));
    std::atomic<bool> stop{false};
    // About 118 bytes at one per 50 ms take nearly 6 s, so at the 1 s deadline not even the
    // headers are complete.
    const std::string dribbled = Request("Content-Length: 100\r\n", "");
    std::thread dribble([&] {
        for (size_t k = 0; k < dribbled.size() && !stop; ++k) {
            for (auto& s : slow) s->Send(dribbled.substr(k, 1));
            std::this_thread::sleep_for(50ms);
        }
    });
    // Lets each slow client send a few bytes, so the server has their unfinished requests before
    // the normal one arrives.
    std::this_thread::sleep_for(200ms);

    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(2);
    client.set_read_timeout(2);
    client.set_write_timeout(2);
    auto start = std::chrono::steady_clock::now();
    auto reply = client.Post("/orvexserver/", Form({{"type", "GET_INIT_DATA"}}), kForm);
    ASSERT_TRUE(reply) << "no answer while slow clients are connected";
    EXPECT_EQ(reply->status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

    std::this_thread::sleep_for(1200ms);  // past the slow requests' deadline
    // The dribbling still goes on here, which shows that fresh bytes do not extend the deadline.
    // stop is set only after these checks for that reason.
    for (auto& s : slow) EXPECT_TRUE(s->Closed(1000));
    stop = true;
    dribble.join();
}

// A body over 1 MB is refused with 413, whether its length is declared or it comes in chunks,
// as soon as that is known; a body of 1 MB is read.
TEST(BackendServerHttp, ABodyOver1MBIs413HoweverItIsSent) {
    BackendServer server(ServerOptions{":memory:", kKey, 0});
    int port = server.Start();
    std::string init = Form({{"type", "GET_INIT_DATA"}});
    // "&pad=" is 5 characters, so the body comes to exactly 1 << 20 = 1048576 bytes, the largest
    // one accepted, and still holds a valid request that earns a 200.
    std::string exactly = init + "&pad=" + std::string((1 << 20) - init.size() - 5, 'a');
    // Half a megabyte is 524288 bytes, 80000 in the hexadecimal of a chunk header. Two halves and
    // a chunk of one byte make 1048577, one over the limit.
    std::string half(1 << 19, 'a');
    struct Case {
        const char* what;
        std::string request;
        int status;
    } cases[] = {
        {"declared length", Request("Content-Length: 1048577\r\n", std::string(1048577, 'a')), 413},
        {"chunks",
         Request("Transfer-Encoding: chunked\r\n",
                 "80000\r\n" + half + "\r\n80000\r\n" + half + "\r\n1\r\na\r\n0\r\n\r\n"),
         413},
        {"declared and never sent", Request("Content-Length: 10000000000\r\n", ""), 413},
        {"declared, waiting for 100 Continue",
         Request("Expect: 100-continue\r\nContent-Length: 2000000\r\n", ""), 413},
        {"exactly 1 MB", Request("Content-Length: " + std::to_string(exactly.size()) + "\r\n", exactly), 200},
        {"1 MB in chunks",
         Request("Transfer-Encoding: chunked\r\n", "100000\r\n" + exactly + "\r\n0\r\n\r\n"), 200},
    };
    for (const auto& c : cases) {
        // Each case has its own connection, so an answer or a close from one cannot affect the
        // next.
        Raw raw(port);
        ASSERT_TRUE(raw.connected());
        // The result is not checked, since the server may refuse and close while a large body is
        // still on its way. The status read below decides.
        raw.Send(c.request);
        std::string body;
        EXPECT_EQ(raw.Status(&body), c.status) << c.what;
        if (c.status == 413) {
            EXPECT_EQ(nlohmann::json::parse(body).value("error", ""), "the body is larger than 1 MB");
        }
    }
}

// A client that waits for "100 Continue" gets it once, then the answer.
TEST(BackendServerHttp, AnswersExpectContinueOnce) {
    BackendServer server(ServerOptions{":memory:", kKey, 0});
    Raw raw(server.Start());
    std::string body = Form({{"type", "GET_INIT_DATA"}});
    raw.Send(Request("Expect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n", ""));
    // Reads the interim answer before any of the body is sent. Status then has to meet the 200
    // directly, so a second 100 would fail the test.
    EXPECT_EQ(raw.Head().substr(0, 12), "HTTP/1.1 100");
    raw.Send(body);
    EXPECT_EQ(raw.Status(), 200);
}

// A second server on a port in use does not start, and the program says so and exits 1,
// instead of sharing the port (and its clients) with the first.
TEST(BackendServerHttp, ASecondServerOnAPortInUseDoesNotStart) {
    BackendServer first(ServerOptions{":memory:", kKey, 0});
    // Port 0 lets the system pick a free port, and Start returns the one it got.
    int port = first.Start();
    BackendServer second(ServerOptions{":memory:", kKey, port});
    try {
        second.Start();
        ADD_FAILURE() << "the second server started";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("another program uses it"), std::string::npos) << e.what();
    }

    auto db = TempPath("harfriz-port");
    // The error may go to standard error, which popen does not capture, hence 2>&1.
    std::string cmd = "'" + Beside("harfriz-server").string() + "' --port " + std::to_string(port) +
                      " --db '" + db.string() + "' --api-key " + kKey + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    // WIFEXITED comes first because the exit code has a meaning only if the program ended by
    // itself and not by a signal.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_NE(out.find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos) << out;
    RemoveDb(db);

    // The failed attempts must not have disturbed the first server, which still answers on its
    // port.
    httplib::Client client("127.0.0.1", port);
    auto reply = client.Post("/orvexserver/", Form({{"type", "GET_INIT_DATA"}}), kForm);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

// Every score the server acknowledged is in its database after a kill -9, also while another
// client was writing at the moment of the kill.
TEST(BackendServerHttp, AKilledServerKeepsEveryAcknowledgedScore) {
    auto db = TempPath("harfriz-kill");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server's standard output goes into the pipe, where the test reads the port it chose.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // argv points into these two strings, so they need names and must live until posix_spawn has
    // returned.
    std::string exe = Beside("harfriz-server").string(), dbArg = db.string();
    std::vector<char*> argv{
        exe.data(),   const_cast<char*>("--port"),    const_cast<char*>("0"),  const_cast<char*>("--db"),
        dbArg.data(), const_cast<char*>("--api-key"), const_cast<char*>(kKey), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, a server that dies early gives end of file
    // at once instead of a 10 s wait.
    close(out[1]);
    // "harfriz-server: listening on http://127.0.0.1:PORT/orvexserver/ ..."
    std::string line;
    pollfd pf{out[0], POLLIN, 0};
    char c;
    // Reads byte by byte so as to stop right at the newline; the server runs on, so waiting for
    // end of file would not work.
    while (line.find('\n') == std::string::npos && poll(&pf, 1, 10000) > 0 && read(out[0], &c, 1) == 1)
        line += c;
    size_t at = line.find("127.0.0.1:");
    ASSERT_NE(at, std::string::npos) << line;
    int port = std::stoi(line.substr(at + 10));

    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(5);
    auto reg = client.Post("/orvexserver/",
                           Form({{"type", "REGISTER"}, {"nickname", "n"}, {"deviceUniqueID", "d"}}), kForm);
    ASSERT_TRUE(reg && reg->status == 200);
    std::string token = nlohmann::json::parse(reg->body).value("loginToken", "");
    // True only for a 200, which is what counts as acknowledged. The client is a parameter because
    // the two threads each use their own, while the token is shared and only read.
    auto score = [&](httplib::Client& cl, const std::string& board, int value) {
        auto r = cl.Post("/orvexserver/",
                         Form({{"type", "SET_SCORE"},
                               {"loginToken", token},
                               {"tag", board},
                               {"score", value},
                               {"meta1", 0},
                               {"meta2", 0},
                               {"mode", "Override"}}),
                         kForm);
        return r && r->status == 200;
    };
    // Set after the answer has arrived, so it holds the last acknowledged value and not one merely
    // sent.
    std::atomic<int> lastBusy{0};
    std::atomic<bool> stop{false};
    std::thread busy([&] {  // writes on until the kill
        httplib::Client other("127.0.0.1", port);
        other.set_read_timeout(2);
        // Ends at the first score without a 200, which the kill brings about; the upper bound only
        // keeps the loop finite.
        for (int v = 1; !stop && v < 100000; ++v)
            if (score(other, "busy", v))
                lastBusy = v;
            else
                break;
    });
    std::vector<int> acknowledged;
    // Each score goes to a board of its own, b1 to b100, so a single lost write shows up as a
    // missing row.
    for (int i = 1; i <= 100; ++i)
        if (score(client, "b" + std::to_string(i), i)) acknowledged.push_back(i);
    // SIGKILL cannot be caught, so the server gets no chance to flush or close its database.
    kill(pid, SIGKILL);
    int status = 0;
    // Waits until the process is really gone before its database is opened below, and reaps it.
    waitpid(pid, &status, 0);
    stop = true;
    busy.join();
    close(out[0]);
    EXPECT_EQ(acknowledged.size(), 100u);

    // Opens the file directly, without a server, to see what actually reached it.
    harfriz::server::ServerDb again(db);
    for (int i : acknowledged) {
        auto rows = again.Board("b" + std::to_string(i), 0, 1);
        ASSERT_EQ(rows.size(), 1u) << "board b" << i;
        EXPECT_EQ(rows[0].score, i);
    }
    auto busyRows = again.Board("busy", 0, 1);
    if (lastBusy > 0) {
        ASSERT_EQ(busyRows.size(), 1u);
        // May be higher than lastBusy: with 57 acknowledged, the server could have stored 58 and
        // been killed before its answer arrived. If nothing was acknowledged, no row is required.
        EXPECT_GE(busyRows[0].score, lastBusy.load());
    }
    RemoveDb(db);
}

}  // namespace
