/*
 * Serves a read-only web page and a WebSocket feed of the table to screens on the local network.
 * An accepted connection becomes an HttpSession; a feed request with the right code hands its
 * socket to a ViewerSession, which gets the state at once and again at each Publish. One thread,
 * started by Start and joined by Stop, runs the handlers, so the sessions and Impl need no locks
 * among themselves. Calls from other threads leave the code, texts and state under the mutex and
 * post the rest to that thread. Sessions are kept alive by their own pending handlers.
 */
#include "tableview/TableServer.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <fcntl.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <optional>
#include <vector>

#include "tableview/JoinCode.h"
#include "tableview/JoinGuard.h"
#include "tableview/LocalNetwork.h"
#include "tableview/RequestCheck.h"

namespace kavrin::tableview {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using beast::error_code;

namespace {

// A program the app starts (a browser for a link, a helper) must not
// inherit the table view's sockets: it would keep the port after a restart.
void CloseOnExec(int fd) {
    if (fd >= 0) fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

std::chrono::milliseconds Ms(double seconds) { return std::chrono::milliseconds(static_cast<long long>(seconds * 1000)); }

std::string NumberText(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

class ViewerSession;

}  // namespace

struct TableServer::Impl {
    Impl(TableServer& o, ServerConfig c) : owner(o), cfg(std::move(c)), acceptor(ioc), heartbeat(ioc) {}

    TableServer& owner;
    ServerConfig cfg;
    // Declared before the acceptor and the timer, which are built on it and so must go first on
    // destruction. Sessions still held by its handlers are destroyed with it, after the members
    // below: their destructors may touch their own shared connection count but none of those
    // members.
    net::io_context ioc{1};
    tcp::acceptor acceptor;
    net::steady_timer heartbeat;
    LocalNetwork network;
    JoinGuard guard;
    // Counted by the sessions themselves, so a session ended by any path is let go.
    std::shared_ptr<int> connections = std::make_shared<int>(0);
    std::vector<std::weak_ptr<ViewerSession>> viewers;
    // Handshakes begun but not finished: they are not in viewers yet but take a place in the
    // limit.
    int pendingViewers = 0;
    bool stopping = false;

    double Now() const { return owner._clock(); }
    const ViewerFiles& files() const { return owner._files; }
    void Refused() { ++owner._refusals; }
    // Copies under one lock, so the code, texts and state asked for belong together, and no lock
    // is held while anything is sent.
    std::string Snapshot(std::string* code = nullptr, std::string* texts = nullptr) const {
        std::lock_guard<std::mutex> lock(owner._mutex);
        if (code) *code = owner._code;
        if (texts) *texts = owner._texts;
        return owner._state;
    }
    std::string StateMessage() const { return "{\"t\":\"state\",\"now\":" + NumberText(Now()) + ",\"state\":" + Snapshot() + "}"; }

    void Accept();
    void Beat();
    void Broadcast(const std::shared_ptr<const std::string>& msg);
    void Goodbye(const std::string& reason);
    void CountViewers();
};

namespace {

// One viewer's live feed. Everything it sends is read and dropped: a
// viewer cannot change the game. What it may send is bounded in size and
// rate; past that it is let go.
class ViewerSession : public std::enable_shared_from_this<ViewerSession> {
public:
    ViewerSession(TableServer::Impl& impl, tcp::socket&& socket, std::shared_ptr<int> connections)
        : _impl(impl), _ws(std::move(socket)), _connections(std::move(connections)) {}
    ~ViewerSession() { --*_connections; }

    void Run(http::request<http::empty_body> request, std::string code) {
        _code = std::move(code);
        websocket::stream_base::timeout t;
        t.handshake_timeout = Ms(_impl.cfg.requestTimeoutSeconds);
        // A screen that vanished (its Wi-Fi gone) is found by the pings.
        t.idle_timeout = Ms(std::max(6.0, _impl.cfg.heartbeatSeconds * 6));
        // The idle limit is six heartbeats but at least 6 s: beats of 2 s give 12 s, beats of 0.5
        // s give 6 s rather than 3. A ping goes out when half of it has passed in silence.
        t.keep_alive_pings = true;
        _ws.set_option(t);
        _ws.read_message_max(_impl.cfg.maxMessageBytes);
        _ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& res) { res.set(http::field::server, "kavrin-table-view"); }));
        // Taken here and given back in OnAccept on success and failure alike, so Join counts this
        // screen in between.
        ++_impl.pendingViewers;
        _ws.async_accept(request, beast::bind_front_handler(&ViewerSession::OnAccept, shared_from_this()));
    }

