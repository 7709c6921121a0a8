#pragma once
// Which requests the table view answers. Only the page, its style and script,
// its words and the live feed exist; every request must name the host by the
// very address it reached (a name that resolves here, the trick of DNS
// rebinding, is refused) and a page from anywhere else may not open the feed.
#include <optional>
#include <string>

namespace kavrin::tableview {

// Probe: the page asks whether its code opens the feed (a refused
// WebSocket tells a page nothing about why).
enum class Route { Page, Style, Script, Texts, Icon, Live, Probe, Refused };

struct RequestFacts {
    std::string method;                 // "GET"
    std::string target;                 // "/live?code=ABC234"
    std::optional<std::string> host;    // the Host header
    std::optional<std::string> origin;  // the Origin header
    std::optional<std::string> fetchSite;  // the Sec-Fetch-Site header
    bool upgrade = false;               // a WebSocket upgrade
};

struct Verdict {
    Route route = Route::Refused;
    int status = 404;     // for a refusal
    std::string reason;   // said in the refusal's body and the log
    std::string code;     // the join code the live feed was asked with
};

// `authority` is "ADDRESS:PORT" as the socket was reached.
Verdict CheckRequest(const RequestFacts& request, const std::string& authority);

// "ADDRESS:PORT", or "ADDRESS" alone on port 80 (as browsers write it).
std::string Authority(const std::string& address, unsigned short port);

}  // namespace kavrin::tableview
