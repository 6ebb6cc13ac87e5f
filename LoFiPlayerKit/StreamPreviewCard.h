#pragma once

#include "LoFiPlayerKit/InlineStatusField.h"
#include "LoFiPlayerKit/YouTubeThumbView.h"

#include <QLabel>
#include <QWidget>

#include <optional>

namespace LoFiPlayerKit {

// The title field (or a placeholder with a spinner while the title is looked
// up) above the video's thumbnail and its channel name.
class StreamPreviewCard final : public QWidget
{
    Q_OBJECT
public:
    explicit StreamPreviewCard(QWidget *parent = nullptr);

    QString title() const { return m_title->text(); }
    void setTitle(const QString &title) { m_title->setText(title); }
    void setVideoId(const QString &videoId) { m_thumb->setVideoId(videoId); }
    void setFetchingTitle(bool fetching);
    void setPreviewAuthor(const std::optional<QString> &author);
    void setShouldFocusTitle(bool shouldFocus) { m_title->setShouldFocus(shouldFocus); }

    InlineStatusField *titleField() const { return m_title; }
    QWidget *fetchingBox() const { return m_fetching; }
    QLabel *authorLabel() const { return m_author; }
    YouTubeThumbView *thumbnail() const { return m_thumb; }

Q_SIGNALS:
    void titleChanged(const QString &title);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void elideAuthor();

    InlineStatusField *m_title;
    QWidget *m_fetching;
    YouTubeThumbView *m_thumb;
    QLabel *m_author;
    QString m_authorText;
};

} // namespace LoFiPlayerKit
