// The movie patch as the queue's hook sees it: forms, matches, the stored copies, and the corpus.
#include <fstream>

#include "SwfFixerFixture.h"
#include "flash/core/NumberText.h"
#include "flash/swf/MovieWriter.h"
#include "flash/utils/Compression.h"
#include "host/MoviePatcher.h"

namespace host {

namespace {

using flash::utils::Bytes;

// The name with its length byte 9 in front, ten bytes in all. The length is given explicitly to
// both strings, and as the two are equally long, a replacement moves nothing else in the body and
// no length inside it has to change.
const std::string kName("\x09loadBytes", 10);
const std::string kPatched("\x09loadByteZ", 10);

// Builds a movie in one of three containers around the same body. The eight-byte header (three
// letters, version, length) stays uncompressed in each; the length counts header and unpacked
// body, so "abc" plus kName gives 8 + 13 = 21. A non-zero lengthField writes a false length
// instead.
Bytes movie(char form, uint8_t version, const std::string& bodyText, uint32_t lengthField = 0) {
    const Bytes body(bodyText.begin(), bodyText.end());
    const uint32_t length = lengthField ? lengthField : static_cast<uint32_t>(body.size() + 8);
    Bytes out = {static_cast<uint8_t>(form), 'W', 'S', version};
    // The length goes out lowest byte first.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    if (form == 'F') {
        out.insert(out.end(), body.begin(), body.end());
    } else if (form == 'C') {
        const Bytes z = flash::utils::deflate(body, flash::utils::Wrapper::Zlib);
        out.insert(out.end(), z.begin(), z.end());
    } else {
        const Bytes alone = flash::utils::lzmaEncodeAlone(body);
        // The slot for the compressed length stays zero, and the movies built here are still
        // expected to unpack.
        out.insert(out.end(), {0, 0, 0, 0});
        out.insert(out.end(), alone.begin(), alone.begin() + 5);
        // The standalone LZMA header is 13 bytes: five of properties, then eight of unpacked size.
        // A movie keeps the properties and has no place for the size, so bytes 5 to 12 are
        // skipped.
        out.insert(out.end(), alone.begin() + 13, alone.end());
    }
    return out;
}

class SwfFixerPatch : public SwfFixerFixture {};

}  // namespace

TEST_F(SwfFixerPatch, EveryFormComesBackUncompressedWithEveryMatchPatched) {
    struct Case { std::string body; size_t matches; };
    const std::vector<Case> cases = {
        {"header and tags, no code name at all", 0},
        {"abc" + kName + "def", 1},
        {kName + "x" + kName + "yy" + kName + "z", 3},
        {"ends on the last byte " + kName, 1},
    };
    for (const char form : {'F', 'C', 'Z'}) {
        for (const auto& c : cases) {
            logged.clear();
            // The compressed form claims a length of 99999. The expected output below carries the
            // true length, so the fixer has to compute it from the unpacked body rather than copy
            // it.
            const auto input = flash::utils::ByteArray::fromBytes(movie(form, 10, c.body, form == 'C' ? 99999 : 0));
            const auto output = SwfFixer::fix(input);
            if (c.matches == 0) {
                EXPECT_EQ(output, input) << form << " unchanged means the very same object";
                EXPECT_TRUE(logged.empty());
                continue;
            }
            std::string expected = c.body;
            // The search resumes ten bytes on, behind the replaced name.
            for (size_t at = expected.find(kName); at != std::string::npos; at = expected.find(kName, at + 10))
                expected.replace(at, 10, kPatched);
            // Whatever the input form, a patched movie is expected in the uncompressed one, with
            // its version kept.
            EXPECT_EQ(output->bytes(), movie('F', 10, expected)) << form << " " << c.body;
            EXPECT_EQ(logged, std::vector<std::u16string>{u"SwfFixer: SWF corrigido (" +
                                                          flash::intToString(int64_t(c.matches)) + u" loadBytes, " +
                                                          flash::intToString(output->length()) + u" bytes)"});
            // A patched movie holds no match: passed in again, it comes back as it is.
            settle();
            logged.clear();
            EXPECT_EQ(SwfFixer::fix(output), output);
        }
    }
}

