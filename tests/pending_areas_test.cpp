/*
 * Checks that addPendingArea collects area names without empty ones or repeats in another letter
 * case, and stops at kMaxPendingAreas.
 */
#include "common/pending_areas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orfzelk {
namespace {

TEST(pending_areas_test, add_pending_area_keeps_first_spelling_and_no_empty_name) {
    PendingAreas pending;
    AsciiCaseSet listed;
    EXPECT_EQ(addPendingArea(pending, listed, ""), PendingInsert::empty);
    EXPECT_EQ(addPendingArea(pending, listed, "Fido.Test"), PendingInsert::added);
    EXPECT_EQ(addPendingArea(pending, listed, "FIDO.TEST"), PendingInsert::listed);
    addPendingArea(pending, listed, "fido.test2");
    EXPECT_EQ(pending.names, (std::vector<std::string>{"Fido.Test", "fido.test2"}));
    // Two names are held already, so A0 to A97 fill the list to 100 and A98 to A119 are dropped;
    // that is why the last name is A97.
    for (int i = 0; i < 120; ++i)
        addPendingArea(pending, listed, "A" + std::to_string(i));
    EXPECT_EQ(pending.names.size(), kMaxPendingAreas);
    EXPECT_EQ(addPendingArea(pending, listed, "B"), PendingInsert::full);
    EXPECT_EQ(pending.names.back(), "A97");
}

}  // namespace
}  // namespace orfzelk
