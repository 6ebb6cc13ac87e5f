#include "MoreUI/Painting/SymbolIcons.h"

#include "MoreUI/Painting/SymbolIconEngine.h"

#include <QFile>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <mutex>

namespace MoreUI::SymbolIcons {

namespace {

const QString kIcons = QStringLiteral(":/icons/");

bool isSafeSymbolName(const QString &symbol)
{
    return !symbol.isEmpty() && !symbol.contains(u'/') && !symbol.contains(u'\\')
        && !symbol.contains(QLatin1String(".."));
}

const QHash<QString, QString> &mapping()
{
    static const QHash<QString, QString> read = [] {
        QFile file(kIcons + QStringLiteral("symbols.txt"));
        return file.open(QIODevice::ReadOnly) ? readMapping(file.readAll()) : QHash<QString, QString> {};
    }();
    return read;
}

QRectF centredSquare(const QRectF &rect)
{
    const qreal side = std::min(rect.width(), rect.height());
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

} // namespace

QHash<QString, QString> readMapping(const QByteArray &mapping)
{
    static const QRegularExpression iconName(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QHash<QString, QString> entries;
    for (const QByteArray &raw : mapping.split('\n')) {
        const QStringList fields = QString::fromUtf8(raw).split(blanks, Qt::SkipEmptyParts);
        if (fields.size() != 2 || fields[0].startsWith(u'#') || !isSafeSymbolName(fields[0])
            || !iconName.match(fields[1]).hasMatch())
            continue;
        const bool fill = fields[0].endsWith(QLatin1String(".fill"));
        entries.insert(fields[0],
            fill ? QStringLiteral("fill/") + fields[1] + QStringLiteral("-fill.svg")
                 : QStringLiteral("regular/") + fields[1] + QStringLiteral(".svg"));
    }
    return entries;
}

bool contains(const QString &symbol)
{
    return isSafeSymbolName(symbol) && mapping().contains(symbol);
}

QByteArray svg(const QString &symbol)
{
    if (!contains(symbol))
        return {};
    static std::mutex lock;
    static QHash<QString, QByteArray> read;
    std::lock_guard guard(lock);
    auto found = read.find(symbol);
    if (found == read.end()) {
        QFile file(kIcons + mapping().value(symbol));
        found = read.insert(symbol, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return *found;
}

QImage image(const QString &symbol, const QSizeF &size, const QColor &color, qreal devicePixelRatio)
{
    const QByteArray text = svg(symbol);
    const QSize pixels = (size * devicePixelRatio).toSize();
    if (text.isEmpty() || pixels.isEmpty())
        return {};
    QSvgRenderer renderer(text);
    if (!renderer.isValid())
        return {};
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        // The icons are drawn in one colour: their shape, filled with the given one.
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, centredSquare(QRectF(QPointF(0, 0), QSizeF(pixels))));
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(out.rect(), color);
    }
    out.setDevicePixelRatio(devicePixelRatio);
    return out;
}

void paint(QPainter &painter, const QRectF &rect, const QString &symbol, const QColor &color)
{
    const QRectF square = centredSquare(rect);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage drawn = image(symbol, square.size(), color, ratio);
    if (!drawn.isNull())
        painter.drawImage(square, drawn);
}

QIcon icon(const QString &symbol, const QColor &color)
{
    if (!contains(symbol))
        return {};
    return QIcon(new SymbolIconEngine(symbol, color));
}

} // namespace MoreUI::SymbolIcons
