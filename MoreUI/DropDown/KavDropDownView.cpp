/*
 * Puts a face with label and chevron and a list of rows into a DropDownModifier, and owns the open
 * flag the modifier follows. The items are plain texts here; the selection is reached through two
 * callbacks, one giving the selected text and one taking a row's index. A row click writes the
 * selection and then flips the flag, and the modifier's openness signal repaints the face so that
 * the chevron turns with the slide.
 */
#include "MoreUI/DropDown/KavDropDownView.h"

#include "MoreUI/DropDown/DropDownItem.h"
#include "MoreUI/DropDown/DropDownModifier.h"
#include "MoreUI/DropDown/ScrolifyModifier.h"
#include "MoreUI/Painting/SymbolIcons.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace MoreUI {

namespace {

// The closed face: the label, a flexible gap and the chevron.
class KavDropDownFace final : public QWidget
{
public:
    explicit KavDropDownFace(const KavDropDownView &picker)
        : m_picker(picker)
    { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double chevron = fontMetrics().height();
        painter.setPen(m_picker.showsEmptyText() ? SystemColors::gray() : QColor(Qt::black));
        painter.drawText(QRectF(0, 0, width() - chevron - 6, height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_picker.labelText());
        // With the origin at its centre the chevron turns in place: in a face 170 wide with a font
        // 16 high, that centre is at 162.
        painter.translate(width() - chevron / 2, height() / 2.0);
        painter.rotate(m_picker.chevronRotation());
        SymbolIcons::paint(painter, QRectF(-chevron / 2, -chevron / 2, chevron, chevron),
            m_picker.dropDown()->config().chevron, SystemColors::gray());
    }

private:
    const KavDropDownView &m_picker;
};

} // namespace

KavDropDownView::KavDropDownView(DDConfig config, QStringList items,
    std::function<std::optional<QString>()> selectedText, std::function<void(qsizetype)> select,
    QWidget *parent, const AnimationClock &clock)
    : QWidget(parent)
    , m_config(std::move(config))
    , m_items(std::move(items))
    , m_selectedText(std::move(selectedText))
    , m_select(std::move(select))
    , m_expanded(nullptr, false)
    , m_clock(clock)
    , m_face(new KavDropDownFace(*this))
{
    const QColor dim = m_config.dismissBgColor;
    m_dropDown = new DropDownModifier(
        m_config, m_expanded,
        [dim] {
            auto *layer = new QWidget;
            QPalette palette = layer->palette();
            palette.setColor(QPalette::Window, dim);
            layer->setPalette(palette);
            // A plain child QWidget doesn't fill its background by itself, so the dim colour would
            // not show.
            layer->setAutoFillBackground(true);
            return layer;
        },
        [this] { return buildList(); }, m_face, this, clock);
    connect(m_dropDown, &DropDownModifier::opennessChanged, m_face, qOverload<>(&QWidget::update));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_dropDown);
}

KavDropDownView::~KavDropDownView()
{
    // Members are destroyed before QWidget deletes its children, so without this the drop-down
    // would outlive the flag it refers to.
    delete m_dropDown; // before the open state it watches
}

QString KavDropDownView::labelText() const
{
    return m_selectedText().value_or(m_config.emptyDdStr);
}

double KavDropDownView::chevronRotation() const
{
    // Half open gives -90 and fully open -180, which turns the symbol upside down.
    return -180 * m_dropDown->openness();
}

void KavDropDownView::selectionChanged()
{
    // The label is asked for at each painting, so a repaint is enough to show a new selection.
    m_face->update();
}

QWidget *KavDropDownView::buildList()
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < m_items.size(); ++i)
        column->addWidget(new DropDownItem(
            m_items[i], true, [this, i] { rowClicked(i); }, nullptr, m_clock));
    auto *list = new QWidget;
    auto *padded = new QVBoxLayout(list);
    // The 15 at the sides equals the modifier's header padding, which lines the list's content up
    // with the face.
    padded->setContentsMargins(15, 10, 15, 10);
    padded->addWidget(
        ScrolifyModifier { double(m_items.size()), m_config.height, double(m_config.itmsThesholdToScroll) }
            .body(rows));
    auto *shadow = new QGraphicsDropShadowEffect(list);
    shadow->setColor(QColor(0, 0, 0, qRound(0.33 * 255)));
    shadow->setBlurRadius(14);
    shadow->setOffset(0, 0);
    list->setGraphicsEffect(shadow);
    return list;
}

void KavDropDownView::rowClicked(qsizetype index)
{
    // The selection is written first, so the face can show the new label while the list slides in.
    // The animation has to be set before the flag flips, as the modifier takes it at that change.
    m_select(index);
    m_dropDown->setNextAnimation(Animation::spring(0.3, 0.85, 0));
    m_expanded = !m_expanded.get();
}

} // namespace MoreUI
