/*
 * Runs query_escape over a table: letters, digits and the marks -_.!~*'() stay, and anything else
 * becomes % and two uppercase hex digits per byte, so a space gives %20 and a three-byte character
 * three escapes.
 */
#include "query_escape.hpp"

#include <gtest/gtest.h>

namespace {

TEST(QueryEscape, KeepsWhatAQueryCarriesAsItIsAndEscapesTheRest) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (auto [in, out] : {
           Case{"abcXYZ019-_.!~*'()", "abcXYZ019-_.!~*'()"},
           Case{"a b&c=d", "a%20b%26c%3Dd"},
           Case{"https://x.test/cb?s=1#f", "https%3A%2F%2Fx.test%2Fcb%3Fs%3D1%23f"},
           Case{"toko+kopi/%", "toko%2Bkopi%2F%25"},
           Case{"kopi \xE2\x98\x95", "kopi%20%E2%98%95"},
           Case{"", ""},
       }) {
    EXPECT_EQ(tavelo::query_escape(in), out) << in;
  }
}

}  // namespace
