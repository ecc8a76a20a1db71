// The priority levels of download requests and the three tests by which the queue treats a request specially.
#pragma once
#include <cstdint>
#include <memory>

#include "flash/core/Array.h"
#include "flash/core/Object.h"

namespace com::jostrel::loader::data {

class LoaderInfo;

class LoaderPriority final : public flash::Object {
public:
    static constexpr int32_t Priority_10 = 10;
    static constexpr int32_t Priority_9 = 9;
    static constexpr int32_t Priority_8 = 8;
    static constexpr int32_t Priority_7 = 7;
    static constexpr int32_t Priority_6 = 6;
    static constexpr int32_t Priority_5 = 5;
    static constexpr int32_t Priority_4 = 4;
    static constexpr int32_t Priority_1 = 1;
    static constexpr int32_t Priority_0 = 0;

    // [4, 9] at every start; nothing here reads it.
    static std::shared_ptr<flash::Array> canRemoveList();
    static void setCanRemoveList(std::shared_ptr<flash::Array> list);

    // Priority 0: the queue's own immediate fetcher.
    static bool isImidiatyLoader(const LoaderInfo* info);
    // Priority 9 or 10: holds back every request of a lower priority while it runs.
    static bool isMonopolizeLoader(const LoaderInfo* info);
    // May be dropped at a scene change: never priority 1; in lineage A only with its clear flag.
    static bool isCanClearLoader(const LoaderInfo* info);
};

}  // namespace com::jostrel::loader::data
