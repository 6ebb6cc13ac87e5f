#pragma once

#include <QColor>
#include <QFont>
#include <QMetaType>
#include <QString>
#include <QTextCharFormat>

#include <functional>
#include <memory>

namespace MoreUI {

// One look a phrase of a StyledText can take. Styles under the same key
// replace each other; styles under different keys add up. A copy is the
// same style: styles compare equal when they are copies of one another.
struct TextStyle
{
    using Apply = std::function<void(QTextCharFormat &format)>;

    QString key;
    // Adds the style to the format of a run of text.
    std::shared_ptr<const Apply> apply;

    static TextStyle foregroundColor(const QColor &color);
    static TextStyle highlight(const QColor &color); // the same style as foregroundColor()
    static TextStyle bold();
    static TextStyle italic();
    static TextStyle italiccc(); // the same style as italic()
    static TextStyle font(const QFont &font);
    // The font of that family at `size` points.
    static TextStyle font(const QString &name, double size);
    static TextStyle charSpacing(double kerning);

    bool operator==(const TextStyle &other) const { return key == other.key && apply == other.apply; }
};

} // namespace MoreUI

Q_DECLARE_METATYPE(MoreUI::TextStyle)
