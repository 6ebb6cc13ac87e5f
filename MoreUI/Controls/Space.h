#pragma once

#include <QWidget>

#include <optional>

namespace MoreUI {

// The axis of a gap: a fixed length is a width (h), a height (v) or both.
enum class SpaceDirection { h, v, both };

// A gap in a stack: either one fixed length, or a flexible gap with an
// optional minimum (along the axis of the box layout holding it) and an
// optional maximum (along `direction`). A fixed gap takes a definite 0 on the
// axis its direction leaves out. Nothing compares the minimum and maximum.
class Space final : public QWidget
{
    Q_OBJECT
public:
    explicit Space(SpaceDirection direction = SpaceDirection::both, QWidget *parent = nullptr);
    // No length: the same as the flexible gap without bounds.
    Space(std::optional<double> exact, SpaceDirection direction, QWidget *parent = nullptr);
    static Space *flexible(std::optional<double> min, std::optional<double> max, SpaceDirection direction,
        QWidget *parent = nullptr);

    std::optional<double> exact() const { return m_exact; }
    std::optional<double> min() const { return m_min; }
    std::optional<double> max() const { return m_max; }
    SpaceDirection direction() const { return m_direction; }

    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override;

private:
    void apply();
    // The orientation of the box layout that holds this gap, if any.
    std::optional<Qt::Orientation> stackAxis() const;

    std::optional<double> m_exact;
    std::optional<double> m_min;
    std::optional<double> m_max;
    SpaceDirection m_direction;
};

} // namespace MoreUI
