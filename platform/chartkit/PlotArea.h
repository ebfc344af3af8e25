/*
 * A plain value type: it stores a corner and a size, derives the right and bottom edges from them,
 * and changes after construction only when a whole new object is assigned.
 */
#ifndef PLATFORM_CHARTKIT_PLOTAREA_H
#define PLATFORM_CHARTKIT_PLOTAREA_H

namespace ChartKit {

// The rectangle the layers draw into, with its colours.
class PlotArea
{
public:
    PlotArea() = default;
    PlotArea(int x, int y, int width, int height, int bgColor, int altBgColor, int edgeColor, int hGridColor,
             int vGridColor);

    int getLeftX() const { return m_x; }
    int getTopY() const { return m_y; }
    // One past the last pixel column: x 10 and width 100 give 110, while the columns covered are
    // 10 to 109.
    int getRightX() const { return m_x + m_width; }
    int getBottomY() const { return m_y + m_height; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int bgColor() const { return m_bgColor; }
    int altBgColor() const { return m_altBgColor; }
    int edgeColor() const { return m_edgeColor; }
    int hGridColor() const { return m_hGridColor; }
    int vGridColor() const { return m_vGridColor; }

private:
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    int m_bgColor = int(0xFF000000);
    // -1 stands for no alternate colour; XYChart::paintChart then leaves out the bands.
    int m_altBgColor = -1;
    int m_edgeColor = int(0xFF000000);
    int m_hGridColor = 0xC0C0C0;
    int m_vGridColor = int(0xFF000000);
};

} // namespace ChartKit

#endif // PLATFORM_CHARTKIT_PLOTAREA_H
