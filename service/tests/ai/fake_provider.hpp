#pragma once

// A stand-in AI provider for tests: HTTPS on 127.0.0.1 with a certificate made for the run,
// answering the three API formats with streaming. The first path segment of the base URL
// picks the behaviour, e.g. "https://127.0.0.1:<port>/ok/v1".

#include <httplib.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace tavelo::testing {

// The key the fake accepts; any other is refused like a provider refuses a bad key.
constexpr const char* kFakeProviderKey = "sk-uji-benar-123";

// What the answer of scenario "ok" streams, in pieces.
constexpr const char* kFakeAnswer =
    "Omzet toko naik minggu ini.\n[[grafik:sales_trend]]\nPertahankan stok kopi.";

// What scenario "drafts" streams: an answer proposing records, with values the service must
// correct before the client sees them (an unknown product id, a fractional quantity, a day
// that does not exist, a price above the limit) and a block that is not JSON.
constexpr const char* kFakeDraftsAnswer =
    "Saya membaca struknya.\n"
    "[[draf]]\n{\"kind\":\"sale\",\"values\":{\"date\":\"2026-03-05\","
    "\"payment_method\":\"qris\",\"discount_amount\":0,\"source_total\":45000,"
    "\"items\":[{\"name\":\"  Kopi susu  \",\"product_id\":987654,\"quantity\":3},"
    "{\"name\":\"Roti\",\"product_id\":null,\"quantity\":2.5}]}}\n[[/draf]]\n"
    "[[draf]]{\"kind\":\"expense\",\"values\":{\"description\":\"Listrik\","
    "\"amount\":250000,\"date\":\"2026-02-30\",\"category\":\"tagihan\","
    "\"payment_method\":\"tunai\"}}[[/draf]]\n"
    "[[draf]]{\"kind\":\"product\",\"values\":{\"name\":\"Gula\","
    "\"price\":1000000000001,\"cogs\":9000,\"stock\":4}}[[/draf]]\n"
    "[[draf]]bukan json[[/draf]]\n"
    "Periksa draf sebelum disimpan.";

struct SeenRequest {
  std::string path;
  httplib::Headers headers;
  std::string body;
};

class FakeProvider {
 public:
  // `redirect_port`: where scenario "redirect" points its Location.
  explicit FakeProvider(int redirect_port = 1);
  ~FakeProvider();
  FakeProvider(const FakeProvider&) = delete;
  FakeProvider& operator=(const FakeProvider&) = delete;

  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::filesystem::path& certificate() const { return cert_; }
  std::string base_url(const std::string& scenario, const std::string& version = "v1") const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + scenario + "/" + version;
  }
  std::optional<SeenRequest> last_request() const;

 private:
  void serve(const httplib::Request& req, httplib::Response& res);

  std::filesystem::path dir_, cert_, key_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  int redirect_port_ = 1;
  mutable std::mutex mutex_;
  std::optional<SeenRequest> last_;
};

}  // namespace tavelo::testing
