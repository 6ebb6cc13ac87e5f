/*
 * Edits a copy of one entry and reports the result through saved(), leaving the list to the
 * receiver. The constructor fills the frame from that copy; later link edits run through the
 * check, whose changes return through refresh(). The first show also looks up the channel name.
 * Both save and cancel end in close(), which reports the end of the edit once.
 */
#include "LoFiPlayerKit/EditStreamForm.h"

#include "MoreUI/Localization/Localized.h"
#include "LoFiPlayerKit/YouTubeOEmbed.h"

#include <QTimer>
#include <QVBoxLayout>

namespace LoFiPlayerKit {

EditStreamForm::EditStreamForm(Stream originalStream, std::vector<Stream> allStreams,
    std::optional<QString> channelName, std::shared_ptr<LoFiClock> clock, QWidget *parent)
    : QWidget(parent)
    , m_original(std::move(originalStream))
    , m_allStreams(std::move(allStreams))
    , m_check(new StreamURLCheck(
          m_original.videoId, StreamURLCheck::TitlePolicy::overwrite, std::move(clock), this))
    , m_frame(new StreamFormFrame(FormGlyph::pencil, MoreUI::localized(QStringLiteral("Edit stream")),
          MoreUI::localized(QStringLiteral("Save")), false, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_check->setPreviewAuthor(channelName.value_or(QStringLiteral("YouTube")));
    m_check->setIsVideoValid(true);
    const auto link = m_original.youtubeURL();
    // The rows are filled before the connections below are made, which keeps this first fill from
    // reaching linkEdited().
    m_frame->urlRow()->setUrl(link ? link->toString() : QString());
    m_frame->preview()->setTitle(m_original.title);
    connect(m_check, &StreamURLCheck::objectWillChange, this, &EditStreamForm::refresh);
    connect(m_frame->urlRow(), &StreamURLFieldRow::urlChanged, this, &EditStreamForm::linkEdited);
    connect(m_frame, &StreamFormFrame::cancelRequested, this, &EditStreamForm::cancel);
    connect(m_frame, &StreamFormFrame::confirmRequested, this, &EditStreamForm::save);
    refresh();
}

void EditStreamForm::showEvent(QShowEvent *)
{
    // Later shows do nothing, so returning to a hidden form neither moves the focus nor repeats
    // the lookup.
    if (std::exchange(m_appeared, true))
        return;
    QTimer::singleShot(0, this, [this] { m_frame->preview()->setShouldFocusTitle(true); });
    YouTubeOEmbed::fetch(m_original.videoId, this, [this](const YouTubeOEmbed::Meta &meta) {
        // Without an author in the answer, the given channel name or the "YouTube" placeholder
        // stays.
        if (meta.author)
            m_check->setPreviewAuthor(meta.author);
    });
}

bool EditStreamForm::isDuplicate(const QString &videoId) const
{
    return std::any_of(
        m_allStreams.begin(), m_allStreams.end(), [&](const Stream &s) { return s.videoId == videoId; });
}

void EditStreamForm::linkEdited(const QString &link)
{
    m_check->evaluate(
        link, m_frame->checkCallbacks([this](const QString &videoId) { return isDuplicate(videoId); }));
    refresh();
}

void EditStreamForm::refresh()
{
    m_frame->refresh(m_frame->urlRow()->url(), *m_check, false);
}

void EditStreamForm::close()
{
    // A second call finds false here and returns, so presentedChanged goes out at most once.
    if (!std::exchange(m_presented, false))
        return;
    hide();
    Q_EMIT presentedChanged(false);
}

void EditStreamForm::cancel()
{
    close();
}

void EditStreamForm::save()
{
    // An unchanged id is never a duplicate, though the entry is in the list.
    const auto videoId = m_frame->confirmedVideoId(*m_check,
        [this](const QString &videoId) { return videoId != m_original.videoId && isDuplicate(videoId); });
    if (!videoId)
        return;
    QString title = m_frame->preview()->title().trimmed();
    if (title.isEmpty())
        title = m_original.title;
    // Closing comes first, so presentedChanged(false) precedes saved(). The form is still used
    // after close() returns, so a handler must not delete it directly.
    close();
    Q_EMIT saved(*videoId, title);
}

} // namespace LoFiPlayerKit
