/*
 * Checks how a parser announces that it is done. A derived analyze fills its results and then
 * calls onAnalyzeComplete, which calls the constructor's callback with the parser itself and after
 * it analyzeCompleteCall. The callback may be absent, but the results and the complete call do not
 * depend on it. The base analyze announces nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "com/jostrel/loader/DataAnalyzer.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::loader::DataAnalyzer;
using flash::Value;

namespace {
// A parser that keeps the text it was given, as the framework's parsers fill their results.
class EchoAnalyzer : public DataAnalyzer {
public:
    using DataAnalyzer::DataAnalyzer;
    void analyze(const Value& data) override {
        // The result is stored before completion is announced, so a callback that reads the parser
        // finds it filled.
        text = data.toString();
        onAnalyzeComplete();
    }
    std::u16string text;
};
}  // namespace

TEST(DataAnalyzer, CompletionCallsTheCallbackWithTheParserThenTheCompleteCall) {
    std::vector<std::string> calls;
    std::shared_ptr<flash::Object> handed;
    auto parser = std::make_shared<EchoAnalyzer>(flash::makeFunction([&](std::span<const Value> args) {
        calls.push_back("callback");
        // The parser passes itself as the first argument, which lets a callback read results
        // without capturing the parser.
        handed = args[0].toObject();
        return Value();
    }));
    parser->analyzeCompleteCall = flash::makeFunction([&](std::span<const Value>) {
        calls.push_back("complete");
        return Value();
    });
    parser->analyze(Value(u"text"));
    EXPECT_EQ(parser->text, u"text");
    EXPECT_EQ(calls, (std::vector<std::string>{"callback", "complete"}));
    EXPECT_EQ(handed, parser);
}

TEST(DataAnalyzer, WithoutACallbackTheResultsAreStillFilledAndTheCompleteCallRuns) {
    bool completed = false;
    auto parser = std::make_shared<EchoAnalyzer>();
    parser->analyzeCompleteCall = flash::makeFunction([&](std::span<const Value>) {
        completed = true;
        return Value();
    });
    parser->analyze(Value(u"x"));
    EXPECT_EQ(parser->text, u"x");
    EXPECT_TRUE(completed);
    // A parse without trouble leaves message at null.
    EXPECT_TRUE(parser->message.isNull());
}

TEST(DataAnalyzer, TheBaseAnalyzeDoesNothingAndIsReachedByName) {
    auto cls = testing_preloader::preloaderDomain()->getDefinition(u"com.jostrel.loader.DataAnalyzer");
    ASSERT_TRUE(cls);
    auto parser = std::make_shared<DataAnalyzer>();
    bool completed = false;
    parser->analyzeCompleteCall = flash::makeFunction([&](std::span<const Value>) {
        completed = true;
        return Value();
    });
    // Calls through the class's registered name table instead of the C++ virtual. The base version
    // accepts the argument but never reaches onAnalyzeComplete, so the complete call stays silent.
    parser->callProperty(u"analyze", std::vector<Value>{Value(u"ignored")});
    EXPECT_FALSE(completed);
}
