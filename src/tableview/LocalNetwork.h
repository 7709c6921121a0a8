#pragma once
// The machine's IPv4 networks, to tell which peers are on the local network
// (the table view answers nobody else) and which address to show the players.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kavrin::tableview {

struct Ipv4Net {
    uint32_t address = 0;  // host order
    uint32_t mask = 0;
    std::string interfaceName;
};

class LocalNetwork {
public:
    LocalNetwork() = default;
    explicit LocalNetwork(std::vector<Ipv4Net> nets) : _nets(std::move(nets)) {}
    // The interfaces that are up now.
    static LocalNetwork Scan();

    // Loopback, a private or link-local range, or a subnet of one of ours.
    bool IsLocalPeer(uint32_t peer) const;
    // The address to show: a private address of an interface that is up
    // (wired or Wi-Fi alike), else any non-loopback one, else none.
    std::optional<uint32_t> ShownAddress() const;
    bool IsOwnAddress(uint32_t address) const;
    const std::vector<Ipv4Net>& nets() const { return _nets; }

    static bool IsLoopback(uint32_t a) { return (a >> 24) == 127; }
    static bool IsPrivateRange(uint32_t a);
    static std::string Format(uint32_t a);
    static std::optional<uint32_t> Parse(const std::string& dotted);

private:
    std::vector<Ipv4Net> _nets;
};

}  // namespace kavrin::tableview
