// Every registered class of every library, in each of the six editions, as game code can reach it
// by name: constructed with awkward arguments (none, null, NaN, -1, "", a display object), every
// property read and written and every method called with them, statics too, then disposed and all
// of it again, with the clock moving between the calls. The runtime's errors are fine answers; a
// crash, a sanitizer report or a call that never returns ends the process with the class and the
// call on stderr.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/LayerManager.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/external/ExternalInterface.h"
#include "flash/filesystem/File.h"
#include "flash/ui/Mouse.h"
#include "support/TestPaths.h"

#if defined(__SANITIZE_ADDRESS__)
#define VANDREL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANDREL_ASAN 1
#endif
#endif
#ifdef VANDREL_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using flash::ClassInfo;
using flash::Value;

// ---- the call under way, for a report when the process dies in it

constexpr unsigned kHangSeconds = 20;
char currentCall[1024] = "(none yet)";
struct sigaction previousAction[NSIG];

void writeCall(const char* what) {
    const auto put = [](const char* text) { [[maybe_unused]] auto n = ::write(2, text, std::strlen(text)); };
    put("\n[by-name] ");
    put(what);
    put(currentCall);
    put("\n");
}

void onFatalSignal(int sig, siginfo_t* info, void* context) {
    writeCall("the process died in ");
    // The sanitizer's handler (or the default one) reports and ends the process.
    const struct sigaction& before = previousAction[sig];
    if (before.sa_flags & SA_SIGINFO) {
        if (before.sa_sigaction) before.sa_sigaction(sig, info, context);
    } else if (before.sa_handler != SIG_IGN && before.sa_handler != SIG_DFL) {
        before.sa_handler(sig);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void onAlarm(int) {
    writeCall("no answer within the time from ");
    signal(SIGABRT, SIG_DFL);
    abort();
}

void installReports() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction action {};
        action.sa_sigaction = onFatalSignal;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, &previousAction[sig]);
    }
    signal(SIGALRM, onAlarm);
#ifdef VANDREL_ASAN
    __sanitizer_set_death_callback([] { writeCall("a sanitizer report in "); });
#endif
}

void noteCall(const std::string& text) {
    std::strncpy(currentCall, text.c_str(), sizeof(currentCall) - 1);
    currentCall[sizeof(currentCall) - 1] = 0;
}

// ---- the awkward values

struct Awkward {
    const char* label;
    Value value;
};

std::string argsText(const char* label, int count) {
    std::string out = "(";
    for (int i = 0; i < count; ++i) out += (i ? ", " : "") + std::string(label);
    return out + ")";
}

// The argument counts worth trying for a function: its fewest and its most, or a few from its
// fewest when it takes any number.
std::vector<int> countsOf(const flash::Arity& arity) {
    std::set<int> counts{arity.required};
    if (arity.params < 0) {
        counts.insert(arity.required + 1);
        counts.insert(arity.required + 2);
    } else {
        counts.insert(arity.params);
    }
    return {counts.begin(), counts.end()};
}

class ByNameRobustness : public ::testing::TestWithParam<edition::EditionId> {
protected:
    ByNameRobustness() {
        installReports();
        flash::external::ExternalInterface::setPage(nullptr);
    }
    ~ByNameRobustness() override {
        alarm(0);
        endWorld();
        flash::ui::Mouse::show();
    }

    // A world of its own for each class: a new player with its stage, clock and file roots, and
    // a fresh start of the edition with the framework set up, as a launcher leaves it.
    void startWorld() {
        endWorld();
        player.emplace();
        player->setUncaughtHandler([this](std::exception_ptr, std::weak_ptr<flash::Object>) { ++uncaught; });
        flash::filesystem::File::setStorageRoot(storage.path());
        flash::filesystem::File::setApplicationRoot(install.path());
        edition::RunningPreloader::start(edition::Editions::get(GetParam()));
        const auto stage = flash::display::Stage::current();
        stage->setSurfaceSize(1000, 600);
        com::jostrel::toplevel::StageReferance::setup(stage);
        com::jostrel::ui::LayerManager::Instance()->setup(stage);
        display = flash::create<flash::display::Sprite>();
        stage->addChild(display);
        awkward = {{"null", Value(flash::null)},
                   {"NaN", Value(std::numeric_limits<double>::quiet_NaN())},
                   {"-1", Value(-1)},
                   {"\"\"", Value(u"")},
                   {"aDisplay", Value(display)}};
    }

    void endWorld() {
        if (!player) return;
        edition::RunningPreloader::start(edition::Editions::base());
        display.reset();
        awkward.clear();
        player.reset();
    }

    // One guarded call: the runtime's errors are answers.
    template <class F>
    void attempt(const std::string& call, F&& run) {
        noteCall(call);
        alarm(kHangSeconds);
        ++calls;
        try {
            run();
        } catch (const flash::Error&) {
            ++errors;
        } catch (const std::exception& e) {
            foreign.push_back(call + ": " + e.what());
        }
        alarm(0);
    }
    void tick() {
        noteCall(where + ": the clock moving on");
        alarm(kHangSeconds);
        player->advance(kTickMs);
        alarm(0);
    }

