#pragma once

#include <QSizeF>

#include <functional>

class QWidget;

namespace MoreUI {

// Which sheet a window shows: none, a fixed sheet, or a resizable window
// sheet with a minimum size. The view is given as a maker, called each time
// the sheet shows or refreshes its content.
class SheetDialogType
{
public:
    using ViewMaker = std::function<QWidget *()>;
    enum class Kind { none, view, viewResizable };

    SheetDialogType() = default;
    static SheetDialogType none() { return {}; }
    static SheetDialogType view(ViewMaker view);
    static SheetDialogType viewResizable(QSizeF minSize, ViewMaker view);

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::none; }
    bool isShown() const { return !isNone(); }
    bool isResizable() const { return m_kind == Kind::viewResizable; }
    // Its own minimum for a resizable sheet, 400 x 300 otherwise.
    QSizeF minSize() const;
    // A new widget showing the view; an empty widget for none.
    QWidget *asView() const;

private:
    Kind m_kind = Kind::none;
    QSizeF m_minSize;
    ViewMaker m_view;
};

} // namespace MoreUI
