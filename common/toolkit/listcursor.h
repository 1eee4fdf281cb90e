#pragma once

// The cursor of a list or a menu, moved by Up and Down: from row current (-1 when there is
// none) to the next row that selectable(row) accepts, step rows on (1 down, -1 up), wrapping
// at the ends; from no row, Down starts at the first row and Up at the last. Stays at current
// when no row of count is selectable.
namespace ListCursor
{
template <typename Selectable> int moved(int current, int step, int count, Selectable selectable)
{
    int row = current;
    for (int tries = 0; tries < count; ++tries) {
        row = row < 0 ? (step > 0 ? 0 : count - 1) : (row + step + count) % count;
        if (selectable(row))
            return row;
    }
    return current;
}
} // namespace ListCursor
