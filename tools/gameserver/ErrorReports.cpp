/*
 * Accepts the launcher's error reports on one GET route per platform and stores the well-formed
 * ones. answer checks level, text and ran in that order and refuses with status 400 at the first
 * that fails, so a refused request leaves no report. Handlers append while a test may read, which
 * is why both sides take the mutex and received gives a copy.
 */
#include "gameserver/ErrorReports.h"

#include <httplib.h>

#include <cstdlib>
#include <regex>

#include "gameserver/ConfigTemplate.h"
#include "gameserver/LoginSite.h"

namespace gameserver {
namespace {

void refuse(httplib::Response& res, const char* why) {
    res.status = 400;
    res.set_content(std::string(why) + "\n", "text/plain");
}

// A real number from 0 up to 1, written whole.
bool isFraction(const std::string& text) {
    if (text.empty() || text.size() > 32) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "0.5x" fails, as does "1". "nan" fails too, since its
    // comparisons are false.
    return end == text.c_str() + text.size() && value >= 0 && value < 1;
}

}  // namespace

ErrorReports::ErrorReports(std::vector<Platform> platforms) : platforms_(std::move(platforms)) {}

void ErrorReports::addRoutes(RouteTable& routes) {
    for (const Platform& p : platforms_) {
        const std::string path = "/" + p.id + "/" + LoginSite::kServerDir + ConfigTemplate::kServiceFolder + kRequest;
        // The handler refers to an element of platforms_, so the vector must stay unchanged while
        // routes are in use.
        routes.add("GET", path, [this, &p](const auto& req, auto& res) { answer(p, req, res); });
    }
}

void ErrorReports::answer(const Platform& platform, const httplib::Request& req, httplib::Response& res) {
    // "UserId:-1  no file" gives -1 and "no file". Ten digits can exceed 32 bits, hence the 64-bit
    // id.
    static const std::regex text("UserId:(-?[0-9]{1,10})  (.+)");
    std::smatch parts;
    const std::string body = req.get_param_value("text");
    const std::string ran = req.get_param_value("ran");
    // httplib gives an empty string for an absent parameter, so a missing one is refused like a
    // wrong one.
    if (req.get_param_value("level") != "5000") return refuse(res, "bad level");
    if (!std::regex_match(body, parts, text)) return refuse(res, "bad text");
    if (!isFraction(ran)) return refuse(res, "bad ran");
    {
        std::lock_guard lock(mutex_);
        reports_.push_back({platform.id, std::stoll(parts[1].str()), parts[2].str()});
    }
    res.set_content("ok", "text/plain; charset=utf-8");
}

std::vector<ErrorReports::Report> ErrorReports::received() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

}  // namespace gameserver
