#pragma once
// Local servers on 127.0.0.1 for tests that talk HTTP: plain, or HTTPS with a certificate made
// for the address at start, written as a CA file the client can be told to trust. Each
// answers every GET through one handler the test gives and writes down the raw target of
// every request it was sent.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace zv::test {

using HttpHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

class TestHttpServer {
public:
    // Plain HTTP.
    explicit TestHttpServer(HttpHandler handler) : m_Server(std::make_unique<httplib::Server>()) {
        Begin(std::move(handler));
    }
    // HTTPS; the certificate's CA file goes into `folder`.
    TestHttpServer(HttpHandler handler, const std::filesystem::path& folder)
        : m_Key(EVP_EC_gen("P-256")), m_Cert(X509_new()) {
        X509_set_version(m_Cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(m_Cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_Cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(m_Cert), 3600);
        X509_set_pubkey(m_Cert, m_Key);
        X509_NAME* name = X509_get_subject_name(m_Cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        X509_set_issuer_name(m_Cert, name);
        X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
        X509_add_ext(m_Cert, san, -1);
        X509_EXTENSION_free(san);
        X509_sign(m_Cert, m_Key, EVP_sha256());
        CaFile = folder / "local_ca.pem";
        if (FILE* f = std::fopen(CaFile.c_str(), "w")) {
            PEM_write_X509(f, m_Cert);
            std::fclose(f);
        }
        m_Server = std::make_unique<httplib::SSLServer>(m_Cert, m_Key);
        Begin(std::move(handler));
    }
    ~TestHttpServer() {
        m_Server->stop();
        m_Thread.join();
        m_Server.reset();
        if (m_Cert) X509_free(m_Cert);
        if (m_Key) EVP_PKEY_free(m_Key);
    }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    std::string Base() const {
        return std::string(m_Cert ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port);
    }
    std::vector<std::string> Targets() {
        std::lock_guard lock(m_Mutex);
        return m_Targets;
    }
    std::size_t RequestCount() {
        std::lock_guard lock(m_Mutex);
        return m_Targets.size();
    }

    std::filesystem::path CaFile;

private:
    void Begin(HttpHandler handler) {
        m_Server->Get(
            ".*", [this, handler = std::move(handler)](const httplib::Request& req, httplib::Response& res) {
                {
                    std::lock_guard lock(m_Mutex);
                    m_Targets.push_back(req.target);
                }
                handler(req, res);
            });
        // One request per connection, so stopping does not wait out a kept-alive socket.
        m_Server->set_keep_alive_max_count(1);
        m_Port = m_Server->bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server->listen_after_bind(); });
        // stop() does nothing before the accept loop runs; the bound only guards a broken server.
        const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_Server->is_running() && std::chrono::steady_clock::now() < guard)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    EVP_PKEY* m_Key = nullptr;
    X509* m_Cert = nullptr;
    std::unique_ptr<httplib::Server> m_Server;
    int m_Port = 0;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::vector<std::string> m_Targets;
};

} // namespace zv::test