TEST_F(SwfFixerPatch, TheSecondLoadOfTheSameBytesComesFromTheStore) {
    const auto input = flash::utils::ByteArray::fromBytes(movie('C', 9, std::string(900 * 1024, 'x') + kName));
    const auto first = SwfFixer::fix(input);
    settle();
    logged.clear();
    // A new array with equal bytes: the stored copy has to be found by content, not by object
    // identity.
    const auto second = SwfFixer::fix(flash::utils::ByteArray::fromBytes(input->bytes()));
    // Megabytes are rounded down. This movie is a little over 900 KB and shows as 0 MB; the next
    // is exactly 5767168 bytes, or 5.5 MB, and shows as 5 MB.
    EXPECT_EQ(logged, std::vector<std::u16string>{u"SwfFixer: já corrigido, veio do cache (0 MB)"});
    EXPECT_EQ(second->bytes(), first->bytes());
    EXPECT_NE(second, first) << "the caller may change what it was given";

    // The store holds the copy under the signature of the bytes as received.
    const auto big = flash::utils::ByteArray::fromBytes(movie('F', 9, std::string(5767168 - 8 - 10, 'y') + kName));
    SwfFixer::fix(big);
    settle();
    logged.clear();
    SwfFixer::fix(big);
    EXPECT_EQ(logged, std::vector<std::u16string>{u"SwfFixer: já corrigido, veio do cache (5 MB)"});
}

// A stored copy that a kill or a power cut left empty, cut short or with a wrong header is no
// copy: the movie is patched again, served whole, and stored anew.
TEST_F(SwfFixerPatch, ADamagedStoredCopyIsPatchedAgain) {
    using namespace flash::swf;
    Movie m;
    m.header.form = Form::Zlib;
    m.header.frameSize = {0, 2000, 0, 2000};
    // The name sits in the first tag so that a copy cut right behind that tag still holds a whole,
    // patched tag. Only the missing rest gives it away.
    m.tags = {UnknownTag{88, Bytes(kName.begin(), kName.end())}, ShowFrame{}, UnknownTag{89, Bytes(300, 7)}};
    const Bytes received = MovieWriter::write(m);
    Movie firstTagOnly = m;
    firstTagOnly.header.form = Form::Uncompressed;
    firstTagOnly.tags.resize(1);
    // An End tag is two bytes. Taking them off gives the offset behind the first tag, which also
    // holds for the patched movie because patching keeps sizes.
    const size_t tagBoundary = MovieWriter::write(firstTagOnly).size() - 2;  // without its End tag

    const auto first = SwfFixer::fix(flash::utils::ByteArray::fromBytes(received));
    settle();
    const auto stored = SwfFixer::fileFor(MoviePatcher::signature(received), u"swf")->path();
    const Bytes whole = first->bytes();
    Bytes wrongLength = whole;
    // Byte 4 is the lowest of the length field, so the header is off by one while the rest of the
    // copy stays intact.
    wrongLength[4] ^= 1;
    struct Case { const char* what; Bytes onDisk; };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"wrong header length", wrongLength},
        {"cut at a tag boundary", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(tagBoundary))},
        {"compressed header", received},
    };
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the damaged bytes are on
        // disk before fix looks for a copy.
        std::ofstream(stored, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.onDisk.data()), static_cast<std::streamsize>(c.onDisk.size()));
        logged.clear();
        const auto again = SwfFixer::fix(flash::utils::ByteArray::fromBytes(received));
        EXPECT_EQ(again->bytes(), whole) << c.what;
        ASSERT_EQ(logged.size(), 1u) << c.what;
        // rfind with position 0 tests for a prefix. This line, and not the one about the cache,
        // shows that the movie was patched from the received bytes.
        EXPECT_EQ(logged[0].rfind(u"SwfFixer: SWF corrigido (1 loadBytes", 0), 0u) << c.what;
        settle();
        std::ifstream in(stored, std::ios::binary);
        // After settle the file holds the full copy again, so the damage costs one extra patch and
        // doesn't return on the next load.
        EXPECT_EQ(Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), whole) << c.what;
    }
}

// A movie without the name is unpacked and scanned once: the run remembers its signature and
// the store keeps a mark of it for the next runs.
TEST_F(SwfFixerPatch, ACleanMovieIsAnsweredFromItsRecord) {
    const Bytes clean = movie('C', 10, std::string(4000, 'c'));
    const auto mark = SwfFixer::fileFor(MoviePatcher::signature(clean), u"clean");
    const auto input = flash::utils::ByteArray::fromBytes(clean);
    EXPECT_EQ(SwfFixer::fix(input), input);
    settle();
    ASSERT_TRUE(mark->exists());

    // The same run answers from memory, without the disk.
    std::filesystem::remove(mark->path());
    EXPECT_EQ(SwfFixer::fix(input), input);
    settle();
    EXPECT_FALSE(mark->exists()) << "answered from memory: nothing to record again";

    // A new run answers from the mark: a movie whose signature is marked clean is not unpacked,
    // even one that would hold the name.
    const Bytes named = movie('C', 10, "x" + kName);
    const auto namedMark = SwfFixer::fileFor(MoviePatcher::signature(named), u"clean");
    // The mark is placed by hand before the fixer has stored anything for this signature, so its
    // folder may not exist yet.
    std::filesystem::create_directories(namedMark->parent()->path());
    // An empty file is enough: its presence under the signature is the mark.
    std::ofstream(namedMark->path()).close();
    restart();
    const auto namedInput = flash::utils::ByteArray::fromBytes(named);
    EXPECT_EQ(SwfFixer::fix(namedInput), namedInput);
    EXPECT_TRUE(logged.empty());
    std::filesystem::remove(namedMark->path());
    // A further run, so that no answer remembered from the marked one can decide the result.
    restart();
    EXPECT_NE(SwfFixer::fix(namedInput), namedInput) << "without the mark it is patched";
    settle();
}

