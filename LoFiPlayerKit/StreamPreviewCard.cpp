/*
 * Stacks a title field above a thumbnail and a channel name, and swaps the field for a spinner box
 * while a title is being fetched. The full channel name lives in m_authorText; the label shows a
 * copy cut to its width, made anew when the name is set or the label is resized. Changes in the
 * title field are passed on as titleChanged.
 */
#include "LoFiPlayerKit/StreamPreviewCard.h"

#include "LoFiPlayerKit/FormSpinner.h"
#include "LoFiPlayerKit/FormStyle.h"
#include "MoreUI/Helpers/Cursor.h"
#include "MoreUI/Localization/Localized.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace LoFiPlayerKit {

namespace {

// The 30 px box that stands in for the title field during a look-up.
class FetchingBox final : public QWidget
{
public:
    explicit FetchingBox(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(30);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 8, 0);
        row->addStretch(1);
        row->addWidget(new FormSpinner(14, this));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        p.fillPath(shape, FormStyle::from(palette()).surface(0.06));
    }
};

const QString defaultAuthor = QStringLiteral("YouTube");

} // namespace

StreamPreviewCard::StreamPreviewCard(QWidget *parent)
    : QWidget(parent)
    , m_title(new InlineStatusField(MoreUI::localized(QStringLiteral("Title")), false, 10, 8, this))
    , m_fetching(new FetchingBox(this))
    , m_thumb(new YouTubeThumbView(ThumbCache::Size::form, 8, this))
    , m_author(new QLabel(this))
    , m_authorText(defaultAuthor)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_title);
    column->addWidget(m_fetching);
    m_fetching->hide();

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    m_thumb->setFixedSize(96, 54);
    row->addWidget(m_thumb);
    m_author->setTextFormat(Qt::PlainText);
    m_author->setFont(FormStyle::font(12));
    // Ignored keeps the text's width out of the layout, so a long name is cut to the room there is
    // and does not widen the form.
    m_author->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette secondary = m_author->palette();
    secondary.setColor(QPalette::WindowText, FormStyle::from(palette()).secondaryText);
    m_author->setPalette(secondary);
    // The label's resize events go to the label and not to this widget, so a filter is needed to
    // see them.
    m_author->installEventFilter(this);
    row->addWidget(m_author, 1);
    column->addLayout(row);

    connect(m_title, &InlineStatusField::textChanged, this, &StreamPreviewCard::titleChanged);
    elideAuthor();
}

void StreamPreviewCard::setFetchingTitle(bool fetching)
{
    // One of the two is shown at a time, in the same place; the hidden field keeps its text.
    m_title->setVisible(!fetching);
    m_fetching->setVisible(fetching);
}

void StreamPreviewCard::setPreviewAuthor(const std::optional<QString> &author)
{
    m_authorText = author.value_or(defaultAuthor);
    elideAuthor();
}

bool StreamPreviewCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_author && event->type() == QEvent::Resize)
        elideAuthor();
    return QWidget::eventFilter(watched, event);
}

void StreamPreviewCard::elideAuthor()
{
    const int room = std::max(0, m_author->width());
    // A label without width yet has no room to measure, so 1 << 20 (1,048,576 px) stands for no
    // limit and the name stays whole until the first resize.
    m_author->setText(
        m_author->fontMetrics().elidedText(m_authorText, Qt::ElideRight, room > 0 ? room : 1 << 20));
    // The help text gets the uncut name, so it can still be read when the label shows an ellipsis.
    MoreUI::setHelpVerbatim(m_author, m_authorText);
}

} // namespace LoFiPlayerKit
