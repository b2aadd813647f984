/*
 * Checks which texts Uri takes and which it refuses, and that each refusal carries the same
 * message.
 */
#include "kits/social/uri.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace qz::kits {
namespace {

TEST(UriTest, AbsoluteAddressesAndFilePathsAreAccepted) {
  struct Case {
    const char* text;
    const char* absolute;
    const char* scheme;
  };
  for (const Case c : {Case{"https://example.com/a?b=1", "https://example.com/a?b=1", "https"},
                       Case{"HTTP://Example.com", "HTTP://Example.com", "http"},
                       Case{"file:///sdcard/pic.png", "file:///sdcard/pic.png", "file"},
                       Case{"/sdcard/DCIM/1.jpg", "file:///sdcard/DCIM/1.jpg", "file"},
                       Case{"mailto:a@b.c", "mailto:a@b.c", "mailto"},
                       Case{"fb-messenger://share", "fb-messenger://share", "fb-messenger"}}) {
    SCOPED_TRACE(c.text);
    Uri u(c.text);
    EXPECT_EQ(u.AbsoluteUri(), c.absolute);
    EXPECT_EQ(u.Scheme(), c.scheme);
    EXPECT_EQ(u.OriginalString(), c.text);
  }
}

TEST(UriTest, TextThatIsNoAbsoluteAddressIsRefusedWithTheUsualText) {
  for (const char* text : {"", "example.com/a", "pic.png", "1http://x", "https:", "https:example.com",
                           "https:///path", "http://a b", "//host/only", ":x"}) {
    SCOPED_TRACE(text);
    try {
      Uri u(text);
      FAIL() << u.AbsoluteUri();
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Invalid URI: The format of the URI could not be determined.");
    }
  }
}

}  // namespace
}  // namespace qz::kits
