/*
 * Runs one chat question from reading the store to the final event. The digest goes into the
 * model's instructions and later supplies the charts and checks the drafts' products. Provider
 * bytes pass through EventLines to on_data, which hands text to the relay, and the relay sends the
 * client what became visible. A false return travels back along the same path to stop the reading,
 * and flags record why it stopped.
 */
#include "ai/chat_session.hpp"

#include <iostream>

#include "ai/answer_charts.hpp"
#include "ai/answer_drafts.hpp"
#include "ai/answer_text.hpp"
#include "ai/event_lines.hpp"

namespace tavelo::ai {
namespace {

using nlohmann::json;

// Bounds a single line as well as the joined data of one event, 524288 bytes each, so a stream
// without line ends cannot grow the buffers without limit.
constexpr std::size_t kMaxProviderEvent = 512 * 1024;

std::string instructions(const StoreDigest& digest) {
  return "Anda adalah Asisten AI Tavelo untuk pemilik toko kecil di Indonesia. Jawab dalam "
         "bahasa Indonesia yang singkat dan jelas, hanya tentang toko ini dan usahanya. "
         "Gunakan hanya angka dari ringkasan data toko di bawah; katakan terus terang bila "
         "datanya tidak ada. Tulis uang sebagai Rupiah (Rp).\n" +
         chart_marker_instructions() + "\n" + draft_instructions() +
         "\nRingkasan data toko (JSON):\n" + digest_text(digest);
}

json status(const char* phase) { return {{"type", "status"}, {"phase", phase}}; }

json failure_event(const ChatFailure& failure) {
  json event = {{"type", "error"}, {"status", failure.status}};
  // The code member is left out when there is none, rather than sent empty.
  if (!failure.code.empty()) event["code"] = failure.code;
  return event;
}

// Streams the visible answer to the client as it grows.
class AnswerRelay {
 public:
  explicit AnswerRelay(const EmitEvent& emit) : emit_(emit) {}

  enum class Outcome { more, full, client_gone };

  // Compares the new visible text with what was sent and emits only the added tail. Visible text
  // can also shrink: after "Halo [" was sent, the piece "[grafik:" turns it into "Halo ", so the
  // client gets a reset and the whole text again.
  Outcome add(const std::string& piece) {
    if (!started_) {
      started_ = true;
      if (!emit_(status("receiving_answer"))) return Outcome::client_gone;
    }
    bool room = answer_.add(piece);
    auto visible = answer_.visible();
    if (visible.starts_with(sent_)) {
      if (visible.size() > sent_.size() &&
          !emit_({{"type", "delta"}, {"text", visible.substr(sent_.size())}})) {
        return Outcome::client_gone;
      }
    } else if (!emit_({{"type", "reset"}}) || !emit_({{"type", "delta"}, {"text", visible}})) {
      return Outcome::client_gone;
    }
    sent_ = std::move(visible);
    return room ? Outcome::more : Outcome::full;
  }

  const AnswerText& answer() const { return answer_; }

 private:
  // Held by reference, so the emit function must outlive the relay.
  const EmitEvent& emit_;
  AnswerText answer_;
  std::string sent_;
  bool started_ = false;
};

}  // namespace

void run_chat(const OutboundSettings& settings, const ChatQuestion& question,
              const ReadDigest& read_digest, const EmitEvent& emit) {
  if (!emit(status("reading_store"))) return;
  auto digest = read_digest();
  if (!digest) {
    std::cerr << "tavelo-service: AI chat: reading the store failed: " << digest.error() << '\n';
    emit(failure_event({500, {}}));
    return;
  }

  ChatAsk ask{question.format,       question.model, question.api_key,
              instructions(*digest), question.turns, question.attachments};
  auto request = provider_request(ask);
  if (!emit(status("waiting_provider"))) return;

  AnswerRelay relay(emit);
  EventLines lines(kMaxProviderEvent);
  std::optional<ChatFailure> stream_failure;
  bool finished = false;
  bool client_gone = false;
  bool full = false;
  auto on_data = [&](const std::string& data) {
    auto event = read_provider_event(question.format, data);
    if (!event) return true;
    // A failure reported inside the stream ends the reading; text already relayed stays with the
    // client and the error event follows.
    if (event->failure) {
      stream_failure = event->failure;
      return false;
    }
    // Text is handled before the finished flag, so an event carrying both loses nothing.
    if (!event->text.empty()) {
      auto outcome = relay.add(event->text);
      client_gone = outcome == AnswerRelay::Outcome::client_gone;
      // An answer cut at its limit still counts: it ends here.
      full = outcome == AnswerRelay::Outcome::full;
      if (outcome != AnswerRelay::Outcome::more) return false;
    }
    if (event->finished) finished = true;
    return !finished;
  };
  auto failure = call_provider(settings, question.base_url, request,
                               [&](std::string_view bytes) { return lines.feed(bytes, on_data); });
  // Only a stream that ended by itself is flushed, as its last event may lack the closing blank
  // line. After a deliberate stop, leftover data must not reach on_data again.
  if (!failure && !stream_failure && !finished && !full && !client_gone && !lines.too_large()) {
    lines.finish(on_data);
  }
  // Nobody is left to receive an event, so this comes before any failure is reported.
  if (client_gone) return;
  // The first failure found wins: the call itself, then one reported in the stream, an oversized
  // event, a missing end, and last an empty message.
  if (!failure && stream_failure) failure = stream_failure;
  if (!failure && lines.too_large()) failure = ChatFailure{502, {}};
  auto message = relay.answer().message();
  // A stream that stops without its end signal counts as failed, even if text arrived.
  if (!failure && !finished && !full) failure = ChatFailure{502, {}};
  // An answer made only of markers or draft blocks has an empty message and fails here too.
  if (!failure && message.empty()) failure = ChatFailure{502, {}};
  if (failure) {
    emit(failure_event(*failure));
    return;
  }

  if (!emit(status("preparing_result"))) return;
  json result = {{"message", message},
                 {"charts", store_charts(relay.answer().chart_ids(), *digest)},
                 {"drafts", answer_drafts(relay.answer().draft_blocks(), *digest)},
                 {"context",
                  {{"generated_at", digest->generated_at},
                   {"period_start", digest->period_start + "T00:00:00.000Z"},
                   {"period_end", digest->period_end + "T23:59:59.999Z"}}}};
  emit({{"type", "done"}, {"result", std::move(result)}});
}

}  // namespace tavelo::ai
