// The RSA operations, checked against the stand-in's private key: block sizes, the counted text,
// fresh filler, and refusals.
#include <gtest/gtest.h>

#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Utf8.h"
#include "flash/crypto/Base64.h"
#include "gameserver/RsaKeyPair.h"
#include "utils/CrytoUtils.h"

using utils::CrytoUtils;

namespace {

// Holds the private half of the key, so each test can open what CrytoUtils sealed with the public
// half. The helpers convert between the UTF-16 base64 text, byte arrays and byte strings that the
// two sides take.
class Crypto : public ::testing::Test {
protected:
    std::u16string modulus() const { return flash::fromUtf8(pair.modulusBase64()); }
    std::u16string exponent() const { return flash::fromUtf8(pair.exponentBase64()); }
    // Builds the key from its base64 parts at each call, so every use also goes through
    // generateRsaKey.
    CrytoUtils::Key key() const { return CrytoUtils::generateRsaKey(modulus(), exponent()); }
    // The size is passed explicitly, so zero bytes inside the message are kept.
    static CrytoUtils::Bytes bytes(const std::string& s) {
        return flash::utils::ByteArray::fromBytes(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
    }
    static std::string raw(const std::u16string& base64) {
        const auto b = flash::crypto::Base64::decode(base64);
        return std::string(b.begin(), b.end());
    }

    gameserver::RsaKeyPair pair;  // 1024 bits: k = 128
};

}  // namespace

TEST_F(Crypto, PiecesOfKMinus11BytesEachBecomeOneBlockThatThePrivateKeyOpens) {
    const size_t k = pair.modulusBytes();
    // With k = 128 the sizes are 117, 118, 1 and 356: exactly one full piece, one byte over it,
    // the smallest message, and three full pieces with 5 bytes left.
    for (size_t size : {k - 11, k - 10, size_t(1), 3 * (k - 11) + 5}) {
        std::string message(size, '\0');
        // The step of 31 makes the values repeat only after 256 bytes, so pieces put together in
        // the wrong order would show. The longest message also holds a zero byte, at index 231.
        for (size_t i = 0; i < size; ++i) message[i] = static_cast<char>(i * 31 + 7);
        const std::string sealed = raw(CrytoUtils::rsaEncry4(key(), bytes(message)));
        // The division rounds up to whole blocks: 118 bytes give (118 + 116) / 117 = 2 blocks, and
        // 356 give 472 / 117 = 4, or 512 bytes.
        EXPECT_EQ(sealed.size(), k * ((size + k - 12) / (k - 11))) << size;
        EXPECT_EQ(pair.decrypt(sealed), message) << size;
        // This variant returns bytes instead of base64. It is opened rather than compared with the
        // text above, since the filler makes two results differ.
        const auto five = CrytoUtils::rsaEncry5(key(), bytes(message));
        EXPECT_EQ(pair.decrypt(std::string(five->bytes().begin(), five->bytes().end())), message) << size;
    }
    // The filler is fresh every time.
    EXPECT_NE(CrytoUtils::rsaEncry4(key(), bytes("same")), CrytoUtils::rsaEncry4(key(), bytes("same")));
}

TEST_F(Crypto, TextGoesBehindItsSixteenBitCountAndALongerTextIsRefused) {
    struct Case {
        std::u16string text;
        std::string opened;
    };
    // The count is the UTF-8 length, high byte first: "ação" has 4 letters but 1 + 2 + 2 + 1 = 6
    // bytes. The strings get an explicit length because they begin with a zero byte.
    for (const auto& c : std::vector<Case>{{u"", std::string("\0\0", 2)},
                                           {u"ação", std::string("\0\6", 2) + "a\xC3\xA7\xC3\xA3o"}}) {
        EXPECT_EQ(pair.decrypt(raw(CrytoUtils::rsaEncry3(key(), c.text))), c.opened);
        EXPECT_EQ(pair.decrypt(raw(CrytoUtils::rsaEncry(modulus(), exponent(), c.text))), c.opened);
        const auto m = bytes(*gameserver::RsaKeyPair::unbase64(pair.modulusBase64()));
        const auto e = bytes(*gameserver::RsaKeyPair::unbase64(pair.exponentBase64()));
        EXPECT_EQ(pair.decrypt(raw(CrytoUtils::rsaEncry2(m, e, c.text))), c.opened);
    }
    // The largest count that fits in 16 bits; with its two count bytes the opened text is 65537
    // long.
    const std::u16string longest(65535, u'a');
    const std::string opened = *pair.decrypt(raw(CrytoUtils::rsaEncry3(key(), longest)));
    EXPECT_EQ(opened.substr(0, 2), "\xFF\xFF");
    EXPECT_EQ(opened.size(), 65537u);
    // One byte more would wrap the count to 0; it is refused instead.
    EXPECT_THROW(CrytoUtils::rsaEncry3(key(), longest + u"a"), flash::RangeError);
    // The limit is on bytes, not characters: 32768 letters of two bytes each are one byte too
    // many.
    EXPECT_THROW(CrytoUtils::rsaEncry3(key(), std::u16string(32768, u'ç')), flash::RangeError);  // 65536 bytes
}

TEST_F(Crypto, NoUsableKeyIsAnArgumentErrorAndTheClassAnswersByName) {
    for (const auto& [m, e] : std::vector<std::pair<std::u16string, std::u16string>>{
             {u"", u""}, {u"not base64!", u"AQAB"}, {u"AQAB", u"AQAB"}}) {
        EXPECT_THROW(CrytoUtils::generateRsaKey(m, e), flash::ArgumentError) << flash::toUtf8(m);
    }
    EXPECT_THROW(CrytoUtils::rsaEncry4(nullptr, bytes("x")), flash::Error);
    // The class is also reachable by its name, with the arguments passed as generic values; the
    // result must open just like that of the direct call.
    const auto cls = flash::NativeLibrary::named("preloader").find(u"utils.CrytoUtils");
    ASSERT_TRUE(cls);
    const flash::Value args[] = {flash::Value(modulus()), flash::Value(exponent()), flash::Value(u"hi")};
    const auto text = cls->callProperty(u"rsaEncry", args).toString();
    EXPECT_EQ(pair.decrypt(raw(text)), std::string("\0\2hi", 4));
}
