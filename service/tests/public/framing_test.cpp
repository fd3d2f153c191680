// The web origin's pages, the approval of outside AI applications among them, refuse to be
// shown in another site's frame.

#include <gtest/gtest.h>

#include "service_process.hpp"

namespace tavelo::testing {
namespace {

TEST(Framing, WebPagesRefuseOtherSitesFrames) {
  ServiceProcess service;
  for (const std::string path : {"/", "/index.html", "/ai-connect/authorize?ticket=x", "/kasir"}) {
    SCOPED_TRACE(path);
    auto res = service.web().Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_TRUE(res->get_header_value("Content-Type").starts_with("text/html"));
    EXPECT_EQ(res->get_header_value("Content-Security-Policy"), "frame-ancestors 'none'");
    EXPECT_EQ(res->get_header_value("X-Frame-Options"), "DENY");
  }
}

}  // namespace
}  // namespace tavelo::testing