    void Send(std::shared_ptr<const std::string> msg) {
        if (_closing) return;
        // A screen that cannot keep up gets its connection back rather than
        // a growing queue; it reconnects and gets the latest state.
        if (_queue.size() >= 32) {
            Close(websocket::close_code::try_again_later);
            return;
        }
        _queue.push_back(std::move(msg));
        // Only one write may be under way at a time; a queue of one means none was, while a longer
        // one is worked off by OnWrite.
        if (_queue.size() == 1) Write();
    }

    // After what is queued (a goodbye) has gone out.
    void Close(websocket::close_code code) {
        if (_closing) return;
        // Set at once, so Send takes nothing more and joined turns false, while messages already
        // queued still go out before the closing frame.
        _closing = true;
        _closeRequested = true;
        _closeCode = code;
        if (_queue.empty()) SendClose();
    }

    void Cut() {
        error_code ec;
        beast::get_lowest_layer(_ws).socket().close(ec);
    }

    bool joined() const { return _joined && !_closing; }

private:
    void OnAccept(error_code ec) {
        --_impl.pendingViewers;
        if (ec) return;
        _joined = true;
        std::string current;
        // This session is not in viewers during the handshake, so a Goodbye in that time passes it
        // by. A change after this check is caught too, since its Goodbye runs later on this same
        // thread and finds the session listed.
        _impl.Snapshot(&current);
        if (!SameCode(current, _code)) {
            // The code changed while this screen was joining with the old one.
            Send(std::make_shared<const std::string>("{\"t\":\"bye\",\"reason\":\"code\"}"));
            Close(websocket::close_code::going_away);
            return;
        }
        _impl.viewers.push_back(weak_from_this());
        _impl.CountViewers();
        Send(std::make_shared<const std::string>(_impl.StateMessage()));
        Read();
    }

    void SendClose() {
        if (_closeSent || _left) return;
        _closeSent = true;
        _ws.async_close(_closeCode, [self = shared_from_this()](error_code) { self->Left(); });
    }

    void Read() { _ws.async_read(_buffer, beast::bind_front_handler(&ViewerSession::OnRead, shared_from_this())); }

    void OnRead(error_code ec, size_t) {
        if (ec) {
            Left();
            return;
        }
        _buffer.consume(_buffer.size());
        const double now = _impl.Now();
        // A sliding window of ten seconds. With a limit of 5 and messages at 0, 2, 4, 6 and 8, a
        // sixth at 9 makes six and closes the feed; at 10.5 the one at 0 has dropped out and it
        // passes.
        _received.push_back(now);
        while (!_received.empty() && _received.front() < now - 10) _received.pop_front();
        if (static_cast<int>(_received.size()) > _impl.cfg.maxMessagesPerTenSeconds) {
            Close(websocket::close_code::policy_error);
            return;
        }
        Read();
    }

    void Write() {
        _ws.text(true);
        // The buffer only points at the string, which is why it stays at the front of the queue
        // until OnWrite takes it off.
        _ws.async_write(net::buffer(*_queue.front()), beast::bind_front_handler(&ViewerSession::OnWrite, shared_from_this()));
    }

    void OnWrite(error_code ec, size_t) {
        if (ec) {
            _queue.clear();
            Left();
            return;
        }
        _queue.pop_front();
        if (!_queue.empty())
            Write();
        else if (_closeRequested)
            SendClose();
    }

    // Reached from a failed read, a failed write or the end of the close, possibly more than one
    // of them, so only the first counts. The object itself goes when its last handler lets go of
    // it.
    void Left() {
        if (_left) return;
        _left = true;
        _closing = true;
        _impl.CountViewers();
    }

