#pragma once
// Input as a user gives it, for the widget tests: keys go to the widget that has the focus
// (a cell editor once one is open), mouse clicks to a grid cell's centre.
#include "platform/qt/TStringGrid.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

inline void ShowAndFocus(QWidget* widget)
{
    widget->show();
    widget->activateWindow();
    widget->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
}

inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
}

inline void TypeText(const char* text)
{
    for (const char* c = text; *c; ++c) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, *c);
    }
}

inline QPoint CellCentre(TStringGrid& grid, int column, int row)
{
    return grid.visualRect(grid.model()->index(row, column)).center();
}

inline void ClickCell(TStringGrid& grid, int column, int row, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(grid.viewport(), button, Qt::NoModifier, CellCentre(grid, column, row));
}

// Waits for a value that Qt delivers through its event loop.
#define EXPECT_EVENTUALLY_EQ(actual, expected)                                                            \
    do {                                                                                                   \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 2000);                                    \
        EXPECT_EQ(actual, expected);                                                                       \
    } while (0)
