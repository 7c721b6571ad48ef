/*
 * Compares the digest, hex and Base64 helpers with known results, then checks that malformed
 * Base64 is refused with the right kind of fault.
 */
#include "engine/platform/Hash.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Hash, DigestsMatchTheirReferenceVectors) {
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The explicit length is needed because the first byte is zero and would otherwise end the
    // string.
    EXPECT_EQ(HexOf(std::string("\x00\x7f\xff", 3)), "007fff");
}

TEST(Hash, Base64RoundTripsEveryPaddingLength) {
    struct Case {
        std::string bytes, text;
    };
    // One byte leaves two padding signs, two bytes leave one and three leave none.
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{std::string("\x00\xfb\xff", 3), "APv/"}, Case{"سلام", "2LPZhNin2YU="}}) {
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Decode(c.text), c.bytes) << c.text;
    }
}

TEST(Hash, Base64RefusesWhatIsNotStandard) {
    struct Case {
        const char* text;
        Base64Fault fault;
    };
    // Length is judged first: "Zm9v\n" has 5 characters, so it is a Length fault although the
    // newline is also invalid. "Z===" has a valid length but too much padding, which counts as a
    // Character fault.
    for (const Case& c : {Case{"Zg=", Base64Fault::Length}, Case{"Zm9v\n", Base64Fault::Length},
                          Case{"Zm-v", Base64Fault::Character}, Case{"Z=9v", Base64Fault::Character},
                          Case{"Z===", Base64Fault::Character}, Case{"Zm 9", Base64Fault::Character}}) {
        EXPECT_EQ(CheckBase64(c.text), c.fault) << c.text;
        EXPECT_FALSE(Base64Decode(c.text).has_value()) << c.text;
    }
}

}  // namespace
}  // namespace engine
