#include "engine/net/Http.h"
#include "engine/net/Network.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include "engine/core/Log.h"

namespace {

using namespace std::chrono_literals;
using zv::Http;
using zv::HttpOutcome;
using zv::HttpRequest;

// The server's stop() does nothing until its accept loop has begun, so a test whose request
// failed before reaching it (a missing CA bundle, say) would wait forever to join its thread.
// A server is handed to the test only once its loop runs; the wall-clock bound only keeps a
// broken server from hanging the run.
template <class S> void WaitUntilRunning(const S& server) {
    // The steady clock cannot jump when the system time is changed. When the bound is hit the
    // function returns without an error, so a test that cares asks Running() itself.
    const auto guard = std::chrono::steady_clock::now() + 10s;
    while (!server.is_running() && std::chrono::steady_clock::now() < guard)
        std::this_thread::sleep_for(1ms);
}

// A local server on 127.0.0.1 that serves a few fixed routes and records the
// raw target and decoded query of what it was asked.
class LocalServer {
public:
    // Routes and limits are set before the thread starts, so the accept loop never runs beside
    // code that is still changing the server.
    LocalServer() {
        m_Server.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello body", "text/plain");
        });
        m_Server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // Runs on a server thread while the test thread may call Target() or Params(), hence the
        // lock. The map is cleared first, so it describes the latest request alone; a name sent
        // twice keeps its last value.
        m_Server.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_Mutex);
            // The target is the request line's text with its percent escapes still in place,
            // whereas the params have been decoded.
            m_Target = req.target;
            m_Params.clear();
            for (auto& [k, v] : req.params)
                m_Params[k] = v;
            res.set_content("0", "text/plain");
        });
        // One request per connection, so stopping does not wait out a kept-alive socket.
        m_Server.set_keep_alive_max_count(1);
        // The system picks a free port, so servers in parallel runs do not collide. The port is
        // stored before the thread starts and is fixed from then on, so Base() needs no lock.
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        // Bound means listening: requests wait in the backlog until the loop runs.
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        WaitUntilRunning(m_Server);
    }
    ~LocalServer() {
        // stop() makes listen_after_bind return, which lets join() finish. Joining here, in the
        // destructor body, also ends the loop before the mutex and maps its handlers use are
        // destroyed.
        m_Server.stop();
        m_Thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_Port); }
    bool Running() const { return m_Server.is_running(); }
    std::string Target() {
        std::lock_guard lock(m_Mutex);
        return m_Target;
    }
    std::map<std::string, std::string> Params() {
        std::lock_guard lock(m_Mutex);
        return m_Params;
    }

private:
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::string m_Target;
    std::map<std::string, std::string> m_Params;
};

// A socket bound on 127.0.0.1; listening, it takes connections into its
// backlog and never answers; closed, its port refuses connections.
struct RawSocket {
    // -1 means there is no descriptor to close, which keeps the destructor from closing the same
    // one twice.
    int Fd = -1;
    int Port = 0;
    // The zeroed address leaves the port at 0, which asks the system for a free one. getsockname
    // then reads back the port that was given, in network byte order.
    explicit RawSocket(bool listening) {
        Fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(Fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(Fd, reinterpret_cast<sockaddr*>(&addr), &len);
        Port = ntohs(addr.sin_port);
        if (listening) {
            // The kernel completes handshakes for a listening socket by itself, so a client
            // connects and sends but gets no reply, as nothing here calls accept.
            listen(Fd, 4);
        } else {
            // Port keeps its number after the close, so a test can still aim at it and be refused.
            close(Fd);
            Fd = -1;
        }
    }
    ~RawSocket() {
        if (Fd >= 0) close(Fd);
    }
};

// An HTTPS server on 127.0.0.1 with a freshly made self-signed certificate,
// which a client that verifies its peers must refuse.
class SelfSignedServer {
public:
    SelfSignedServer() : m_Key(EVP_EC_gen("P-256")), m_Cert(X509_new()) {
        // The version field counts from zero, so 2 means X.509 v3.
        X509_set_version(m_Cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(m_Cert), 1);
        // Valid from now for 3600 seconds, so the dates give a client no ground for refusal.
        X509_gmtime_adj(X509_getm_notBefore(m_Cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(m_Cert), 3600);
        X509_set_pubkey(m_Cert, m_Key);
        X509_NAME* name = X509_get_subject_name(m_Cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name and the signature is made with the certificate's
        // own key, which is what makes it self-signed. Signing comes last because the signature
        // covers every field set above.
        X509_set_issuer_name(m_Cert, name);
        X509_sign(m_Cert, m_Key, EVP_sha256());
        m_Server = std::make_unique<httplib::SSLServer>(m_Cert, m_Key);
        m_Server->Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello body", "text/plain");
        });
        m_Server->set_keep_alive_max_count(1);
        m_Port = m_Server->bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server->listen_after_bind(); });
        WaitUntilRunning(*m_Server);
    }
    // The loop must have ended before the server is destroyed, and the server goes before the
    // certificate and key it was built from.
    ~SelfSignedServer() {
        m_Server->stop();
        m_Thread.join();
        m_Server.reset();
        X509_free(m_Cert);
        EVP_PKEY_free(m_Key);
    }
    std::string Base() const { return "https://127.0.0.1:" + std::to_string(m_Port); }
    bool Running() const { return m_Server->is_running(); }

