// The table view's rules against what a hostile or careless client sends:
// the request rules on their own, then a real server on the loopback
// address and a client that speaks HTTP and WebSocket to it.
#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "tableview/JoinCode.h"
#include "tableview/JoinGuard.h"
#include "tableview/LocalNetwork.h"
#include "tableview/RequestCheck.h"
#include "tableview/TableServer.h"

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using namespace kavrin::tableview;

namespace {

// ---------------------------------------------------------------- the rules alone

TEST(TableViewRules, RequestsAreAnsweredOnlyForTheHostsOwnAddressAndPage) {
    // The status tells which rule refused: 421 for the Host, 403 for the page it came from, 401
    // for a missing code, 405 for the method, 404 for the path.
    const std::string self = "192.168.1.20:8390";
    struct Case {
        const char* what;
        // In order: method, target, Host, Origin, Sec-Fetch-Site, and whether an upgrade is asked
        // for. An absent header is nullopt, which is not the same as an empty one.
        RequestFacts request;
        Route route;
        int status;
    };
    const std::string origin = "http://" + self;
    // A verdict of 200 means "let through", not what the client finally sees: the running server
    // answers the code check with 204 and a taken feed with 101, as the tests further down show.
    const Case cases[] = {
        {"the page", {"GET", "/", self, std::nullopt, std::nullopt, false}, Route::Page, 200},
        {"its script", {"GET", "/viewer.js", self, std::nullopt, std::nullopt, false}, Route::Script, 200},
        {"its words", {"GET", "/texts.json", self, std::nullopt, std::nullopt, false}, Route::Texts, 200},
        {"the feed", {"GET", "/live?code=ABC234", self, origin, std::nullopt, true}, Route::Live, 200},
        {"the code check from its page", {"GET", "/live?code=ABC234", self, std::nullopt, "same-origin", false}, Route::Probe, 200},
        {"a rebound name", {"GET", "/", "table.evil.example:8390", std::nullopt, std::nullopt, false}, Route::Refused, 421},
        {"no Host", {"GET", "/", std::nullopt, std::nullopt, std::nullopt, false}, Route::Refused, 421},
        {"another port", {"GET", "/", "192.168.1.20:80", std::nullopt, std::nullopt, false}, Route::Refused, 421},
        {"a foreign page's feed", {"GET", "/live?code=ABC234", self, "http://evil.example", std::nullopt, true}, Route::Refused, 403},
        {"a foreign page's code check", {"GET", "/live?code=ABC234", self, std::nullopt, "cross-site", false}, Route::Refused, 403},
        {"a feed without Origin", {"GET", "/live?code=ABC234", self, std::nullopt, std::nullopt, true}, Route::Refused, 403},
        {"no code", {"GET", "/live", self, origin, std::nullopt, true}, Route::Refused, 401},
        {"an empty code", {"GET", "/live?code=", self, origin, std::nullopt, true}, Route::Refused, 401},
        {"a writing method", {"POST", "/live?code=ABC234", self, origin, std::nullopt, false}, Route::Refused, 405},
        {"a path into the files", {"GET", "/../prefs.json", self, std::nullopt, std::nullopt, false}, Route::Refused, 404},
        {"an upgrade elsewhere", {"GET", "/", self, origin, std::nullopt, true}, Route::Refused, 404},
    };
    for (const Case& c : cases) {
        const Verdict v = CheckRequest(c.request, self);
        EXPECT_EQ(v.route, c.route) << c.what;
        EXPECT_EQ(v.status, c.status) << c.what;
    }
    // Refers to "the feed" by its position, so a row put in before it must move this index too.
    EXPECT_EQ(CheckRequest(cases[3].request, self).code, "ABC234");
    // Port 80 is the default for http, and browsers leave it out of the Host header, so the
    // expected authority has to leave it out as well.
    EXPECT_EQ(Authority("10.0.0.2", 80), "10.0.0.2");
}

TEST(TableViewRules, JoinCodesAreRandomUnambiguousAndForgivingToType) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string c = NewJoinCode();
        ASSERT_EQ(c.size(), 6u);
        EXPECT_EQ(c.find_first_of("01IO"), std::string::npos) << c;
        seen.insert(c);
    }
    // At least 196 different codes out of 200, which leaves room for four chance repeats but not
    // for a stuck generator.
    EXPECT_GT(seen.size(), 195u) << "codes repeat: the random source is not random";
    // Case, hyphens and spaces are ignored in what was typed, but a wrong or missing character
    // still fails.
    EXPECT_TRUE(SameCode("K7F2QX", "k7f-2qx"));
    EXPECT_TRUE(SameCode("K7F2QX", " K7F 2QX"));
    EXPECT_FALSE(SameCode("K7F2QX", "K7F2QY"));
    EXPECT_FALSE(SameCode("K7F2QX", "K7F2Q"));
    EXPECT_FALSE(SameCode("", ""));  // no code set opens nothing
}

