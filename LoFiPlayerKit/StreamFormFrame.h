#pragma once

#include "LoFiPlayerKit/FormGlyph.h"
#include "LoFiPlayerKit/StreamFormCard.h"
#include "LoFiPlayerKit/StreamPreviewCard.h"
#include "LoFiPlayerKit/StreamURLCheck.h"
#include "LoFiPlayerKit/StreamURLFieldRow.h"

#include <QPushButton>
#include <QWidget>

#include <optional>

namespace LoFiPlayerKit {

// The four rows shared by the add and edit forms (heading, link row, preview
// card, Cancel and the confirming button) and what they show of a link and
// its live check. Escape cancels; Return confirms while confirming is enabled.
class StreamFormFrame final : public QWidget
{
    Q_OBJECT
public:
    struct Shown
    {
        std::optional<QString> videoId;
        std::optional<bool> validity; // the link field's mark
        bool canConfirm = false;
    };

    // What a link text and its check show: no mark while the text is empty or
    // a look-up runs; confirming needs a video id the check found valid.
    static Shown shown(const QString &link, const StreamURLCheck &check);

    StreamFormFrame(FormGlyph glyph, const QString &heading, const QString &confirm,
        bool showsPasteAccessibilityLabel, QWidget *parent = nullptr);

    // Shows `link` and the check's state; `busy` puts a spinner on the
    // confirming button.
    void refresh(const QString &link, const StreamURLCheck &check, bool busy);

    // The check's callbacks on this frame's title field: a found title goes
    // into it and moves the focus there.
    StreamURLCheck::Callbacks checkCallbacks(std::function<bool(const QString &)> isDuplicate) const;

    // The confirming button's own test of the link: the video id, or none
    // with the reason left in the check's error text.
    std::optional<QString> confirmedVideoId(
        StreamURLCheck &check, const std::function<bool(const QString &)> &isDuplicate) const;

    StreamURLFieldRow *urlRow() const { return m_urlRow; }
    StreamPreviewCard *preview() const { return m_preview; }
    QPushButton *confirmButton() const { return m_confirm; }

Q_SIGNALS:
    void cancelRequested();
    void confirmRequested();

private:
    StreamFormCard *m_card;
    StreamURLFieldRow *m_urlRow;
    StreamPreviewCard *m_preview;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
    QWidget *m_confirmSpinner;
};

} // namespace LoFiPlayerKit
