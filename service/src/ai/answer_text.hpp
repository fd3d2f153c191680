#pragma once

// The answer as it streams in: the model asks for a chart by writing a marker line such as
// "[[grafik:sales_trend]]"; the markers are taken out of the text the user sees and become
// the chart ids. Proposed records are written as blocks "[[draf]]{...}[[/draf]]", which are
// taken out of the text too and become the drafts.

#include <cstddef>
#include <string>
#include <vector>

namespace tavelo::ai {

// Longest answer kept, in bytes (so never more characters than the client accepts).
constexpr std::size_t kMaxAnswerBytes = 12000;

class AnswerText {
 public:
  // Adds a piece; answers false once the answer reached its limit (the rest is dropped).
  bool add(const std::string& piece);

  // The text to show so far: markers removed, a marker still being written held back.
  std::string visible() const;
  // The final text, trimmed.
  std::string message() const;
  // Ids named by complete markers, in order.
  std::vector<std::string> chart_ids() const;
  // The contents of complete draft blocks, in order.
  std::vector<std::string> draft_blocks() const;

 private:
  std::string raw_;
  bool full_ = false;
};

// The model's instructions about charts.
std::string chart_marker_instructions();

}  // namespace tavelo::ai
