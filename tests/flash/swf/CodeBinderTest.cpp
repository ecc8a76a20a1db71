// Binding a movie's classes: native classes from the named library, art classes on declared bases.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/events/EventDispatcher.h"
#include "flash/swf/CodeBinder.h"

using namespace flash::swf;
using flash::system::ApplicationDomain;

namespace {

// CodeBinder::bind takes the classes named in a movie's code block and defines them in an
// ApplicationDomain, using native classes where the named library has them and ArtClass objects
// elsewhere. The registrations below fill one such library at start-up, and RecordingArt notes on
// the instance which symbol was attached. Tests bind either the prebuilt pool.swf or a small movie
// assembled in memory, then check the domain's contents, the bases and what a constructed instance
// looks like.
class Main : public flash::events::EventDispatcher {};
class Native : public flash::Object {};
class NativeBase : public flash::Object {
public:
    // Filled by RecordingArt::attachArt; it stays empty when no symbol was attached to the
    // instance.
    std::optional<uint16_t> art;
    bool artBeforeSecondPhase = false;

protected:
    // Samples art at the moment this phase runs. Looking at art after construction could not tell
    // whether it was attached before or after.
    void initialize() override { artBeforeSecondPhase = art.has_value(); }
};

// The last argument is the library name. It must equal the one stored in pool.swf's code block, or
// its classes would not bind to these native types.
const auto mainRegistration = flash::Registration<Main>(u"bind.Main", u"flash.events.EventDispatcher", "test-swf-binding");
const auto nativeRegistration = flash::Registration<Native>(u"bind.Native", u"Object", "test-swf-binding");
const auto baseRegistration = flash::Registration<NativeBase>(u"bind.NativeBase", u"Object", "test-swf-binding");

class RecordingArt : public ArtProvider {
public:
    void attachArt(flash::Object& instance, uint16_t symbol) const override {
        // Instances of other types are passed over, since the cast gives null for them.
        if (auto* b = dynamic_cast<NativeBase*>(&instance)) b->art = symbol;
    }
};

std::shared_ptr<const MovieDefinition> poolMovie() {
    std::ifstream in(std::string(VANDREL_BINARY_DIR) + "/test-movies/flash/swf/movies/pool.swf", std::ios::binary);
    return MovieDefinition::read(std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

std::shared_ptr<const MovieDefinition> movieWithCode(std::u16string library, std::vector<AbcFile::ClassSpec> classes) {
    Movie m;
    // The flag marks the movie as ActionScript 3. No SymbolClass tag is added, so none of its
    // classes has a symbol.
    m.tags.emplace_back(FileAttributes{FileAttributes::kActionScript3});
    // The library name travels with the code block and decides where bind looks for native
    // classes.
    m.tags.emplace_back(DoAbc{true, 1, std::move(library), AbcFile::forClasses(classes, {}).write()});
    return std::make_shared<const MovieDefinition>(std::move(m));
}

}  // namespace

TEST(CodeBinder, NativeClassesFromTheLibraryArtClassesOnTheirBases) {
    const auto movie = poolMovie();
    auto domain = std::make_shared<ApplicationDomain>();
    const auto result = CodeBinder::bind(*movie, *domain, std::make_shared<RecordingArt>());
    // Five classes: the three native ones, bind.Art and bind.Later.
    EXPECT_EQ(result.defined.size(), 5u);
    EXPECT_TRUE(result.kept.empty());

    const auto* library = flash::NativeLibrary::find("test-swf-binding");
    // Pointers are compared, so the domain must hold the library's own class objects and not equal
    // copies.
    for (const auto* name : {u"bind.Main", u"bind.Native", u"bind.NativeBase"})
        EXPECT_EQ(domain->getDefinition(name), library->find(name)) << "native " << flash::toUtf8(name);

    // An art class: the declared base's native type, the class's own name, the symbol's art
    // attached before the instance's second construction phase.
    const auto art = domain->getDefinition(u"bind.Art");
    ASSERT_TRUE(std::dynamic_pointer_cast<const ArtClass>(art));
    EXPECT_EQ(domain->baseNameOf(u"bind.Art"), u"bind.NativeBase");
    const auto thing = std::dynamic_pointer_cast<NativeBase>(art->construct());
    ASSERT_TRUE(thing);
    EXPECT_EQ(thing->className(), u"bind.Art");
    EXPECT_EQ(thing->art, movie->symbolOf(u"bind.Art"));
    EXPECT_TRUE(thing->artBeforeSecondPhase);

    // A subclass declared before its base binds all the same; without a symbol it has no art.
    const auto later = std::dynamic_pointer_cast<NativeBase>(domain->getDefinition(u"bind.Later")->construct());
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->classInfo().isSubclassOf(u"bind.Art"));
    // The base's symbol does not pass down: bind.Later extends bind.Art, yet its instance gets no
    // art.
    EXPECT_FALSE(later->art);
    // An art class takes no constructor arguments, so even one is an ArgumentError.
    EXPECT_THROW(art->construct(std::vector<flash::Value>{1}), flash::ArgumentError);
}

TEST(CodeBinder, ANameAlreadyInTheDomainKeepsItsFirstClass) {
    auto parent = std::make_shared<ApplicationDomain>();
    // The parent gets its own bind.Art, built on Object, before the child domain exists. The pool
    // movie then brings a second class of the same name.
    CodeBinder::bind(*movieWithCode(u"nowhere", {{u"bind.Art", u"Object"}}), *parent, nullptr);
    const auto first = parent->getDefinition(u"bind.Art");
    auto child = std::make_shared<ApplicationDomain>(parent);
    const auto result = CodeBinder::bind(*poolMovie(), *child, std::make_shared<RecordingArt>());
    // A name found through the parent counts as already defined, so it is reported in kept and the
    // movie's own version is not used.
    EXPECT_EQ(result.kept, std::vector<std::u16string>{u"bind.Art"});
    EXPECT_EQ(child->getDefinition(u"bind.Art"), first);
    // bind.Later is built on the class the domain already held.
    EXPECT_EQ(child->getDefinition(u"bind.Later")->base(), first.get());
}

TEST(CodeBinder, AnUnknownLibraryBindsNoNativeCode) {
    auto domain = std::make_shared<ApplicationDomain>();
    // The class name matches a registered native class on purpose: only the unknown library name
    // keeps the native Main from being used. The declared base still resolves, so the result is an
    // art class on EventDispatcher.
    CodeBinder::bind(*movieWithCode(u"no-such-library", {{u"bind.Main", u"flash.events.EventDispatcher"}}), *domain,
                     nullptr);
    const auto main = domain->getDefinition(u"bind.Main");
    EXPECT_TRUE(std::dynamic_pointer_cast<const ArtClass>(main));
    EXPECT_FALSE(std::dynamic_pointer_cast<Main>(main->construct()));
    EXPECT_TRUE(std::dynamic_pointer_cast<flash::events::EventDispatcher>(main->construct()));
}

TEST(CodeBinder, AMissingBaseDefinesNothing) {
    auto domain = std::make_shared<ApplicationDomain>();
    // a.Fine stands first and could be bound alone. It must still be absent afterwards, which
    // shows that a failure on a later class leaves the domain without the earlier ones.
    const auto movie = movieWithCode(u"nowhere", {{u"a.Fine", u"Object"}, {u"a.Broken", u"b.Missing"}});
    try {
        CodeBinder::bind(*movie, *domain, nullptr);
        ADD_FAILURE();
    } catch (const flash::ReferenceError& e) {
        EXPECT_EQ(e.message(), u"Error #1014: Class b.Missing could not be found.");
    }
    EXPECT_FALSE(domain->hasDefinition(u"a.Fine"));
    // Each class waits for the other, so neither base can ever be defined first. This must end in
    // the same error type as a missing base, not in an endless search.
    const auto cycle = movieWithCode(u"nowhere", {{u"a.X", u"a.Y"}, {u"a.Y", u"a.X"}});
    EXPECT_THROW(CodeBinder::bind(*cycle, *domain, nullptr), flash::ReferenceError);
}

// A compiler may name a base through a namespace set whose first namespace is the file's private
// one: the base is the first name of the set that is defined, wherever it stands in the set.
TEST(CodeBinder, ABaseNamedThroughANamespaceSetIsLookedUpInEachNamespace) {
    // game.Deep starts with a plain base name; its superName is replaced below by the multiname
    // that goes through the set.
    AbcFile abc = AbcFile::forClasses({{u"game.Panel", u"Object"}, {u"game.Deep", u"game.Panel"}}, {});
    auto& pool = abc.pool;
    // The size before the push is the index the new entry will have. The same holds for viaSet
    // below.
    const uint32_t privateNs = static_cast<uint32_t>(pool.namespaces.size());
    pool.namespaces.push_back({ConstantPool::kPrivateNamespace, pool.addString(u"Panel.as$12")});
    const uint32_t gameNs = pool.addPackageNamespace(u"game");
    const uint32_t publicNs = pool.addPackageNamespace(u"");
    // The order matters: baseNames lists its candidates in the order of this set.
    pool.nsSets.push_back({privateNs, gameNs, publicNs});
    const uint32_t viaSet = static_cast<uint32_t>(pool.multinames.size());
    pool.multinames.push_back({ConstantPool::kMultiname, 0, pool.addString(u"Panel"), static_cast<uint32_t>(pool.nsSets.size() - 1), {}});
    abc.instances[1].superName = viaSet;
    const auto back = AbcFile::read(abc.write());
    // Each namespace is joined to "Panel" with a dot, and the empty package gives the bare name.
    EXPECT_EQ(back.baseNames(1), (std::vector<std::u16string>{u"Panel.as$12.Panel", u"game.Panel", u"Panel"}));

    Movie m;
    m.tags.emplace_back(FileAttributes{FileAttributes::kActionScript3});
    m.tags.emplace_back(DoAbc{true, 1, u"nowhere", abc.write()});
    const MovieDefinition movie(std::move(m));
    auto domain = std::make_shared<ApplicationDomain>();
    const auto result = CodeBinder::bind(movie, *domain, nullptr);
    EXPECT_EQ(result.defined.size(), 2u);
    // The private candidate is not defined anywhere, so the second one, game.Panel from the same
    // block, becomes the base.
    EXPECT_EQ(domain->baseNameOf(u"game.Deep"), u"game.Panel");
}
