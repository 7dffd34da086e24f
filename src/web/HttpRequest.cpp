/*
 * Reads HTTP/1.0 and 1.1 requests from a buffer of bytes and decodes query strings, without doing
 * any input or output itself. Parse keeps nothing between calls: it returns a default result while
 * the request is unfinished, and must then be given the same bytes again from the start with more
 * added. Otherwise it returns a refusal with a status and message, or a complete request with the
 * number of bytes it took up. The query stays encoded in the request until Parameters splits and
 * decodes it, which reports errors by throwing RequestError instead.
 */
#include "web/HttpRequest.hpp"

#include "service/RequestError.hpp"

#include <algorithm>
#include <cstdint>

namespace korvane {

namespace {

// Setting bit 0x20 folds upper case onto lower, 'A' (0x41) to 'a' (0x61), so one range test covers
// both. Bytes from 0x80 up match nothing here.
bool IsTokenChar(unsigned char c) {
    if (c >= '0' && c <= '9') return true;
    if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

// An empty string is no token, so a header line that starts with its colon is refused.
bool IsToken(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
}

// Changes ASCII letters only and does not depend on the locale; other bytes pass through as they
// are.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Only the list is lowered, so `token` must be given in lower case. Items are compared whole:
// "Keep-Alive, Upgrade" holds "keep-alive", but "closed" does not hold "close".
bool HasToken(std::string_view list, std::string_view token) {
    const std::string lower = Lower(list);
    std::size_t pos = 0;
    while (pos <= lower.size()) {
        std::size_t end = lower.find(',', pos);
        if (end == std::string::npos) end = lower.size();
        std::string_view item(lower.data() + pos, end - pos);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        if (item == token) return true;
        pos = end + 1;
    }
    return false;
}

// Starts from a fresh result, so nothing of a half-read request goes out with a refusal.
sHttpParse Refuse(int status, std::string message) {
    sHttpParse p;
    p.state = sHttpParse::eState::Refused;
    p.status = status;
    p.message = std::move(message);
    return p;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one key or value; false for a "%" not followed by two hex digits.
bool Decode(std::string_view raw, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A plus sign means a space, as in form data; a literal plus has to be sent as %2B.
        if (raw[i] == '+') {
            out += ' ';
        } else if (raw[i] == '%') {
            // Digits missing at the end count as bad ones, so "%4" fails without reading past the
            // text. "%41" gives 4 * 16 + 1 = 65, the letter A.
            const int hi = i + 1 < raw.size() ? HexDigit(raw[i + 1]) : -1;
            const int lo = i + 2 < raw.size() ? HexDigit(raw[i + 2]) : -1;
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += raw[i];
        }
    }
    return true;
}

// A raw key as it can be named in a message: bytes beyond printable ASCII written as "%xx".
std::string Printable(std::string_view raw) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const char c : raw) {
        // Unsigned, because a negative char would give a bad index into the digits. A space is
        // escaped as well, and 0xc3 becomes "%c3"; a '%' is printable and stays, so "%zz" is named
        // as it was sent.
        const auto u = static_cast<unsigned char>(c);
        if (u > 0x20 && u < 0x7f) {
            out += c;
        } else {
            out += '%';
            out += digits[u >> 4];
            out += digits[u & 15];
        }
    }
    return out;
}

}  // namespace

// The comparison is exact and Parse stores names in lower case, so `name` must be lower case. Of
// repeated headers the first one is returned.
std::optional<std::string> sHttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (key == name) return value;
    return std::nullopt;
}

