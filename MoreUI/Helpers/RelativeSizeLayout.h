#pragma once

#include <QLayout>

#include <memory>
#include <optional>

namespace MoreUI {

// Offers its one item a fraction of the room it gets, per axis, and centres
// the item in that room. The item takes what is offered within its own
// minimum and maximum sizes; an axis left open stays open.
class RelativeSizeLayout final : public QLayout
{
    Q_OBJECT
public:
    RelativeSizeLayout(double relativeWidth, double relativeHeight, QWidget *parent = nullptr);
    ~RelativeSizeLayout() override;

    // The item's size for a proposal, each axis optional.
    QSize sizeThatFits(std::optional<int> width, std::optional<int> height) const;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return m_item ? 1 : 0; }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    double m_relativeWidth;
    double m_relativeHeight;
    std::unique_ptr<QLayoutItem> m_item;
};

// The view in a box laid out by a RelativeSizeLayout. Returns the box.
QWidget *relativeSize(QWidget *view, double width, double height);

} // namespace MoreUI
