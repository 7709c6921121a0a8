/*
 * Reads the machine's IPv4 interfaces into a list and answers questions from it: whether a peer is
 * local, whether an address is ours, which one to show. Addresses and masks are held in host byte
 * order; Scan and Parse convert from network order, so the shifts and masks here work on plain
 * numbers.
 */
#include "tableview/LocalNetwork.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdio>

namespace kavrin::tableview {

LocalNetwork LocalNetwork::Scan() {
    std::vector<Ipv4Net> nets;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return LocalNetwork();
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface may carry no address at all, so the pointer is tested before its family is
        // read.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
        Ipv4Net n;
        n.address = ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
        // Without a netmask the network is the single address itself.
        n.mask = i->ifa_netmask ? ntohl(reinterpret_cast<sockaddr_in*>(i->ifa_netmask)->sin_addr.s_addr) : 0xffffffffu;
        n.interfaceName = i->ifa_name ? i->ifa_name : "";
        nets.push_back(n);
    }
    freeifaddrs(list);
    return LocalNetwork(std::move(nets));
}

bool LocalNetwork::IsPrivateRange(uint32_t a) {
    return (a >> 24) == 10 ||                 // 10.0.0.0/8
           (a >> 20) == ((172u << 4) | 1) ||  // 172.16.0.0/12
           (a >> 16) == ((192u << 8) | 168) ||  // 192.168.0.0/16
           (a >> 16) == ((169u << 8) | 254);   // 169.254.0.0/16, link-local
}

bool LocalNetwork::IsLocalPeer(uint32_t peer) const {
    if (IsLoopback(peer) || IsPrivateRange(peer)) return true;
    for (const Ipv4Net& n : _nets)
        if (!IsLoopback(n.address) && n.mask != 0 && (peer & n.mask) == (n.address & n.mask)) return true;
    return false;
}

bool LocalNetwork::IsOwnAddress(uint32_t address) const {
    for (const Ipv4Net& n : _nets)
        if (n.address == address) return true;
    return false;
}

std::optional<uint32_t> LocalNetwork::ShownAddress() const {
    // Link-local addresses count as private above, so they are left to the second pass.
    for (const Ipv4Net& n : _nets)
        if (!IsLoopback(n.address) && IsPrivateRange(n.address) && (n.address >> 16) != ((169u << 8) | 254)) return n.address;
    for (const Ipv4Net& n : _nets)
        if (!IsLoopback(n.address)) return n.address;
    return std::nullopt;
}

std::string LocalNetwork::Format(uint32_t a) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", a >> 24, (a >> 16) & 255, (a >> 8) & 255, a & 255);
    return buf;
}

std::optional<uint32_t> LocalNetwork::Parse(const std::string& dotted) {
    in_addr a{};
    if (dotted.size() > 15 || inet_pton(AF_INET, dotted.c_str(), &a) != 1) return std::nullopt;
    return ntohl(a.s_addr);
}

}  // namespace kavrin::tableview
