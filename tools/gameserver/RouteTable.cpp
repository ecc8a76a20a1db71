/*
 * Looks up handlers in a hash map under a key made of method and path, with a list of fallbacks
 * beside it. Nothing here locks.
 */
#include "gameserver/RouteTable.h"

namespace gameserver {

std::string RouteTable::keyOf(std::string_view method, std::string_view path) {
    // HEAD shares the GET key, both when adding and when finding.
    std::string key(method == "HEAD" ? std::string_view("GET") : method);
    key += ' ';
    key += path;
    return key;
}

void RouteTable::add(std::string_view method, std::string_view path, Handler handler) {
    handlers_[keyOf(method, path)] = std::move(handler);
}

const RouteTable::Handler* RouteTable::find(std::string_view method, std::string_view path) const {
    const auto it = handlers_.find(keyOf(method, path));
    return it == handlers_.end() ? nullptr : &it->second;
}

void RouteTable::addFallback(Fallback fallback) {
    fallbacks_.push_back(std::move(fallback));
}

bool RouteTable::answerByFallback(const httplib::Request& req, httplib::Response& res) const {
    // The first fallback that returns true ends the search, so the order of adding decides.
    for (const Fallback& f : fallbacks_)
        if (f(req, res)) return true;
    return false;
}

}  // namespace gameserver
