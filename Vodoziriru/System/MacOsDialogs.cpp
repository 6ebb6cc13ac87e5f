/*
 * Runs modal file dialogs for opening and saving and returns the chosen URLs. Each call creates a
 * dialog, lets a setUp function configure it, and blocks in exec() until the user answers. For
 * opening, the selection then passes through allowed(), which enforces the permitted kinds on the
 * result itself. An absent result means that the user cancelled or, for a single choice, that
 * nothing usable was left.
 */
#include "Vodoziriru/System/MacOsDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace Vodoziriru {

namespace {

QString localized(const QString &title)
{
    // The title is looked up at run time under this context; without a translation it comes back
    // unchanged.
    return QCoreApplication::translate("MacOsDialogs", title.toUtf8().constData());
}

// The chosen items of the kinds the settings allow.
QList<QUrl> allowed(const QList<QUrl> &chosen, const std::set<MacOsDlgSettings> &conf)
{
    const bool dirs = conf.contains(MacOsDlgSettings::canChooseDirs);
    const bool files = conf.contains(MacOsDlgSettings::canChooseFiles);
    QList<QUrl> kept;
    for (const QUrl &url : chosen) {
        // A URL that is not local cannot be examined here and counts as a file.
        const bool isDir = url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir();
        // With only canChooseFiles set, a chosen folder is dropped; with neither kind set,
        // everything is.
        if (isDir ? dirs : files)
            kept.append(url);
    }
    return kept;
}

// Where a dialog opens: the folder asked for when it is one, else the user's
// documents folder when there is one, else their home, never the folder the
// program was started from.
QUrl startFolder(const QUrl &asked)
{
    // A remote URL is accepted unchecked. A local path that is missing or names a file falls
    // through to the documents folder.
    if (!asked.isEmpty() && (!asked.isLocalFile() || QFileInfo(asked.toLocalFile()).isDir()))
        return asked;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

} // namespace

void MacOsDialogs::setUpOpenPanel(QFileDialog &panel, const QString &title,
    const std::set<MacOsDlgSettings> &conf, const QUrl &startUrl, const std::optional<QString> &submitBtnText,
    bool many)
{
    panel.setWindowTitle(localized(title));
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    // The widget dialog honours every setting below on every desktop.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setSizeGripEnabled(true);
    panel.setOption(QFileDialog::ReadOnly, false);
    panel.setDirectoryUrl(startFolder(startUrl));
    // Folder mode needs folders allowed and files not; both kinds together, or neither, give a
    // file mode.
    const bool dirsOnly
        = conf.contains(MacOsDlgSettings::canChooseDirs) && !conf.contains(MacOsDlgSettings::canChooseFiles);
    if (dirsOnly)
        panel.setFileMode(QFileDialog::Directory);
    else
        panel.setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // AllDirs keeps folders listed whatever name filter applies, so the user can still move
    // through them.
    QDir::Filters filter = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs;
    if (conf.contains(MacOsDlgSettings::showsHiddenFiles))
        filter |= QDir::Hidden;
    panel.setFilter(filter);
    // Without a text the button keeps Qt's own label.
    if (submitBtnText)
        panel.setLabelText(QFileDialog::Accept, *submitBtnText);
}

void MacOsDialogs::setUpSavePanel(QFileDialog &panel, const QString &title, const QUrl &startDir,
    const QString &fileName, const std::set<MacOsSaveDlgSettings> &conf)
{
    panel.setWindowTitle(localized(title));
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setSizeGripEnabled(true);
    panel.setOption(QFileDialog::ReadOnly, false);
    QDir::Filters filter = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs;
    if (conf.contains(MacOsSaveDlgSettings::showsHiddenFiles))
        filter |= QDir::Hidden;
    panel.setFilter(filter);
    // The folder is set before the name, so that the proposed name is taken within that folder.
    panel.setDirectoryUrl(startFolder(startDir));
    panel.selectFile(fileName);
}

std::optional<QUrl> MacOsDialogs::open(const QString &title, const std::set<MacOsDlgSettings> &conf,
    const QUrl &startUrl, const std::optional<QString> &submitBtnText)
{
    QFileDialog panel;
    setUpOpenPanel(panel, title, conf, startUrl, submitBtnText, false);
    if (panel.exec() != QDialog::Accepted)
        return std::nullopt;
    const QList<QUrl> chosen = allowed(panel.selectedUrls(), conf);
    // An accepted dialog whose choice was filtered out looks the same to the caller as a cancelled
    // one.
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

std::optional<QList<QUrl>> MacOsDialogs::openMany(const QString &title,
    const std::set<MacOsDlgSettings> &conf, const QUrl &startUrl, const std::optional<QString> &submitBtnText)
{
    QFileDialog panel;
    setUpOpenPanel(panel, title, conf, startUrl, submitBtnText, true);
    if (panel.exec() != QDialog::Accepted)
        return std::nullopt;
    // Unlike open(), this tells the two cases apart: cancelling gives no value, while an accepted
    // choice that was filtered out gives an empty list.
    return allowed(panel.selectedUrls(), conf);
}

std::optional<QUrl> MacOsDialogs::save(const QString &title, const QUrl &startDir, const QString &fileName,
    const std::set<MacOsSaveDlgSettings> &conf)
{
    QFileDialog panel;
    setUpSavePanel(panel, title, startDir, fileName, conf);
    // The emptiness test keeps first() below valid, as it must not be called on an empty list.
    if (panel.exec() != QDialog::Accepted || panel.selectedUrls().isEmpty())
        return std::nullopt;
    return panel.selectedUrls().first();
}

} // namespace Vodoziriru
