#pragma once

// Reading an HTTP/1.x request head from the bytes a client has sent so far, and its query, strictly: a
// request is whole and within its bounds, or it is refused with the status that says why.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvane {

// The bounds of one request.
struct sHttpLimits {
    std::size_t maxLine = 8192;    // request line, bytes
    std::size_t maxHead = 16384;   // request line and every header together, bytes
    std::size_t maxBody = 16384;   // body, bytes
    std::size_t maxHeaders = 100;  // header lines
};

// One request as read off the connection.
struct sHttpRequest {
    std::string method;                                        // "GET"
    std::string target;                                        // "/api/select?flow=100", as sent
    std::string path;                                          // "/api/select"
    std::string query;                                         // "flow=100", still encoded
    bool bHttp10 = false;                                      // an HTTP/1.0 request
    bool bKeepAlive = true;                                    // the connection may carry another request
    std::vector<std::pair<std::string, std::string>> headers;  // names in lower case, values trimmed
    std::string body;                                          // as sent, for a POST; empty without one

    // The value of a header, by its lower-case name.
    std::optional<std::string> Header(std::string_view name) const;
};

// What the bytes so far hold.
struct sHttpParse {
    enum class eState { Incomplete, Complete, Refused };
    eState state = eState::Incomplete;
    sHttpRequest request;     // when Complete
    std::size_t used = 0;     // bytes of head and body, when Complete
    int status = 0;           // when Refused: 400, 411, 413, 414, 431, 501 or 505
    std::string message;      // when Refused: why, in one sentence
    bool bAnswerNow = false;  // Complete, but the body is not read: the client waits for "100 Continue"
};

class HttpRequest {
public:
    // Reads the request at the front of `bytes`, its body included; Incomplete until all of it is there.
    static sHttpParse Parse(std::string_view bytes, const sHttpLimits& limits);

    // The parameters of a query, decoded ("+" is a space, "%xx" a byte). A parameter that is not valid
    // UTF-8 once decoded, a broken "%" escape or a value holding a raw "=" is a RequestError naming it.
    static std::vector<std::pair<std::string, std::string>> Parameters(std::string_view query);

    // Whether `text` is valid UTF-8 (no overlong forms, no surrogates).
    static bool IsUtf8(std::string_view text);

    // The reason phrase of a status.
    static const char* Reason(int status);
};

}  // namespace korvane
