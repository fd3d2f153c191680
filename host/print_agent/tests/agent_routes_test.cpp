/*
 * Checks the agent's request handling without a socket: which origins pass, what each route
 * answers, how JSON bodies become jobs, when a body length is refused early and how an answer is
 * written out. Requests are built by hand and handed to handle_agent_request together with a
 * Recorder in the printer worker's place. The answer then shows what the caller gets, and the
 * recorded jobs show what the worker was asked.
 */
#include "agent_routes.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

namespace tavelo::print_agent {
namespace {

using nlohmann::json;

const ThermalPrinter kPrinter{
    .id = "/dev/rfcomm0", .name = "Printer Bluetooth (rfcomm0)", .connection = "Bluetooth"};
// kPrinter as the answers should spell it, with the keys in alphabetical order. The delimiter j is
// needed because the name ends in a parenthesis followed by a quote.
const std::string kPrinterJson =
    R"j({"connection":"Bluetooth","id":"/dev/rfcomm0","name":"Printer Bluetooth (rfcomm0)"})j";

OriginPolicy test_policy() {
  // The variable is set only while the policy is read and removed right after, so other tests in
  // the process do not see it. The space after the comma is deliberate: the second origin must
  // still match without it.
  setenv("TAVELO_WEB_ORIGINS", "https://tavelo.example, https://www.tavelo.example", 1);
  OriginPolicy policy = origin_policy_from_environment();
  unsetenv("TAVELO_WEB_ORIGINS");
  return policy;
}

TEST(OriginRule, LoopbackPagesTheHostAndTheWebEditionOnly) {
  const OriginPolicy policy = test_policy();
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {std::nullopt, true},
      {"http://localhost", true},
      {"http://127.0.0.1", true},
      {"http://localhost:5173", true},
      {"http://127.0.0.1:8781", true},
      {"http://localhost:", true},
      {"http://localhost:not-a-port", true},
      {"tavelo-app://localhost", true},
      {"http://tavelo-app.localhost", true},
      {"https://tavelo-app.localhost", true},
      {"https://tavelo.example", true},
      {"https://www.tavelo.example", true},
      {"", false},
      {"null", false},
      {"http://localhost.evil.example", false},
      {"http://localhostx:80", false},
      {"http://127.0.0.1.nip.io", false},
      {"HTTP://localhost:5173", false},
      {"http://LOCALHOST:5173", false},
      {"https://localhost:5173", false},
      {"tavelo-app://localhost/", false},
      {"https://tavelo.example/", false},
      {"https://evil.example", false},
      {" http://localhost", false},
      {"http://localhost:5173\r", false},
      {"http://localhost:1\rSet-Cookie: a=b", false},
      {"http://127.0.0.1:80\x0b", false},
      {"http://localhost:\x7f", false},
      {std::string("http://localhost:1\0x", 20), false},
      {"https://tavelo.example\t", false},
  };
  for (const auto& [origin, allowed] : cases) {
    EXPECT_EQ(is_origin_allowed(origin, policy), allowed) << origin.value_or("(none)");
  }
}

// A printer worker stand-in that answers every job with one prepared reply (or none) and
// remembers what it was asked.
struct Recorder {
  // An empty reply plays a worker that never answers.
  std::optional<Reply> reply;
  std::vector<Operation> jobs;
  JobRunner runner() {
    // The runner holds a pointer to this recorder, so the recorder must outlive it and stay where
    // it is. The reply is copied out, so each job gets the same one.
    return [this](Operation operation) {
      jobs.push_back(std::move(operation));
      return reply;
    };
  }
};

// Without an origin no header is added, while an empty string adds an Origin header with no value.
// The two lead to different answers: the first is accepted, the second gets 403.
HttpRequest request(std::string method, std::string target, std::optional<std::string> origin,
                    std::string body = "") {
  HttpRequest built{.method = std::move(method),
                    .target = std::move(target),
                    .headers = {},
                    .body = std::move(body)};
  if (origin) built.headers.emplace_back("Origin", *origin);
  return built;
}

struct RouteCase {
  const char* what;
  HttpRequest request;
  // What the worker would say. Cases with 0 jobs carry a reply too, which must not show in the
  // answer.
  std::optional<Reply> reply;
  int status;
  std::string body;  // empty: no body
  std::string allow_origin;
  // How many jobs the worker should have been given; 0 shows that the request was answered without
  // it.
  std::size_t jobs;
};

TEST(AgentRoutes, AnswersEveryRouteAsTheTableSays) {
  const std::string local = "http://localhost:5173";
  const std::string fallback = "http://localhost:4321";
  const std::string not_ready = R"({"error":"Agen cetak belum siap.","ok":false})";
  const std::string not_found = R"({"error":"Layanan cetak tidak ditemukan.","ok":false})";
  const std::string refused = R"({"error":"Asal permintaan tidak diizinkan.","ok":false})";
  // Each of these also serves as a reply of the wrong kind: idle for a disconnect, done for a
  // status.
  const Reply idle = StatusReply{{.ok = true, .connected = false, .printer = {}}};
  const Reply done = DoneReply{};
  // A reply of the wrong kind counts as no reply, so status gives 503 for both, while disconnect
  // gives 200 whatever comes back. Method and path are matched by exact letter case. The query is
  // left out of the match: "/v1/status?x=1/" is still the status route although it ends in a
  // slash, and "/v1/status/" is not. A connect whose body is not JSON still becomes a job. A
  // failure gives 500 for the printer list and 409 for connect and print.
  const RouteCase cases[] = {
      {"preflight", request("OPTIONS", "/anything", local), idle, 204, "", local, 0},
      {"refused preflight", request("OPTIONS", "/v1/status", "https://evil.example"), idle, 403,
       refused, fallback, 0},
      {"refused empty origin", request("GET", "/v1/status", ""), idle, 403, refused, fallback, 0},
      {"status", request("GET", "/v1/status", local), idle, 200,
       R"({"connected":false,"ok":true,"printer":null})", local, 1},
      {"status with query, no origin", request("GET", "/v1/status?x=1/", std::nullopt),
       StatusReply{{.ok = true, .connected = true, .printer = kPrinter}}, 200,
       R"({"connected":true,"ok":true,"printer":)" + kPrinterJson + "}", fallback, 1},
      {"status trailing slash", request("GET", "/v1/status/", local), idle, 404, not_found, local,
       0},
      {"status by POST", request("POST", "/v1/status", local), idle, 404, not_found, local, 0},
      {"print by GET", request("GET", "/v1/print", local), idle, 404, not_found, local, 0},
      {"capital path", request("GET", "/V1/status", local), idle, 404, not_found, local, 0},
      {"lower-case method", request("get", "/v1/status", local), idle, 404, not_found, local, 0},
      {"status unanswered", request("GET", "/v1/status", local), std::nullopt, 503, not_ready,
       local, 1},
      {"status answered with another kind", request("GET", "/v1/status", local), done, 503,
       not_ready, local, 1},
      {"printers", request("GET", "/v1/printers", local),
       PrinterListReply{std::vector<ThermalPrinter>{kPrinter}}, 200,
       R"({"ok":true,"printers":[)" + kPrinterJson + "]}", local, 1},
      {"printers failed", request("GET", "/v1/printers", local),
       PrinterListReply{Failure{"Permission denied (os error 13)"}}, 500,
       R"j({"error":"Permission denied (os error 13)","ok":false})j", local, 1},
      {"connect", request("POST", "/v1/connect", local, "not json"), ConnectedReply{kPrinter}, 200,
       R"({"ok":true,"printer":)" + kPrinterJson + "}", local, 1},
      {"connect failed", request("POST", "/v1/connect", local, "{}"),
       ConnectedReply{Failure{"Printer tidak valid."}}, 409,
       R"({"error":"Printer tidak valid.","ok":false})", local, 1},
      {"connect unanswered", request("POST", "/v1/connect", local), std::nullopt, 503, not_ready,
       local, 1},
      {"print", request("POST", "/v1/print", local, R"({"printerId":"a","data":[1]})"), done, 200,
       R"({"ok":true})", local, 1},
      {"print refused", request("POST", "/v1/print", local, R"({"printerId":"a"})"),
       DoneReply{Failure{"Isi struk tidak valid."}}, 409,
       R"({"error":"Isi struk tidak valid.","ok":false})", local, 1},
      {"print unanswered", request("POST", "/v1/print", local), std::nullopt, 503, not_ready, local,
       1},
      {"disconnect", request("POST", "/v1/disconnect", local), done, 200, R"({"ok":true})", local,
       1},
      {"disconnect unanswered", request("POST", "/v1/disconnect", local), std::nullopt, 200,
       R"({"ok":true})", local, 1},
      {"disconnect other kind", request("POST", "/v1/disconnect", local), idle, 200,
       R"({"ok":true})", local, 1},
  };
  const OriginPolicy policy = test_policy();
  for (const RouteCase& c : cases) {
    // A fresh recorder for each case, so that its job count starts at 0.
    Recorder recorder{c.reply, {}};
    const AgentAnswer answer = handle_agent_request(c.request, policy, recorder.runner());
    EXPECT_EQ(answer.status, c.status) << c.what;
    // A preflight's answer has no body at all, which compares equal to the empty string in its
    // case.
    EXPECT_EQ(answer.body.value_or(""), c.body) << c.what;
    EXPECT_EQ(answer.allow_origin, c.allow_origin) << c.what;
    EXPECT_EQ(recorder.jobs.size(), c.jobs) << c.what;
  }
}

TEST(AgentRoutes, BodiesBecomeTheJobsTheyDescribe) {
  const OriginPolicy policy = test_policy();
  // One recorder serves both requests, so the print is job 0 and the connect job 1. Its reply is
  // the wrong kind for a connect, which does not matter here, since only the jobs are looked at
  // and the answers are dropped.
  Recorder recorder{DoneReply{}, {}};
  handle_agent_request(
      request("POST", "/v1/print", std::nullopt, R"({"data":[27,64,10],"printerId":"/dev/x"})"),
      policy, recorder.runner());
  handle_agent_request(request("POST", "/v1/connect", std::nullopt, R"({"printerId":"/dev/y"})"),
                       policy, recorder.runner());
  // Stops the test before the indexes below could reach past the end.
  ASSERT_EQ(recorder.jobs.size(), 2u);
  // std::get throws when the job is of another kind, so the kind is checked along with the
  // contents.
  const auto& print = std::get<PrintJob>(recorder.jobs[0]);
  EXPECT_EQ(print.printer_id, "/dev/x");
  EXPECT_EQ(print.data, (std::vector<std::uint8_t>{27, 64, 10}));
  EXPECT_EQ(std::get<ConnectJob>(recorder.jobs[1]).printer_id, "/dev/y");
}

TEST(AgentRoutes, OversizedOrUnreadableBodyLengthIsAnsweredBeforeTheBody) {
  const OriginPolicy policy = test_policy();
  HttpRequest oversized = request("POST", "/v1/print", "http://localhost");
  // The body itself stays empty: the declared length alone, one byte over the limit, must bring
  // the 413.
  oversized.headers.emplace_back("Content-Length", std::to_string(kMaxBodyBytes + 1));
  const auto too_large = answer_before_body(oversized, policy);
  ASSERT_TRUE(too_large.has_value());
  EXPECT_EQ(too_large->status, 413);
  EXPECT_EQ(too_large->body, R"({"error":"Isi permintaan terlalu besar.","ok":false})");

  HttpRequest unreadable = request("POST", "/v1/print", std::nullopt);
  // A length that is not a number is a bad request, 400, and not an oversized one.
  unreadable.headers.emplace_back("Content-Length", "ten");
  EXPECT_EQ(answer_before_body(unreadable, policy)->status, 400);

  HttpRequest fits = request("POST", "/v1/print", std::nullopt);
  // A body of exactly kMaxBodyBytes is still accepted. No early answer means that the request may
  // go on to its body.
  fits.headers.emplace_back("Content-Length", std::to_string(kMaxBodyBytes));
  EXPECT_FALSE(answer_before_body(fits, policy).has_value());
}

TEST(AgentRoutes, OnlyRoutesThatReadABodyAreHeldToTheLimit) {
  const OriginPolicy policy = test_policy();
  // Each request is paired with the status of its early answer, or with nothing when none is due.
  // The query on the connect must not hide that the route reads a body. The unknown path gets no
  // 413 either, in spite of its length.
  const std::pair<HttpRequest, std::optional<int>> cases[] = {
      {request("POST", "/v1/print", std::nullopt), 413},
      {request("POST", "/v1/connect?x=1", std::nullopt), 413},
      {request("POST", "/v1/disconnect", std::nullopt), std::nullopt},
      {request("GET", "/v1/status", std::nullopt), std::nullopt},
      {request("POST", "/v1/unknown", std::nullopt), std::nullopt},
  };
  // The cases are const, so each is copied here before the header is added to it.
  for (auto [oversized, status] : cases) {
    oversized.headers.emplace_back("Content-Length", std::to_string(kMaxBodyBytes + 1));
    const auto early = answer_before_body(oversized, policy);
    // Reduces the answer to its status, so that "no early answer" can be compared like any other
    // result.
    EXPECT_EQ(early ? std::optional<int>(early->status) : std::nullopt, status) << oversized.target;
  }
}

TEST(AgentBodies, MembersOfTheWrongTypeCountAsAbsent) {
  // One bad element empties the whole list: [0,256] gives no data rather than {0}. Numbers must be
  // written as integers, so 1.0 is refused although its value would fit. The two members are
  // judged apart, so {"printerId":7,"data":[7]} loses its id and keeps its data. Text that is cut
  // short, or an array at the top level, gives an empty job instead of an error.
  const std::pair<const char*, PrintJob> print_cases[] = {
      {R"({"printerId":"a","data":[0,255]})", {"a", {0, 255}}},
      {R"({"printerId":"a","data":[0,256]})", {"a", {}}},
      {R"({"data":[-1]})", {"", {}}},
      {R"({"data":[1.0]})", {"", {}}},
      {R"({"data":[1,true]})", {"", {}}},
      {R"({"data":"GxAK"})", {"", {}}},
      {R"({"printerId":7,"data":[7]})", {"", {7}}},
      {R"({"printerId":null,"data":null})", {"", {}}},
      {R"([{"printerId":"a"}])", {"", {}}},
      {R"({"printerId":"a","data":[1])", {"", {}}},
      {"", {"", {}}},
  };
  for (const auto& [body, expected] : print_cases) {
    const PrintJob job = print_job_from_body(body);
    EXPECT_EQ(job.printer_id, expected.printer_id) << body;
    EXPECT_EQ(job.data, expected.data) << body;
  }
  // Unlike a print job, a connect job tells an empty id from a missing one: "" stays an empty
  // string, while null, an array or an unreadable body gives nothing.
  const std::pair<const char*, std::optional<std::string>> connect_cases[] = {
      {R"({"printerId":"/dev/rfcomm0","other":1})", "/dev/rfcomm0"},
      {R"({"printerId":""})", ""},
      {R"({"printerId":null})", std::nullopt},
      {R"({"printerId":["x"]})", std::nullopt},
      {"{}", std::nullopt},
      {"printerId=x", std::nullopt},
  };
  for (const auto& [body, expected] : connect_cases) {
    EXPECT_EQ(connect_job_from_body(body).printer_id, expected) << body;
  }
}

TEST(AgentAnswerText, HeadersComeInTheirFixedOrder) {
  const AgentAnswer answer{
      .status = 409, .allow_origin = "http://localhost:5173", .body = R"({"ok":true})"};
  // The text is compared whole, so the order of the headers, their line ends and the blank line
  // before the body all count. The length 11 is the size of {"ok":true} in bytes.
  EXPECT_EQ(serialize_answer(answer),
            "HTTP/1.1 409 Conflict\r\n"
            "Content-Type: application/json; charset=utf-8\r\n"
            "Access-Control-Allow-Origin: http://localhost:5173\r\n"
            "Access-Control-Allow-Methods: GET, POST, OPTIONS\r\n"
            "Access-Control-Allow-Headers: Content-Type, Access-Control-Request-Private-Network\r\n"
            "Access-Control-Allow-Private-Network: true\r\n"
            "Access-Control-Max-Age: 600\r\n"
            "Cache-Control: no-store\r\n"
            "Content-Length: 11\r\n"
            "Connection: close\r\n"
            "\r\n"
            R"({"ok":true})");
  // An answer without a body leaves out both headers that describe one, so the allowed origin
  // comes straight after the status line. The text then ends with the blank line.
  const std::string preflight =
      serialize_answer({.status = 204, .allow_origin = "http://localhost", .body = {}});
  EXPECT_TRUE(preflight.starts_with("HTTP/1.1 204 No Content\r\nAccess-Control-Allow-Origin: "));
  EXPECT_EQ(preflight.find("Content-Type:"), std::string::npos);
  EXPECT_EQ(preflight.find("Content-Length:"), std::string::npos);
  EXPECT_TRUE(preflight.ends_with("Connection: close\r\n\r\n"));
}

}  // namespace
}  // namespace tavelo::print_agent
