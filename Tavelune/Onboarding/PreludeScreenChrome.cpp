/*
 * Builds a page's header from its texts and leaves the room below it to a subclass, which hands
 * over one widget through setContent(). The title is kept as plain text: recolour() makes coloured
 * rich text of it at construction and at each theme change, while fitTitle() measures it at each
 * resize to choose the font size. The static helpers keep no state, and the settings rows share
 * setWrappedWidth().
 */
#include "Tavelune/Onboarding/PreludeScreenChrome.h"

#include "Tavelune/MainWindow/ThemeManager.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Painting/Fonts.h"

#include <QLabel>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

constexpr double titleSize = 28;
constexpr int headerWidth = 611;

// Escaped, since an & or < in a translated title would otherwise be read as markup. The colour
// carries its alpha.
QString run(const QString &text, const QColor &colour)
{
    return QStringLiteral("<span style=\"color:%1\">%2</span>")
        .arg(colour.name(QColor::HexArgb), text.toHtmlEscaped());
}

} // namespace

PreludeScreenChrome::PreludeScreenChrome(const Texts &texts, QWidget *parent)
    : QWidget(parent)
    , m_texts(texts)
    , m_title(new QLabel(this))
    , m_subtitle(new QLabel(oneParagraph(texts.subtitle), this))
{
    m_title->setTextFormat(Qt::RichText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMaximumWidth(headerWidth);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->setFont(MoreUI::Fonts::text(texts.subtitleSize));
    setWrappedWidth(*m_subtitle, headerWidth);

    auto *header = new QWidget(this);
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(14);
    headerLayout->addWidget(m_title, 0, Qt::AlignHCenter);
    headerLayout->addWidget(m_subtitle, 0, Qt::AlignHCenter);
    // Built from the plain title, because the title label is given HTML.
    header->setAccessibleName(texts.title + QStringLiteral(", ") + m_subtitle->text());
    MoreUI::setAccessibleRole(*header, QAccessible::Heading, MoreUI::AccessibleChildren::folded);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, texts.topPadding, 32, 16);
    layout->setSpacing(texts.contentSpacing);
    layout->addWidget(header);
    recolour();
    connect(&ThemeManager::shared(), &ThemeManager::objectWillChange, this, &PreludeScreenChrome::recolour);
}

QString PreludeScreenChrome::titleHtml(const QString &title, const std::optional<QString> &colored,
    const QColor &primary, const QColor &highlight)
{
    // -1 covers a missing part, an empty one (which indexOf() would find at 0) and one that the
    // title does not contain; the title then has one colour. "your" in "Set your focus" is found
    // at 4, giving "Set ", "your" and " focus".
    const qsizetype at = colored && !colored->isEmpty() ? title.indexOf(*colored) : -1;
    if (at < 0)
        return run(title, primary);
    return run(title.left(at), primary) + run(*colored, highlight)
        + run(title.mid(at + colored->size()), primary);
}

QString PreludeScreenChrome::oneParagraph(const QString &text)
{
    QStringList pieces;
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        QString piece = line;
        // Trims spaces and tabs only, so a non-breaking space stays. "  One \r\n\r\n two" becomes
        // "One two".
        piece.remove(QRegularExpression(QStringLiteral("^[ \t]+|[ \t]+$")));
        if (!piece.isEmpty())
            pieces << piece;
    }
    return pieces.join(u' ');
}

// Measures once, so the label's text, font and word wrap must be set before the call. The minimum
// height keeps a tight layout from cutting off lines.
void PreludeScreenChrome::setWrappedWidth(QLabel &label, int width)
{
    label.setFixedWidth(width);
    label.setMinimumHeight(label.heightForWidth(width));
}

void PreludeScreenChrome::setContent(QWidget *content)
{
    // The stretch gives the content all the height that the header leaves. The cast relies on the
    // box layout made in the constructor.
    static_cast<QVBoxLayout *>(layout())->addWidget(content, 1);
}

void PreludeScreenChrome::recolour()
{
    const FocusPalette &palette = ThemeManager::shared().palette();
    // The title's colours are part of its HTML, so it has to be rebuilt; the subtitle takes its
    // colour from the label's palette.
    m_title->setText(
        titleHtml(m_texts.title, m_texts.titleColored, palette.textPrimary, palette.brandHighlight));
    QPalette colours = m_subtitle->palette();
    colours.setColor(QPalette::WindowText, palette.textPrimary);
    m_subtitle->setPalette(colours);
}

void PreludeScreenChrome::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTitle();
}

void PreludeScreenChrome::fitTitle()
{
    // 64 is the left and right margins of 32 together. With 500 points of room, a title 600 wide
    // is set at 28 * 500 / 600, about 23.3, while one 800 wide stops at 28 * 0.75 = 21. Each call
    // starts from the full size, so the title grows back when the page widens.
    const int room = std::min(headerWidth, width() - 64);
    QFont font = MoreUI::Fonts::text(titleSize, QFont::DemiBold);
    const int natural = QFontMetrics(font).horizontalAdvance(m_texts.title);
    if (natural > room && room > 0)
        font.setPointSizeF(titleSize * std::max(0.75, double(room) / natural));
    m_title->setFont(font);
}

} // namespace Tavelune
