#pragma once

#include <QLibraryInfo>
#include <QString>

class QCoreApplication;
class QTranslator;

namespace MoreUI {

// Qt's own texts (file dialogs, standard dialog buttons, a line edit's menu)
// in the language the program speaks: the language of defaultLocale() when
// the program has string tables for it, else English. Qt's base translation
// of that language ("qtbase_<language>.qm") is read from `folder` and
// installed into the application, which owns it. Installs nothing, and
// answers null, for English or when the folder holds no such file; Qt's
// texts are then its English ones.
QTranslator *installQtTranslations(QCoreApplication &application,
    const QString &folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath));

} // namespace MoreUI
