/*
 * Checks and crops decoded RGBA pictures in plain memory, with no GL involved.
 */
#include "platform/gl/Picture.h"

#include <cstring>

bool Picture::HasAlpha() const
{
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return true;
    return false;
}

Picture Picture::Cut(int x, int y, int cutWidth, int cutHeight) const
{
    Picture cell;
    cell.width = cutWidth;
    cell.height = cutHeight;
    const std::size_t rowBytes = static_cast<std::size_t>(cutWidth) * 4;
    cell.rgba.resize(rowBytes * static_cast<std::size_t>(cutHeight));
    for (int row = 0; row < cutHeight; ++row) {
        // Four bytes per pixel, row after row: x 2, y 1 in a picture 10 wide starts at (10 + 2) *
        // 4 = 48.
        const std::size_t from = (static_cast<std::size_t>(y + row) * width + x) * 4;
        std::memcpy(cell.rgba.data() + rowBytes * row, rgba.data() + from, rowBytes);
    }
    return cell;
}
