/*
 * Takes a pasted link through a live check to a new entry at the front of the bound stream list.
 * Each edit goes to the check with a duplicate test over the current list, and the check's own
 * changes come back through refresh() to the frame. Confirming commits at once when a title is
 * typed; otherwise a title lookup commits later, unless a changed generation number shows that the
 * attempt was given up.
 */
#include "LoFiPlayerKit/AddStreamForm.h"

#include "MoreUI/Localization/Localized.h"
#include "LoFiPlayerKit/YouTubeOEmbed.h"

#include <QTimer>
#include <QVBoxLayout>

namespace LoFiPlayerKit {

namespace {
const QString fallbackTitle = QStringLiteral("New Stream");
}

AddStreamForm::AddStreamForm(
    Vodoziriru::Flow::Binding<std::vector<Stream>> streams, std::shared_ptr<LoFiClock> clock, QWidget *parent)
    : QWidget(parent)
    , m_streams(std::move(streams))
    , m_check(
          new StreamURLCheck(std::nullopt, StreamURLCheck::TitlePolicy::fillIfEmpty, std::move(clock), this))
    , m_frame(new StreamFormFrame(FormGlyph::link, MoreUI::localized(QStringLiteral("Add new stream")),
          MoreUI::localized(QStringLiteral("Add")), true, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_frame->hide();
    connect(m_check, &StreamURLCheck::objectWillChange, this, &AddStreamForm::refresh);
    connect(m_frame->urlRow(), &StreamURLFieldRow::urlChanged, this, &AddStreamForm::linkEdited);
    connect(m_frame, &StreamFormFrame::cancelRequested, this, &AddStreamForm::cancel);
    connect(m_frame, &StreamFormFrame::confirmRequested, this, &AddStreamForm::addStream);
    refresh();
}

void AddStreamForm::setPresented(bool presented)
{
    if (presented == m_presented)
        return;
    m_presented = presented;
    m_frame->setVisible(presented);
    if (presented) {
        // Asks for focus on a later turn of the event loop, once the presenting code has returned;
        // the context object drops the call if the form is destroyed first.
        QTimer::singleShot(0, this, [this] { m_frame->urlRow()->setShouldFocus(true); });
    }
    Q_EMIT presentedChanged(presented);
}

bool AddStreamForm::isDuplicate(const QString &videoId) const
{
    // Reads the binding on each call, so entries added or removed since the form opened are
    // counted.
    const auto streams = m_streams.get();
    return std::any_of(streams.begin(), streams.end(), [&](const Stream &s) { return s.videoId == videoId; });
}

void AddStreamForm::linkEdited(const QString &link)
{
    m_check->evaluate(
        link, m_frame->checkCallbacks([this](const QString &videoId) { return isDuplicate(videoId); }));
    refresh();
}

void AddStreamForm::refresh()
{
    m_frame->refresh(m_frame->urlRow()->url(), *m_check, m_check->isFetchingTitle());
}

void AddStreamForm::cancel()
{
    setPresented(false);
    resetForm();
}

void AddStreamForm::resetForm()
{
    // Outdates any lookup still under way: its callback holds the old number and returns without
    // adding.
    ++m_commitGeneration;
    m_check->reset();
    m_frame->urlRow()->setShouldFocus(false);
    m_frame->preview()->setShouldFocusTitle(false);
    m_frame->urlRow()->setUrl(QString());
    m_frame->preview()->setTitle(QString());
    refresh();
}

void AddStreamForm::addStream()
{
    const auto videoId = m_frame->confirmedVideoId(
        *m_check, [this](const QString &videoId) { return isDuplicate(videoId); });
    if (!videoId)
        return;
    const QString title = m_frame->preview()->title().trimmed();
    if (!title.isEmpty()) {
        commitNewStream(title, *videoId);
        return;
    }
    m_check->setIsFetchingTitle(true);
    // Each lookup takes a number of its own, so after a second confirm just the later one can
    // commit: with 4 and 5 sent, 4 no longer matches.
    const quint64 generation = ++m_commitGeneration;
    YouTubeOEmbed::fetch(
        *videoId, this, [this, generation, videoId = *videoId](const YouTubeOEmbed::Meta &meta) {
            // Cancel and reset abandon the pending add.
            if (generation != m_commitGeneration)
                return;
            m_check->setIsFetchingTitle(false);
            commitNewStream(meta.title.value_or(QString()), videoId);
        });
}

void AddStreamForm::commitNewStream(QString title, const QString &videoId)
{
    if (title.isEmpty())
        title = fallbackTitle;
    std::vector<Stream> streams = m_streams.get();
    streams.insert(streams.begin(),
        Stream { QUuid::createUuid(), title, videoId, false, 0, QDateTime::currentDateTimeUtc() });
    // Orders are rewritten to match positions: the new entry gets 0, and entries that had 0, 1 and
    // 2 move to 1, 2 and 3.
    for (size_t i = 0; i < streams.size(); ++i)
        streams[i].order = qint64(i);
    m_streams.set(streams);
    setPresented(false);
    resetForm();
    Q_EMIT afterChange();
}

} // namespace LoFiPlayerKit
