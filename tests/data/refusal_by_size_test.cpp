// The refusal of a file by its size alone, checked before any file of many is loaded, is the
// load's own: the same message for every size, or none where the load reads the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "data/spectrum_reader.h"
#include "spectrum_fixture.h"

namespace orrimap {
namespace {

using testing::LoadEvents;
using testing::TempDir;

TEST(RefusalBySize, SaysWhatTheLoadSays) {
  struct Case {
    const char* name;
    std::optional<std::uintmax_t> size;  // none: no such file
    int nsets, nhts;
  };
  const Case cases[] = {
      {"no such file", std::nullopt, 1, 1},
      {"an empty file", 0, 1, 1},
      {"whole records", 4 * 1024, 2, 2},
      {"whole records after a header", 4 * 1024 + 128, 2, 2},
      {"one record too few", 4 * 1024, 1, 5},
      {"one record too few after a header", 3 * 1024 + 128, 2, 2},
      {"a byte short of a header", 4 * 1024 + 127, 2, 2},
      {"a byte over a header", 4 * 1024 + 129, 2, 2},
      {"more records than asked for", 9 * 1024, 2, 2},
      {"too large to count", std::uintmax_t(65536) * 1024, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string file = dir.File("f.dat");
    if (c.size) {
      testing::WriteZeros(dir, "f.dat", 0);
      std::filesystem::resize_file(file, *c.size);  // sparse: nothing but the size is read
    }
    SpectrumDataSet ds;
    testing::Allocate(ds, c.nsets, c.nhts);
    LoadEvents events;
    const bool loaded = testing::Load(ds, file, events);
    const std::optional<std::string> refusal = RefusalBySize(file, c.nsets * c.nhts);
    if (loaded) {
      EXPECT_EQ(refusal, std::nullopt) << *refusal;
    } else {
      ASSERT_TRUE(refusal.has_value());
      std::vector<std::string> messages;
      for (const std::string& e : events.events)
        if (e.rfind("message: ", 0) == 0) messages.push_back(e.substr(9));
      EXPECT_EQ(messages, std::vector<std::string>{*refusal});
    }
  }
}

}  // namespace
}  // namespace orrimap
