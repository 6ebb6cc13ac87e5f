#pragma once

#include <QColor>
#include <QIconEngine>
#include <QString>

namespace MoreUI {

// Renders one symbol for a QIcon at whatever pixel size is asked for (QIcon
// asks for device pixels and sets the ratio itself); the disabled mode draws it
// at half opacity.
class SymbolIconEngine final : public QIconEngine
{
public:
    SymbolIconEngine(QString symbol, QColor color);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine *clone() const override;
    QString key() const override { return QStringLiteral("MoreUI.SymbolIconEngine"); }
    QString iconName() override { return m_symbol; }

private:
    QColor colorFor(QIcon::Mode mode) const;

    QString m_symbol;
    QColor m_color;
};

} // namespace MoreUI
