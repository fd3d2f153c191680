#include "ai/answer_text.hpp"

#include <regex>

#include "ai/answer_charts.hpp"

namespace tavelo::ai {
namespace {

const std::regex& marker() {
  static const std::regex pattern(R"(\[\[\s*(?:grafik|chart)\s*:\s*([a-z_]+)\s*\]\][ \t]*\n?)");
  return pattern;
}

std::size_t utf8_boundary(const std::string& text, std::size_t at) {
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
    --at;
  }
  return at;
}

}  // namespace

bool AnswerText::add(const std::string& piece) {
  if (full_) return false;
  raw_ += piece;
  if (raw_.size() > kMaxAnswerBytes) {
    raw_.resize(utf8_boundary(raw_, kMaxAnswerBytes));
    full_ = true;
  }
  return !full_;
}

std::string AnswerText::visible() const {
  auto text = std::regex_replace(raw_, marker(), "");
  auto open = text.rfind("[[");
  if (open != std::string::npos && text.find("]]", open) == std::string::npos &&
      text.size() - open < 40) {
    text.resize(open);
  }
  return text;
}

std::string AnswerText::message() const {
  auto text = std::regex_replace(raw_, marker(), "");
  auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::vector<std::string> AnswerText::chart_ids() const {
  std::vector<std::string> ids;
  for (std::sregex_iterator it(raw_.begin(), raw_.end(), marker()), end; it != end; ++it) {
    auto id = (*it)[1].str();
    if (is_chart_id(id)) ids.push_back(id);
  }
  return ids;
}

std::string chart_marker_instructions() {
  return "Bila grafik membantu menjawab, tulis baris tersendiri berisi penanda [[grafik:ID]] "
         "(paling banyak dua grafik). Nilai grafik diisi Tavelo dari data toko; jangan menulis "
         "data grafik sendiri. ID yang tersedia:\n" +
         chart_vocabulary_text();
}

}  // namespace tavelo::ai
