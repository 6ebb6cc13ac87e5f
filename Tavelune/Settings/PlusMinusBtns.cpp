/*
 * Joins two fixed-size buttons into one control, with a one-pixel gap between them where the
 * parent paints the divider. Each face paints its own fill, symbol and focus ring, and rounds only
 * the side named as its outer one. Clicks go straight to the two callbacks given to the
 * constructor, and no state is kept about them.
 */
#include "Tavelune/Settings/PlusMinusBtns.h"

#include "Tavelune/MainWindow/PanelFonts.h"

#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Painting/ColorScheme.h"
#include "MoreUI/Painting/StyleFocusRing.h"
#include "MoreUI/Painting/SystemColors.h"

#include <QPainter>
#include <QPainterPath>

namespace Tavelune {

namespace {

// One face of the pair: its outer side has the rounded corners, the side at
// the divider stays square.
class PlusMinusFace final : public QAbstractButton
{
public:
    // `points` is the symbol's font size. `outer` is the side with the round corners: Qt::LeftEdge
    // rounds the left, any other value the right.
    PlusMinusFace(const QString &symbol, qreal points, Qt::Edge outer, QWidget *parent)
        : QAbstractButton(parent)
        , m_points(points)
        , m_outer(outer)
    {
        setText(symbol);
        // Tab reaches the face, but a click does not take the keyboard focus away from where it
        // is.
        setFocusPolicy(Qt::TabFocus);
        MoreUI::setMarksItsOwnFocus(*this);
        setFixedSize(PlusMinusBtns::faceWidth, PlusMinusBtns::faceHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF face = rect();
        const double r = PlusMinusBtns::cornerRadius;
        // A rounded rectangle twice as wide as needed, cut to the face, keeps
        // the inner corners square.
        QRectF rounded = face;
        // A left face 25 wide with radius 4 gets a shape reaching to x 33. Its right-hand curves
        // start at 29, past the face's edge, and the clip cuts them off.
        if (m_outer == Qt::LeftEdge)
            rounded.setRight(face.right() + 2 * r);
        else
            rounded.setLeft(face.left() - 2 * r);
        QPainterPath path;
        path.addRoundedRect(rounded, r, r);
        QPainterPath clip;
        clip.addRect(face);
        QColor fill = palette().base().color();
        if (isDown())
            fill = fill.darker(115);
        painter.fillPath(path.intersected(clip), fill);
        painter.setFont(PanelFonts::text(m_points));
        painter.setPen(palette().buttonText().color());
        painter.drawText(face.translated(0, -1), Qt::AlignCenter, text());
        MoreUI::paintStyleFocusRing(painter, *this, rect());
    }

private:
    qreal m_points;
    Qt::Edge m_outer;
};

} // namespace

PlusMinusBtns::PlusMinusBtns(
    std::function<void()> actionPlus, std::function<void()> actionMinus, QWidget *parent)
    : QWidget(parent)
    , m_plus(new PlusMinusFace(QStringLiteral("+"), 16, Qt::LeftEdge, this))
    , m_minus(new PlusMinusFace(QString(QChar(0x2014)), 13, Qt::RightEdge, this))
{
    // The faces are placed by hand and not by a layout, so the size is fixed too: 2 * 25 + 1 = 51
    // by 20.
    setFixedSize(sizeHint());
    m_plus->move(0, 0);
    // The second face starts at x 26, which leaves column 25 uncovered. Children are drawn over
    // their parent, so the divider would be hidden without this gap.
    m_minus->move(faceWidth + 1, 0);
    // The faces' own texts are just a plus and a dash, which tell a screen reader little.
    m_plus->setAccessibleName(MoreUI::localized(QStringLiteral("prefs_projects_add")));
    m_minus->setAccessibleName(MoreUI::localized(QStringLiteral("prefs_projects_delete")));
    connect(m_plus, &QAbstractButton::clicked, this, [action = std::move(actionPlus)] {
        if (action)
            action();
    });
    connect(m_minus, &QAbstractButton::clicked, this, [action = std::move(actionMinus)] {
        if (action)
            action();
    });
}

void PlusMinusBtns::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool dark = MoreUI::colorScheme(this) == MoreUI::ColorScheme::dark;
    // Centred in height: (20 - 12) / 2 = 4, so the line runs from y 4 to 16 in the column between
    // the faces.
    painter.fillRect(QRectF(faceWidth, (faceHeight - dividerHeight) / 2.0, 1, dividerHeight),
        MoreUI::SystemColors::separator(dark));
}

} // namespace Tavelune
