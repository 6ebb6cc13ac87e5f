#include "MoreUI/Helpers/MessageBoxWidth.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextDocumentFragment>

#include <algorithm>

namespace MoreUI {

namespace {

constexpr int charactersPerLine = 60;

QString shownText(const QLabel &label)
{
    const bool rich = label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
    return rich ? QTextDocumentFragment::fromHtml(label.text()).toPlainText() : label.text();
}

} // namespace

void fitMessageBoxWidth(QMessageBox &box)
{
    const QList<QLabel *> labels { box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")),
        box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")) };
    int longest = 0;
    // The texts' own mean advance per character: the font's average character
    // width counts wide letters and runs about a third over that of a text.
    qint64 advance = 0;
    qint64 characters = 0;
    for (const QLabel *label : labels) {
        if (!label)
            continue;
        const QFontMetrics metrics(label->font());
        for (const QString &line : shownText(*label).split(u'\n')) {
            const int width = metrics.horizontalAdvance(line);
            longest = std::max(longest, width);
            advance += width;
            characters += line.size();
        }
    }
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const double perCharacter = characters > 0 ? double(advance) / double(characters)
                                               : QFontMetrics(box.font()).averageCharWidth();
    const int bound = std::min(
        int(perCharacter * charactersPerLine), screen ? screen->availableGeometry().width() / 2 : 500);
    const int width = std::min(longest, bound);
    // The box itself is never narrower than the style's limit (500 pixels at
    // most, about eighty characters), so the texts are held to the width too.
    for (QLabel *label : labels) {
        if (label) {
            label->setMinimumWidth(width);
            label->setMaximumWidth(width);
        }
    }
}

} // namespace MoreUI
