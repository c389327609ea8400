#include "platform/qt/GridNextCell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A grid with the cursor calls of the form library's grid, recording each move.
struct FakeGrid {
    FakeGrid(int cols, int rows) : cols(cols), rows(rows) {}
    int cols, rows, col = 1, row = 1;
    std::vector<std::string> moves;
    int Col() const { return col; }
    int Row() const { return row; }
    int ColCount() const { return cols; }
    int RowCount() const { return rows; }
    int FixedCols() const { return 1; }
    int FixedRows() const { return 1; }
    void SetCol(int c) { col = c, moves.push_back("col " + std::to_string(c)); }
    void SetRow(int r) { row = r, moves.push_back("row " + std::to_string(r)); }
};

TEST(GridNextCell, TransformGridWalksDownAndWrapsToRowOne)
{
    // Column 0 and row 0 are fixed, so 2 by 12 leaves column 1 with rows 1 to 11. The twelve steps
    // pass row 11, wrap to 1 and go on to 2.
    FakeGrid grid{2, 12};
    std::vector<int> rows;
    for (int i = 0; i < 12; ++i) {
        GridNextCell(&grid);
        EXPECT_EQ(grid.col, 1);
        rows.push_back(grid.row);
    }
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 2}));
}

TEST(GridNextCell, WiderGridGoesAcrossFirstAndSetsColumnBeforeRow)
{
    FakeGrid grid{3, 3};
    const std::pair<int, int> expected[] = {{2, 1}, {1, 2}, {2, 2}, {1, 1}};
    for (auto [c, r] : expected) {
        grid.moves.clear();
        GridNextCell(&grid);
        EXPECT_EQ(grid.col, c);
        EXPECT_EQ(grid.row, r);
        // Both setters are called on each step, even when one value stays the same, as the column
        // does from (1, 2)'s neighbour rows in a one-column grid.
        EXPECT_EQ(grid.moves, (std::vector<std::string>{"col " + std::to_string(c), "row " + std::to_string(r)}));
    }
}

} // namespace
