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
    for (const QLabel *label : labels) {
        if (!label)
            continue;
        const QFontMetrics metrics(label->font());
        for (const QString &line : shownText(*label).split(u'\n'))
            longest = std::max(longest, metrics.horizontalAdvance(line));
    }
    const QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int bound = std::min(QFontMetrics(box.font()).averageCharWidth() * charactersPerLine,
        screen ? screen->availableGeometry().width() / 2 : 500);
    const int width = std::min(longest, bound);
    for (QLabel *label : labels) {
        if (label)
            label->setMinimumWidth(width);
    }
}

} // namespace MoreUI
