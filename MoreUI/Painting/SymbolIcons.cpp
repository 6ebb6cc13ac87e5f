/*
 * Turns a symbol name into pixels in stages: the mapping gives the SVG's path, svg() reads its
 * bytes, and SymbolCache parses them and draws one image per key. image() and inkedRect() ask the
 * one shared cache under its lock, and paint() builds on image(). They check contains() first, so
 * unknown names take no room in the cache. Parsing calls svg() while the cache lock is held, so
 * the lock inside svg() comes second; code under that one must not ask for the cache.
 */
#include "MoreUI/Painting/SymbolIcons.h"

#include "MoreUI/Painting/SymbolIconEngine.h"

#include <QCache>
#include <QFile>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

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
    // Read once, at the first call. If the file does not open, the mapping stays empty and every
    // symbol is unknown until the process ends.
    static const QHash<QString, QString> read = [] {
        QFile file(kIcons + QStringLiteral("symbols.txt"));
        return file.open(QIODevice::ReadOnly) ? readMapping(file.readAll()) : QHash<QString, QString> {};
    }();
    return read;
}

QRectF centredSquare(const QRectF &rect)
{
    // A 40 x 20 rectangle at the origin gives the 20 x 20 square at (10, 0).
    const qreal side = std::min(rect.width(), rect.height());
    return QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
}

QColor opaque(QColor color)
{
    color.setAlphaF(1);
    return color;
}

// The smallest rectangle holding every pixel of the image that is not clear.
QRect inkOf(const QImage &image)
{
    // The box starts inside out, so the first inked pixel sets all four sides. If there is none,
    // `right` stays -1 and the result is a null rectangle.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        // Reading the line as QRgb needs a 32-bit format with alpha, which is what drawn() passes
        // in.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// One renderer per symbol, made at its first use, and the images drawn with
// them, the least recently used dropped beyond imageCacheBytes. Touched under
// `lock` only. Never destroyed: painting may go on while the process ends.
class SymbolCache
{
public:
    // Everything the stored image depends on. The ratio counts even when the pixel size is equal,
    // because it is recorded in the image itself.
    struct Key
    {
        QString symbol;
        QSize pixels;
        quint64 color; // QRgba64
        qreal ratio;

        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(
                seed, key.symbol, key.pixels.width(), key.pixels.height(), key.color, key.ratio);
        }
    };

    struct Drawn
    {
        QImage image;
        QRect ink; // in the image's pixels
    };

    static SymbolCache &shared()
    {
        static auto *cache = new SymbolCache;
        return *cache;
    }

    // The image for the key, drawn now when the cache lacks it; null for a
    // symbol whose SVG does not render.
    std::optional<Drawn> drawn(const Key &key)
    {
        // Returned as a copy, since a later insert may drop the cached object; the copied QImage
        // shares its pixels, so this costs little.
        if (const Drawn *found = m_images.object(key))
            return *found;
        QSvgRenderer *renderer = rendererOf(key.symbol);
        if (!renderer)
            return std::nullopt;
        QImage out(key.pixels, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        {
            // The icons are drawn in one colour: their shape, filled with the given one.
            QPainter p(&out);
            p.setRenderHint(QPainter::Antialiasing);
            renderer->render(&p, centredSquare(QRectF(QPointF(0, 0), QSizeF(key.pixels))));
            // SourceIn keeps the alpha already drawn and replaces the colour, so the SVG's own
            // colours do not show.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(out.rect(), QColor(QRgba64::fromRgba64(key.color)));
        }
        // Set after painting, while the painter still worked in plain pixels. With a ratio of 2
        // set earlier, a 32-pixel image would measure 16 units and the symbol would come out twice
        // too large.
        out.setDevicePixelRatio(key.ratio);
        ++work.drawn;
        // The cache gets a separate copy below, because insert() takes ownership and deletes at
        // once an object that costs more than the limit.
        Drawn made { out, inkOf(out) };
        // An image over the limit on its own is drawn for this call only.
        m_images.insert(key, new Drawn(made), out.sizeInBytes());
        return made;
    }

    std::mutex lock;
    Work work;

private:
    SymbolCache()
        : m_images(imageCacheBytes)
    { }

    QSvgRenderer *rendererOf(const QString &symbol)
    {
        auto found = m_renderers.find(symbol);
        if (found == m_renderers.end()) {
            auto renderer = std::make_unique<QSvgRenderer>(svg(symbol));
            ++work.parsed;
            // A failed parse is stored as null, so the symbol is not parsed again at each request;
            // it still counts in work.parsed.
            found = m_renderers.emplace(symbol, renderer->isValid() ? std::move(renderer) : nullptr).first;
        }
        return found->second.get();
    }

    std::map<QString, std::unique_ptr<QSvgRenderer>> m_renderers; // null: does not render
    QCache<Key, Drawn> m_images;
};

} // namespace

