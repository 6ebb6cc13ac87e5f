#pragma once

#include "MoreUI/ContextMenu/CtxMenuIcon.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace MoreUI {

// The older action row: a plain, unfocusable button of an icon and a text
// shortened in its centre to a maximum length once, when it is made. In a
// menu panel the row style makes it a row; elsewhere it is a button.
class CtxMenuBtnOld final : public QAbstractButton
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // `lbl` is shown as it is, not looked up.
    CtxMenuBtnOld(const QIcon &img, const QString &lbl, qsizetype maxLength, std::optional<QColor> color,
        Action action, QWidget *parent = nullptr);
    CtxMenuBtnOld(const QString &sfImg, const QString &lbl, qsizetype maxLength, std::optional<QColor> color,
        Action action, QWidget *parent = nullptr);

    QString lbl() const { return m_lbl; }
    // The colour the text is drawn in: none for the symbol-image variant,
    // which leaves its text in the inherited colour.
    std::optional<QColor> textColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CtxMenuBtnOld(CtxMenuIcon icon, const QString &lbl, qsizetype maxLength, std::optional<QColor> color,
        Action action, QWidget *parent);

    CtxMenuIcon m_icon;
    QString m_lbl;
    std::optional<QColor> m_color;
};

} // namespace MoreUI
