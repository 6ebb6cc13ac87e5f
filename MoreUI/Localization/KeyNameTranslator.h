#pragma once

#include <QTranslator>

namespace MoreUI {

// Qt's names of keys, as QKeySequence writes them into menus and tooltips
// (the "QShortcut" texts: "Space", "Left", ...), in the program's language:
// each comes from the string-table key "qt_key_" + the name in lower case,
// where the language's table has one; other names stay as Qt gives them.
class KeyNameTranslator final : public QTranslator
{
    Q_OBJECT
public:
    using QTranslator::QTranslator;

    QString translate(
        const char *context, const char *sourceText, const char *disambiguation, int n) const override;
    bool isEmpty() const override { return false; }
};

} // namespace MoreUI
