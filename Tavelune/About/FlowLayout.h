#pragma once

#include <QLayout>
#include <QList>

namespace Tavelune {

// Lays its items out left to right at their preferred sizes and starts a new
// row when the next item would not fit; the first item of a row always stays,
// however wide. Items of one row are centred on the row's height. Keeps no cache.
class FlowLayout final : public QLayout
{
    Q_OBJECT
public:
    struct Row
    {
        QList<int> items;
        int width = 0;
        int height = 0;
    };

    FlowLayout(
        int horizontalSpacing, int verticalSpacing, Qt::Alignment rowAlignment, QWidget *parent = nullptr);
    ~FlowLayout() override;

    // The rows for `maxWidth` (INT_MAX: one row).
    QList<Row> rows(int maxWidth) const;
    // The size for a proposed width (INT_MAX: unbounded): that width when a row is wider, else the widest
    // row.
    QSize sizeFor(int proposedWidth) const;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override { return sizeFor(INT_MAX); }
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return sizeFor(width).height(); }
    void setGeometry(const QRect &rect) override;

private:
    int m_horizontalSpacing;
    int m_verticalSpacing;
    Qt::Alignment m_rowAlignment;
    QList<QLayoutItem *> m_items;
};

} // namespace Tavelune
