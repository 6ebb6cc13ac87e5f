#pragma once

#include "Tavelune/WhatsNew/ReleaseNotes.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace Tavelune {

// How a section heading reads and which accent its symbol and bullets take,
// by the section's lower-cased title.
struct SectionStyle
{
    static QString heading(const QString &title);
    static QColor accent(const QString &title, bool dark);
};

// One item of a section: a bullet in the section's accent, the title, the media
// button when the item has a picture or film, and the description's paragraphs
// (split at blank lines) as markdown under the title.
class ReleaseItemRow final : public QWidget
{
public:
    ReleaseItemRow(
        const ReleaseItem &item, std::function<QColor()> accent, bool isLast, QWidget *parent = nullptr);

    // The description's paragraphs: the text split at every "\n\n".
    static QStringList paragraphs(const QString &description);
    int bottomPadding() const { return m_bottomPadding; }

private:
    int m_bottomPadding = 0;
};

// One section on a faintly tinted rounded card: its symbol and heading, then its items.
class ReleaseSectionView final : public QWidget
{
public:
    explicit ReleaseSectionView(const ReleaseSection &section, QWidget *parent = nullptr);

    QColor accentColor() const;
    QString localizedTitle() const { return SectionStyle::heading(m_section.title); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ReleaseSection m_section;
};

// One release: "Version x" and its sections.
class ReleaseView final : public QWidget
{
public:
    explicit ReleaseView(const Release &release, QWidget *parent = nullptr);
};

} // namespace Tavelune
