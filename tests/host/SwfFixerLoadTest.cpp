// loadByteZ: the load from bytes of patched movies, with code import and the game's domain.
#include "SwfFixerFixture.h"
#include "flash/core/Registration.h"

namespace host {

namespace {

// Stands in for the movie loader: records what its own load from bytes was given.
class RecordingLoader : public flash::Object {
public:
    void loadBytes(std::shared_ptr<flash::utils::ByteArray> bytes, std::shared_ptr<flash::system::LoaderContext> context) {
        loadedBytes = std::move(bytes);
        loadedWith = std::move(context);
    }
    std::shared_ptr<flash::utils::ByteArray> loadedBytes;
    std::shared_ptr<flash::system::LoaderContext> loadedWith;
};

// Registering loadBytes under its name lets code that holds the loader as a plain Object call it,
// although the class shares only that base with a real movie loader.
const auto registration = flash::Registration<RecordingLoader>(u"hosttest.RecordingLoader", u"Object", "host-test")
                              .method(u"loadBytes", &RecordingLoader::loadBytes);

class SwfFixerLoad : public SwfFixerFixture {
protected:
    // The base fixture's constructor has already made the fixer, so it can be installed here,
    // before a test body runs.
    SwfFixerLoad() { fixer->install(); }
    std::shared_ptr<RecordingLoader> loader = flash::create<RecordingLoader>();
    std::shared_ptr<flash::utils::ByteArray> movie = bytes("FWS movie bytes");
};

}  // namespace

TEST_F(SwfFixerLoad, WithoutAContextBeforeAnyGameTheHostsDomainIsTheParent) {
    fixer->loadByteZ(*loader, movie);
    ASSERT_NE(loader->loadedWith, nullptr);
    EXPECT_EQ(loader->loadedBytes, movie) << "the bytes are not patched again";
    EXPECT_TRUE(loader->loadedWith->allowCodeImport);
    EXPECT_FALSE(loader->loadedWith->checkPolicyFile);
    const auto domain = loader->loadedWith->applicationDomain;
    ASSERT_NE(domain, nullptr);
    const auto host = flash::system::ApplicationDomain::currentDomain();
    // With no current domain the expected parent falls back to the system domain.
    EXPECT_EQ(domain->parentDomain(), host ? host : flash::system::ApplicationDomain::systemDomain());
}

TEST_F(SwfFixerLoad, WithoutAContextANewChildOfTheGamesDomain) {
    fixer->setGameDomain(std::make_shared<flash::system::ApplicationDomain>());
    fixer->loadByteZ(*loader, movie);
    fixer->loadByteZ(*loader, movie);
    // Held in a variable so that the second domain stays alive through the third load. Its address
    // can't be reused meanwhile, so the inequality below proves a new object.
    const auto second = loader->loadedWith->applicationDomain;
    EXPECT_EQ(second->parentDomain(), fixer->gameDomain());
    fixer->loadByteZ(*loader, movie);
    EXPECT_NE(loader->loadedWith->applicationDomain, second) << "each load gets a domain of its own";
}

TEST_F(SwfFixerLoad, ACallersContextIsChangedInPlaceOnlyForCodeImport) {
    auto own = std::make_shared<flash::system::ApplicationDomain>();
    // The first argument sets checkPolicyFile. It is true here because a context made by the fixer
    // has false, as the first test shows, so a replaced or reset context would be noticed.
    auto context = flash::create<flash::system::LoaderContext>(true, own);
    fixer->loadByteZ(*loader, movie, context);
    EXPECT_EQ(loader->loadedWith, context);
    EXPECT_TRUE(context->allowCodeImport);
    EXPECT_TRUE(context->checkPolicyFile);
    EXPECT_EQ(context->applicationDomain, own);
}

}  // namespace host
