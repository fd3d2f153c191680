/*
 * Collects a streamed answer and derives from it the text to show, the chart ids and the draft
 * blocks. Only the raw text is stored; each reader works its result out afresh, so a marker or
 * block split over several pieces is recognised once its last part arrives. Draft blocks are cut
 * out before chart markers are removed from the text.
 */
#include "ai/answer_text.hpp"

#include <regex>

#include "ai/answer_charts.hpp"
#include "text.hpp"

namespace tavelo::ai {
namespace {

// Also takes trailing blanks and one newline, so a marker on its own line leaves no empty line.
// The regex is static because the iterator in chart_ids() keeps a pointer to it.
const std::regex& marker() {
  static const std::regex pattern(R"(\[\[\s*(?:grafik|chart)\s*:\s*([a-z_]+)\s*\]\][ \t]*\n?)");
  return pattern;
}

constexpr std::string_view kDraftOpen = "[[draf]]";
constexpr std::string_view kDraftClose = "[[/draf]]";

// The text without its draft blocks; each block's content goes to `blocks`. An unclosed block
// runs to the end of the text (it is still being written, or was cut off).
std::string without_drafts(const std::string& text, std::vector<std::string>* blocks) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    auto open = text.find(kDraftOpen, at);
    if (open == std::string::npos) break;
    out.append(text, at, open - at);
    auto content = open + kDraftOpen.size();
    auto close = text.find(kDraftClose, content);
    if (close == std::string::npos) return out;
    if (blocks != nullptr) blocks->push_back(text.substr(content, close - content));
    at = close + kDraftClose.size();
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    // Only one newline goes with the block: "A\n[[draf]]{}[[/draf]]\nB" becomes "A\nB".
    if (at < text.size() && text[at] == '\n') ++at;
  }
  if (at < text.size()) out.append(text, at);
  return out;
}

}  // namespace

// The piece that crosses the limit is still kept up to the cut, so read visible() once more after
// a false.
bool AnswerText::add(const std::string& piece) {
  if (full_) return false;
  raw_ += piece;
  if (raw_.size() > kMaxAnswerBytes) {
    raw_ = utf8_prefix_bytes(raw_, kMaxAnswerBytes);
    full_ = true;
  }
  return !full_;
}

std::string AnswerText::visible() const {
  auto text = std::regex_replace(without_drafts(raw_, nullptr), marker(), "");
  auto open = text.rfind("[[");
  // "Naik [[grafik:sal" shows as "Naik " for now. An open "[[" with 40 or more bytes from it to
  // the end is shown as ordinary text.
  if (open != std::string::npos && text.find("]]", open) == std::string::npos &&
      text.size() - open < 40) {
    text.resize(open);
  }
  return text;
}

std::string AnswerText::message() const {
  auto text = std::regex_replace(without_drafts(raw_, nullptr), marker(), "");
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> AnswerText::chart_ids() const {
  std::vector<std::string> ids;
  for (std::sregex_iterator it(raw_.begin(), raw_.end(), marker()), end; it != end; ++it) {
    auto id = (*it)[1].str();
    // Unknown ids are dropped here, though their markers are removed from the text all the same.
    // Repeats stay in; store_charts reduces them.
    if (is_chart_id(id)) ids.push_back(id);
  }
  return ids;
}

std::vector<std::string> AnswerText::draft_blocks() const {
  std::vector<std::string> blocks;
  without_drafts(raw_, &blocks);
  return blocks;
}

std::string chart_marker_instructions() {
  return "Bila grafik membantu menjawab, tulis baris tersendiri berisi penanda [[grafik:ID]] "
         "(paling banyak dua grafik). Nilai grafik diisi Tavelo dari data toko; jangan menulis "
         "data grafik sendiri. ID yang tersedia:\n" +
         chart_vocabulary_text();
}

}  // namespace tavelo::ai
