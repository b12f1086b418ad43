#pragma once

#include <QIcon>
#include <QPixmap>

namespace zembra {

// The small pictures of the editor's buttons, drawn by the program itself.
enum class EditorIcon
{
    AddPage,
    DeletePage,
    EditFullWindow,
    HomePage,
    ViewPage,
    GoToPage,
    PageOrder,
    ImportImages,
    Counter,
    Font,
    JustifyLeft,
    JustifyCenter,
    JustifyRight,
    Undo,
    Image,
    Link,
    Find,
    Table,
    InsertRow,
    DeleteRow,
    InsertColumn,
    DeleteColumn,
};

QIcon editorIconOf(EditorIcon icon);

// A sketch of a picture standing left, right or in the centre of text lines (alignment 0, 1, 2).
QPixmap alignmentSketch(int alignment);

} // namespace zembra
