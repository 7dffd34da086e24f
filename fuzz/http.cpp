// What a web client sends: the request head and body as the server reads them, and the query of the
// request. Properties: reading gives a whole request, asks for more, or refuses with a status the server
// knows; what it reads is what a longer input reads too (more bytes after a request change nothing); the
// query's parameters, or the refusal naming one, are valid UTF-8 and make an error document that prints.

#include <cstdint>
#include <set>
#include <string>

#include "FuzzInput.hpp"
#include "service/JsonDocument.hpp"
#include "service/RequestError.hpp"
#include "web/HttpRequest.hpp"

using namespace korvane;
using korvane::fuzz::Fail;
using korvane::fuzz::FuzzInput;

namespace {

void CheckQuery(const std::string& query) {
    try {
        for (const auto& [key, value] : HttpRequest::Parameters(query))
            if (!HttpRequest::IsUtf8(key) || !HttpRequest::IsUtf8(value)) Fail("a parameter is not UTF-8:", key);
    } catch (const RequestError& e) {
        if (!HttpRequest::IsUtf8(e.Parameter())) Fail("a refusal names a parameter that is not UTF-8");
        try {
            (void)JsonDocument::Text(JsonDocument::Error(e));
        } catch (const std::exception& failure) {
            Fail("the error document does not print:", failure.what());
        }
    } catch (const std::exception& e) {
        Fail("reading the query threw:", e.what());
    }
}

bool Same(const sHttpParse& a, const sHttpParse& b) {
    return a.state == b.state && a.used == b.used && a.status == b.status && a.request.target == b.request.target &&
           a.request.headers == b.request.headers && a.request.bKeepAlive == b.request.bKeepAlive;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    sHttpLimits limits;
    // Small bounds now and then, so that every bound is reached by short inputs too.
    if (in.Flag()) {
        limits.maxLine = static_cast<std::size_t>(in.Int(1, 64));
        limits.maxHead = static_cast<std::size_t>(in.Int(1, 256));
        limits.maxBody = static_cast<std::size_t>(in.Int(0, 64));
        limits.maxHeaders = static_cast<std::size_t>(in.Int(0, 8));
    }
    const std::string bytes = in.Rest();
    CheckQuery(bytes);

    sHttpParse p;
    try {
        p = HttpRequest::Parse(bytes, limits);
    } catch (const std::exception& e) {
        Fail("reading a request threw:", e.what());
    }
    static const std::set<int> refusals = {400, 411, 413, 414, 431, 505};
    switch (p.state) {
        case sHttpParse::eState::Incomplete:
            // Waiting for more is bounded: a head that can no longer fit is refused, not waited for.
            if (bytes.size() > limits.maxLine + limits.maxHead + limits.maxBody + 4)
                Fail("waits for more beyond every bound:", std::to_string(bytes.size()));
            if (!Same(HttpRequest::Parse(bytes.substr(0, bytes.size() / 2), limits), p))
                Fail("half of an incomplete request reads otherwise");
            break;
        case sHttpParse::eState::Refused:
            if (refusals.count(p.status) == 0) Fail("refused with an unknown status:", std::to_string(p.status));
            if (p.message.empty()) Fail("refused without a reason");
            break;
        case sHttpParse::eState::Complete: {
            if (p.used == 0 || p.used > bytes.size()) Fail("used bytes it was not given");
            const sHttpRequest& r = p.request;
            if (r.target.empty() || r.path.empty() || r.path.size() > r.target.size()) Fail("a bad target", r.target);
            for (const char c : r.target)
                if (c <= 0x20 || c >= 0x7f) Fail("a target byte that needs escaping was taken");
            for (const auto& [name, value] : r.headers)
                for (const char c : name)
                    if (c >= 'A' && c <= 'Z') Fail("a header name is not in lower case:", name);
            if (!Same(HttpRequest::Parse(bytes + "GET / HTTP/1.1\r\n", limits), p))
                Fail("bytes after a whole request change how it reads");
            CheckQuery(r.query);
            break;
        }
    }
    return 0;
}