private:
    EVP_PKEY* m_Key;
    X509* m_Cert;
    std::unique_ptr<httplib::SSLServer> m_Server;
    int m_Port = 0;
    std::thread m_Thread;
};

// Polls like the main loop does, one Update per 1 ms "frame", until the
// request is done; the wall-clock guard only keeps a broken client from
// hanging the test run.
int RunFrames(const HttpRequest& request) {
    int frames = 0;
    auto guard = std::chrono::steady_clock::now() + 10s;
    // A request that is still unfinished when the guard expires is left as it is, so callers
    // assert IsDone() before they read the result.
    while (!request.IsDone() && std::chrono::steady_clock::now() < guard) {
        Http::Update();
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    // The count shows whether Update blocked: a client that waited inside one call would give very
    // few frames.
    return frames;
}

// Sets time-outs for each test that are shorter than the 10 s guard in RunFrames, so a stuck
// request ends through the client's own 5 s limit first. TearDown cancels what is still pending
// and restores the defaults, because both outlive the fixture object.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::Log::SetConsole(false);
        Http::SetTimeouts(2000ms, 5000ms);
    }
    void TearDown() override {
        Http::CancelAll();
        Http::SetTimeouts(Http::DEFAULT_CONNECT_TIMEOUT, Http::DEFAULT_TOTAL_TIMEOUT);
    }
};

// A 404 is a complete reply: it keeps its status and body, yet it does not count as success and
// carries the error text "HTTP 404".
TEST_F(HttpTest, RepliesAreSortedIntoSuccessAndHttpErrorWithTheirBodies) {
    LocalServer server;
    struct Case {
        const char* Path;
        HttpOutcome Outcome;
        long Status;
        const char* Body;
        const char* Error;
    };
    const Case cases[] = {
        {"/ok", HttpOutcome::Success, 200, "hello body", ""},
        {"/missing", HttpOutcome::HttpError, 404, "no such page", "HTTP 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path);
        auto request = Http::Get(server.Base() + c.Path);
        // Get must return before the transfer is finished, even when the server is local and
        // answers at once.
        EXPECT_FALSE(request->IsDone());
        RunFrames(*request);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Outcome(), c.Outcome);
        EXPECT_EQ(request->StatusCode(), c.Status);
        EXPECT_EQ(request->Body(), c.Body);
        EXPECT_EQ(request->Error(), c.Error);
        EXPECT_EQ(request->Succeeded(), c.Outcome == HttpOutcome::Success);
    }
    // Finished requests leave the pending count by themselves, although the test has not cancelled
    // them.
    EXPECT_EQ(Http::PendingCount(), 0u);
}

TEST_F(HttpTest, RefusedConnectionIsANetworkErrorThatNeverLogsTheQuery) {
    RawSocket closed(false);
    // The capture has to exist before the request starts, so that log lines written by Get itself
    // are caught as well.
    zv::Log::Capture capture;
    std::string url = Http::BuildUrl("http://127.0.0.1:" + std::to_string(closed.Port), "/IDVerify",
                                     {{"name", "Secretname"}, {"id", "110101199003077777"}});
    auto request = Http::Get(url);
    RunFrames(*request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Outcome(), HttpOutcome::NetworkError);
    // No reply ever arrived, so there is no status to report and it stays 0.
    EXPECT_EQ(request->StatusCode(), 0);
    EXPECT_FALSE(request->Error().empty());
    EXPECT_EQ(request->Error().find("110101199003077777"), std::string::npos);
    // Finding the path proves that the failure was logged. Without this check, a client that
    // logged nothing would pass the two checks below.
    EXPECT_TRUE(capture.Contains("/IDVerify"));
    EXPECT_FALSE(capture.Contains("110101199003077777"));
    EXPECT_FALSE(capture.Contains("Secretname"));
}

TEST_F(HttpTest, SilentServerTimesOutWhileFramesKeepRunning) {
    RawSocket silent(true);
    // Set before Get so that this request runs under the short limits. The connection itself
    // succeeds through the backlog, so it is the wait for a reply that has to run out.
    Http::SetTimeouts(500ms, 500ms);
    auto request = Http::Get("http://127.0.0.1:" + std::to_string(silent.Port) + "/config");
    // With at least 1 ms of sleep per frame, 500 ms allows at most about 500 frames. The floor of
    // 50 still passes when a busy machine stretches the average frame to nearly 10 ms.
    int frames = RunFrames(*request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Outcome(), HttpOutcome::NetworkError);
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
    // Half a second of 1 ms frames: the client let the loop run throughout.
    EXPECT_GT(frames, 50);
}

TEST_F(HttpTest, UnverifiableCertificateIsANetworkError) {
    SelfSignedServer server;
    // The route exists and would answer with a body, so the failure can be laid to the certificate
    // check and the empty body shows that nothing was accepted.
    auto request = Http::Get(server.Base() + "/ok");
    RunFrames(*request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Outcome(), HttpOutcome::NetworkError);
    EXPECT_NE(request->Error().find("certificate"), std::string::npos) << request->Error();
    EXPECT_TRUE(request->Body().empty());
}

