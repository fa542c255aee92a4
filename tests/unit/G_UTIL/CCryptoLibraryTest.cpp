// libcrypto opened at run time: all its functions or a reason, never half a table.
#ifndef __EMSCRIPTEN__
#include "G_UTIL/CCryptoLibrary.h"

#include <gtest/gtest.h>

#include "G_UTIL/CAesCore.h"

namespace {
using G_UTIL::CCryptoLibrary;

TEST(CCryptoLibrary, OpensEveryFunctionOrSaysWhyNot) {
    CCryptoLibrary::Functions f{};
    std::string why;
    EXPECT_FALSE(CCryptoLibrary::Open("libcrypto-not-here.so.3", f, why));
    EXPECT_NE(why.find("cannot load libcrypto-not-here.so.3"), std::string::npos) << why;
    EXPECT_EQ(f.CipherInit_ex, nullptr) << "nothing is handed out on failure";
    // A library without these functions (libm) is refused by name.
    why.clear();
    EXPECT_FALSE(CCryptoLibrary::Open("libm.so.6", f, why));
    EXPECT_NE(why.find("lacks EVP_aes_128_cbc"), std::string::npos) << why;
    EXPECT_EQ(f.cleanse, nullptr);

    ASSERT_TRUE(CCryptoLibrary::Get()) << CCryptoLibrary::Error();
    EXPECT_TRUE(CCryptoLibrary::Error().empty());
    // The opened functions do the work: a round trip through the cipher.
    const std::vector<uint8_t> key(32, 7), iv(16, 1), text{'c', 'h', 'i', 'p', 's'};
    const auto sealed = G_UTIL::CAesCore::Encrypt(G_UTIL::CAesCore::Mode::CBC,
                                                  G_UTIL::CAesCore::Padding::PKCS7, key, iv, text);
    ASSERT_TRUE(sealed);
    EXPECT_EQ(sealed->size(), 16u);
    EXPECT_EQ(G_UTIL::CAesCore::Decrypt(G_UTIL::CAesCore::Mode::CBC, G_UTIL::CAesCore::Padding::PKCS7, key,
                                        iv, *sealed),
              text);
}
} // namespace
#endif
