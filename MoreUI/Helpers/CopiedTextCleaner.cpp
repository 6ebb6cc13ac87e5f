/*
 * Listens for clipboard changes and replaces the program's own text when it holds a word joiner.
 * The replacement raises the signal again, and that second pass stops at the contains() check
 * because the joiner is gone.
 */
#include "MoreUI/Helpers/CopiedTextCleaner.h"

#include <QGuiApplication>
#include <QMimeData>

namespace MoreUI {

namespace {

constexpr QChar wordJoiner(0x2060);

} // namespace

CopiedTextCleaner::CopiedTextCleaner(QObject *application)
    : QObject(application)
{
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &CopiedTextCleaner::clean);
}

QString CopiedTextCleaner::cleaned(QString text)
{
    return text.remove(wordJoiner);
}

void CopiedTextCleaner::clean(QClipboard::Mode mode)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    const bool ours = mode == QClipboard::Selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    if (!ours)
        return;
    const QMimeData *data = clipboard->mimeData(mode);
    if (!data || !data->hasText() || !data->text().contains(wordJoiner))
        return;
    // Plain text and its rich form, the forms the program's selectable texts copy.
    auto *plain = new QMimeData;
    plain->setText(cleaned(data->text()));
    if (data->hasHtml())
        plain->setHtml(cleaned(data->html()));
    // The clipboard takes ownership of the new object and lets go of the old, so `data` must not
    // be read after this.
    clipboard->setMimeData(plain, mode);
}

} // namespace MoreUI
