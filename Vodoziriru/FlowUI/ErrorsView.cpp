/*
 * Builds the error banner and its popover once, then fills them from the model. Each change signal
 * of the model leads to refresh(), which either hides everything or sets the texts and shows the
 * view. Clicks on the banner toggle the popover through setPresented(), while the dismiss button
 * only tells the model and leaves the hiding to refresh(). m_isPresented has to follow the
 * popover's real visibility, since the toggle is computed from it.
 */
#include "Vodoziriru/FlowUI/ErrorsView.h"

#include "Vodoziriru/Extensions/CharacterBoundaries.h"
#include "Vodoziriru/Files/Clipboard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>

namespace Vodoziriru::FlowUI {

namespace {
constexpr qsizetype kShortDescriptionLength = 100;
constexpr int kPopoverWidth = 900;
constexpr int kPopoverHeight = 500;
constexpr qreal kCornerRadius = 5;
} // namespace

ErrorsView::ErrorsView(std::shared_ptr<ErrorsViewModel> model, QWidget *parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_banner(new QPushButton(this))
    , m_message(new QLabel)
    , m_dismiss(new QPushButton(tr("Dismiss"), this))
    , m_popover(new QFrame(this, Qt::Popup))
    , m_detail(new QPushButton)
{
    m_banner->setFlat(true);
    auto *label = new QHBoxLayout(m_banner);
    label->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(tr("Error: "));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QPalette red = title->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    title->setPalette(red);
    // Inside a button a label would paint in the button's text role.
    title->setForegroundRole(QPalette::WindowText);
    // Error text can hold angle brackets; as plain text it is shown literally instead of being
    // taken for markup.
    m_message->setTextFormat(Qt::PlainText);
    auto *caret = new QLabel(tr("^"));
    QFont light = caret->font();
    light.setWeight(QFont::ExtraLight);
    caret->setFont(light);
    for (QLabel *part : { title, m_message, caret }) {
        // The labels lie on top of the button and would otherwise take the mouse events meant for
        // it.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->addWidget(part);
    }
    // A push button computes its size hint from its own text and icon, which are empty here, so
    // the room for the labels has to come from the layout.
    m_banner->setMinimumSize(label->sizeHint());
    connect(m_banner, &QPushButton::clicked, this, [this] { setPresented(!m_isPresented); });
    connect(m_dismiss, &QPushButton::clicked, this, [this] { m_model->dismiss(); });

    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *row = new QHBoxLayout(this);
    row->addWidget(m_banner);
    row->addWidget(m_dismiss);

    m_detail->setFlat(true);
    auto *detailText = new QLabel;
    detailText->setObjectName(QStringLiteral("detailText"));
    detailText->setTextFormat(Qt::PlainText);
    detailText->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *detailLayout = new QHBoxLayout(m_detail);
    detailLayout->addWidget(detailText);
    connect(m_detail, &QPushButton::clicked, this, &ErrorsView::copyDetail);
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_detail);
    scroll->setWidgetResizable(true);
    scroll->setMaximumSize(kPopoverWidth, kPopoverHeight);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *popoverLayout = new QHBoxLayout(m_popover);
    popoverLayout->setContentsMargins(0, 0, 0, 0);
    popoverLayout->addWidget(scroll);
    m_popover->installEventFilter(this);

    connect(m_model.get(), &ObservableObject::objectWillChange, this, &ErrorsView::refresh);
    // The model may have taken a buffered error in its constructor, before the connection above
    // existed, so the first fill is done by hand.
    refresh();
}

ErrorsView::~ErrorsView() = default;

QString ErrorsView::bannerText(const ErrorsViewModel &model)
{
    if (!model.recentError())
        return QString();
    const QString description = model.recentError()->localizedDescription();
    // A count of 99 returns the description whole; a count of 100 already takes the shortened form
    // with the dots.
    if (CharacterBoundaries(description).count() < kShortDescriptionLength)
        return description;
    return model.shortDescription() + QStringLiteral("...");
}

void ErrorsView::refresh()
{
    const auto &error = m_model->recentError();
    if (!error) {
        // Closes the popover and resets m_isPresented before the view goes, so the next error
        // starts with a closed popover.
        setPresented(false);
        hide();
        return;
    }
    m_message->setText(bannerText(*m_model));
    setToolTip(error->localizedDescription());
    m_detail->findChild<QLabel *>(QStringLiteral("detailText"))
        ->setText(error->detailedDescription_MultiLine());
    // The new message may be longer or shorter than the last one, so the minimum taken in the
    // constructor no longer fits.
    m_banner->setMinimumSize(m_banner->layout()->sizeHint());
    show();
    update();
}

void ErrorsView::setPresented(bool presented)
{
    // Without an error the request to open is turned into a close, so an empty popover is never
    // shown.
    m_isPresented = presented && m_model->recentError();
    if (m_isPresented) {
        m_popover->adjustSize();
        // A popup is a top-level window placed in screen coordinates, hence the mapping of the
        // banner's lower left corner.
        m_popover->move(m_banner->mapToGlobal(QPoint(0, m_banner->height())));
        m_popover->show();
    } else {
        m_popover->hide();
    }
}

// A popup closes itself on a click outside it; the banner then opens it again
// with one click.
bool ErrorsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popover && event->type() == QEvent::Hide)
        m_isPresented = false;
    return QWidget::eventFilter(watched, event);
}

void ErrorsView::copyDetail()
{
    if (!m_model->recentError())
        return;
    Clipboard::clear();
    Clipboard::setText(m_model->recentError()->detailedDescription_MultiLine());
}

void ErrorsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::red, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    // The half-pixel inset centres the one-pixel pen on whole pixels: in a view 200 wide the frame
    // runs from 0.5 to 199.5 and is not cut off at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

ErrorsView *errorView(const Flow::Pool &pool, QWidget *parent)
{
    return new ErrorsView(std::make_shared<ErrorsViewModel>(pool.errorPool()), parent);
}

} // namespace Vodoziriru::FlowUI
