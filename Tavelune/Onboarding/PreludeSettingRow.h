#pragma once

#include <QWidget>

namespace Tavelune {

// One choice of the onboarding's settings page: a tinted symbol badge, a title
// with a wrapping subtitle at most `labelWidth` wide, and the control at the
// trailing end. Screen readers read the title and subtitle as one text.
class PreludeSettingRow final : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        QString icon;
        QColor tint;
        QString title; // already translated
        QString subtitle; // already translated
        int labelWidth = 460;
    };

    PreludeSettingRow(const Look &look, QWidget *trailing, QWidget *parent = nullptr);

    // The title, then ", " and the subtitle when there is one.
    static QString accessibleText(const QString &title, const QString &subtitle);
};

} // namespace Tavelune
