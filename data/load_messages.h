#pragma once
// The message texts of a load, for the load itself, its callers and tests.
#include <cstdint>
#include <string>

namespace orrimap::load_messages {

inline const char* const kNoFile = "Error:\r\nThe file does not exist.";
inline const char* const kUnexpectedSize = "Error:\r\nUnexpected file size.";
inline const char* const kReadError = "Error:\r\nFile read error.";
inline const char* const kConvertError = "Error:\r\nData convert error.";
std::string RecordCount(int nrec, int recInFile);
std::string NegativeValue(int record, int point, float value, char decimalSeparator = '.');
std::string FileTooLarge(std::uint64_t units);

}  // namespace orrimap::load_messages
