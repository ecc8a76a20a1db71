/*
 * Keeps one record for the whole process and answers questions about the steps in it.
 */
#include "standin/client/ClientRecord.h"

#include <algorithm>

namespace standin {

bool ClientRecord::coreReady() const {
    return has(u"coreSetupLoadComplete");
}

bool ClientRecord::has(const std::u16string& step) const {
    return std::find(road.begin(), road.end(), step) != road.end();
}

ClientRecord& ClientRecord::last() {
    static ClientRecord record;
    return record;
}

void ClientRecord::reset() {
    // Assigns into the same object, so references taken earlier stay valid and see the blank
    // record.
    last() = ClientRecord{};
}

}  // namespace standin
