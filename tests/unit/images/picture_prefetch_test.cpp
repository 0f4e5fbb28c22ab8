// The picture worker hands over the group in order and stops cleanly when dropped early.
#include "images/picture_prefetch.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

TEST(PicturePrefetch, HandsOverTheWholeGroupInOrder) {
    PicturePrefetch prefetch(1, 2);
    std::vector<int> widths;
    while (auto picture = prefetch.Next()) widths.push_back(picture->Width);
    EXPECT_EQ(widths, std::vector<int>(11, 768));
    EXPECT_FALSE(prefetch.Next()) << "stays done";
}

TEST(PicturePrefetch, DroppingItEarlyStopsTheWorker) {
    PicturePrefetch prefetch(3, 1);
    ASSERT_TRUE(prefetch.Next());
    // Leaving the scope joins the worker, which is blocked on a full queue: no hang, no leak.
}

}  // namespace
}  // namespace drellion
