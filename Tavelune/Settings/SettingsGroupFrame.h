#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace Tavelune {

// A box of the settings tabs: its title in the headline font above a lightly
// filled rounded frame that holds the content.
class SettingsGroupFrame final : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsGroupFrame(const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    // The frame's own layout: vertical, no spacing, no margins.
    QVBoxLayout *contentLayout() const { return m_content; }

private:
    QLabel *m_title;
    QVBoxLayout *m_content;
};

} // namespace Tavelune
