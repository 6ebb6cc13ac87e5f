/*
 * Waits for typing to pause, decides whether the link names an acceptable video and publishes the
 * outcome through notifying setters. Control runs from evaluate through a pause on the clock to
 * runTask, then through an oEmbed look-up to finishLookup; an unreadable link, a duplicate or the
 * original video ends it before the look-up. cancelTask raises m_generation, so a timer or reply
 * that carries an older number does nothing.
 */
#include "LoFiPlayerKit/StreamURLCheck.h"

#include "LoFiPlayerKit/VideoIdentifiers.h"
#include "LoFiPlayerKit/YouTubeOEmbed.h"

#include <QPointer>

namespace LoFiPlayerKit {

namespace {
constexpr std::chrono::milliseconds typingPause { 400 };
}

StreamURLCheck::StreamURLCheck(std::optional<QString> originalVideoId, TitlePolicy titlePolicy,
    std::shared_ptr<LoFiClock> clock, QObject *parent)
    : ObservableObject(parent)
    , m_originalVideoId(std::move(originalVideoId))
    , m_titlePolicy(titlePolicy)
    , m_clock(std::move(clock))
{ }

void StreamURLCheck::setErrorText(const std::optional<QString> &text)
{
    if (m_errorText == text)
        return;
    // The value is stored before the notification goes out, here and in the sibling setters, so an
    // observer that reads it at once gets the new state.
    m_errorText = text;
    sendObjectWillChange();
}

void StreamURLCheck::setIsFetchingTitle(bool fetching)
{
    if (m_isFetchingTitle == fetching)
        return;
    m_isFetchingTitle = fetching;
    sendObjectWillChange();
}

void StreamURLCheck::setPreviewAuthor(const std::optional<QString> &author)
{
    if (m_previewAuthor == author)
        return;
    m_previewAuthor = author;
    sendObjectWillChange();
}

void StreamURLCheck::setIsVideoValid(std::optional<bool> valid)
{
    if (m_isVideoValid == valid)
        return;
    m_isVideoValid = valid;
    sendObjectWillChange();
}

void StreamURLCheck::cancelTask()
{
    // Dropping the pause does not stop a look-up already under way; the raised number makes its
    // reply ineffective.
    ++m_generation;
    m_pause.reset();
    m_taskRunning = false;
}

void StreamURLCheck::reset()
{
    cancelTask();
    setErrorText(std::nullopt);
    setIsFetchingTitle(false);
    setPreviewAuthor(std::nullopt);
    setIsVideoValid(std::nullopt);
}

void StreamURLCheck::evaluate(const QString &text, Callbacks callbacks)
{
    reset();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    // Read after reset(), which raises the number; a copy taken earlier would make the new task
    // outdated from the start.
    const quint64 generation = m_generation;
    m_taskRunning = true;
    QPointer<StreamURLCheck> self(this);
    m_pause = m_clock->after(typingPause, [self, generation, trimmed, callbacks = std::move(callbacks)] {
        if (self && self->m_generation == generation)
            self->runTask(generation, trimmed, callbacks);
    });
}

void StreamURLCheck::runTask(quint64 generation, const QString &text, const Callbacks &callbacks)
{
    m_pause.reset();
    const auto videoId = extractVideoID(text);
    if (!videoId) {
        m_taskRunning = false;
        setIsVideoValid(false);
        return;
    }
    // The original video is exempt from the duplicate test and is accepted without a look-up, so
    // its title is not replaced either.
    const bool isOriginal = m_originalVideoId && *videoId == *m_originalVideoId;
    if (!isOriginal && callbacks.isDuplicate && callbacks.isDuplicate(*videoId)) {
        m_taskRunning = false;
        setIsVideoValid(false);
        setErrorText(alreadyInPlaylist);
        return;
    }
    if (isOriginal) {
        m_taskRunning = false;
        setIsVideoValid(true);
        return;
    }
    setIsFetchingTitle(true);
    YouTubeOEmbed::fetch(*videoId, this, [this, generation, callbacks](const YouTubeOEmbed::Meta &meta) {
        if (m_generation != generation)
            return;
        // A title or an author alone is enough to count as found.
        finishLookup(generation, meta.title.value_or(QString()), meta.author,
            meta.title.has_value() || meta.author.has_value(), callbacks);
    });
}

void StreamURLCheck::finishLookup(quint64 generation, const QString &title,
    const std::optional<QString> &author, bool found, const Callbacks &callbacks)
{
    m_taskRunning = false;
    setIsFetchingTitle(false);
    if (!found) {
        setIsVideoValid(false);
        setErrorText(videoNotFound);
        return;
    }
    setIsVideoValid(true);
    if (!title.isEmpty() && callbacks.setTitle) {
        // Decided when the reply arrives, so under fillIfEmpty a title typed during the look-up is
        // kept. A title of spaces counts as blank, and without a currentTitle callback nothing is
        // filled in.
        const bool replace = m_titlePolicy == TitlePolicy::overwrite
            || (callbacks.currentTitle && callbacks.currentTitle().trimmed().isEmpty());
        if (replace)
            callbacks.setTitle(title);
    }
    // A callback may have started a new evaluation.
    if (m_generation != generation)
        return;
    setPreviewAuthor(author);
    // Also runs when only the author was found and no title was stored.
    if (callbacks.onFound)
        callbacks.onFound();
}

} // namespace LoFiPlayerKit
