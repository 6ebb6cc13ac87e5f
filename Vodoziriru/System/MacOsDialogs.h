#pragma once

#include "Vodoziriru/System/MacOsDlgSettings.h"
#include "Vodoziriru/System/MacOsSaveDlgSettings.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <set>

class QFileDialog;

namespace Vodoziriru {

// The standard open and save dialogs with the framework's fixed settings. Each
// call shows the dialog modally and gives the chosen location, or nothing when
// the user cancels. A location of a kind the settings do not allow (a file
// when only folders may be chosen) is never returned.
class MacOsDialogs
{
public:
    static std::optional<QUrl> open(const QString &title, const std::set<MacOsDlgSettings> &conf,
        const QUrl &startUrl = QUrl(), const std::optional<QString> &submitBtnText = std::nullopt);
    static std::optional<QList<QUrl>> openMany(const QString &title, const std::set<MacOsDlgSettings> &conf,
        const QUrl &startUrl = QUrl(), const std::optional<QString> &submitBtnText = std::nullopt);
    static std::optional<QUrl> save(const QString &title, const QUrl &startDir, const QString &fileName,
        const std::set<MacOsSaveDlgSettings> &conf);

    // The set-up each call applies before showing the dialog.
    static void setUpOpenPanel(QFileDialog &panel, const QString &title,
        const std::set<MacOsDlgSettings> &conf, const QUrl &startUrl,
        const std::optional<QString> &submitBtnText, bool many);
    static void setUpSavePanel(QFileDialog &panel, const QString &title, const QUrl &startDir,
        const QString &fileName, const std::set<MacOsSaveDlgSettings> &conf);
};

} // namespace Vodoziriru
