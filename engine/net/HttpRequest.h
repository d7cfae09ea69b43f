#pragma once
#include <string>

namespace zv {

enum class HttpOutcome {
    Pending,      // still running
    Success,      // a reply with a status below 400
    HttpError,    // a reply with a status of 400 or more (the body is kept)
    NetworkError, // no usable reply: refused, unreachable, timed out, bad URL, TLS failure
};

struct HttpResult {
    HttpOutcome Outcome = HttpOutcome::Pending;
    long StatusCode = 0; // the HTTP status of the reply, 0 when none came
    std::string Error;   // empty on success; never holds the request's query
    std::string Body;    // the reply's body as received (also for HTTP errors)
};

// One GET request, shared between the caller and zv::Http, which completes it
// from Http::Update(). The result is final once IsDone() is true.
class HttpRequest {
public:
    bool IsDone() const { return m_Result.Outcome != HttpOutcome::Pending; }
    bool Succeeded() const { return m_Result.Outcome == HttpOutcome::Success; }
    const HttpResult& Result() const { return m_Result; }
    HttpOutcome Outcome() const { return m_Result.Outcome; }
    const std::string& Error() const { return m_Result.Error; }
    const std::string& Body() const { return m_Result.Body; }
    long StatusCode() const { return m_Result.StatusCode; }
    // Scheme, host and path of the URL, without query or fragment: what logs may show.
    const std::string& LogName() const { return m_LogName; }

private:
    friend class Http;
    HttpResult m_Result;
    std::string m_LogName;
    char m_CurlError[256] = {};
};

} // namespace zv
