#pragma once
#include <chrono>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace zv {

struct QueryParam {
    std::string_view Key;
    std::string_view Value;
};

// HTTP GET on the main thread without blocking it: Get() queues a request and
// Update(), called once per frame, moves every transfer on by what the sockets
// allow right now and completes finished requests. TLS peers are verified.
// Logs name a request by host and path only, since queries may carry personal data.
class Http {
public:
    using Ms = std::chrono::milliseconds;
    static constexpr Ms DEFAULT_CONNECT_TIMEOUT{5000};
    static constexpr Ms DEFAULT_TOTAL_TIMEOUT{10000};

    // Starts a GET of an http:// or https:// URL. Never null; a URL that cannot
    // be fetched completes with a network error at the next Update().
    static std::shared_ptr<HttpRequest> Get(std::string_view url);
    // The same over TLS only: a URL of another scheme is never sent (it completes as a
    // network error), and redirects may only lead to https:// addresses.
    static std::shared_ptr<HttpRequest> GetHttps(std::string_view url);
    // Whether the URL starts with "https://" (in any letter case).
    static bool IsHttps(std::string_view url);

    // Once per frame. Never waits on the network. Cost: one non-blocking pass
    // over the open transfers.
    static void Update();

    // Applies to requests started afterwards.
    static void SetTimeouts(Ms connect, Ms total);
    static Ms ConnectTimeout();
    static Ms TotalTimeout();

    // A PEM file of the certificate authorities that HTTPS peers are checked against,
    // in place of the system's; empty for the system's. Applies to requests started
    // afterwards. Peers are verified either way. Only tests set it (to trust the
    // certificate of a local server they made); the game leaves the system's in place.
    static void SetCaFile(std::string path);
    static const std::string& CaFile();

    // Requests started and not yet completed.
    static std::size_t PendingCount();

    // Ends every open transfer as a network error ("cancelled"); for process
    // exit and tests.
    static void CancelAll();

    // Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~,
    // byte by byte, so UTF-8 text arrives as sent ("a b&c" -> "a%20b%26c").
    static std::string Escape(std::string_view text);

    // base + path + "?" + key=value pairs in the given order, keys and values
    // escaped. One "/" joins base and path; a URL that already holds a query is
    // continued with "&".
    static std::string BuildUrl(std::string_view base, std::string_view path,
                                std::span<const QueryParam> query);
    static std::string BuildUrl(std::string_view base, std::string_view path,
                                std::initializer_list<QueryParam> query) {
        return BuildUrl(base, path, std::span<const QueryParam>(query.begin(), query.size()));
    }

    // "scheme://host[:port]/path" of a URL, dropping user info, query and fragment.
    static std::string LogName(std::string_view url);

private:
    static std::shared_ptr<HttpRequest> Start(std::string_view url, bool httpsOnly);
};

} // namespace zv