TEST(TableViewRules, OnlyLocalNetworkPeersCount) {
    LocalNetwork net({{*LocalNetwork::Parse("127.0.0.1"), 0xff000000u, "lo"},
                      {*LocalNetwork::Parse("203.0.113.7"), 0xffffff00u, "eth0"}});
    struct Case {
        const char* peer;
        bool local;
    } cases[] = {
        {"127.0.0.1", true},     {"192.168.1.9", true},  {"10.20.30.40", true}, {"172.16.0.1", true},
        {"172.32.0.1", false},   {"169.254.3.4", true},  {"203.0.113.99", true},  // our own subnet
        {"203.0.114.1", false},  {"8.8.8.8", false},     {"100.64.0.1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(net.IsLocalPeer(*LocalNetwork::Parse(c.peer)), c.local) << c.peer;
    // Loopback is listed first and still not chosen, since another device could not reach the host
    // through it.
    EXPECT_EQ(LocalNetwork::Format(*net.ShownAddress()), "203.0.113.7");
    EXPECT_FALSE(LocalNetwork::Parse("300.1.1.1"));
}

TEST(TableViewRules, WrongCodesAreSlowedDownAfterFive) {
    // The guard has no clock of its own: each call is given the time in seconds, so the test can
    // place misses exactly. Misses are counted per address, hence the two peers.
    JoinGuard g;
    const uint32_t a = 0x7f000001, b = 0x7f000002;
    for (int i = 0; i < 4; ++i) g.Failed(a, 100);
    EXPECT_EQ(g.WaitFor(a, 100), 0) << "four misses are forgiven";
    // The fifth miss starts a wait of 1 s and the sixth doubles it to 2 s. Doubling on through the
    // 20 misses below would give 2^21 s at the 26th, so the result there shows the cap.
    g.Failed(a, 100);
    EXPECT_DOUBLE_EQ(g.WaitFor(a, 100), 1);
    g.Failed(a, 101);
    EXPECT_DOUBLE_EQ(g.WaitFor(a, 101), 2);
    for (int i = 0; i < 20; ++i) g.Failed(a, 200);
    EXPECT_DOUBLE_EQ(g.WaitFor(a, 200), JoinGuard::kMaxWait);
    EXPECT_EQ(g.WaitFor(b, 200), 0) << "another screen is not held up";
    // A right code wipes the count, so the next miss starts again from the forgiven ones.
    g.Succeeded(a);
    EXPECT_EQ(g.WaitFor(a, 200), 0);
}

// ---------------------------------------------------------------- a real server

struct Reply {
    int status = 0;
    std::string body;
    std::string retryAfter;
};

// Runs a real server on loopback for each test, with a blocking client on the test's own thread.
// Get and UpgradeStatus make one request each and drop the connection; Join hands back an open
// stream, which Next then reads message by message.
class HostileClients : public ::testing::Test {
protected:
    void SetUp() override {
        ViewerFiles files{"<!DOCTYPE html><title>t</title>", "body{}", "'use strict';", "{}"};
        ServerConfig cfg;
        cfg.bindAddress = "127.0.0.1";
        // Port 0 lets the system pick a free one, so the number is known only after Start;
        // authority is therefore put together last.
        cfg.port = 0;
        // Short, so that a test waiting for a tick soon gets one, and loops that read until
        // something happens keep receiving messages.
        cfg.heartbeatSeconds = 0.2;
        server = std::make_unique<TableServer>(cfg, files, kCode, [this] { return now.load(); });
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        // Published before anybody joins, so the first message a new viewer reads can already be
        // checked for a state.
        server->Publish(R"({"game":{"title":"T"}})");
        authority = "127.0.0.1:" + std::to_string(server->port());
    }
    // Some tests have stopped the server themselves, so Stop has to bear a second call.
    void TearDown() override { server->Stop(); }

    tcp::endpoint Endpoint() const { return {net::ip::make_address("127.0.0.1"), server->port()}; }

    // A plain request with the headers given (empty: left out).
    Reply Get(const std::string& target, const std::string& host, const std::string& origin = "",
              const std::string& fetchSite = "") {
        beast::tcp_stream s(ioc);
        s.expires_after(std::chrono::seconds(5));
        s.connect(Endpoint());
        http::request<http::empty_body> req{http::verb::get, target, 11};
        if (!host.empty()) req.set(http::field::host, host);
        if (!origin.empty()) req.set(http::field::origin, origin);
        if (!fetchSite.empty()) req.set("Sec-Fetch-Site", fetchSite);
        http::write(s, req);
        beast::flat_buffer buf;
        http::response<http::string_body> res;
        beast::error_code ec;
        http::read(s, buf, res, ec);
        // A header missing from the answer reads as an empty string, so retryAfter is empty unless
        // the server sent one.
        return {static_cast<int>(res.result_int()), res.body(), std::string(res[http::field::retry_after])};
    }

    // The answer to a WebSocket upgrade request.
    int UpgradeStatus(const std::string& target, const std::string& origin) {
        // The upgrade is written by hand as plain HTTP, so that a refusal can be read as an
        // ordinary response with its status. The key is fixed because the accept value in the
        // answer is not checked.
        beast::tcp_stream s(ioc);
        s.expires_after(std::chrono::seconds(5));
        s.connect(Endpoint());
        http::request<http::empty_body> req{http::verb::get, target, 11};
        req.set(http::field::host, authority);
        req.set(http::field::origin, origin);
        req.set(http::field::connection, "Upgrade");
        req.set(http::field::upgrade, "websocket");
        req.set(http::field::sec_websocket_version, "13");
        req.set(http::field::sec_websocket_key, "dGhlIHNhbXBsZSBub25jZQ==");
        http::write(s, req);
        beast::flat_buffer buf;
        http::response<http::string_body> res;
        beast::error_code ec;
        http::read(s, buf, res, ec);
        return static_cast<int>(res.result_int());
    }

    // A WebSocket handshake; the stream when it was taken, the status either way.
    std::unique_ptr<websocket::stream<beast::tcp_stream>> Join(const std::string& code, int& status,
                                                               std::string origin = "") {
        auto ws = std::make_unique<websocket::stream<beast::tcp_stream>>(ioc);
        beast::get_lowest_layer(*ws).expires_after(std::chrono::seconds(5));
        beast::get_lowest_layer(*ws).connect(Endpoint());
        // By default the viewer claims to come from the server's own page; without a matching
        // Origin the feed is refused.
        if (origin.empty()) origin = "http://" + authority;
        // Beast sends no Origin by itself, so the decorator adds it. It has to be set before the
        // handshake, which is when the request is built.
        ws->set_option(websocket::stream_base::decorator(
            [origin](websocket::request_type& r) { r.set(http::field::origin, origin); }));
        websocket::response_type res;
        beast::error_code ec;
        ws->handshake(res, authority, code.empty() ? "/live" : "/live?code=" + code, ec);
        if (ec) {
            status = -1;  // declined (Beast keeps the status to itself: UpgradeStatus asks for it)
            return nullptr;
        }
        status = static_cast<int>(res.result_int());
        beast::get_lowest_layer(*ws).expires_never();
        return ws;
    }

    // The next message, or the close code once the server closed.
    std::string Next(websocket::stream<beast::tcp_stream>& ws, int& closeCode) {
        beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(5));
        beast::flat_buffer buf;
        beast::error_code ec;
        // Beast also answers pings and close frames inside a read, so a closing handshake from the
        // server completes only while somebody is reading.
        ws.read(buf, ec);
        // Three outcomes: 0 for a message, the peer's code after a proper close (1001 for going
        // away, for example), and -1 for any other error. Callers loop while it stays 0.
        closeCode = ec == websocket::error::closed ? ws.reason().code : (ec ? -1 : 0);
        return beast::buffers_to_string(buf.data());
    }

    static constexpr const char* kCode = "K7F2QX";
    // The server's clock in seconds, moved by hand so no test sleeps through a wait. It is atomic
    // because the server may read it while a test changes it, and declared before the server so
    // that it outlives it.
    std::atomic<double> now{1000};
    net::io_context ioc;
    std::unique_ptr<TableServer> server;
    std::string authority;
};

TEST_F(HostileClients, RefusesWhatIsNotTheTablesOwnPageWithTheRightCode) {
    const std::string own = "http://127.0.0.1:" + std::to_string(server->port());
    EXPECT_EQ(Get("/", authority).status, 200);
    EXPECT_EQ(Get("/live?code=K7F2QX", authority, "", "same-origin").status, 204) << "the page's code check";

    // Five misses start a wait, and at most four cases come before the last one, so a 429 cannot
    // take the place of an expected status. A longer list of wrong codes would need the clock
    // moved on.
    struct Case {
        const char* what;
        std::string code, origin;
        int status;
    } cases[] = {
        {"no code", "", own, 401},
        {"a wrong code", "ZZZZZZ", own, 403},
        {"a code much too long", std::string(100, 'A'), own, 403},
        {"a foreign Origin", kCode, "http://evil.example", 403},
        {"an Origin naming another port", kCode, "http://127.0.0.1:1", 403},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpgradeStatus(c.code.empty() ? "/live" : "/live?code=" + c.code, c.origin), c.status) << c.what;
    EXPECT_EQ(Get("/", "table.evil.example:" + std::to_string(server->port())).status, 421) << "DNS rebinding";
    // Neither refusals nor the page's code check count as viewers.
    EXPECT_EQ(server->viewers(), 0);
}

TEST_F(HostileClients, TheSixthWrongCodeWaitsEvenWhenRight) {
    int status = 0;
    const std::string own = "http://" + authority;
    // The fifth wrong code is still answered with 403; the wait it starts is met by the next
    // request, whatever code that one carries.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(UpgradeStatus("/live?code=WRONG" + std::to_string(i), own), 403);
    EXPECT_EQ(UpgradeStatus(std::string("/live?code=") + kCode, own), 429);
    // The code check goes through the same guard as the feed, so it cannot be used to get around
    // the wait.
    const Reply probe = Get("/live?code=K7F2QX", authority, "", "same-origin");
    EXPECT_EQ(probe.status, 429);
    EXPECT_EQ(probe.retryAfter, "1");
    // From 1000 to 1001.5, past the 1 s wait. Had the two requests refused with 429 counted as
    // misses, the wait would have grown to 2 s or more and this join would fail.
    now = now + 1.5;  // the wait is over
    EXPECT_NE(Join(kCode, status), nullptr);
    EXPECT_EQ(status, 101);
}

TEST_F(HostileClients, AJoinedViewerGetsTheStateAndCanChangeNothing) {
    int status = 0, closed = 0;
    auto ws = Join(kCode, status);
    ASSERT_NE(ws, nullptr);
    std::string first = Next(*ws, closed);
    EXPECT_NE(first.find("\"t\":\"state\""), std::string::npos) << first;
    EXPECT_NE(first.find("\"title\":\"T\""), std::string::npos) << first;
    // Whatever a viewer says is read and dropped.
    ws->write(net::buffer(std::string(R"({"t":"state","state":{"game":null}})")));
    server->Publish(R"({"game":{"title":"U"}})");
    std::string next;
    // Ticks may arrive between the two states, so messages are skipped until one holds a state.
    for (int i = 0; i < 20 && next.find("\"state\"") == std::string::npos; ++i) next = Next(*ws, closed);
    EXPECT_NE(next.find("\"title\":\"U\""), std::string::npos) << next;
    // The heartbeat keeps the screens' clocks in step.
    bool tick = false;
    for (int i = 0; i < 20 && !tick; ++i) tick = Next(*ws, closed).find("\"t\":\"tick\"") != std::string::npos;
    EXPECT_TRUE(tick);
}

TEST_F(HostileClients, OversizedAndFloodingViewersAreLetGo) {
    struct Case {
        const char* what;
        std::vector<std::string> messages;
        int closeCode;
    } cases[] = {
        {"a frame over the size limit", {std::string(64 * 1024, 'x')}, websocket::close_code::too_big},
        {"more messages than the rate allows", std::vector<std::string>(40, "hello"), websocket::close_code::policy_error},
    };
    // Both cases share one server, so the first viewer must be gone before the second joins.
    for (const Case& c : cases) {
        int status = 0, closed = 0;
        auto ws = Join(kCode, status);
        ASSERT_NE(ws, nullptr) << c.what;
        beast::error_code ec;
        for (const std::string& m : c.messages) {
            // The server may hang up halfway through the flood; a failed write then ends the
            // sending, and the reads below find out how it closed.
            ws->write(net::buffer(m), ec);
            if (ec) break;
        }
        // State and tick messages already on their way are read past until the close or an error
        // shows up.
        for (int i = 0; i < 50 && closed == 0; ++i) Next(*ws, closed);
        // The close frame may be lost when the server hangs up on a sender
        // whose data it did not read (a reset): let go all the same.
        EXPECT_TRUE(closed == c.closeCode || closed == -1) << c.what << ": " << closed;
        // The client can see the end before the server has dropped the viewer from its count, so
        // the count is polled for up to about a second.
        for (int i = 0; i < 100 && server->viewers() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(server->viewers(), 0) << c.what;
    }
}

TEST_F(HostileClients, The33rdScreenIsTurnedAway) {
    // Keeps the streams alive: destroying one would close its connection and free a place.
    std::vector<std::unique_ptr<websocket::stream<beast::tcp_stream>>> screens;
    int status = 0;
    for (int i = 0; i < 32; ++i) {
        screens.push_back(Join(kCode, status));
        ASSERT_NE(screens.back(), nullptr) << "screen " << i + 1;
    }
    // A handshake can finish on the client's side before the server has counted the viewer, so the
    // count is given time to reach 32.
    for (int i = 0; i < 100 && server->viewers() < 32; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server->viewers(), 32);
    // Code and Origin are both right here, so only the full house can be the reason for the
    // refusal.
    EXPECT_EQ(UpgradeStatus(std::string("/live?code=") + kCode, "http://" + authority), 503);
    // One leaves: there is room again.
    screens.front()->close(websocket::close_code::normal);
    screens.erase(screens.begin());
    // Joining before the server has noticed the departure could still meet a full house.
    for (int i = 0; i < 100 && server->viewers() > 31; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(Join(kCode, status), nullptr);
}

TEST_F(HostileClients, ANewCodeLetsTheOldScreensGoAndStopSaysGoodbye) {
    int status = 0, closed = 0;
    auto ws = Join(kCode, status);
    ASSERT_NE(ws, nullptr);
    server->SetCode("NEW234");
    std::string last;
    // The read that reports the close may bring no text, so the last message that had some is
    // kept: it carries the reason.
    for (int i = 0; i < 20 && closed == 0; ++i) {
        std::string m = Next(*ws, closed);
        if (!m.empty()) last = m;
    }
    EXPECT_NE(last.find("\"reason\":\"code\""), std::string::npos) << last;
    EXPECT_EQ(UpgradeStatus(std::string("/live?code=") + kCode, "http://" + authority), 403);

    auto again = Join("NEW234", status);
    ASSERT_NE(again, nullptr);
    // The screen reads while the host stops, as a browser does.
    std::thread stopper([this] { server->Stop(); });
    // Still holds the first screen's close code, which would end the loop before its first read.
    closed = 0;
    last.clear();
    for (int i = 0; i < 20 && closed == 0; ++i) {
        std::string m = Next(*again, closed);
        if (!m.empty()) last = m;
    }
    // Joined before the checks, because destroying a thread that is still joinable ends the
    // process.
    stopper.join();
    EXPECT_NE(last.find("\"reason\":\"stopped\""), std::string::npos) << last;
    EXPECT_EQ(closed, websocket::close_code::going_away);
}

}  // namespace

namespace {
// The viewer is still connected when the server stops, so the second server has to bind a port
// that was in use a moment ago. Nobody reads on that stream, so Stop must also finish without the
// viewer's answer to its close.
TEST_F(HostileClients, RestartsOnTheSamePort) {
    int status = 0;
    auto ws = Join(kCode, status);
    ASSERT_NE(ws, nullptr);
    // Read while the server runs, since this is the number the system picked and the second server
    // has to ask for it by name.
    const unsigned short port = server->port();
    server->Stop();
    ServerConfig cfg;
    cfg.bindAddress = "127.0.0.1";
    cfg.port = port;
    // Empty page files are enough, as nothing is requested from this server.
    TableServer again(cfg, ViewerFiles{}, kCode, [this] { return now.load(); });
    std::string error;
    EXPECT_TRUE(again.Start(error)) << error;
    again.Stop();
}
}  // namespace
