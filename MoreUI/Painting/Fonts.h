#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace MoreUI::Fonts {

// The program's two faces: Inter for text and JetBrains Mono for digits,
// resolved once, on first use: by name where the system's font configuration
// lists the family, else from the font files installed below the XDG data
// folders into the application's font database; a face found neither way
// falls back to the system's general or fixed-pitch font.
QFont text(qreal pointSize, QFont::Weight weight = QFont::Normal);
// The digits face is not shaped: figures and separators need none of its
// substitutions, and shaping would load its large layout tables into memory.
// Nor is it kerned, as a fixed-pitch face has no pairs to kern: a text is then
// as wide as its characters one after another.
QFont digits(qreal pointSize, QFont::Weight weight = QFont::Normal);

// The families text() and digits() use.
QString textFamily();
QString digitsFamily();

// The font folders of the system and the user: "fonts" below each XDG data folder.
QStringList fontFolders();
// The font files of one family below `folders`, found by file name ("Inter"
// finds "Inter-Bold.otf" but not "InterDisplay-Bold.otf"); a file name seen in
// an earlier folder hides the same name in later ones.
QStringList faceFiles(const QStringList &folders, const QString &filePrefix);
// Adds the files to the application font database; the family of the first
// file that loads, or `fallback` when none does.
QString loadFamily(const QStringList &files, const QString &fallback);

} // namespace MoreUI::Fonts
