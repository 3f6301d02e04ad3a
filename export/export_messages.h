#pragma once
// What an export tells the user: the error raised for an export that cannot be done, and the
// message texts.
#include <stdexcept>

namespace orrimap {

// Raised for an export that cannot be done, with the text to show the user.
class ExportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace export_messages {
inline const char* const kOverwrite = "The file already exists.\r\nOverwrite?";
inline const char* const kSaved = "File Saved.";
inline const char* const kNothingLoaded =
    "Error:\r\nNo spectrum data is loaded.\r\nLoad a file with Load/Disp first.";
// The divisor is max. - min. with "force min. to 0" ticked (zero when all values are equal)
// and max. without it (zero when the largest value is 0).
inline const char* const kZeroDivisor =
    "Error:\r\nThe data cannot be normalized: the divisor is zero\r\n"
    "(max. - min. with \"force min. to 0\" ticked, max. without it).\r\n"
    "Choose \"Raw data\" or change \"force min. to 0\".";
}  // namespace export_messages

}  // namespace orrimap
