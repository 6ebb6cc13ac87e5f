#pragma once

#include <QImage>
#include <QWidget>

namespace MoreUI {

// The loupe's face: the captured pixels enlarged in a circle, each a sharp
// square, with the centre pixel outlined.
class ZeqColorSamplerView final : public QWidget
{
    Q_OBJECT
public:
    explicit ZeqColorSamplerView(QWidget *parent = nullptr);

    double pixelZoom() const { return m_pixelZoom; }
    void setPixelZoom(double zoom) { m_pixelZoom = zoom; }
    const QImage &image() const { return m_image; }
    void setImage(QImage image);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_pixelZoom = 7;
    QImage m_image;
};

} // namespace MoreUI
