// Arbitrary bytes as a screen on the network would send them to the table
// view. An even first byte: the bytes are one HTTP request for the parser and
// the request rules. An odd one: a real server on the loopback address gets
// a proper join and then the bytes as WebSocket frames. A refusal, a close
// or a dropped connection is an expected outcome; a crash, a hang or a
// sanitizer report is a defect.
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tableview/JoinCode.h"
#include "tableview/RequestCheck.h"
#include "tableview/TableServer.h"

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using namespace kavrin::tableview;

namespace {

constexpr const char* kCode = "K7F2QX";

void ParseAndCheck(const uint8_t* data, size_t size) {
    http::request_parser<http::empty_body> parser;
    parser.header_limit(4096);
    parser.body_limit(0);
    parser.eager(true);
    beast::error_code ec;
    parser.put(net::buffer(data, size), ec);
    if (ec || !parser.is_header_done()) return;
    const auto& req = parser.get();
    RequestFacts f;
    f.method = std::string(req.method_string());
    f.target = std::string(req.target());
    if (auto it = req.find(http::field::host); it != req.end()) f.host = std::string(it->value());
    if (auto it = req.find(http::field::origin); it != req.end()) f.origin = std::string(it->value());
    if (auto it = req.find("Sec-Fetch-Site"); it != req.end()) f.fetchSite = std::string(it->value());
    f.upgrade = websocket::is_upgrade(req);
    const Verdict v = CheckRequest(f, "127.0.0.1:8390");
    if (v.route == Route::Live || v.route == Route::Probe) (void)SameCode(kCode, v.code);
}

TableServer& Server() {
    static std::unique_ptr<TableServer> server = [] {
        ServerConfig cfg;
        cfg.bindAddress = "127.0.0.1";
        cfg.port = 0;
        cfg.requestTimeoutSeconds = 0.3;  // a half request must not hold the run
        cfg.heartbeatSeconds = 0.1;
        auto s = std::make_unique<TableServer>(cfg, ViewerFiles{"<html></html>", "", "", "{}"}, kCode, nullptr);
        std::string error;
        if (!s->Start(error)) abort();
        s->Publish(R"({"game":{"title":"fuzz"}})");
        return s;
    }();
    return *server;
}

void ThroughTheServer(const uint8_t* data, size_t size) {
    TableServer& server = Server();
    net::io_context ioc;
    const std::string authority = "127.0.0.1:" + std::to_string(server.port());
    websocket::stream<beast::tcp_stream> ws(ioc);
    auto& tcpStream = beast::get_lowest_layer(ws);
    tcpStream.expires_after(std::chrono::seconds(2));
    beast::error_code ec;
    tcpStream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), server.port()), ec);
    if (ec) return;
    ws.set_option(websocket::stream_base::decorator(
        [authority](websocket::request_type& r) { r.set(http::field::origin, "http://" + authority); }));
    ws.handshake(authority, std::string("/live?code=") + kCode, ec);
    if (ec) return;
    // The frames go out raw, under the WebSocket layer: whatever the bytes say.
    net::write(tcpStream.socket(), net::buffer(data, size), ec);
    tcpStream.socket().shutdown(tcp::socket::shutdown_send, ec);
    char buf[4096];
    tcpStream.expires_after(std::chrono::milliseconds(500));
    for (int i = 0; i < 64; ++i) {
        tcpStream.socket().read_some(net::buffer(buf), ec);
        if (ec) break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] % 2 == 0)
        ParseAndCheck(data + 1, size - 1);
    else
        ThroughTheServer(data + 1, size - 1);
    return 0;
}
