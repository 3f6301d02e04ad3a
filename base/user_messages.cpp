/*
 * Copies the text in one pass, putting a space for each line break.
 */
#include "base/user_messages.h"

namespace orrimap {

std::string MessageOnOneLine(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r') {
      // Skipping the '\n' makes "a\r\nb" give "a b"; the bound check covers a final '\r'.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += ' ';
    } else if (c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace orrimap
