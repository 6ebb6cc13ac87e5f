#include "MoreUI/Controls/RadioButtonGroup.h"

#include <QBoxLayout>
#include <QRadioButton>

namespace MoreUI {

RadioButtonGroup::RadioButtonGroup(const QStringList &titles, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    for (const QString &title : titles) {
        // The title as it reads: an ampersand in it is no mnemonic.
        auto *button = new QRadioButton(QString(title).replace(QLatin1Char('&'), QLatin1String("&&")), this);
        button->setAutoExclusive(false);
        // Keeps its ideal width: never stretched nor squeezed.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        const qsizetype index = m_buttons.size();
        connect(button, &QAbstractButton::clicked, this, [this, index] { emit chosen(index); });
        m_layout->addWidget(button);
        m_buttons << button;
    }
}

void RadioButtonGroup::setOrientation(Qt::Orientation orientation)
{
    m_layout->setDirection(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void RadioButtonGroup::showSelected(std::optional<qsizetype> index)
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(index == i);
}

} // namespace MoreUI
