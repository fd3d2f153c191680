/*
 * Feeds JSON arguments to the decoders of three commands and checks either the decoded value or
 * the error text. Errors are matched by fragments, the command name and the offending key in
 * backticks, so the rest of the wording may change without breaking these tests.
 */
#include "commands/command_args.hpp"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using namespace tavelo::commands;

struct PrintCase {
  std::string args;
  std::string rejected_key;  // empty: decodes
};

class PrintThermalArgs : public testing::TestWithParam<PrintCase> {};

// An accepted case ends early, since there is no error to inspect. The backticks around the key
// keep a bare mention of the word from passing as the key's name.
TEST_P(PrintThermalArgs, DecodesOrNamesCommandAndKey) {
  const auto decoded = decode_print_thermal(json::parse(GetParam().args));
  if (GetParam().rejected_key.empty()) {
    ASSERT_TRUE(decoded.has_value()) << decoded.error();
    return;
  }
  ASSERT_FALSE(decoded.has_value());
  EXPECT_NE(decoded.error().find("print_thermal"), std::string::npos) << decoded.error();
  EXPECT_NE(decoded.error().find("`" + GetParam().rejected_key + "`"), std::string::npos)
      << decoded.error();
}

// Each element of data must be an integer from 0 to 255: 256, -1, 1.5 and the string "1" are
// refused, while an empty array decodes. A base64 string or an object with numeric keys does not
// stand in for the array. Arguments that are not an object, such as [], are reported as a missing
// printerId.
INSTANTIATE_TEST_SUITE_P(
    Table, PrintThermalArgs,
    testing::Values(PrintCase{R"({"printerId":"/dev/rfcomm0","data":[27,64,0,255]})", ""},
                    PrintCase{R"({"printerId":"/dev/rfcomm0","data":[]})", ""},
                    PrintCase{R"({"data":[1,2]})", "printerId"},
                    PrintCase{R"({"printerId":null,"data":[1]})", "printerId"},
                    PrintCase{R"({"printerId":7,"data":[1]})", "printerId"},
                    PrintCase{R"({"printerId":"/dev/rfcomm0"})", "data"},
                    PrintCase{R"({"printerId":"/dev/rfcomm0","data":"G0A="})", "data"},
                    PrintCase{R"({"printerId":"/dev/rfcomm0","data":[256]})", "data"},
                    PrintCase{R"({"printerId":"/dev/rfcomm0","data":[-1]})", "data"},
                    PrintCase{R"({"printerId":"/dev/rfcomm0","data":[1.5]})", "data"},
                    PrintCase{R"({"printerId":"/dev/rfcomm0","data":["1"]})", "data"},
                    PrintCase{R"({"printerId":"/dev/rfcomm0","data":{"0":1}})", "data"},
                    PrintCase{R"([])", "printerId"}));

// Includes both ends of the byte range, and a zero in the middle that would cut the data short if
// it were handled as a C string.
TEST(PrintThermalArgs, KeepsTheBytesInOrder) {
  const auto decoded =
      decode_print_thermal(json::parse(R"({"printerId":"/dev/rfcomm0","data":[27,64,0,255]})"));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->printer_id, "/dev/rfcomm0");
  EXPECT_EQ(decoded->data, (std::vector<std::uint8_t>{27, 64, 0, 255}));
}

// Unlike print_thermal, a missing or null printerId is valid here and decodes to nullopt; a value
// of the wrong type is still an error and does not count as absent.
TEST(ConnectThermalArgs, AbsentOrNullLetsTheAgentChoose) {
  EXPECT_EQ(decode_connect_thermal(json::object()).value(), std::nullopt);
  EXPECT_EQ(decode_connect_thermal(json::parse(R"({"printerId":null})")).value(), std::nullopt);
  EXPECT_EQ(decode_connect_thermal(json::parse(R"({"printerId":"/dev/rfcomm1"})")).value(),
            std::optional<std::string>("/dev/rfcomm1"));
  const auto wrong = decode_connect_thermal(json::parse(R"({"printerId":3})"));
  ASSERT_FALSE(wrong.has_value());
  EXPECT_NE(wrong.error().find("connect_thermal"), std::string::npos);
  EXPECT_NE(wrong.error().find("`printerId`"), std::string::npos);
}

// Null is refused just like a missing key, because the state has no default to fall back on.
TEST(StoreOAuthStateArgs, RequiresAStringState) {
  EXPECT_EQ(decode_store_oauth_state(json::parse(R"({"state":"abc"})")).value(), "abc");
  for (const char* args : {R"({})", R"({"state":12})", R"({"state":null})"}) {
    const auto rejected = decode_store_oauth_state(json::parse(args));
    ASSERT_FALSE(rejected.has_value()) << args;
    EXPECT_NE(rejected.error().find("store_oauth_state"), std::string::npos);
    EXPECT_NE(rejected.error().find("`state`"), std::string::npos);
  }
}

}  // namespace
