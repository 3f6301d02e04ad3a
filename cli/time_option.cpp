/*
 * Turns the text of --time into a TimeRule in two passes: the check parses it and discards the
 * result, so that a refusal becomes a usage error, and the option's function parses it again and
 * stores it.
 */
#include "cli/time_option.h"

#include <stdexcept>
#include <string>

namespace orrimap::cli {

// `rule` is captured by reference and must outlive the parse. It is written only when --time is
// given: default_str changes the help text alone, so the caller's initial rule is the real
// default.
void AddTimeOption(CLI::App& cmd, TimeRule& rule) {
  cmd.add_option_function<std::string>(
         "--time", [&rule](const std::string& text) { rule = ParseTimeRule(text); },
         "The time of each file, UTC: mtime (its modification time), order (its position among the\n"
         "files) or name:FORMAT (a strftime pattern found in its name, e.g. name:%Y%m%d_%H%M%S;\n"
         "%Y %y %m %d %j %H %M %S %%); the files are sorted by it")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            try {
              ParseTimeRule(text);
            } catch (const std::invalid_argument& e) {
              return e.what();
            }
            return {};
          },
          "mtime|order|name:FORMAT"))
      ->default_str("mtime");
}

}  // namespace orrimap::cli
