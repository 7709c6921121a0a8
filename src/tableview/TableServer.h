#pragma once
// The table view's network side: a small HTTP + WebSocket server on its own
// thread. It serves the viewer page from memory and pushes the game's state
// to every joined screen; it reads nothing from them but their presence.
// The game thread talks to it only through the thread-safe calls below.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kavrin::tableview {

struct ViewerFiles {
    std::string page, style, script, texts;  // HTML, CSS, JavaScript, JSON
};

struct ServerConfig {
    std::string bindAddress = "0.0.0.0";
    unsigned short port = 0;          // 0: any free port (tests)
    int maxViewers = 32;
    int maxConnections = 64;          // sockets of any kind, viewers included
    size_t maxMessageBytes = 1024;    // a viewer has nothing to say; pings fit
    int maxMessagesPerTenSeconds = 20;
    double heartbeatSeconds = 5;      // keeps the screens' clocks in step and finds dead links
    double requestTimeoutSeconds = 10;
};

class TableServer {
public:
    using Clock = std::function<double()>;  // seconds, monotonic

    TableServer(ServerConfig config, ViewerFiles files, std::string code, Clock clock);
    ~TableServer();
    TableServer(const TableServer&) = delete;
    TableServer& operator=(const TableServer&) = delete;

    // Binds and starts the thread; false with a readable `error`.
    bool Start(std::string& error);
    // Says goodbye to every screen, closes everything, joins the thread.
    void Stop();
    bool running() const { return _running; }
    unsigned short port() const { return _port; }

    // The state every screen shows (a JSON object); kept for screens that join later.
    void Publish(std::string stateJson);
    // A new code: screens joined with the old one are let go.
    void SetCode(std::string code);
    void SetTexts(std::string textsJson);
    // Cuts every viewer's connection without a goodbye, as a network gap would.
    void DropViewers();

    int viewers() const { return _viewers; }
    bool everReached() const { return _reached; }
    long long refusals() const { return _refusals; }

    struct Impl;

private:
    ServerConfig _config;
    ViewerFiles _files;
    Clock _clock;
    mutable std::mutex _mutex;  // guards the three below (game thread and network thread)
    std::string _code;
    std::string _state = "{}";
    std::string _texts;
    std::unique_ptr<Impl> _impl;
    std::thread _thread;
    std::atomic<bool> _running{false};
    std::atomic<int> _viewers{0};
    std::atomic<bool> _reached{false};
    std::atomic<long long> _refusals{0};
    unsigned short _port = 0;
};

}  // namespace kavrin::tableview
