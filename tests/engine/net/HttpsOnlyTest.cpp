// Requests that must go over TLS: they reach a server whose certificate the test trusts, and
// nothing leaves for an address of another scheme, not even through a redirect.
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "tests/engine/net/TestHttpServers.h"

namespace {

using namespace std::chrono_literals;
using zv::Http;
using zv::HttpOutcome;
using zv::test::TestHttpServer;

// Drives the client until the request is done or 10 s have passed. It does not report which of the
// two happened, so the outcome checks after it must tell.
void RunFrames(const zv::HttpRequest& request) {
    const auto guard = std::chrono::steady_clock::now() + 10s;
    while (!request.IsDone() && std::chrono::steady_clock::now() < guard) {
        Http::Update();
        std::this_thread::sleep_for(1ms);
    }
}

// Gives each test a folder named after itself, so that CA files of different tests do not
// overwrite one another.
class HttpsOnlyTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::Log::SetConsole(false);
        m_Dir = std::filesystem::path(::testing::TempDir()) /
                ("zv_https_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override {
        // Requests are cancelled and the process-wide CA setting is cleared before the folder
        // holding the CA file is deleted.
        Http::CancelAll();
        Http::SetCaFile({});
        std::filesystem::remove_all(m_Dir);
    }
    std::filesystem::path m_Dir;
};

TEST_F(HttpsOnlyTest, ATrustedCertificateIsReachedAndOtherSchemesAreNeverSent) {
    TestHttpServer plain(
        [](const httplib::Request&, httplib::Response& res) { res.set_content("1", "text/plain"); });
    TestHttpServer tls(
        [](const httplib::Request&, httplib::Response& res) { res.set_content("7", "text/plain"); }, m_Dir);
    // The certificate is self-signed, so the file written from it serves as its own CA. It must be
    // set before the request starts.
    Http::SetCaFile(tls.CaFile.string());

    auto secure = Http::GetHttps(tls.Base() + "/IDVerify?id=1");
    RunFrames(*secure);
    EXPECT_EQ(secure->Outcome(), HttpOutcome::Success) << secure->Error();
    EXPECT_EQ(secure->Body(), "7");

    // The plain server is up and would answer 1, so a refusal here comes from the scheme and not
    // from a dead address.
    for (std::string url :
         {plain.Base() + "/IDVerify?id=1", std::string("ftp://127.0.0.1/x"), std::string("")}) {
        SCOPED_TRACE(url);
        auto request = Http::GetHttps(url);
        RunFrames(*request);
        EXPECT_EQ(request->Outcome(), HttpOutcome::NetworkError);
    }
    // The server counts a request before its handler runs, so zero means that not even a request
    // line was received.
    EXPECT_EQ(plain.RequestCount(), 0u);
    // Schemes compare without regard to case.
    EXPECT_TRUE(Http::IsHttps("HTTPS://h.example/a"));
    EXPECT_FALSE(Http::IsHttps("http://h.example/a"));
}

TEST_F(HttpsOnlyTest, ARedirectToPlainHttpIsNotFollowed) {
    TestHttpServer plain(
        [](const httplib::Request&, httplib::Response& res) { res.set_content("1", "text/plain"); });
    // Copied into the handler by value, since the handler runs on the server's thread.
    const std::string target = plain.Base() + "/landing";
    TestHttpServer tls(
        [target](const httplib::Request&, httplib::Response& res) { res.set_redirect(target); }, m_Dir);
    Http::SetCaFile(tls.CaFile.string());

    auto request = Http::GetHttps(tls.Base() + "/IDVerify");
    RunFrames(*request);
    EXPECT_EQ(request->Outcome(), HttpOutcome::NetworkError);
    // One request did reach the TLS server, so the error arose at the redirect and not at the
    // certificate.
    EXPECT_EQ(tls.RequestCount(), 1u);
    EXPECT_EQ(plain.RequestCount(), 0u);

    // The ordinary GET follows the same redirect.
    auto ordinary = Http::Get(tls.Base() + "/IDVerify");
    // Serves as the control: the landing address works, so the zero count above was the client's
    // refusal to go there.
    RunFrames(*ordinary);
    EXPECT_EQ(ordinary->Outcome(), HttpOutcome::Success) << ordinary->Error();
    EXPECT_EQ(plain.RequestCount(), 1u);
}

} // namespace
