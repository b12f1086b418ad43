/*
 * Draws the editor's button icons and a picture-alignment sketch at run time with QPainter.
 * editorIconOf makes a transparent 20×20 pixmap, turns on antialiasing and sets a thin black pen,
 * then draw picks the figure for the icon. Small helpers for a page outline, a set of lines and
 * aligned text lines are shared between the cases. Within a case, a pen or brush change applies to
 * everything drawn after it, so the black outline is drawn before the coloured marks.
 * alignmentSketch paints a separate 40×30 picture on white.
 */
#include "gui_support/editor_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace zembra {

namespace {

// Side length in pixels of every icon. textLines also uses it to centre lines or align them right.
constexpr int Size = 20;

void lines(QPainter& p, const QList<QLineF>& list)
{
    for (const QLineF& line : list)
        p.drawLine(line);
}

// Text lines of a page: full width, or aligned left, centre or right.
void textLines(QPainter& p, int alignment)
{
    // Four lines, 4 pixels apart, at y 5, 9, 13 and 17. Alignment 0 starts each line at x 3; 1
    // centres it, so width 10 starts at (20-10)/2 = 5; any other value ends it 3 pixels from the
    // right, so width 8 starts at 20-3-8 = 9.
    const int widths[] = {14, 10, 14, 8};
    int y = 5;
    for (const int w : widths) {
        const int x = alignment == 0 ? 3 : alignment == 1 ? (Size - w) / 2 : Size - 3 - w;
        p.drawLine(x, y, x + w, y);
        y += 4;
    }
}

void page(QPainter& p)
{
    // The sheet sits left of centre, so the plus, cross or arrow drawn after it can overlap its
    // edges.
    p.drawRect(4, 2, 11, 15);
}

void draw(QPainter& p, EditorIcon icon)
{
    switch (icon) {
    case EditorIcon::AddPage:
        page(p);
        p.setPen(QPen(Qt::darkGreen, 2.5));
        lines(p, {{13, 14, 19, 14}, {16, 11, 16, 17}});
        break;
    case EditorIcon::DeletePage:
        page(p);
        p.setPen(QPen(Qt::red, 2.5));
        lines(p, {{11, 11, 18, 18}, {18, 11, 11, 18}});
        break;
    case EditorIcon::EditFullWindow:
        p.drawRect(2, 2, 16, 16);
        p.setPen(QPen(Qt::darkBlue, 2));
        lines(p, {{6, 14, 14, 6}});
        break;
    case EditorIcon::HomePage: {
        QPainterPath house;
        house.moveTo(3, 10);
        house.lineTo(10, 3);
        house.lineTo(17, 10);
        p.drawPath(house);
        p.drawRect(5, 10, 10, 8);
        // fillRect does not use the pen, so the door is a solid block inside the wall outline.
        p.fillRect(9, 13, 3, 5, Qt::darkRed);
        break;
    }
    case EditorIcon::ViewPage:
        p.drawEllipse(2, 6, 16, 8);
        // The brush is set only after the outer eye is drawn, so that outline stays hollow and
        // only the pupil is filled black.
        p.setBrush(Qt::black);
        p.drawEllipse(8, 8, 4, 4);
        break;
    case EditorIcon::GoToPage:
        page(p);
        p.setPen(QPen(Qt::darkBlue, 2));
        lines(p, {{1, 10, 12, 10}, {9, 7, 12, 10}, {9, 13, 12, 10}});
        break;
    case EditorIcon::PageOrder:
        lines(p, {{4, 3, 4, 17}, {1, 6, 4, 3}, {7, 6, 4, 3}, {15, 3, 15, 17}, {12, 14, 15, 17}, {18, 14, 15, 17}});
        break;
    // Both values share the same picture: a frame holding a green hill and a yellow sun.
    case EditorIcon::ImportImages:
    case EditorIcon::Image:
        p.drawRect(2, 4, 16, 12);
        p.setBrush(Qt::darkGreen);
        p.drawPolygon(QPolygonF({{3, 15}, {8, 9}, {12, 13}, {14, 11}, {17, 15}}));
        p.setBrush(Qt::yellow);
        p.drawEllipse(12, 5, 3, 3);
        break;
    case EditorIcon::Counter:
        p.drawRect(2, 6, 16, 8);
        p.drawText(QRectF(2, 6, 16, 8), Qt::AlignCenter, QStringLiteral("123"));
        break;
    case EditorIcon::Font:
        p.setFont(QFont(QStringLiteral("Serif"), 12, QFont::Bold));
        p.drawText(QRectF(0, 0, Size, Size), Qt::AlignCenter, QStringLiteral("A"));
        p.fillRect(3, 17, 14, 2, Qt::red);
        break;
    case EditorIcon::JustifyLeft:
        textLines(p, 0);
        break;
    case EditorIcon::JustifyCenter:
        textLines(p, 1);
        break;
    case EditorIcon::JustifyRight:
        textLines(p, 2);
        break;
    case EditorIcon::Undo: {
        QPainterPath arrow;
        arrow.moveTo(16, 15);
        arrow.cubicTo(16, 5, 8, 5, 5, 9);
        p.drawPath(arrow);
        lines(p, {{5, 9, 4, 4}, {5, 9, 10, 10}});
        break;
    }
    case EditorIcon::Link:
        p.drawEllipse(2, 7, 9, 6);
        p.drawEllipse(9, 7, 9, 6);
        break;
    case EditorIcon::Find:
        p.drawEllipse(3, 3, 9, 9);
        p.setPen(QPen(Qt::black, 2.5));
        lines(p, {{11, 11, 17, 17}});
        break;
    case EditorIcon::Table:
    case EditorIcon::InsertRow:
    case EditorIcon::DeleteRow:
    case EditorIcon::InsertColumn:
    case EditorIcon::DeleteColumn:
        p.drawRect(2, 3, 14, 12);
        lines(p, {{2, 7, 16, 7}, {2, 11, 16, 11}, {9, 3, 9, 15}});
        // The delete variants draw their mark in red and the insert variants in green: a bar under
        // the grid for rows, a bar to its right for columns. Table gets the pen change but draws
        // no mark.
        p.setPen(QPen(icon == EditorIcon::DeleteRow || icon == EditorIcon::DeleteColumn ? Qt::red : Qt::darkGreen, 2));
        if (icon == EditorIcon::InsertRow || icon == EditorIcon::DeleteRow)
            lines(p, {{6, 18, 14, 18}});
        if (icon == EditorIcon::InsertColumn || icon == EditorIcon::DeleteColumn)
            lines(p, {{18, 5, 18, 13}});
        break;
    }
}

} // namespace

QIcon editorIconOf(EditorIcon icon)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    draw(p, icon);
    return QIcon(pixmap);
}

QPixmap alignmentSketch(int alignment)
{
    QPixmap pixmap(40, 30);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(Qt::gray);
    // Grey text lines every 4 pixels, from y 4 to 24, across nearly the whole width.
    for (int y = 4; y < 28; y += 4)
        p.drawLine(2, y, 38, y);
    // The 14-pixel-wide block starts at x 2 for 0 (left) and at x 24 for 1, ending at 38 (right).
    // Any other value starts it at x 13, centred between 13 and 27.
    const int x = alignment == 0 ? 2 : alignment == 1 ? 24 : 13;
    p.fillRect(x, 5, 14, 12, QColor(0x40, 0x80, 0xC0));
    return pixmap;
}

} // namespace zembra
