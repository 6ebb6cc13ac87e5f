#pragma once

#include "LoFiPlayerKit/Stream.h"
#include "LoFiPlayerKit/StreamFormFrame.h"
#include "LoFiPlayerKit/StreamURLCheck.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace LoFiPlayerKit {

// The form that changes the link and title of one entry. The entry's own
// video counts as valid at once and is never its own duplicate; a title found
// for another video replaces the title field. Save hands back the parsed id
// and the title; the form changes no list. Made afresh for each edit, open.
class EditStreamForm final : public QWidget
{
    Q_OBJECT
public:
    EditStreamForm(Stream originalStream, std::vector<Stream> allStreams, std::optional<QString> channelName,
        std::shared_ptr<LoFiClock> clock = LoFiClock::system(), QWidget *parent = nullptr);

    bool isPresented() const { return m_presented; }

    void save();
    void cancel();

    const StreamURLCheck &check() const { return *m_check; }
    StreamFormFrame *frame() const { return m_frame; }

Q_SIGNALS:
    void presentedChanged(bool presented);
    void saved(const QString &videoId, const QString &title);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void linkEdited(const QString &link);
    void refresh();
    void close();
    bool isDuplicate(const QString &videoId) const;

    Stream m_original;
    std::vector<Stream> m_allStreams;
    StreamURLCheck *m_check;
    StreamFormFrame *m_frame;
    bool m_presented = true;
    bool m_appeared = false;
};

} // namespace LoFiPlayerKit
