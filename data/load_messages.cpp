/*
 * Builds the load messages that carry numbers; each function only returns its text, and showing it
 * is left to the caller.
 */
#include "data/load_messages.h"

#include "data/number_format.h"
#include "data/spectrum_file.h"

namespace orrimap::load_messages {

std::string RecordCount(int nrec, int recInFile) {
  return "Error:\r\nRequested number of records exceeds file size.\r\n(must be NSets*NHts=" +
         std::to_string(nrec) + "<=" + std::to_string(recInFile) + ")";
}

// For -2.5 at record 3, point 7 the last lines read "at rec=3, index=7" and "value=-2.5000E+00".
std::string NegativeValue(int record, int point, float value, char decimalSeparator) {
  return "Negative value data detected.\r\nat rec=" + std::to_string(record) +
         ", index=" + std::to_string(point) + "\r\nvalue=" + FormatScientific5(value, decimalSeparator);
}

std::string FileTooLarge(std::uint64_t units) {
  return "Error:\r\nThe file is too large.\r\n(" + std::to_string(units) +
         " records of 1024 bytes; at most " + std::to_string(kMaxUnitsCounted) + " can be counted)";
}

}  // namespace orrimap::load_messages
