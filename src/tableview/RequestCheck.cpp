/*
 * Decides from the facts of one request which route it gets or with which status it is refused,
 * without touching a socket or any shared state. CheckRequest tests host, origin and method before
 * it looks at the path. The join code is only picked out of the query here; whether it is right is
 * for the caller to find out.
 */
#include "tableview/RequestCheck.h"

namespace kavrin::tableview {

namespace {

Verdict Refuse(int status, std::string reason) {
    Verdict v;
    v.status = status;
    v.reason = std::move(reason);
    return v;
}

Verdict Serve(Route r) {
    Verdict v;
    v.route = r;
    v.status = 200;
    return v;
}

// The value of `name` in a query "a=1&code=XYZ"; nullopt when absent.
std::optional<std::string> QueryValue(const std::string& query, const std::string& name) {
    // In "a=1&code=XYZ" the first pair ends at 3, the next starts at 4 and gives "XYZ". The first
    // match wins, a name without "=" gives an empty value, and nothing is percent-decoded.
    size_t pos = 0;
    while (pos <= query.size()) {
        size_t end = query.find('&', pos);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(pos, end - pos);
        const size_t eq = pair.find('=');
        if (pair.substr(0, eq) == name) return eq == std::string::npos ? std::string() : pair.substr(eq + 1);
        pos = end + 1;
    }
    return std::nullopt;
}

}  // namespace

std::string Authority(const std::string& address, unsigned short port) {
    return port == 80 ? address : address + ":" + std::to_string(port);
}

Verdict CheckRequest(const RequestFacts& r, const std::string& authority) {
    // A missing Host header is refused too; the match is exact, port included.
    if (!r.host || *r.host != authority) return Refuse(421, "this screen answers only to its own address");
    // A plain navigation sends no Origin, so its absence passes here; /live asks for more below.
    if (r.origin && *r.origin != "http://" + authority) return Refuse(403, "pages of other sites may not read the table");
    if (r.method != "GET") return Refuse(405, "the table view is read-only");

    const size_t q = r.target.find('?');
    const std::string path = r.target.substr(0, q);
    const std::string query = q == std::string::npos ? std::string() : r.target.substr(q + 1);
    if (path == "/live") {
        // A browser always says where a WebSocket's page came from, and marks
        // a plain fetch of its own page "same-origin": the feed and the code
        // check answer the table view's own page only.
        const bool ownPage = r.origin ? true : (!r.upgrade && r.fetchSite && *r.fetchSite == "same-origin");
        if (!ownPage) return Refuse(403, "the live feed answers the table view's own page only");
        std::optional<std::string> code = QueryValue(query, "code");
        if (!code || code->empty()) return Refuse(401, "the join code is missing");
        if (code->size() > 32) return Refuse(403, "wrong join code");
        Verdict v = Serve(r.upgrade ? Route::Live : Route::Probe);
        v.code = *code;
        return v;
    }
    // An upgrade is only good for /live; any other path would answer it with a plain file.
    if (r.upgrade) return Refuse(404, "no such feed");
    if (path == "/" || path == "/index.html") return Serve(Route::Page);
    if (path == "/viewer.css") return Serve(Route::Style);
    if (path == "/viewer.js") return Serve(Route::Script);
    if (path == "/texts.json") return Serve(Route::Texts);
    if (path == "/favicon.ico") return Serve(Route::Icon);
    return Refuse(404, "not found");
}

}  // namespace kavrin::tableview
