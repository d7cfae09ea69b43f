/*
 * Runs HTTP GET requests in the background on one curl multi handle, along with helpers for
 * building and logging URLs. Start configures a transfer and returns a shared request at once;
 * Update, called regularly, moves transfers forward and fills in their results. Requests that fail
 * before curl accepts them wait in a separate list for the next Update. Settings such as timeouts
 * and the CA file are read when a request starts, so changes affect later requests only.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <vector>

#include <curl/curl.h>

#include "engine/core/Log.h"

namespace zv {
namespace {

// Holds a share of the request because curl writes into its body and error buffer. The caller may
// drop its own pointer while the transfer runs.
struct Transfer {
    CURL* Easy = nullptr;
    std::shared_ptr<HttpRequest> Request;
};

struct HttpState {
    CURLM* Multi = nullptr;
    std::vector<Transfer> Open;
    // Requests that failed before reaching curl; they complete at the next Update()
    // so every request completes the same way.
    std::vector<std::shared_ptr<HttpRequest>> Failed;
    Http::Ms Connect = Http::DEFAULT_CONNECT_TIMEOUT;
    Http::Ms Total = Http::DEFAULT_TOTAL_TIMEOUT;
    std::string CaFile;

    HttpState() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        Multi = curl_multi_init();
    }
    // Teardown order matters to curl: easy handles leave the multi handle before they are freed,
    // then the multi handle goes, and global cleanup comes last.
    ~HttpState() {
        for (Transfer& t : Open) {
            curl_multi_remove_handle(Multi, t.Easy);
            curl_easy_cleanup(t.Easy);
        }
        curl_multi_cleanup(Multi);
        curl_global_cleanup();
    }
};

HttpState& State() {
    static HttpState state;
    return state;
}

// Curl may call this many times for one body, so each piece is appended. Returning any count other
// than the one given would make curl abort the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    body->append(data, size * count);
    return size * count;
}

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

std::string Http::Escape(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // The unsigned cast keeps the table index in range for bytes above 127: 0xC3 becomes
        // "%C3". A space becomes "%20", and three output characters per byte is the worst case
        // reserved above.
        auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 0xF]);
        }
    }
    return out;
}

std::string Http::BuildUrl(std::string_view base, std::string_view path, std::span<const QueryParam> query) {
    std::string url(base);
    if (!path.empty()) {
        // Exactly one slash joins the two parts: "b/" with "/p", "b" with "p" and "b" with "/p"
        // all give "b/p". An empty base adds no slash.
        bool baseSlash = !url.empty() && url.back() == '/';
        bool pathSlash = path.front() == '/';
        if (baseSlash && pathSlash)
            path.remove_prefix(1);
        else if (!baseSlash && !pathSlash && !url.empty())
            url.push_back('/');
        url.append(path);
    }
    if (query.empty()) return url;
    // Parameters continue a query already in the URL: "b?x=1" with k=v gives "b?x=1&k=v", and "b?"
    // gives "b?k=v".
    std::size_t q = url.find('?');
    if (q == std::string::npos)
        url.push_back('?');
    else if (q + 1 != url.size() && url.back() != '&')
        url.push_back('&');
    bool first = true;
    for (const QueryParam& p : query) {
        if (!first) url.push_back('&');
        first = false;
        url += Escape(p.Key);
        url.push_back('=');
        url += Escape(p.Value);
    }
    return url;
}

// Shortens a URL for the log by dropping the query, the fragment and any user details before the
// host. The query is cut first, so a slash or "@" inside it cannot be mistaken for part of the
// host or path.
std::string Http::LogName(std::string_view url) {
    std::size_t cut = url.find_first_of("?#");
    if (cut != std::string_view::npos) url = url.substr(0, cut);
    std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    std::size_t authority = scheme + 3;
    std::size_t pathStart = url.find('/', authority);
    std::string_view host =
        url.substr(authority, pathStart == std::string_view::npos ? url.npos : pathStart - authority);
    // Searched in the host part only, so an "@" in the path is kept. The last one counts, because
    // the user details may contain another.
    std::size_t at = host.rfind('@');
    if (at != std::string_view::npos) host.remove_prefix(at + 1);
    std::string out(url.substr(0, authority));
    out.append(host);
    if (pathStart != std::string_view::npos) out.append(url.substr(pathStart));
    return out;
}

bool Http::IsHttps(std::string_view url) {
    static constexpr std::string_view SCHEME = "https://";
    if (url.size() < SCHEME.size()) return false;
    for (std::size_t i = 0; i < SCHEME.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != SCHEME[i]) return false;
    }
    return true;
}

std::shared_ptr<HttpRequest> Http::Get(std::string_view url) {
    return Start(url, false);
}

std::shared_ptr<HttpRequest> Http::GetHttps(std::string_view url) {
    return Start(url, true);
}

// Returns a request on every path, never null. A failure here records its error text and joins the
// Failed list; Update sets the outcome later, so callers handle early and late failures alike.
std::shared_ptr<HttpRequest> Http::Start(std::string_view url, bool httpsOnly) {
    HttpState& s = State();
    auto request = std::make_shared<HttpRequest>();
    request->m_LogName = LogName(url);
    if (httpsOnly && !IsHttps(url)) {
        request->m_Result.Error = "only https may be used";
        s.Failed.push_back(request);
        return request;
    }

    CURL* easy = curl_easy_init();
    if (!easy || !s.Multi) {
        if (easy) curl_easy_cleanup(easy);
        request->m_Result.Error = "HTTP client unavailable";
        s.Failed.push_back(request);
        return request;
    }
    // Curl needs a zero-terminated string, which a string_view does not promise. It copies the
    // URL, so this local may end with the function.
    std::string urlText(url);
    curl_easy_setopt(easy, CURLOPT_URL, urlText.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // The same list governs redirects, so an https-only request cannot be redirected to plain
    // http.
    const char* protocols = httpsOnly ? "https" : "http,https";
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.CaFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, s.CaFile.c_str());
    // Stops curl from using signals for timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(s.Connect.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(s.Total.count()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &request->m_Result.Body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->m_CurlError);

    if (curl_multi_add_handle(s.Multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->m_Result.Error = "HTTP client unavailable";
        s.Failed.push_back(request);
        return request;
    }
    s.Open.push_back({easy, request});
    return request;
}

// Does what work is ready without waiting for the network, so transfers advance only as often as
// this is called.
void Http::Update() {
    HttpState& s = State();
    for (auto& request : s.Failed) {
        request->m_Result.Outcome = HttpOutcome::NetworkError;
        Log::WarningF("HTTP GET {} failed: {}", request->m_LogName, request->m_Result.Error);
    }
    s.Failed.clear();
    if (s.Open.empty()) return;

    int running = 0;
    curl_multi_perform(s.Multi, &running);

    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.Multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Copied out now because the message is no longer valid once the handle is removed from
        // the multi handle.
        CURLcode code = msg->data.result;
        auto it =
            std::find_if(s.Open.begin(), s.Open.end(), [&](const Transfer& t) { return t.Easy == easy; });
        if (it == s.Open.end()) continue;
        // Taken out before the erase so the request, and the buffers curl points to, outlive the
        // handle's cleanup below.
        std::shared_ptr<HttpRequest> request = std::move(it->Request);
        s.Open.erase(it);

        HttpResult& r = request->m_Result;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        r.StatusCode = status;
        // A transport error outranks the status: a transfer that times out after a 200 header is
        // still a NetworkError. Without a response the status stays 0. A completed 404 becomes an
        // HttpError with the text "HTTP 404", and its body is kept.
        if (code != CURLE_OK) {
            r.Outcome = HttpOutcome::NetworkError;
            r.Error = request->m_CurlError[0] ? request->m_CurlError : curl_easy_strerror(code);
            Log::WarningF("HTTP GET {} failed: {}", request->m_LogName, r.Error);
        } else if (status >= 400) {
            r.Outcome = HttpOutcome::HttpError;
            r.Error = fmt::format("HTTP {}", status);
            Log::WarningF("HTTP GET {} answered {}", request->m_LogName, status);
        } else {
            r.Outcome = HttpOutcome::Success;
        }
        curl_multi_remove_handle(s.Multi, easy);
        curl_easy_cleanup(easy);
    }
}

void Http::SetCaFile(std::string path) {
    State().CaFile = std::move(path);
}

const std::string& Http::CaFile() {
    return State().CaFile;
}

void Http::SetTimeouts(Ms connect, Ms total) {
    HttpState& s = State();
    // At least 1 ms, because curl reads 0 as its own default for connecting and as no limit for
    // the whole transfer.
    s.Connect = std::max(connect, Ms{1});
    s.Total = std::max(total, Ms{1});
}

Http::Ms Http::ConnectTimeout() {
    return State().Connect;
}
Http::Ms Http::TotalTimeout() {
    return State().Total;
}

std::size_t Http::PendingCount() {
    HttpState& s = State();
    // Early failures count as pending until the next Update reports them.
    return s.Open.size() + s.Failed.size();
}

// Settles requests immediately instead of at the next Update, and logs nothing. Those in the
// Failed list keep the error text they already have.
void Http::CancelAll() {
    HttpState& s = State();
    for (Transfer& t : s.Open) {
        curl_multi_remove_handle(s.Multi, t.Easy);
        curl_easy_cleanup(t.Easy);
        t.Request->m_Result.Outcome = HttpOutcome::NetworkError;
        t.Request->m_Result.Error = "cancelled";
    }
    s.Open.clear();
    for (auto& request : s.Failed)
        request->m_Result.Outcome = HttpOutcome::NetworkError;
    s.Failed.clear();
}

} // namespace zv
