#pragma once

#include "LoFiPlayerKit/LoFiClock.h"
#include "Vodoziriru/Flow/ObservableObject.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace LoFiPlayerKit {

// The live check of a link field: 0.4 s after the last change it parses the
// link, refuses a video already in the list, and looks the video's title and
// channel up. Setters notify only on a change. Main thread.
class StreamURLCheck final : public Vodoziriru::ObservableObject
{
    Q_OBJECT
public:
    enum class TitlePolicy {
        fillIfEmpty, // a found title is stored only when the form's title is blank
        overwrite, // a found title replaces the form's title
    };

    struct Callbacks
    {
        std::function<bool(const QString &videoId)> isDuplicate;
        std::function<QString()> currentTitle;
        std::function<void(const QString &title)> setTitle;
        std::function<void()> onFound;
    };

    static inline const QString alreadyInPlaylist = QStringLiteral("Already in playlist");
    static inline const QString videoNotFound = QStringLiteral("Video not found or unavailable");
    static inline const QString invalidURL = QStringLiteral("Invalid YouTube URL");

    StreamURLCheck(std::optional<QString> originalVideoId, TitlePolicy titlePolicy,
        std::shared_ptr<LoFiClock> clock = LoFiClock::system(), QObject *parent = nullptr);

    // Starts the check of `text` over; the previous one ends without effect.
    void evaluate(const QString &text, Callbacks callbacks);
    // Ends the pending check and forgets what was found.
    void reset();

    const std::optional<QString> &errorText() const { return m_errorText; }
    bool isFetchingTitle() const { return m_isFetchingTitle; }
    const std::optional<QString> &previewAuthor() const { return m_previewAuthor; }
    std::optional<bool> isVideoValid() const { return m_isVideoValid; }
    const std::optional<QString> &originalVideoId() const { return m_originalVideoId; }
    TitlePolicy titlePolicy() const { return m_titlePolicy; }
    // An evaluation is waiting for its pause or its look-up.
    bool hasPendingTask() const { return m_taskRunning; }

    void setErrorText(const std::optional<QString> &text);
    void setIsFetchingTitle(bool fetching);
    void setPreviewAuthor(const std::optional<QString> &author);
    void setIsVideoValid(std::optional<bool> valid);

private:
    void cancelTask();
    void runTask(quint64 generation, const QString &text, const Callbacks &callbacks);
    void finishLookup(quint64 generation, const QString &title, const std::optional<QString> &author,
        bool found, const Callbacks &callbacks);

    std::optional<QString> m_errorText;
    bool m_isFetchingTitle = false;
    std::optional<QString> m_previewAuthor;
    std::optional<bool> m_isVideoValid;
    std::optional<QString> m_originalVideoId;
    TitlePolicy m_titlePolicy;
    std::shared_ptr<LoFiClock> m_clock;
    LoFiClock::Ticket m_pause;
    quint64 m_generation = 0; // a running task acts only while it holds the current value
    bool m_taskRunning = false;
};

} // namespace LoFiPlayerKit
