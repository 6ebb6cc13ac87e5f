#pragma once

#include <QClipboard>
#include <QObject>

namespace MoreUI {

// Keeps the word joiners (U+2060) that the program's texts carry only to steer
// their line breaks, such as the one after a folder path's leading "/", out of
// what the user copies from them: whenever the program puts text holding one
// on the clipboard or the selection, the text is put back without it. What
// other programs put there is left alone. Made once for the application,
// which owns it; main thread.
class CopiedTextCleaner final : public QObject
{
    Q_OBJECT
public:
    explicit CopiedTextCleaner(QObject *application);

    // The text without its word joiners.
    static QString cleaned(QString text);

private:
    void clean(QClipboard::Mode mode);
};

} // namespace MoreUI
