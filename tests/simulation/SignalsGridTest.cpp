// The time grid and the held sampling instants as the simulation steps through them.
#include "simulation/Signals.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(SignalsGrid, GridTimeFormsItsProductIn64Bits) {
    const struct {
        int i, n;
        double want;
    } cases[] = {
        {1, 4096, 1000.0 / 4096},
        {4096, 4096, 1000},
        {2048, 4096, 500},
        // i * 1000 beyond the 32-bit range: 3 000 000 000 and 2 147 483 647 000
        {3000000, 6000000, 500},
        {INT_MAX, INT_MAX, 1000},
        {INT_MAX / 2, INT_MAX, double((long double)(INT_MAX / 2) * 1000 / INT_MAX)},
    };
    for (const auto& c : cases) EXPECT_EQ(GridTime(c.i, c.n), c.want) << c.i << " of " << c.n;
}

// Every grid time of several point counts, every period of the scroll bar: stepping gives the
// same instants as dividing.
TEST(SignalsGrid, SteppedHeldInstantsEqualTheDividedOnes) {
    for (const int n : {4096, 1000, 3000, 65536})
        for (int p = 1; p <= 200; ++p) {
            THeldInstants instants(p);
            for (int i = 1; i <= n; ++i) {
                const double t = GridTime(i, n);
                ASSERT_EQ(instants.At(t), HeldInstant(t, p))
                    << "n " << n << " p " << p << " i " << i;
            }
        }
}

TEST(SignalsGrid, HeldInstantsOfUnorderedAndOddTimes) {
    THeldInstants instants(7);
    const double times[] = {0,  6.999999999999999, 7,           20.5, 3.5, 1e15, -3,
                            14, 13.9999999999999,  std::nan("")};
    for (const double t : times) {
        const double want = HeldInstant(t, 7);
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(instants.At(t)));
        else
            EXPECT_EQ(instants.At(t), want) << t;
    }
    EXPECT_EQ(THeldInstants(0).At(5.5), HeldInstant(5.5, 0));
}

} // namespace
