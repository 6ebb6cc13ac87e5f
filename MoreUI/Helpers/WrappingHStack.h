#pragma once

#include <QLayout>

#include <optional>
#include <vector>

namespace MoreUI {

// Lays its items out left to right like words in a paragraph, starting a new
// row whenever the next item would not fit the width. Each row is placed
// across the width by the horizontal part of `alignment`, and each item
// inside its row by the vertical part. Without a spacing of its own, the
// gaps are the style's preferred spacing between the neighbours' kinds of
// control. The row breaking is kept for the last width and item sizes.
class WrappingHStack final : public QLayout
{
    Q_OBJECT
public:
    struct Element
    {
        int index; // of the item
        QSize size;
        int x; // from the row's left edge
    };
    struct Row
    {
        std::vector<Element> elements;
        int yOffset; // from the layout's top
        int width;
        int height;
    };

    WrappingHStack(Qt::Alignment alignment, std::optional<int> horizontalSpacing = std::nullopt,
        std::optional<int> verticalSpacing = std::nullopt, bool fitContentWidth = false,
        QWidget *parent = nullptr);
    ~WrappingHStack() override;

    // The rows for a width (none: as wide as the items need) and a height.
    const std::vector<Row> &rows(std::optional<int> width, std::optional<int> height) const;
    // The size for a width and height; at least the largest minimum size.
    QSize sizeThatFits(std::optional<int> width, std::optional<int> height) const;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    struct Key
    {
        std::optional<int> width;
        std::optional<int> height;
        std::vector<QSize> sizes;
        bool operator==(const Key &) const = default;
    };

    QSize minSize() const;
    int gap(int before, int after, Qt::Orientation orientation) const;

    Qt::Alignment m_alignment;
    std::optional<int> m_horizontalSpacing;
    std::optional<int> m_verticalSpacing;
    bool m_fitContentWidth;
    std::vector<QLayoutItem *> m_items;
    mutable std::optional<std::pair<Key, std::vector<Row>>> m_rows;
};

} // namespace MoreUI
