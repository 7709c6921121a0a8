// The table view's cost to the host: it serves 32 screens for ten minutes
// (--seconds to change) while a game goes on (the countdown jumps, pauses
// and a card now and then). The screens are a separate process of plain
// WebSocket clients, so what is measured is the host alone: the CPU its
// process spends per second of the run, and its resident memory over what
// it held before the table view started.
//   table view cpu: N %   (of one core)
//   table view rss: N MB
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "game/TableFeed.h"
#include "tableview/TableViewHost.h"

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

double Steady() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double RssMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

// One screen: joins and reads until the end; counts what it got.
struct Screen : std::enable_shared_from_this<Screen> {
    explicit Screen(net::io_context& ioc) : ws(ioc) {}
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buf;
    long messages = 0;
    void Read() {
        ws.async_read(buf, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return;
            ++self->messages;
            self->buf.consume(self->buf.size());
            self->Read();
        });
    }
};

// The screens' process: exits 0 when every screen joined and kept receiving.
int RunScreens(unsigned short port, const std::string& code, int count, double seconds) {
    net::io_context ioc;
    const std::string authority = "127.0.0.1:" + std::to_string(port);
    std::vector<std::shared_ptr<Screen>> screens;
    for (int i = 0; i < count; ++i) {
        auto s = std::make_shared<Screen>(ioc);
        beast::error_code ec;
        beast::get_lowest_layer(s->ws).connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port), ec);
        s->ws.set_option(websocket::stream_base::decorator(
            [authority](websocket::request_type& r) { r.set(beast::http::field::origin, "http://" + authority); }));
        if (!ec) s->ws.handshake(authority, "/live?code=" + code, ec);
        if (ec) {
            std::fprintf(stderr, "screen %d could not join: %s\n", i + 1, ec.message().c_str());
            return 1;
        }
        s->Read();
        screens.push_back(s);
    }
    ioc.run_for(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
    long least = -1;
    for (auto& s : screens) least = least < 0 ? s->messages : std::min(least, s->messages);
    std::fprintf(stderr, "screens: %d joined, the least fed got %ld messages\n", count, least);
    return least > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 600;
    int viewers = 32;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds")) seconds = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--viewers")) viewers = std::atoi(argv[++i]);
    }
    engine::Resources::SetRoot(std::string(KAVRIN_SOURCE_DIR) + "/assets/resources");
    engine::Prefs::OpenInMemory();

    kavrin::tableview::HostOptions o;
    o.bindAddress = "127.0.0.1";
    o.port = 0;
    kavrin::tableview::TableViewHost host(o);
    kavrin::TableFeed& feed = host;
    feed.GameOpened("Benchmark");

    const double rss0 = RssMb();
    if (!host.Start()) {
        std::fprintf(stderr, "the table view did not start: %s\n", host.Status().problem.c_str());
        return 1;
    }
    const kavrin::TableStatus st = host.Status();
    const unsigned short port = host.server()->port();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(RunScreens(port, st.code, viewers, seconds + 2));
    for (int i = 0; i < 200 && host.Status().viewers < viewers; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::printf("screens joined: %d\n", host.Status().viewers);

    // The game: the countdown runs; every minute a card, every ninety
    // seconds a penalty, every five minutes a pause of ten seconds.
    const double start = Steady(), cpu0 = CpuSeconds();
    double remaining = 3600;
    kavrin::TableClock clock;
    clock.running = true;
    clock.remaining = remaining;
    feed.Clock(clock);
    int second = 0;
    while (Steady() - start < seconds) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ++second;
        remaining -= 1;
        clock.alertSeconds = 0;
        if (second % 60 == 0) {
            kavrin::TableCard card;
            card.number = std::to_string(1000 + second / 60);
            card.text = "The drawer opens: inside, a brass key and a note in a hurried hand.";
            card.take = {"12", "35"};
            feed.Card(card);
        }
        if (second % 90 == 0) {
            remaining -= 60;
            clock.alertSeconds = 3;
        }
        if (second % 300 == 0) clock.running = false;
        if (second % 300 == 10) clock.running = true;
        clock.remaining = remaining;
        feed.Clock(clock);
    }
    const double wall = Steady() - start, cpu = CpuSeconds() - cpu0;
    const double rss = RssMb();
    int status = 0;
    waitpid(child, &status, 0);
    host.Stop();
    const bool screensOk = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf("screens kept: %s\n", screensOk ? "all" : "NOT ALL");
    std::printf("table view cpu: %.2f %%\n", 100 * cpu / wall);
    std::printf("table view rss: %.1f MB\n", rss - rss0);
    return screensOk ? 0 : 1;
}