    TableServer::Impl& _impl;
    websocket::stream<beast::tcp_stream> _ws;
    std::shared_ptr<int> _connections;
    std::string _code;  // the code it joined with
    beast::flat_buffer _buffer;
    std::deque<std::shared_ptr<const std::string>> _queue;
    std::deque<double> _received;
    bool _joined = false, _closing = false, _left = false;
    bool _closeRequested = false, _closeSent = false;
    websocket::close_code _closeCode = websocket::close_code::normal;
};

// One HTTP connection: the page and its files, or the way into the feed.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(TableServer::Impl& impl, tcp::socket&& socket, uint32_t peer, std::string authority,
                std::shared_ptr<int> connections)
        : _impl(impl), _stream(std::move(socket)), _peer(peer), _authority(std::move(authority)),
          _connections(std::move(connections)) {}
    ~HttpSession() {
        if (_connections) --*_connections;
    }

    // Serves one request and is called again by Reply while the connection is kept alive, for at
    // most 32 requests. A parser takes a single message, so each round gets a new one, while
    // _buffer stays because it may already hold the start of the next request.
    void Run() {
        if (++_requests > 32) return Shut();
        _parser.emplace();
        _parser->header_limit(4096);
        _parser->body_limit(0);
        _stream.expires_after(Ms(_impl.cfg.requestTimeoutSeconds));
        http::async_read(_stream, _buffer, *_parser, beast::bind_front_handler(&HttpSession::OnRead, shared_from_this()));
    }

private:
    void OnRead(error_code ec, size_t) {
        if (ec == http::error::end_of_stream) return Shut();
        if (ec) {
            // A request the parser cannot take (too long, a body, not HTTP):
            // say so when the line still reads as HTTP, then hang up.
            if (ec != beast::error::timeout && ec != net::error::operation_aborted) Refuse(400, "bad request", false);
            return;
        }
        http::request<http::empty_body>& req = _parser->get();
        RequestFacts facts;
        facts.method = std::string(req.method_string());
        facts.target = std::string(req.target());
        if (auto it = req.find(http::field::host); it != req.end()) facts.host = std::string(it->value());
        if (auto it = req.find(http::field::origin); it != req.end()) facts.origin = std::string(it->value());
        if (auto it = req.find("Sec-Fetch-Site"); it != req.end()) facts.fetchSite = std::string(it->value());
        facts.upgrade = websocket::is_upgrade(req);
        const Verdict v = CheckRequest(facts, _authority);
        switch (v.route) {
        case Route::Refused: return Refuse(v.status, v.reason, false);
        case Route::Page: return Reply(_impl.files().page, "text/html; charset=utf-8", req.keep_alive());
        case Route::Style: return Reply(_impl.files().style, "text/css; charset=utf-8", req.keep_alive());
        case Route::Script: return Reply(_impl.files().script, "text/javascript; charset=utf-8", req.keep_alive());
        case Route::Texts: {
            // SetTexts may replace these from another thread, so unlike the other files they are
            // copied under the lock.
            std::string texts;
            _impl.Snapshot(nullptr, &texts);
            return Reply(texts, "application/json; charset=utf-8", req.keep_alive());
        }
        case Route::Icon: return Reply("", "image/x-icon", req.keep_alive(), http::status::no_content);
        case Route::Live:
        case Route::Probe: return Join(v.code, std::move(req), v.route == Route::Probe);
        }
    }

    // A probe and a real join go through the same checks, so a probe with a wrong code counts as a
    // miss and an accepted one clears the count. The order matters: an address that must wait is
    // refused before its code is compared, so the answer tells nothing about that code.
    void Join(const std::string& typed, http::request<http::empty_body>&& req, bool probe) {
        const double now = _impl.Now();
        const double wait = _impl.guard.WaitFor(_peer, now);
        if (wait > 0) return Refuse(429, "too many wrong codes: wait and try again", true, wait);
        std::string code;
        _impl.Snapshot(&code);
        if (!SameCode(code, typed)) {
            _impl.guard.Failed(_peer, now);
            return Refuse(403, "wrong join code", false);
        }
        // Handshakes still under way count as well: with room for 4, three joined and one pending
        // refuse the next.
        int live = 0;
        for (auto& w : _impl.viewers)
            if (auto s = w.lock(); s && s->joined()) ++live;
        if (live + _impl.pendingViewers >= _impl.cfg.maxViewers) return Refuse(503, "the table already has all the screens it takes", true, 30);
        _impl.guard.Succeeded(_peer);
        if (probe) return Reply("", "text/plain", req.keep_alive(), http::status::no_content);
        // The HTTP deadline ends here; the feed sets its own timeouts in ViewerSession::Run.
        _stream.expires_never();
        auto viewer = std::make_shared<ViewerSession>(_impl, _stream.release_socket(), _connections);
        _connections.reset();  // the count moves to the viewer
        viewer->Run(std::move(req), code);
    }

    void Reply(const std::string& body, const char* type, bool keepAlive, http::status status = http::status::ok) {
        auto res = std::make_shared<http::response<http::string_body>>(status, 11);
        res->set(http::field::server, "kavrin-table-view");
        res->set(http::field::content_type, type);
        res->set(http::field::cache_control, "no-store");
        res->set("X-Content-Type-Options", "nosniff");
        res->set("X-Frame-Options", "DENY");
        res->set("Referrer-Policy", "no-referrer");
        // connect-src names the ws address as well, since some browsers do not count a WebSocket
        // as 'self'.
        res->set("Content-Security-Policy",
                 "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; connect-src 'self' ws://" +
                     _authority + "; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
        res->keep_alive(keepAlive);
        res->body() = body;
        res->prepare_payload();
        // The handler holds res because the write reads from it until it is done.
        http::async_write(_stream, *res, [self = shared_from_this(), res, keepAlive](error_code ec, size_t) {
            if (ec) return;
            if (keepAlive)
                self->Run();
            else
                self->Shut();
        });
    }

    void Refuse(int status, const std::string& reason, bool retryable, double retryAfter = 0) {
        _impl.Refused();
        auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(status), 11);
        res->set(http::field::server, "kavrin-table-view");
        res->set(http::field::content_type, "text/plain; charset=utf-8");
        res->set(http::field::cache_control, "no-store");
        // Whole seconds, rounded up: 0.4 gives 1, where cutting off would say 0 and invite a retry
        // too early.
        if (retryable && retryAfter > 0) res->set(http::field::retry_after, std::to_string(static_cast<int>(retryAfter + 0.999)));
        res->keep_alive(false);
        res->body() = reason + "\n";
        res->prepare_payload();
        http::async_write(_stream, *res, [self = shared_from_this(), res](error_code, size_t) { self->Shut(); });
    }

    // Ends the sending side first, so the client sees the end of the stream after the last answer;
    // errors are ignored, as the peer may be gone already.
    void Shut() {
        error_code ec;
        _stream.socket().shutdown(tcp::socket::shutdown_send, ec);
        _stream.close();
    }

    TableServer::Impl& _impl;
    beast::tcp_stream _stream;
    uint32_t _peer;
    std::string _authority;
    std::shared_ptr<int> _connections;
    beast::flat_buffer _buffer{8192};
    std::optional<http::request_parser<http::empty_body>> _parser;
    int _requests = 0;
};

}  // namespace

