// The browser build's AES and Base64 (plain C++) against the desktop's OpenSSL, byte for byte, over many
// random keys, IVs and texts of every length around the block size.
#include <gtest/gtest.h>

#include <random>

#include "G_UTIL/CAesCore.h"
#include "G_UTIL/CAesPortable.h"
#include "G_UTIL/CBase64.h"

namespace G_UTIL {
namespace {

std::vector<uint8_t> RandomBytes(std::mt19937& rng, size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = uint8_t(rng());
    return v;
}

TEST(CAesPortable, SameBytesAsOpenSslForRandomKeysAndTexts) {
    std::mt19937 rng(20261226);
    const CAesCore::Mode modes[] = {CAesCore::Mode::CBC, CAesCore::Mode::ECB};
    const CAesCore::Padding paddings[] = {CAesCore::Padding::PKCS7, CAesCore::Padding::ZEROS};
    int compared = 0;
    for (size_t keyLength : {16u, 24u, 32u})
        for (auto mode : modes)
            for (auto padding : paddings)
                for (int round = 0; round < 60; ++round) {
                    const auto key = RandomBytes(rng, keyLength);
                    const auto iv = RandomBytes(rng, 16);
                    const auto text = RandomBytes(rng, round < 40 ? size_t(round) : rng() % 300);
                    const auto ours = CAesPortable::Encrypt(mode, padding, key, iv, text);
                    const auto openssl = CAesCore::Encrypt(mode, padding, key, iv, text);
                    ASSERT_TRUE(ours && openssl);
                    ASSERT_EQ(*ours, *openssl) << "key " << keyLength << " text " << text.size();
                    ASSERT_EQ(CAesPortable::Decrypt(mode, padding, key, iv, *openssl),
                              CAesCore::Decrypt(mode, padding, key, iv, *openssl));
                    // Random cipher text: both refuse the same bad paddings and agree on the rest.
                    const auto noise = RandomBytes(rng, 16 * (1 + rng() % 4));
                    ASSERT_EQ(CAesPortable::Decrypt(mode, padding, key, iv, noise),
                              CAesCore::Decrypt(mode, padding, key, iv, noise));
                    ++compared;
                }
    EXPECT_EQ(compared, 720);
}

TEST(CAesPortable, RefusesWhatOpenSslRefuses) {
    const std::vector<uint8_t> key16(16, 1), key20(20, 1), iv(16, 2), iv8(8, 2), block(16, 3), odd(17, 3);
    struct Case {
        std::span<const uint8_t> key, iv, data;
        CAesCore::Mode mode;
        CAesCore::Padding padding;
    } cases[] = {
        {key20, iv, block, CAesCore::Mode::CBC, CAesCore::Padding::PKCS7},
        {key16, iv8, block, CAesCore::Mode::CBC, CAesCore::Padding::PKCS7},
        {key16, iv, odd, CAesCore::Mode::CBC, CAesCore::Padding::ZEROS},
        {key16, iv, odd, CAesCore::Mode::ECB, CAesCore::Padding::PKCS7},
        {key16, iv, {}, CAesCore::Mode::CBC, CAesCore::Padding::PKCS7},
        {key16, iv, {}, CAesCore::Mode::CBC, CAesCore::Padding::ZEROS},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CAesPortable::Decrypt(c.mode, c.padding, c.key, c.iv, c.data),
                  CAesCore::Decrypt(c.mode, c.padding, c.key, c.iv, c.data));
        EXPECT_EQ(CAesPortable::Encrypt(c.mode, c.padding, c.key, c.iv, c.data).has_value(),
                  CAesCore::Encrypt(c.mode, c.padding, c.key, c.iv, c.data).has_value());
    }
}

TEST(CAesPortable, Base64BlocksAsOpenSsl) {
    std::mt19937 rng(7);
    for (int n = 1; n < 400; ++n) {
        const auto bytes = RandomBytes(rng, size_t(n % 70 == 0 ? n * 7 : n % 70));
        const std::string openssl = CBase64::Encode(bytes);
        ASSERT_EQ(CAesPortable::EncodeBase64Block(bytes), openssl);
        const auto back = CAesPortable::DecodeBase64Block(openssl);
        ASSERT_TRUE(back);
        // The block decoder keeps the padding's zero bytes, as EVP_DecodeBlock counts them.
        const size_t pad = size_t(openssl.end() - std::find(openssl.begin(), openssl.end(), '='));
        ASSERT_EQ(std::vector<uint8_t>(back->begin(), back->end() - long(pad)), bytes);
    }
    EXPECT_FALSE(CAesPortable::DecodeBase64Block("abc"));
    EXPECT_FALSE(CAesPortable::DecodeBase64Block("ab-_"));
    EXPECT_FALSE(CAesPortable::DecodeBase64Block("a=bc"));
}

} // namespace
} // namespace G_UTIL