TEST_F(SwfFixerPatch, InputsThatAreNoMovieComeBackAsTheyAre) {
    // Three near misses: an F without the two letters that must follow it, a wrong second letter,
    // and an unknown form letter before a correct WS. They are returned as the same object, null
    // stays null, and no line is logged.
    const std::vector<Bytes> inputs = {
        Bytes(16, 'F'),
        {'F', 'X', 'S', 10, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
        {'Q', 'W', 'S', 10, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
    };
    for (const auto& b : inputs) {
        const auto input = flash::utils::ByteArray::fromBytes(b);
        EXPECT_EQ(SwfFixer::fix(input), input);
    }
    EXPECT_EQ(SwfFixer::fix(nullptr), nullptr);
    EXPECT_TRUE(logged.empty());
}

TEST_F(SwfFixerPatch, ABrokenStreamIsLoggedAndLoadsUnpatched) {
    Bytes zws = movie('Z', 10, "some body " + kName);
    // Byte 17 is where the stream starts: 8 of header, 4 of compressed length and 5 of properties.
    // Changing bytes from there on leaves the header believable, so the failure comes from
    // unpacking and not from the form check.
    for (size_t i = 17; i < zws.size(); ++i) zws[i] ^= 0x5A;
    const auto input = flash::utils::ByteArray::fromBytes(zws);
    EXPECT_EQ(SwfFixer::fix(input), input);
    ASSERT_EQ(logged.size(), 1u);
    // The start and the closing bracket are compared, not the reason between them, which comes
    // from the decoder.
    EXPECT_EQ(logged[0].rfind(u"SwfFixer: não descompactou (", 0), 0u);
    EXPECT_EQ(logged[0].back(), u')');
    // A stream that claims far more than the cap is refused, not inflated.
    Bytes bomb = movie('C', 10, std::string(MoviePatcher::MAX_BODY + 1, '\0'));
    logged.clear();
    EXPECT_EQ(SwfFixer::fix(flash::utils::ByteArray::fromBytes(bomb))->length(), bomb.size());
    EXPECT_EQ(logged.size(), 1u);
}

TEST_F(SwfFixerPatch, EveryCorpusMovieComesBackUnchangedOrPatched) {
    const auto dir = testsupport::corpusDir() / "swf";
    // The corpus is optional, so its absence skips the test instead of failing it.
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no movie corpus at " << dir;
    size_t files = 0, patched = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto input = flash::utils::ByteArray::fromBytes(raw);
        const auto output = SwfFixer::fix(input);
        ++files;
        ASSERT_NE(output, nullptr) << entry.path();
        // Identity, not equal content, is the sign of an untouched movie; the checks below hold
        // for patched ones.
        if (output == input) continue;
        ++patched;
        const Bytes& out = output->bytes();
        // Asserted first, because the lines below read the eight header bytes directly.
        ASSERT_GE(out.size(), 8u);
        EXPECT_EQ(std::string(out.begin(), out.begin() + 3), "FWS") << entry.path();
        EXPECT_EQ(out[3], raw[3]);
        EXPECT_EQ(uint32_t(out[4]) | uint32_t(out[5]) << 8 | uint32_t(out[6]) << 16 | uint32_t(out[7]) << 24, out.size());
        Bytes body(out.begin() + 8, out.end());
        // patchBody returns how many names it replaced, so zero on the output means none was left.
        // It gets a copy of the body, as it changes what it is given.
        EXPECT_EQ(MoviePatcher::patchBody(body), 0u) << entry.path();
    }
    settle();
    // Guards against passing on a nearly empty folder, where the loop would have checked next to
    // nothing.
    EXPECT_GT(files, 100u);
    EXPECT_EQ(patched, 4u) << "the corpus holds four movies whose code names loadBytes";
}

}  // namespace host