void TableServer::Impl::Accept() {
    acceptor.async_accept([this](error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || stopping) return;
        if (!ec) {
            CloseOnExec(socket.native_handle());
            error_code e1, e2;
            const tcp::endpoint peer = socket.remote_endpoint(e1);
            // The server may be bound to all interfaces, so the address this client reached is
            // asked of the socket itself; CheckRequest holds the Host header against it.
            const tcp::endpoint local = socket.local_endpoint(e2);
            const bool v4 = !e1 && !e2 && peer.address().is_v4() && local.address().is_v4();
            const uint32_t peerAddress = v4 ? peer.address().to_v4().to_uint() : 0;
            if (!v4 || !network.IsLocalPeer(peerAddress) || *connections >= cfg.maxConnections) {
                // Not from the local network, or too many at once: no answer at all.
                ++owner._refusals;
                socket.close(e1);
            } else {
                owner._reached = true;
                ++*connections;
                const std::string authority = Authority(local.address().to_v4().to_string(), local.port());
                std::make_shared<HttpSession>(*this, std::move(socket), peerAddress, authority, connections)->Run();
            }
        }
        Accept();
    });
}

// Each tick arms the next one. Its Broadcast also clears ended sessions out of viewers when
// nothing is published.
void TableServer::Impl::Beat() {
    heartbeat.expires_after(Ms(cfg.heartbeatSeconds));
    heartbeat.async_wait([this](error_code ec) {
        if (ec || stopping) return;
        Broadcast(std::make_shared<const std::string>("{\"t\":\"tick\",\"now\":" + NumberText(Now()) + "}"));
        Beat();
    });
}

void TableServer::Impl::Broadcast(const std::shared_ptr<const std::string>& msg) {
    std::vector<std::weak_ptr<ViewerSession>> keep;
    for (auto& w : viewers)
        if (auto s = w.lock(); s && s->joined()) {
            s->Send(msg);
            keep.push_back(w);
        }
    viewers.swap(keep);
}

