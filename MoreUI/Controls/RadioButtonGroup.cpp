#include "MoreUI/Controls/RadioButtonGroup.h"

#include <QBoxLayout>
#include <QEvent>
#include <QRadioButton>

namespace MoreUI {

namespace {

// The ring's fill: the palette's control colour, lifted a quarter towards the
// text in a dark palette so the ring stands out from a dark window.
QColor ringFill(const QPalette &palette)
{
    const QColor control = palette.color(QPalette::Button);
    if (palette.color(QPalette::Window).lightnessF() >= 0.5)
        return palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::WindowText);
    const auto mix = [](float from, float to) { return from + (to - from) * 0.25f; };
    return QColor::fromRgbF(mix(control.redF(), text.redF()), mix(control.greenF(), text.greenF()),
        mix(control.blueF(), text.blueF()));
}

} // namespace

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
    paintRings();
}

void RadioButtonGroup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        paintRings();
    QWidget::changeEvent(event);
}

void RadioButtonGroup::paintRings()
{
    const QColor fill = ringFill(palette());
    for (QRadioButton *button : m_buttons) {
        QPalette own = button->palette();
        own.setColor(QPalette::Base, fill);
        own.setColor(QPalette::Text, palette().color(QPalette::WindowText));
        button->setPalette(own);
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
