/*
 * Holds what the text-file parsers share: an analyze that does nothing until a subclass overrides
 * it, and the reports of success and failure through optional callbacks. Results must be in place
 * before the report, because the completion callback receives the parser itself.
 */
#include "com/jostrel/loader/DataAnalyzer.h"

#include "flash/core/Registration.h"

namespace com::jostrel::loader {

DataAnalyzer::DataAnalyzer(std::shared_ptr<flash::Function> onCompleteCall) : _onCompleteCall(std::move(onCompleteCall)) {}

void DataAnalyzer::analyze(const flash::Value&) {}

void DataAnalyzer::onAnalyzeComplete() {
    // Hold the callbacks: a callback may replace them or drop the last reference to the parser.
    const auto self = shared_from_this();
    if (const auto call = _onCompleteCall) (*call)(flash::Value(self));
    // Read only after the first callback has returned, so a callback that sets or clears
    // analyzeCompleteCall takes effect in this same report.
    if (const auto call = analyzeCompleteCall) (*call)();
}

void DataAnalyzer::onAnalyzeError() {
    if (const auto call = analyzeErrorCall) (*call)();
}

// As a friend of DataAnalyzer this can make the protected reports. Both are virtual, so a
// subclass's override runs.
struct DataAnalyzerMembers {
    static void complete(DataAnalyzer& a) { a.onAnalyzeComplete(); }
    static void error(DataAnalyzer& a) { a.onAnalyzeError(); }
};

namespace {
const auto registration = flash::Registration<DataAnalyzer>(u"com.jostrel.loader.DataAnalyzer", u"Object", "preloader")
                              .constructor<std::shared_ptr<flash::Function>>(nullptr)
                              .method(u"analyze", &DataAnalyzer::analyze)
                              .field(u"message", &DataAnalyzer::message)
                              .field(u"analyzeCompleteCall", &DataAnalyzer::analyzeCompleteCall)
                              .field(u"analyzeErrorCall", &DataAnalyzer::analyzeErrorCall);
}

}  // namespace com::jostrel::loader
