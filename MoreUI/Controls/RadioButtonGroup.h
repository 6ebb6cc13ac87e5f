#pragma once

#include <QWidget>

#include <optional>

class QBoxLayout;
class QRadioButton;

namespace MoreUI {

// Native radio buttons that never check themselves: the group is not
// exclusive, the owner says which one is on (or none) and hears of clicks.
// The buttons stand in a column unless the owner lays them in a row.
class RadioButtonGroup : public QWidget
{
    Q_OBJECT
public:
    explicit RadioButtonGroup(const QStringList &titles, QWidget *parent = nullptr);

    void setOrientation(Qt::Orientation orientation);
    // Shows exactly the button at `index` on; none for no index or one outside.
    void showSelected(std::optional<qsizetype> index);

    QList<QRadioButton *> buttons() const { return m_buttons; }

signals:
    // The user clicked the button at `index`.
    void chosen(qsizetype index);

protected:
    void changeEvent(QEvent *event) override;

private:
    void paintRings();

    QBoxLayout *m_layout;
    QList<QRadioButton *> m_buttons;
};

} // namespace MoreUI