sHttpParse HttpRequest::Parse(std::string_view bytes, const sHttpLimits& limits) {
    // Blank lines before a request are passed over, as a client may send one after a body.
    std::size_t start = 0;
    while (start < bytes.size() && (bytes[start] == '\r' || bytes[start] == '\n') && start < limits.maxLine) ++start;
    if (start == bytes.size()) return {};

    // The request line.
    const std::size_t lineEnd = bytes.find('\n', start);
    if (lineEnd == std::string_view::npos) {
        // Only the line's own bytes count, not the CR of its end.
        const std::size_t partial = bytes.size() - start - (bytes.back() == '\r' ? 1 : 0);
        if (partial > limits.maxLine) return Refuse(414, "the address is too long");
        return {};
    }
    // The LF ends a line and a CR before it is optional, here and for the headers below.
    std::string_view line = bytes.substr(start, lineEnd - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > limits.maxLine) return Refuse(414, "the address is too long");
    // Exactly two spaces are required. In "GET /a HTTP/1.1" they are at 3 and 6; a third one would
    // leave it unclear where the target ends.
    const std::size_t sp1 = line.find(' ');
    const std::size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
        return Refuse(400, "the request line is not METHOD TARGET VERSION");
    sHttpParse result;
    sHttpRequest& r = result.request;
    r.method = line.substr(0, sp1);
    r.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = line.substr(sp2 + 1);
    if (!IsToken(r.method)) return Refuse(400, "the request method is not a token");
    // High bytes fail whether char is signed or not: they are negative in the one case and above
    // 0x7f in the other.
    if (r.target.empty() || !std::all_of(r.target.begin(), r.target.end(), [](char c) { return c > 0x20 && c < 0x7f; }))
        return Refuse(400, "the request target holds a byte that must be escaped");
    if (r.target[0] != '/' && r.target != "*") return Refuse(400, "the request target is not a path");
    if (version == "HTTP/1.1") {
        r.bHttp10 = false;
    } else if (version == "HTTP/1.0") {
        r.bHttp10 = true;
    } else if (version.size() == 8 && version.substr(0, 5) == "HTTP/" && version[6] == '.') {
        // Reached by a well-formed version of another number, such as "HTTP/2.0" with its eight
        // characters; "HTTP/2" is too short for the pattern and gets 400.
        return Refuse(505, "only HTTP/1.0 and HTTP/1.1 are served");
    } else {
        return Refuse(400, "the request line does not end in HTTP/1.1");
    }
    const std::size_t question = r.target.find('?');
    // Without a question mark the position is npos, and the substring is the whole target. Path
    // and query are both stored undecoded.
    r.path = r.target.substr(0, question);
    if (question != std::string::npos) r.query = r.target.substr(question + 1);

    // The headers, up to the empty line that ends the head.
    std::size_t pos = lineEnd + 1;
    // Doubles as the mark for "not found yet": a real end lies behind the request line and cannot
    // be 0.
    std::size_t headEnd = 0;
    while (headEnd == 0) {
        const std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) {
            // The size is checked on an unfinished head too, so that a line without an end cannot
            // grow beyond the limit while more is awaited. It counts from the request line,
            // leaving out blank lines before it.
            if (bytes.size() - start > limits.maxHead) return Refuse(431, "the request head is too large");
            return {};
        }
        if (end + 1 - start > limits.maxHead) return Refuse(431, "the request head is too large");
        std::string_view h = bytes.substr(pos, end - pos);
        if (!h.empty() && h.back() == '\r') h.remove_suffix(1);
        pos = end + 1;
        if (h.empty()) {
            headEnd = pos;
            break;
        }
        // Tested before adding, so exactly maxHeaders headers are accepted and the next is
        // refused.
        if (r.headers.size() >= limits.maxHeaders) return Refuse(431, "the request has too many headers");
        if (h[0] == ' ' || h[0] == '\t') return Refuse(400, "a header is folded over lines");
        // The name must be a token right up to the colon, so "Host : x" with its space is refused.
        const std::size_t colon = h.find(':');
        if (colon == std::string_view::npos || !IsToken(h.substr(0, colon)))
            return Refuse(400, "a header line is not NAME: VALUE");
        std::string_view value = h.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        // A tab within the value is allowed, and so are bytes from 0x80 up; other control
        // characters are not.
        if (std::any_of(value.begin(), value.end(), [](char c) {
                const auto u = static_cast<unsigned char>(c);
                return (u < 0x20 && u != '\t') || u == 0x7f;
            }))
            return Refuse(400, "a header value holds a control character");
        r.headers.emplace_back(Lower(h.substr(0, colon)), std::string(value));
    }

    std::size_t hosts = 0, lengths = 0;
    std::string length;
    for (const auto& [name, value] : r.headers) {
        if (name == "host") ++hosts;
        // Only Content-Length is understood as the measure of a body. A body framed in another way
        // would have its bytes taken for the next request.
        if (name == "transfer-encoding") return Refuse(411, "a body must come with a Content-Length");
        if (name == "content-length") {
            // Repeated lengths pass when they are equal as text: "5" twice is accepted, "5" and
            // "05" are not.
            if (lengths++ > 0 && value != length) return Refuse(400, "the request has two different Content-Lengths");
            length = value;
        }
    }
    // HTTP/1.1 needs exactly one Host; HTTP/1.0 may leave it out but may not repeat it.
    if (hosts > 1 || (hosts == 0 && !r.bHttp10)) return Refuse(400, "the request must name one Host");
    std::size_t bodyLength = 0;
    if (lengths > 0) {
        // Eighteen digits stay below 10^18 and fit in 64 bits, so the conversion cannot overflow.
        // The digit test comes first because stoull itself would accept a sign or leading blanks.
        if (length.empty() || length.size() > 18 ||
            !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return Refuse(400, "the Content-Length is not a number");
        bodyLength = static_cast<std::size_t>(std::stoull(length));
        if (bodyLength > limits.maxBody) return Refuse(413, "the request is too large");
    }
    const auto connection = r.Header("connection");
    // The default depends on the version: HTTP/1.1 keeps the connection unless told "close",
    // HTTP/1.0 closes it unless told "keep-alive".
    r.bKeepAlive =
        r.bHttp10 ? connection && HasToken(*connection, "keep-alive") : !(connection && HasToken(*connection, "close"));
    const auto expect = r.Header("expect");
    if (bodyLength > 0 && expect && Lower(*expect) == "100-continue") {
        // The client holds its body back until told to send it: answer at once and close instead.
        result.bAnswerNow = true;
        // The connection must not be reused, as the body may still arrive and would be read as a
        // new request. With a length of 0 the request completes at the end of its head, with an
        // empty body.
        r.bKeepAlive = false;
        bodyLength = 0;
    }
    if (bytes.size() - headEnd < bodyLength) return {};
    result.state = sHttpParse::eState::Complete;
    // Counts from the start of the buffer, skipped blank lines included, so bytes after it belong
    // to whatever follows this request.
    result.used = headEnd + bodyLength;
    r.body = std::string(bytes.substr(headEnd, bodyLength));
    return result;
}