    // Every member of the instance, each with every awkward value.
    void exercise(const ClassInfo& cls, flash::Object& target, const std::string& as) {
        const auto record = cls.reflect();
        for (const auto& member : record.members) {
            const std::string name = as + "." + flash::toUtf8(member.name);
            if (member.kind == flash::ReflectionRecord::MemberKind::Method) {
                const flash::MethodInfo* method = cls.findMethod(member.name);
                if (!method) continue;
                attempt(name + "()", [&] { method->call(target, {}); });
                for (const auto& a : awkward)
                    for (int count : countsOf(method->arity)) {
                        if (count == 0) continue;
                        const std::vector<Value> args(count, a.value);
                        attempt(name + argsText(a.label, count), [&] { method->call(target, args); });
                    }
            } else {
                const flash::PropertyInfo* property = cls.findProperty(member.name);
                if (!property) continue;
                if (property->get) attempt(name, [&] { property->get(target); });
                if (property->set)
                    for (const auto& a : awkward)
                        attempt(name + " = " + a.label, [&] { property->set(target, a.value); });
            }
            tick();
        }
    }

    // The statics; with `reached`, also every member of the objects they give (singletons).
    void exerciseStatics(const ClassInfo& cls, const std::string& as, bool reached) {
        for (const auto& member : cls.reflect().statics) {
            const flash::StaticInfo* s = cls.findStatic(member.name);
            if (!s) continue;
            const std::string name = as + "." + flash::toUtf8(member.name);
            if (s->kind == flash::StaticInfo::Kind::Method) {
                attempt(name + "()", [&] { s->call({}); });
                for (const auto& a : awkward)
                    for (int count : countsOf(s->arity)) {
                        if (count == 0) continue;
                        const std::vector<Value> args(count, a.value);
                        attempt(name + argsText(a.label, count), [&] { s->call(args); });
                    }
            } else {
                Value got;
                if (s->get) attempt(name, [&] { got = s->get(); });
                if (reached && got.isObject())
                    if (const auto object = got.toObject())
                        if (const ClassInfo* type = ClassInfo::forType(typeid(*object), object.get()); type)
                            exercise(*type, *object, name);
                if (s->set)
                    for (const auto& a : awkward) attempt(name + " = " + a.label, [&] { s->set(a.value); });
            }
            tick();
        }
    }

    void exerciseClass(const ClassInfo& cls) {
        where = flash::toUtf8(cls.name());
        startWorld();
        exerciseStatics(cls, where, true);
        // With no argument, then with each awkward value for every parameter.
        std::vector<std::pair<std::string, std::vector<Value>>> constructions{{"()", {}}};
        const int params = static_cast<int>(cls.constructorParameters().size());
        for (const auto& a : awkward)
            if (params > 0) constructions.push_back({argsText(a.label, params), std::vector<Value>(params, a.value)});
        for (const auto& [args, values] : constructions) {
            const std::string made = "new " + where + args;
            std::shared_ptr<flash::Object> instance;
            attempt(made, [&] { instance = cls.construct(values); });
            if (!instance) continue;
            exercise(cls, *instance, made);
            if (cls.findMethod(u"dispose")) {
                attempt(made + ".dispose()", [&] { cls.findMethod(u"dispose")->call(*instance, {}); });
                tick();
                exercise(cls, *instance, made + " (disposed)");
            }
            attempt(made + " off the stage", [&] {
                if (auto shown = std::dynamic_pointer_cast<flash::display::DisplayObject>(instance))
                    if (auto* parent = shown->parent()) parent->removeChild(shown);
            });
            instance.reset();
            tick();
        }
        exerciseStatics(cls, where + " (after its instances)", false);
    }

    static constexpr double kTickMs = 40;
    testsupport::TempDir storage, install;
    std::optional<flash::Player> player;
    std::shared_ptr<flash::display::Sprite> display;
    std::vector<Awkward> awkward;
    std::string where;
    size_t calls = 0, errors = 0, uncaught = 0;
    std::vector<std::string> foreign;  // exceptions that are not the runtime's errors
};

}  // namespace

TEST_P(ByNameRobustness, EveryRegisteredClassAnswersAwkwardCallsWithTheRuntimesErrorsOrNothing) {
    std::string libraries;
    for (const flash::NativeLibrary* library : flash::NativeLibrary::all()) {
        for (const auto& cls : library->classes()) exerciseClass(*cls);
        libraries += " " + library->name() + " " + std::to_string(library->classes().size());
    }
    EXPECT_TRUE(foreign.empty()) << foreign.size() << " calls ended in an exception that is not the runtime's, the first: "
                                 << (foreign.empty() ? "" : foreign.front());
    std::printf("[by-name] classes by library:%s; %zu calls, %zu answered with an error, %zu uncaught errors\n",
                libraries.c_str(), calls, errors, uncaught);
}

INSTANTIATE_TEST_SUITE_P(EachEdition, ByNameRobustness,
                         ::testing::Values(edition::EditionId::PortugueseA, edition::EditionId::TurkishA,
                                           edition::EditionId::EnglishA, edition::EditionId::PortugueseB,
                                           edition::EditionId::EnglishB, edition::EditionId::EnglishB2),
                         [](const ::testing::TestParamInfo<edition::EditionId>& info) {
                             return flash::toUtf8(edition::Editions::get(info.param).code);
                         });
