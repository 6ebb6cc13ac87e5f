#pragma once

#include "MoreUI/DropDown/DDConfig.h"
#include "MoreUI/Painting/AnimationClock.h"

#include "Vodoziriru/Flow/Published.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace MoreUI {

class DropDownModifier;

// The ready drop-down picker over items known by their texts: the face shows
// the selected item's text (or the empty-state text in grey) and a grey
// chevron that turns over while the list is open; the list has a row per
// item, and a click on one selects it and closes the list. KavDropDown puts
// typed items on it.
class KavDropDownView : public QWidget
{
    Q_OBJECT
public:
    // `selectedText` reads the selection (none: nothing selected), `select`
    // takes the index of the clicked item.
    KavDropDownView(DDConfig config, QStringList items, std::function<std::optional<QString>()> selectedText,
        std::function<void(qsizetype)> select, QWidget *parent = nullptr,
        const AnimationClock &clock = AnimationClock::system());
    ~KavDropDownView() override;

    DropDownModifier *dropDown() const { return m_dropDown; }
    bool isExpanded() const { return m_expanded.get(); }
    // What the face shows, and whether that is the empty-state text.
    QString labelText() const;
    bool showsEmptyText() const { return !m_selectedText(); }
    // The chevron's turn in degrees: 0 closed, -180 open.
    double chevronRotation() const;

protected:
    // Repaints the face after the selection changed.
    void selectionChanged();

private:
    QWidget *buildList();
    void rowClicked(qsizetype index);

    DDConfig m_config;
    QStringList m_items;
    std::function<std::optional<QString>()> m_selectedText;
    std::function<void(qsizetype)> m_select;
    Vodoziriru::Published<bool> m_expanded;
    const AnimationClock &m_clock;
    QWidget *m_face;
    DropDownModifier *m_dropDown;
};

} // namespace MoreUI