// Keeps the order of the query and any repeated keys. Empty items are skipped, so "a=1&&b=2" gives
// two pairs, and "flag" without '=' gives the key with an empty value.
std::vector<std::pair<std::string, std::string>> HttpRequest::Parameters(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t pos = 0;
    while (pos <= query.size()) {
        std::size_t end = query.find('&', pos);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view item = query.substr(pos, end - pos);
        // Moved on before the empty-item test, since the loop would otherwise stay on the same
        // place.
        pos = end + 1;
        if (item.empty()) continue;
        const std::size_t eq = item.find('=');
        const std::string_view rawKey = item.substr(0, eq);
        const std::string_view rawValue = eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
        // A key that cannot be decoded is named as it was sent.
        std::string key, value;
        if (!Decode(rawKey, key)) throw RequestError(Printable(rawKey), "a '%' is not followed by two hex digits");
        // The message uses the raw key, as the decoded one is not valid text; the errors further
        // down can name the decoded key because it has passed this check.
        if (!IsUtf8(key)) throw RequestError(Printable(rawKey), "not valid UTF-8 once decoded");
        if (rawValue.find('=') != std::string_view::npos)
            throw RequestError(key, "the value holds a raw '='; write it as %3D");
        if (!Decode(rawValue, value)) throw RequestError(key, "a '%' is not followed by two hex digits");
        if (!IsUtf8(value)) throw RequestError(key, "the value is not valid UTF-8 once decoded");
        out.emplace_back(std::move(key), std::move(value));
    }
    return out;
}

bool HttpRequest::IsUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        std::size_t extra = 0;
        std::uint32_t cp = 0, min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            // `min` is the smallest code point that needs this many bytes. It exposes overlong
            // forms: c0 80 decodes to 0, below 0x80, and is refused.
            extra = 1, cp = c & 0x1fu, min = 0x80;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2, cp = c & 0x0fu, min = 0x800;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3, cp = c & 0x07u, min = 0x10000;
        } else {
            return false;
        }
        // The sequence needs extra + 1 bytes, so e2 82 at the end of the text, with two left and
        // extra = 2, is cut short.
        if (n - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) return false;
            // Each following byte adds six bits: e2 82 ac goes from 0x02 to 0x82 to 0x20ac.
            cp = (cp << 6) | (s[i + k] & 0x3fu);
        }
        // Surrogates and values above 0x10ffff are no characters in UTF-8, even when the bytes are
        // well formed.
        if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += extra + 1;
    }
    return true;
}

// Returns string literals that need no freeing; a status without a case gives "Unknown", so the
// result is not null.
const char* HttpRequest::Reason(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 411:
            return "Length Required";
        case 413:
            return "Content Too Large";
        case 414:
            return "URI Too Long";
        case 422:
            return "Unprocessable Content";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 503:
            return "Service Unavailable";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "Unknown";
    }
}

}  // namespace korvane
