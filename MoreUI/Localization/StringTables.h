#pragma once

#include <QHash>
#include <QString>

#include <memory>

namespace MoreUI {

// The program's string tables: below a root folder, one folder per language
// named after its bare code ("en", "ru", "uk"), each holding flat JSON objects
// (key -> text) that are merged into that language's table. The root is the
// compiled-in ":/strings" unless set otherwise. Tables are read once per root.
namespace StringTables {

using Table = QHash<QString, QString>;

void setRoot(const QString &root);

// The table of one language, or null when the root has no folder for it or
// the code holds "/" or "..". A
// file that is not a JSON object adds nothing; non-text values are skipped.
std::shared_ptr<const Table> table(const QString &languageCode);

} // namespace StringTables

} // namespace MoreUI