// A request that fails before it reaches the server must not leave the server running.
TEST_F(HttpTest, TestServersStopAtOnceWhenNothingReachedThem) {
    // No request is sent at all, the case in which a stop() issued too early would leave join()
    // waiting. Twenty rounds give that race between thread start and stop many chances to show.
    for (int i = 0; i < 20; ++i) {
        {
            LocalServer plain;
            EXPECT_TRUE(plain.Running());
        }
        SelfSignedServer tls;
        EXPECT_TRUE(tls.Running());
    }
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetched) {
    // The file path exists on common Unix systems, so a client that accepted the scheme would
    // return a body; that is why the body is checked besides the outcome.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "not a url"}) {
        SCOPED_TRACE(url);
        auto request = Http::Get(url);
        RunFrames(*request);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Outcome(), HttpOutcome::NetworkError);
        EXPECT_TRUE(request->Body().empty());
    }
}

TEST_F(HttpTest, EscapedQueryValuesReachTheServerExactlyAsSent) {
    LocalServer server;
    // Holds characters with a meaning in a URL: a raw & would start a new parameter, # would cut
    // the query off, + would be decoded as a space and % would begin an escape.
    const std::string info = "PhoneNumber:138 0013 8000 Suggestion:好玩 & 有趣=真的+1 #2 100%";
    std::string url = Http::BuildUrl(
        server.Base(), "/echo", {{"appname", "Zervane"}, {"source", "0"}, {"info", info}, {"name", "张 三"}});
    auto request = Http::Get(url);
    RunFrames(*request);
    ASSERT_EQ(request->Outcome(), HttpOutcome::Success) << request->Error();
    auto params = server.Params();
    EXPECT_EQ(params["appname"], "Zervane");
    EXPECT_EQ(params["source"], "0");
    EXPECT_EQ(params["info"], info);
    EXPECT_EQ(params["name"], "张 三");
    // An & that slipped through unescaped inside info would show up here as a fifth parameter.
    EXPECT_EQ(params.size(), 4u);
    // Keys go out in the order given.
    EXPECT_EQ(server.Target().rfind("/echo?appname=Zervane&source=0&info=", 0), 0u) << server.Target();
}

TEST(HttpUrlTest, EscapeKeepsOnlyUnreservedCharacters) {
    struct Case {
        const char* In;
        const char* Out;
    };
    // A space becomes %20, not +. Text is escaped byte by byte in UTF-8, so two Chinese characters
    // of three bytes each give six escapes.
    const Case cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},   {"a b", "a%20b"}, {"&=+#?/%", "%26%3D%2B%23%3F%2F%25"},
        {"中文", "%E4%B8%AD%E6%96%87"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Http::Escape(c.In), c.Out) << c.In;
}

TEST(HttpUrlTest, BuildUrlJoinsPathAndQuery) {
    struct Case {
        const char* Base;
        const char* Path;
        const char* Out;
    };
    // The base and path are joined by exactly one slash whichever side brings it. A base ending in
    // ? takes the first pair directly, and one that already has a query, such as ?x=1, is
    // continued with &.
    const Case cases[] = {
        {"https://h.example", "/IDVerify", "https://h.example/IDVerify?k=a%20b&n=1"},
        {"https://h.example/", "/IDVerify", "https://h.example/IDVerify?k=a%20b&n=1"},
        {"https://h.example", "IDVerify", "https://h.example/IDVerify?k=a%20b&n=1"},
        {"https://h.example/FeedBack?", "", "https://h.example/FeedBack?k=a%20b&n=1"},
        {"https://h.example/q?x=1", "", "https://h.example/q?x=1&k=a%20b&n=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Http::BuildUrl(c.Base, c.Path, {{"k", "a b"}, {"n", "1"}}), c.Out);
    // With no parameters, no trailing ? is added.
    EXPECT_EQ(Http::BuildUrl("https://h.example", "/a", {}), "https://h.example/a");
}

TEST(HttpUrlTest, LogNameDropsQueryFragmentAndUserInfo) {
    struct Case {
        const char* In;
        const char* Out;
    };
    // Scheme, host, port and path remain. The last case has a query but no path, so the cut must
    // not depend on a slash after the host.
    const Case cases[] = {
        {"https://h.example:8443/IDVerify?name=x&id=1", "https://h.example:8443/IDVerify"},
        {"https://user:pw@h.example/a#frag", "https://h.example/a"},
        {"http://h.example?id=1", "http://h.example"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Http::LogName(c.In), c.Out);
}

TEST(NetworkTest, OverrideDecidesReachability) {
    zv::Network::SetReachableOverride(false);
    EXPECT_FALSE(zv::Network::IsReachable());
    zv::Network::SetReachableOverride(true);
    EXPECT_TRUE(zv::Network::IsReachable());
    // An empty optional removes the override, so tests that run later in the same process do not
    // inherit it.
    zv::Network::SetReachableOverride(std::nullopt);
}

} // namespace
