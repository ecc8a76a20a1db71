// The framework's one download queue; for now its singleton and the failure table that the
// fetchers fill and every later request of a failed address is answered from.
#pragma once
#include <memory>

#include "flash/core/Object.h"
#include "flash/utils/Dictionary.h"

namespace com::jostrel::loader {

class LoaderManagerII : public flash::Object {
    struct Token {};

public:
    explicit LoaderManagerII(Token);

    // Made on first use; lives for the run of the preloader.
    static std::shared_ptr<LoaderManagerII> instance();

    // Request url (lower case, query cut) to true, for every download that failed in this run;
    // entries stay for the run.
    std::shared_ptr<flash::utils::Dictionary> notExist;
    bool hasFailed(const std::u16string& url) const;
    void markFailed(const std::u16string& url);
};

}  // namespace com::jostrel::loader
