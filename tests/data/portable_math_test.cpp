// The synthetic scene's own functions agree with the C++ library's to about 1e-13, over the
// ranges the generator uses them in.
#include "data/portable_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace orrimap::portable {
namespace {

TEST(PortableMath, AgreesWithTheLibrary) {
  for (double x = -700.0; x <= 700.0; x += 0.37) EXPECT_NEAR(Exp(x) / std::exp(x), 1.0, 1e-12) << x;
  EXPECT_EQ(Exp(-701.0), 0.0);
  EXPECT_THROW(Exp(701.0), std::out_of_range);
  for (double x = 1e-300; x < 1e300; x *= 3.7)
    EXPECT_NEAR(Log(x), std::log(x), 1e-13 * std::fabs(std::log(x)) + 1e-15) << x;
  for (double m = 0.5; m < 2.0; m += 0.001) EXPECT_NEAR(Log(m), std::log(m), 1e-15) << m;
  EXPECT_TRUE(std::isnan(Log(0.0)) && std::isnan(Log(-1.0)) &&
              std::isnan(Log(std::numeric_limits<double>::infinity())));
  for (double x = -200.0; x <= 200.0; x += 0.013) {
    EXPECT_NEAR(Cos(x), std::cos(x), 1e-13) << x;
    EXPECT_NEAR(Sin(x), std::sin(x), 1e-13) << x;
  }
  EXPECT_NEAR(ToDb(FromDb(-17.5)), -17.5, 1e-12);
}

}  // namespace
}  // namespace orrimap::portable