QHash<QString, QString> readMapping(const QByteArray &mapping)
{
    // Takes "caret-down" or "number-1", but not "-caret", "a--b" or capitals.
    static const QRegularExpression iconName(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*$"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QHash<QString, QString> entries;
    for (const QByteArray &raw : mapping.split('\n')) {
        // The carriage return of a CRLF line counts as a blank here, so both kinds of line ending
        // read alike.
        const QStringList fields = QString::fromUtf8(raw).split(blanks, Qt::SkipEmptyParts);
        // The "#" test is needed besides the count, since a comment of two words also has two
        // fields.
        if (fields.size() != 2 || fields[0].startsWith(u'#') || !isSafeSymbolName(fields[0])
            || !iconName.match(fields[1]).hasMatch())
            continue;
        const bool fill = fields[0].endsWith(QLatin1String(".fill"));
        // The line "play.fill play" gives "fill/play-fill.svg", and "gearshape gear" gives
        // "regular/gear.svg". A later line for the same symbol replaces the earlier one.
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
        // A file that does not open is remembered as an empty array, so it is not tried again.
        found = read.insert(symbol, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return *found;
}

QImage image(const QString &symbol, const QSizeF &size, const QColor &color, qreal devicePixelRatio)
{
    // Rounded to whole pixels: 16.5 units at a ratio of 1.5 are 24.75, so 25 pixels. A size that
    // rounds to zero gives a null image.
    const QSize pixels = (size * devicePixelRatio).toSize();
    if (!contains(symbol) || pixels.isEmpty())
        return {};
    SymbolCache &cache = SymbolCache::shared();
    std::lock_guard guard(cache.lock);
    // The colour keeps its alpha in the key here, so each alpha asked for directly makes an image
    // of its own.
    const std::optional<SymbolCache::Drawn> drawn
        = cache.drawn({ symbol, pixels, quint64(color.rgba64()), devicePixelRatio });
    return drawn ? drawn->image : QImage();
}

void paint(QPainter &painter, const QRectF &rect, const QString &symbol, const QColor &color)
{
    const qreal alpha = color.alphaF();
    if (alpha <= 0)
        return;
    const QRectF square = centredSquare(rect);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QImage drawn = image(symbol, square.size(), opaque(color), ratio);
    if (drawn.isNull())
        return;
    const qreal opacity = painter.opacity();
    // Multiplied into the opacity the caller has set: 0.5 with an alpha of 0.4 draws at 0.2. The
    // caller's value is put back after drawing.
    if (alpha < 1)
        painter.setOpacity(opacity * alpha);
    painter.drawImage(square, drawn);
    painter.setOpacity(opacity);
}

QRectF inkedRect(const QRectF &rect, const QString &symbol, const QColor &color, qreal devicePixelRatio)
{
    const QRectF square = centredSquare(rect);
    // Uses the same square, rounding and opaque colour as paint(), so at an equal ratio both share
    // one cached image.
    const QSize pixels = (square.size() * devicePixelRatio).toSize();
    if (!contains(symbol) || pixels.isEmpty())
        return {};
    SymbolCache &cache = SymbolCache::shared();
    std::lock_guard guard(cache.lock);
    const std::optional<SymbolCache::Drawn> drawn
        = cache.drawn({ symbol, pixels, quint64(opaque(color).rgba64()), devicePixelRatio });
    if (!drawn || drawn->ink.isEmpty())
        return {};
    // The image is stretched over the square, as paint() draws it.
    const qreal x = square.width() / pixels.width(), y = square.height() / pixels.height();
    // Scales by the real pixel count, not the ratio: a 10-unit square at 1.25 is rounded from 12.5
    // to 13 pixels, so each covers 10/13 of a unit, not 0.8.
    return QRectF(square.left() + drawn->ink.left() * x, square.top() + drawn->ink.top() * y,
        drawn->ink.width() * x, drawn->ink.height() * y);
}

Work workDone()
{
    SymbolCache &cache = SymbolCache::shared();
    // The counters change under this lock, so they are copied out under it too.
    std::lock_guard guard(cache.lock);
    return cache.work;
}

QIcon icon(const QString &symbol, const QColor &color)
{
    if (!contains(symbol))
        return {};
    // The QIcon takes ownership of the engine.
    return QIcon(new SymbolIconEngine(symbol, color));
}

} // namespace MoreUI::SymbolIcons
