// The 14-character number of an export field: the fast formatter against the plain one, on any
// extended-precision value (the 10 bytes of an x87 long double, NaNs and unnormals included).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "export/export_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  long double value = 0;
  if (size < 10 || sizeof value < 10) return 0;
  std::memcpy(&value, data, 10);
  const std::string fast = orrimap::FormatExportNumber(value);
  const std::string reference = orrimap::FormatExportNumberReference(value);
  if (fast != reference || fast.size() != 14) {
    std::fprintf(stderr, "fuzz: '%s' against '%s'\n", fast.c_str(), reference.c_str());
    std::abort();
  }
  return 0;
}
