/*
 * Builds a form of heading, link row, preview and two buttons, and shows in it the state of a link
 * check that is passed in. refresh pushes what shown derives into the child widgets, while
 * checkCallbacks lets the check write a found title back into the preview. Buttons and shortcuts
 * only emit signals; confirmedVideoId is the separate final test, which reads the link from the
 * row again and leaves any reason for refusal in the check.
 */
#include "LoFiPlayerKit/StreamFormFrame.h"

#include "LoFiPlayerKit/FormSpinner.h"
#include "LoFiPlayerKit/FormStyle.h"
#include "MoreUI/Localization/Localized.h"
#include "LoFiPlayerKit/VideoIdentifiers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QShortcut>

namespace LoFiPlayerKit {

namespace {

// The heading's glyph, in the heading's colour.
class HeadingGlyph final : public QWidget
{
public:
    HeadingGlyph(FormGlyph glyph, QWidget *parent)
        : QWidget(parent)
        , m_glyph(glyph)
    {
        setFixedSize(14, 14);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        drawGlyph(p, m_glyph, QRectF(rect()), FormStyle::from(palette()).surface(0.9));
    }

private:
    FormGlyph m_glyph;
};

} // namespace

StreamFormFrame::Shown StreamFormFrame::shown(const QString &link, const StreamURLCheck &check)
{
    Shown result;
    result.videoId = extractVideoID(link);
    // Comparing the optional verdict with true makes a missing verdict count as false. A non-empty
    // link that is not being looked up therefore gets false, not an empty mark, until the check
    // has found it valid.
    if (!link.isEmpty() && !check.isFetchingTitle())
        result.validity = result.videoId && check.isVideoValid() == true;
    result.canConfirm = result.videoId && check.isVideoValid() == true && !check.isFetchingTitle();
    return result;
}

StreamFormFrame::StreamFormFrame(FormGlyph glyph, const QString &heading, const QString &confirm,
    bool showsPasteAccessibilityLabel, QWidget *parent)
    : QWidget(parent)
    , m_card(new StreamFormCard(this))
    , m_urlRow(new StreamURLFieldRow(showsPasteAccessibilityLabel, 0, m_card))
    , m_preview(new StreamPreviewCard(m_card))
    , m_cancel(new QPushButton(m_card))
    , m_confirm(new QPushButton(m_card))
    , m_confirmSpinner(new FormSpinner(12, m_confirm))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_card);

    QVBoxLayout *content = m_card->contentLayout();
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new HeadingGlyph(glyph, m_card));
    auto *title = new QLabel(heading, m_card);
    title->setTextFormat(Qt::PlainText);
    title->setFont(FormStyle::font(12, QFont::DemiBold));
    QPalette dimmed = title->palette();
    dimmed.setColor(QPalette::WindowText, FormStyle::from(palette()).surface(0.9));
    title->setPalette(dimmed);
    header->addWidget(title);
    header->addStretch(1);
    content->addLayout(header);
    content->addWidget(m_urlRow);
    content->addWidget(m_preview);
    // Stays hidden until refresh sees a link that contains a video id.
    m_preview->hide();

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 3, 0, 0);
    m_cancel->setText(MoreUI::localized(QStringLiteral("Cancel")));
    m_confirm->setText(confirm);
    m_confirm->setDefault(true);
    // This layout belongs to the button itself, so the spinner sits inside its left edge and
    // showing it does not shift the neighbouring buttons.
    auto *spinnerRow = new QHBoxLayout(m_confirm);
    spinnerRow->setContentsMargins(6, 0, 0, 0);
    spinnerRow->addWidget(m_confirmSpinner, 0, Qt::AlignVCenter);
    spinnerRow->addStretch(1);
    m_confirmSpinner->hide();
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_confirm);
    content->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &StreamFormFrame::cancelRequested);
    connect(m_confirm, &QPushButton::clicked, this, &StreamFormFrame::confirmRequested);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits the key to times when the focus is in this frame or one of its children, so Escape
    // elsewhere in the window is not taken.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &StreamFormFrame::cancelRequested);
    // Qt reports the main Return key and the keypad's Enter as different keys, so each gets its
    // own shortcut.
    for (const int key : { Qt::Key_Return, Qt::Key_Enter }) {
        auto *confirmKey = new QShortcut(QKeySequence(key), this);
        confirmKey->setContext(Qt::WidgetWithChildrenShortcut);
        connect(confirmKey, &QShortcut::activated, this, [this] {
            // The shortcut does not pass through the button, so a disabled button would not stop
            // it without this test.
            if (m_confirm->isEnabled())
                Q_EMIT confirmRequested();
        });
    }
}

void StreamFormFrame::refresh(const QString &link, const StreamURLCheck &check, bool busy)
{
    const Shown state = shown(link, check);
    m_urlRow->setErrorText(check.errorText());
    m_urlRow->setValid(state.validity);
    m_preview->setVisible(state.videoId.has_value());
    // With no id the preview keeps its last video, which is out of sight by then.
    if (state.videoId)
        m_preview->setVideoId(*state.videoId);
    m_preview->setFetchingTitle(check.isFetchingTitle());
    m_preview->setPreviewAuthor(check.previewAuthor());
    m_confirm->setEnabled(state.canConfirm);
    m_confirmSpinner->setVisible(busy);
}

} // namespace LoFiPlayerKit

namespace LoFiPlayerKit {

StreamURLCheck::Callbacks StreamFormFrame::checkCallbacks(
    std::function<bool(const QString &)> isDuplicate) const
{
    // The callbacks hold this bare pointer and not the frame, so they must not be called after the
    // preview card is destroyed.
    StreamPreviewCard *preview = m_preview;
    return { std::move(isDuplicate), [preview] { return preview->title(); },
        [preview](const QString &title) { preview->setTitle(title); },
        [preview] { preview->setShouldFocusTitle(true); } };
}

std::optional<QString> StreamFormFrame::confirmedVideoId(
    StreamURLCheck &check, const std::function<bool(const QString &)> &isDuplicate) const
{
    // setErrorText ignores an unchanged text; clearing it first makes a repeated failure count as
    // a change again.
    check.setErrorText(std::nullopt);
    const auto videoId = extractVideoID(m_urlRow->url());
    if (!videoId) {
        check.setErrorText(StreamURLCheck::invalidURL);
        return std::nullopt;
    }
    // A verdict that is still missing is refused here as well, with the same message as a negative
    // one.
    if (check.isVideoValid() != true) {
        check.setErrorText(StreamURLCheck::videoNotFound);
        return std::nullopt;
    }
    // Unlike runTask, this makes no exception for the check's original video; isDuplicate alone
    // decides.
    if (isDuplicate(*videoId)) {
        check.setErrorText(StreamURLCheck::alreadyInPlaylist);
        return std::nullopt;
    }
    return videoId;
}

} // namespace LoFiPlayerKit
