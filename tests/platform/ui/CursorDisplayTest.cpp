/*
 * Moves the cursor's show count up and down and checks that Qt's override cursor is blank just
 * while the count is below zero.
 */
#include "platform/ui/CursorDisplay.h"

#include <QCursor>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace vistrel {
namespace {

bool cursorBlank()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BlankCursor;
}

TEST(CursorDisplay, CursorIsBlankExactlyWhileTheCountIsBelowZero)
{
    const int start = CursorDisplay::count();
    // The values expected below are absolute, so they hold only if the count stands at zero when
    // the test begins.
    ASSERT_EQ(start, 0);
    ASSERT_FALSE(cursorBlank());

    EXPECT_EQ(CursorDisplay::show(), 1);
    EXPECT_EQ(CursorDisplay::hide(), 0);
    EXPECT_FALSE(cursorBlank()) << "a count of 0 still shows the cursor";

    EXPECT_EQ(CursorDisplay::hide(), -1);
    EXPECT_TRUE(cursorBlank());
    EXPECT_EQ(CursorDisplay::hide(), -2);
    EXPECT_EQ(CursorDisplay::show(), -1);
    EXPECT_TRUE(cursorBlank()) << "nested hides need as many shows";

    EXPECT_EQ(CursorDisplay::show(), 0);
    EXPECT_FALSE(cursorBlank());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the override is removed, not stacked";
}

} // namespace
} // namespace vistrel