// The reason goes into the JSON unescaped, so it must be a plain word. The message is sent before
// Close, since Send ignores anything after it. Clearing the list ends no session, as their
// handlers hold them until the closing is done.
void TableServer::Impl::Goodbye(const std::string& reason) {
    auto bye = std::make_shared<const std::string>("{\"t\":\"bye\",\"reason\":\"" + reason + "\"}");
    for (auto& w : viewers)
        if (auto s = w.lock(); s && s->joined()) {
            s->Send(bye);
            s->Close(websocket::close_code::going_away);
        }
    viewers.clear();
    CountViewers();
}

void TableServer::Impl::CountViewers() {
    int n = 0;
    for (auto& w : viewers)
        if (auto s = w.lock(); s && s->joined()) ++n;
    owner._viewers = n;
}

// ---------------------------------------------------------------- the owner

TableServer::TableServer(ServerConfig config, ViewerFiles files, std::string code, Clock clock)
    : _config(std::move(config)), _files(std::move(files)), _clock(std::move(clock)), _code(std::move(code)) {
    if (!_clock)
        _clock = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    _texts = _files.texts.empty() ? "{}" : _files.texts;
}

TableServer::~TableServer() { Stop(); }

bool TableServer::Start(std::string& error) {
    if (_running) return true;
    // Built aside and moved into _impl only once the port is listening, so a failed start leaves
    // no half-open server behind and can be tried again.
    auto impl = std::make_unique<Impl>(*this, _config);
    impl->network = LocalNetwork::Scan();
    error_code ec;
    const net::ip::address address = net::ip::make_address(_config.bindAddress, ec);
    if (ec || !address.is_v4()) {
        error = "not an IPv4 address: " + _config.bindAddress;
        return false;
    }
    const tcp::endpoint endpoint(address, _config.port);
    impl->acceptor.open(endpoint.protocol(), ec);
    if (!ec) CloseOnExec(impl->acceptor.native_handle());
    if (!ec) impl->acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) impl->acceptor.bind(endpoint, ec);
    if (!ec) impl->acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = ec == net::error::address_in_use ? "in use" : ec.message();
        return false;
    }
    // Read back from the socket, since a configured port of 0 lets the system choose one.
    _port = impl->acceptor.local_endpoint().port();
    _impl = std::move(impl);
    // These give the io context its first work before the thread starts; with none, run would
    // return at once.
    _impl->Accept();
    _impl->Beat();
    _running = true;
    _thread = std::thread([this] { _impl->ioc.run(); });
    return true;
}

// The teardown runs on the io thread, where the sessions live, and Stop waits for it to end; so it
// must not be called from that thread, which would be waiting for itself.
void TableServer::Stop() {
    if (!_running) return;
    Impl* impl = _impl.get();
    net::post(impl->ioc, [impl] {
        impl->stopping = true;
        error_code ec;
        impl->acceptor.close(ec);
        impl->heartbeat.cancel();
        impl->Goodbye("stopped");
        // The goodbyes and closing handshakes get a moment; then everything ends.
        auto timer = std::make_shared<net::steady_timer>(impl->ioc, std::chrono::milliseconds(300));
        timer->async_wait([impl, timer](error_code) { impl->ioc.stop(); });
    });
    if (_thread.joinable()) _thread.join();
    _impl.reset();  // the sessions' handlers go with their io context
    _running = false;
    _viewers = 0;
}

// The state is stored even when not running, so the first screen after a start gets it. The
// message is built later on the io thread from the newest state: after A and B in quick succession
// B may go out twice, but never A after B.
void TableServer::Publish(std::string stateJson) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _state = std::move(stateJson);
    }
    if (!_running) return;
    Impl* impl = _impl.get();
    net::post(impl->ioc, [impl] { impl->Broadcast(std::make_shared<const std::string>(impl->StateMessage())); });
}

// The new code is in place before the goodbyes go out, so a screen that comes straight back must
// have it.
void TableServer::SetCode(std::string code) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _code = std::move(code);
    }
    if (!_running) return;
    Impl* impl = _impl.get();
    net::post(impl->ioc, [impl] { impl->Goodbye("code"); });
}

void TableServer::SetTexts(std::string textsJson) {
    std::lock_guard<std::mutex> lock(_mutex);
    _texts = std::move(textsJson);
}

// Cuts the connections without a goodbye, unlike Stop and SetCode; the ended entries stay listed
// until the next Broadcast or Goodbye.
void TableServer::DropViewers() {
    if (!_running) return;
    Impl* impl = _impl.get();
    net::post(impl->ioc, [impl] {
        for (auto& w : impl->viewers)
            if (auto s = w.lock()) s->Cut();
    });
}

}  // namespace kavrin::tableview
