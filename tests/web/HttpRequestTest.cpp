// Reading a request as its bytes arrive, and its query: the cases the fuzz harness found, and the
// bounds at their edges.

#include "web/HttpRequest.hpp"

#include "service/RequestError.hpp"

#include <gtest/gtest.h>

namespace korvane {
namespace {

// A request sent a byte at a time reads as incomplete until its last byte, then whole, even with its
// line exactly at the bound (the CR of a line end that has not arrived yet is not part of the line).
TEST(HttpRequestTest, ARequestReadsTheSameByteByByte) {
    const std::string line = "GET /api/units?a=1 HTTP/1.1";
    const std::string request = line + "\r\nHost: localhost\r\nContent-Length: 3\r\n\r\nabc";
    sHttpLimits limits;
    limits.maxLine = line.size();
    limits.maxHead = request.size() - 3;
    limits.maxBody = 3;
    for (std::size_t n = 0; n < request.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(HttpRequest::Parse(request.substr(0, n), limits).state, sHttpParse::eState::Incomplete);
    }
    const auto whole = HttpRequest::Parse(request + "GET", limits);
    ASSERT_EQ(whole.state, sHttpParse::eState::Complete);
    EXPECT_EQ(whole.used, request.size());
    EXPECT_EQ(whole.request.path, "/api/units");
    EXPECT_EQ(whole.request.query, "a=1");
    // The body is the request's own, not the next request's first bytes.
    EXPECT_EQ(whole.request.body, "abc");
    const struct {
        sHttpLimits limits;
        int status;
    } tight[] = {{{line.size() - 1, 16384, 16384, 100}, 414},
                 {{8192, request.size() - 4, 16384, 100}, 431},
                 {{8192, 16384, 2, 100}, 413},
                 {{8192, 16384, 16384, 1}, 431}};
    for (const auto& t : tight) {
        SCOPED_TRACE(t.status);
        const auto refused = HttpRequest::Parse(request, t.limits);
        EXPECT_EQ(refused.state, sHttpParse::eState::Refused);
        EXPECT_EQ(refused.status, t.status);
    }
}

// A key that is not UTF-8 is named as it was sent, escaped, so that the error document can hold it.
TEST(HttpRequestTest, AParameterThatCannotBeReadIsNamedPrintably) {
    const struct {
        std::string query, parameter;
    } cases[] = {
        {"a=1&\xff\x01=2", "%ff%01"}, {"%ff=1", "%ff"}, {"x=%zz", "x"}, {"x=1=2", "x"}, {"x=%c3%28", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        try {
            HttpRequest::Parameters(c.query);
            ADD_FAILURE() << "accepted";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Parameter(), c.parameter);
        }
    }
    const auto read = HttpRequest::Parameters("a=%3D&b=x+y&&flag&c=%C3%A9");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a", "="}, {"b", "x y"}, {"flag", ""}, {"c", "\xc3\xa9"}};
    EXPECT_EQ(read, expected);
}

}  // namespace
}  // namespace korvane
