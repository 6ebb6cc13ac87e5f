#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace Tavelune {

// A box of settings rows: an optional title above a faintly filled rounded
// rectangle that holds the rows one under the other.
class SettingsGroupBox final : public QWidget
{
    Q_OBJECT
public:
    // `title` already translated; empty: no title.
    explicit SettingsGroupBox(const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QWidget &box() const { return *m_box; }
    QVBoxLayout &rows() const { return *m_rows; }
    void addRow(QWidget *row);

private:
    QLabel *m_title = nullptr;
    QWidget *m_box;
    QVBoxLayout *m_rows;
};

} // namespace Tavelune
