#pragma once
// Moves a grid's cursor to the next cell: the next column, past the last column the first
// non-fixed column of the next row, past the last row the first non-fixed row. The column
// is set before the row, so a grid that reports every move sees both steps.
template <class Grid>
void GridNextCell(Grid* grid)
{
    int col = grid->Col() + 1;
    int row = grid->Row();
    if (col >= grid->ColCount()) {
        col = grid->FixedCols();
        ++row;
    }
    if (row >= grid->RowCount())
        row = grid->FixedRows();
    grid->SetCol(col);
    grid->SetRow(row);
}
