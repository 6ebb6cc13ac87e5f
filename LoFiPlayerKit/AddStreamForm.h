#pragma once

#include "LoFiPlayerKit/Stream.h"
#include "LoFiPlayerKit/StreamFormFrame.h"
#include "LoFiPlayerKit/StreamURLCheck.h"
#include "Vodoziriru/Flow/Binding.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace LoFiPlayerKit {

// The inline form that adds a stream from a pasted link: the link is checked
// live, a preview card with an editable title appears once it names a video,
// and Add puts the new stream at the top of the list. Shows nothing while not
// presented.
class AddStreamForm final : public QWidget
{
    Q_OBJECT
public:
    AddStreamForm(Vodoziriru::Flow::Binding<std::vector<Stream>> streams,
        std::shared_ptr<LoFiClock> clock = LoFiClock::system(), QWidget *parent = nullptr);

    bool isPresented() const { return m_presented; }
    void setPresented(bool presented);

    // The Add button's action: checks again what the live check found and
    // adds, looking the title up first when none was given.
    void addStream();
    void cancel();

    const StreamURLCheck &check() const { return *m_check; }
    StreamFormFrame *frame() const { return m_frame; }

Q_SIGNALS:
    void presentedChanged(bool presented);
    // A stream was added.
    void afterChange();

private:
    void linkEdited(const QString &link);
    void refresh();
    void resetForm();
    void commitNewStream(QString title, const QString &videoId);
    bool isDuplicate(const QString &videoId) const;

    Vodoziriru::Flow::Binding<std::vector<Stream>> m_streams;
    StreamURLCheck *m_check;
    StreamFormFrame *m_frame;
    bool m_presented = false;
    quint64 m_commitGeneration = 0; // a pending add commits only while it holds the current value
};

} // namespace LoFiPlayerKit
