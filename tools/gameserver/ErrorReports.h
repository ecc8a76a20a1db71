// The web service's "logReuest": the launcher's error report when it cannot start the game
// client. A GET with level 5000, a text "UserId:<id>  <message>" and a fresh real ran from 0 up to
// 1; anything else is refused. The reports received are kept for tests.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "gameserver/RouteTable.h"
#include "gameserver/ServerConfig.h"

namespace gameserver {

class ErrorReports {
public:
    static constexpr const char* kRequest = "logReuest";

    struct Report {
        std::string platformId;
        int64_t userId = 0;
        std::string message;  // the text after the user id and its two blanks
    };

    explicit ErrorReports(std::vector<Platform> platforms);
    void addRoutes(RouteTable& routes);
    // The accepted reports, in arrival order.
    std::vector<Report> received() const;

private:
    void answer(const Platform& platform, const httplib::Request& req, httplib::Response& res);

    std::vector<Platform> platforms_;
    mutable std::mutex mutex_;
    std::vector<Report> reports_;
};

}  // namespace gameserver
