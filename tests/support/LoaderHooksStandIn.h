// The host's hooks on the runtime's movie-loader class, stood in for a test on the virtual clock:
// "__cacheGet" and "__softGet" answer from files the test holds, "__isMissing" from its missing list, "__lofix"
// passes bytes through the test's patch, and every call is noted. The hooks installed before come
// back when the stand-in goes.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "flash/core/ClassInfo.h"
#include "flash/utils/ByteArray.h"

namespace testsupport {

class LoaderHooksStandIn {
public:
    LoaderHooksStandIn();
    ~LoaderHooksStandIn();
    LoaderHooksStandIn(const LoaderHooksStandIn&) = delete;
    LoaderHooksStandIn& operator=(const LoaderHooksStandIn&) = delete;

    // Any cache key of the address ("ttl|<address>?<query>", "md5|<address>", ...) finds a copy of
    // these bytes; the fetcher hands them on 1 ms later.
    void hold(const std::u16string& address, const std::string& bytes);
    // The first attempt at the address fails at once.
    void missing(const std::u16string& address);

    // What "__lofix" gives for the bytes about to be loaded; unchanged by default.
    std::function<std::string(const std::string&)> patch;

    // "__cacheGet <address>", "__softGet <address>", "__isMissing <address>", "__lofix <byte count>" in call order.
    std::vector<std::string> calls;
    // The addresses of the cache lookups, in call order: one per transfer of a held address.
    std::vector<std::u16string> fetched;

private:
    void install(const std::u16string& name, flash::PrototypeFn fn);

    std::shared_ptr<flash::ClassInfo> loaderClass_;
    std::map<std::u16string, flash::PrototypeFn> before_;
    std::map<std::u16string, std::string> held_;
    std::set<std::u16string> missing_;
};

}  // namespace testsupport
