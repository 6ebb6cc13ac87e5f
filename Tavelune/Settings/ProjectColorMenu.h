#pragma once

#include <QMenu>

#include <functional>
#include <optional>

namespace Tavelune {

// The colour menu of a projects-table row: the twelve palette colours in
// order, each its dot and its localized name, and, when the row's colour is
// not one of them (or it has none), one more item showing that colour. The
// row's colour carries the tick. Choosing a palette colour reports its hex
// text; choosing the extra item does nothing.
class ProjectColorMenu final : public QMenu
{
    Q_OBJECT
public:
    ProjectColorMenu(const std::optional<QString> &current, std::function<void(const QString &hex)> onPick,
        QWidget *parent = nullptr);

    // The extra item of a colour outside the palette, if there is one.
    QAction *foreignColorItem() const { return m_foreign; }

private:
    QAction *m_foreign = nullptr;
};

} // namespace Tavelune
