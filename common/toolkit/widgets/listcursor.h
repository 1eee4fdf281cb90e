#pragma once

// The cursor of a list or a menu, moved by Up and Down: from row current (-1 when there is
// none) to the next row that selectable(row) accepts, step rows on (1 down, -1 up). It stops at
// the ends, so the same keys always reach the same row; from no row, Down starts at the first
// row and Up at the last. Stays at current when no row that way is selectable.
namespace ListCursor
{
template <typename Selectable> int moved(int current, int step, int count, Selectable selectable)
{
    for (int row = current < 0 ? (step > 0 ? 0 : count - 1) : current + step;
         row >= 0 && row < count; row += step) {
        if (selectable(row))
            return row;
    }
    return current;
}
} // namespace ListCursor
