#pragma once

#include "Vodoziriru/Flow/UserDefaultsJSON.h"

#include <QSplitter>
#include <QSplitterHandle>

namespace Vodoziriru::FlowUI {

// Two views side by side with a thin draggable divider between them. The width
// of the left view is the split position: dragging the divider changes it (a
// drag starts after 10 pixels), it never goes below `min`, and every step is
// stored in the user defaults under "FlowUI.HSplit." plus the identifier, so
// splits with the same identifier share it across restarts. The right view
// takes the rest of the width.
class HSplit : public QSplitter
{
    Q_OBJECT
public:
    HSplit(const QString &id, double defaultWidth, double min, QWidget *left, QWidget *right,
        QWidget *parent = nullptr);

    // The stored width of the left view.
    double value() const { return m_value.wrappedValue(); }
    double min() const { return m_min; }

    // Moves the divider so that the left view is `width` wide (not below min), and stores it.
    void setValue(double width);

    static QString key(const QString &id) { return QStringLiteral("FlowUI.HSplit.") + id; }

protected:
    QSplitterHandle *createHandle() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Divider;
    void applyValue();

    UserDefaultsJSON<double> m_value;
    double m_min;
};

} // namespace Vodoziriru::FlowUI
