#pragma once

#include <QWidget>

namespace Tavelune {

class MainViewModel;

// The streaming-music controls at the leading side of the panel's header.
// The streaming player does not exist yet, so there are no controls: the
// widget takes no room and shows nothing.
class LoFiHeaderControls final : public QWidget
{
    Q_OBJECT
public:
    explicit LoFiHeaderControls(MainViewModel &model, QWidget *parent = nullptr);

    QSize sizeHint() const override { return { 0, 0 }; }
};

} // namespace Tavelune
