#pragma once
// The table view as the game sees it: it keeps what the players' screen
// shows that the table may see (the countdown, the last card, a hint put on
// the table, time over, the victory) and, while switched on, serves it to
// the screens that joined with the code.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/TableFeed.h"
#include "tableview/TableServer.h"

namespace kavrin::tableview {

struct HostOptions {
    std::string bindAddress = "0.0.0.0";
    unsigned short port = kDefaultPort;
    bool exactPort = false;  // the command line's port or nothing; else the next free one nearby
    bool pinned = false;     // started from the command line: lives as long as the program
    TableServer::Clock clock;  // monotonic seconds (tests may give their own)
    ServerConfig server;       // limits
    static constexpr unsigned short kDefaultPort = 8390;
};

class TableViewHost : public TableFeed {
public:
    explicit TableViewHost(HostOptions options = {});
    ~TableViewHost() override;

    void GameOpened(const std::string& title) override;
    void GameClosed() override;
    void Clock(const TableClock& clock) override;
    void Card(const TableCard& card) override;
    void Hint(const TableHint* hint) override;
    void TimeOver() override;
    void Victory(int stars, const std::string& playingTime) override;

    bool Start() override;
    void Stop() override;
    void NewCode() override;
    TableStatus Status() const override;
    bool pinned() const override { return _options.pinned; }

    // Tests and the benchmark look inside.
    TableServer* server() const { return _server.get(); }
    const nlohmann::json& state() const { return _state; }
    double Now() const { return _clock(); }

    // The viewer's words in the current language.
    static nlohmann::json ViewerTexts();

private:
    void Publish();
    bool LoadFiles(ViewerFiles& files, std::string& problem) const;

    HostOptions _options;
    TableServer::Clock _clock;
    std::unique_ptr<TableServer> _server;
    std::string _code;
    std::string _address;  // shown to the players
    unsigned short _port = 0;
    double _startedAt = 0;
    std::string _problem;
    int _generation = 0;
    int _cardCount = 0;
    nlohmann::json _state;
    mutable std::string _qrFor;  // the QR code is drawn once per address and code
    mutable int _qrSize = 0;
    mutable std::vector<uint8_t> _qrModules;
};

}  // namespace kavrin::tableview
