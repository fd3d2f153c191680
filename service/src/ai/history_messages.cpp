/*
 * Accepts a conversation or refuses it at the first message that breaks a rule, and cuts a title
 * out of its first question. The list check runs first and hands each message, with the role its
 * position demands, to the per-message check, whose refusal text travels back unchanged. The title
 * reader makes no checks of its own, so it needs messages that already passed.
 */
#include "ai/history_messages.hpp"

#include "text_fields.hpp"

namespace tavelo::ai {
namespace {

constexpr std::size_t kMaxCharts = 2;
constexpr std::size_t kSentTitle = 100;

std::unexpected<std::string> refused(const std::string& why) {
  return std::unexpected("Riwayat chat tidak valid: " + why);
}

// The first `count` characters (UTF-8 code points) of `text`.
std::string first_characters(const std::string& text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls
    // between characters: with `count` 2, "aéb" is cut at index 3, where the third one starts.
    if ((byte & 0xC0) != 0x80 && seen++ == count) return text.substr(0, i);
  }
  return text;
}

std::expected<void, std::string> check_message(const nlohmann::json& message, bool from_user) {
  if (!message.is_object()) return refused("pesan harus berupa objek.");
  for (const auto& [name, value] : message.items()) {
    if (name == "role" || name == "content") continue;
    if (name == "hadDrafts" && value.is_boolean()) continue;
    if (name == "charts" && !from_user && value.is_array() && value.size() <= kMaxCharts) {
      for (const auto& chart : value) {
        if (!chart.is_object()) return refused("grafik harus berupa objek.");
      }
      continue;
    }
    return refused("isi pesan \"" + name + "\" tidak diizinkan.");
  }
  auto role = message.find("role");
  // A role that is not a string compares unequal too, so it ends in the same refusal.
  if (role == message.end() || *role != (from_user ? "user" : "assistant")) {
    return refused("pesan harus bergantian dari pengguna dan asisten.");
  }
  auto content = message.find("content");
  if (content == message.end() || !content->is_string() ||
      trimmed(content->get<std::string>()).empty()) {
    return refused("isi pesan tidak boleh kosong.");
  }
  auto limit = from_user ? kMaxUserContent : kMaxAssistantContent;
  if (utf8_length(content->get<std::string>()) > limit) {
    return refused("isi pesan terlalu panjang.");
  }
  return {};
}

}  // namespace

std::expected<void, std::string> check_stored_messages(const nlohmann::json& messages) {
  // An even count means that the list ends with an assistant message, so each question has its
  // answer.
  if (!messages.is_array() || messages.size() < 2 || messages.size() > kMaxStoredMessages ||
      messages.size() % 2 != 0) {
    return refused("harus berisi 2 sampai 40 pesan berpasangan.");
  }
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (auto checked = check_message(messages[i], i % 2 == 0); !checked) return checked;
  }
  return {};
}

std::string title_from_messages(const nlohmann::json& messages) {
  return first_characters(trimmed(messages.at(0).at("content").get<std::string>()),
                          kSentTitle);
}

}  // namespace tavelo::ai
