/*
 * Saves, loads and queries an index that maps a path to a date, together with two numbers that
 * must both still match for the date to be given out. On disk it is a header line followed by one
 * line per file: the two numbers, the date, then the path.
 */
#include "platform/files/DateIndex.h"

#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

TEST(DateIndexTest, KeepsDatesOfUnchangedFiles)
{
    test::TempDir dir;
    // The subfolders do not exist yet, so save has to create them.
    const std::string path = dir.file("cache/vistrel/dates.index");
    DateIndex index;
    index.put("/p/a b.jpg", {100, 5, 20210714101500});
    index.put("/p/line\nbreak.jpg", {1, 1, 1}); // cannot be written on one line
    index.save(path);
    const DateIndex read = DateIndex::load(path);
    EXPECT_EQ(read.size(), 1u);
    EXPECT_EQ(read.find("/p/a b.jpg", 100, 5), 20210714101500);
    EXPECT_FALSE(read.find("/p/a b.jpg", 101, 5)) << "the file changed";
    EXPECT_FALSE(read.find("/p/a b.jpg", 100, 6)) << "the file changed";
}

TEST(DateIndexTest, DamagedOrForeignFilesStartEmpty)
{
    test::TempDir dir;
    // One bad line empties the whole index: the fourth text has a good /ok entry before the
    // negative one, and still nothing is kept.
    for (const char* text : {"", "something else\n", "vistrel date index 1\n1 2 /no-date\n",
                             "vistrel date index 1\n1 2 3 /ok\n-1 2 3 /negative\n",
                             "vistrel date index 1\n1 2 99999999999999999999 /overflow\n"}) {
        test::WriteText(dir.file("i"), text);
        EXPECT_EQ(DateIndex::load(dir.file("i")).size(), 0u) << text;
    }
    EXPECT_EQ(DateIndex::load(dir.file("missing")).size(), 0u);
}

TEST(DateIndexTest, StaysBounded)
{
    DateIndex index;
    for (std::size_t i = 0; i < DateIndex::kMaxEntries + 10; ++i)
        index.put("/p/" + std::to_string(i), {1, 1, 1});
    EXPECT_LE(index.size(), DateIndex::kMaxEntries);
    // Making room may drop many entries at once, but more than a third of the limit has to remain.
    EXPECT_GT(index.size(), DateIndex::kMaxEntries / 3);
}

} // namespace
} // namespace vistrel
