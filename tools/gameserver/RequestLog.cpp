/*
 * Turns each request into a self-contained entry and appends it to a list guarded by one mutex.
 * Parsing splits the query and, for a form, the body into decoded fields; record then gives the
 * entry a number, which noteSent later uses to fill in the size of the answer. The reading methods
 * return copies or sums, so callers hold nothing that a later request could change.
 */
#include "gameserver/RequestLog.h"

#include <httplib.h>

namespace gameserver {
namespace {

// "a=1&b=x%20y" in order; "+" is a blank, as forms send it.
void addFields(const std::string& text, std::vector<std::pair<std::string, std::string>>& out) {
    size_t at = 0;
    // Allowing at to equal the size handles a trailing "&": "a=1&" gives one empty last item,
    // which is skipped. For "a=1", at becomes 4, past the size of 3, and the loop ends.
    while (at <= text.size() && !text.empty()) {
        size_t end = text.find('&', at);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(at, end - at);
        if (!item.empty()) {
            // The split comes before the decoding, so an encoded "&" or "=" stays part of its
            // value. An item without "=" becomes a name with an empty value.
            const size_t eq = item.find('=');
            const std::string name = item.substr(0, eq);
            const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
            out.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
        }
        at = end + 1;
    }
}

bool isForm(const httplib::Request& request) {
    // Only the start is compared, so a charset parameter after the type does no harm.
    return request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
}

}  // namespace

std::optional<std::string> LoggedRequest::field(std::string_view name) const {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return std::nullopt;
}

uint64_t RequestLog::record(const httplib::Request& request, bool tls) {
    LoggedRequest entry;
    entry.method = request.method;
    entry.path = request.path;
    const size_t q = request.target.find('?');
    if (q != std::string::npos) entry.query = request.target.substr(q + 1);
    entry.host = request.get_header_value("Host");
    entry.tls = tls;
    addFields(entry.query, entry.fields);
    if (isForm(request)) addFields(request.body, entry.fields);
    entry.body = request.body;
    std::lock_guard lock(mutex_);
    // Numbers are given under the lock and clear does not reset them, so they ascend and are not
    // reused.
    entry.id = next_++;
    entries_.push_back(std::move(entry));
    return entries_.back().id;
}

void RequestLog::noteSent(uint64_t id, size_t bytes) {
    std::lock_guard lock(mutex_);
    // Searches from the newest entry, where a record just made is found soonest. If clear has
    // removed the entry, the size is dropped.
    for (auto e = entries_.rbegin(); e != entries_.rend(); ++e)
        if (e->id == id) {
            e->bytesSent = bytes;
            return;
        }
}

size_t RequestLog::bytesSent() const {
    std::lock_guard lock(mutex_);
    size_t sum = 0;
    for (const auto& e : entries_) sum += e.bytesSent;
    return sum;
}

std::vector<LoggedRequest> RequestLog::all() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<LoggedRequest> RequestLog::of(std::string_view path) const {
    std::lock_guard lock(mutex_);
    std::vector<LoggedRequest> out;
    for (const auto& e : entries_)
        if (e.path == path) out.push_back(e);
    return out;
}

size_t RequestLog::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace gameserver
