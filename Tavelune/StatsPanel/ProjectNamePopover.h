#pragma once

#include "MoreUI/Painting/AnimationClock.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace MoreUI {
class PopoverWindow;
}

namespace Tavelune {

class ProjectColorSwatch;

// The small form that names a project and picks its colour: a title field,
// the twelve palette colours and Cancel and Create (or Rename). It edits only
// its own drafts; a confirmed title goes to the opener's `commit`, after
// `close`. Escape and Cancel run `close` alone.
class ProjectNamePopover final : public QWidget
{
    Q_OBJECT
public:
    struct Mode
    {
        enum class Kind { create, rename };
        Kind kind = Kind::create;
        QString text; // the colour to preselect (create) or the present title (rename)

        static Mode create(const QString &suggestedColorHex) { return { Kind::create, suggestedColorHex }; }
        static Mode rename(const QString &title) { return { Kind::rename, title }; }
        friend bool operator==(const Mode &, const Mode &) = default;
    };
    using Close = std::function<void()>;
    using Commit = std::function<void(const QString &title, const QString &colorHex)>;

    static constexpr int fieldWidth = 300;
    static constexpr QStringView defaultColorHex = u"#FFCA80";

    ProjectNamePopover(Mode mode, Close close, Commit commit, std::optional<QString> currentColorHex,
        QWidget *parent = nullptr, const MoreUI::AnimationClock &clock = MoreUI::AnimationClock::system());

    // Shows `content` in a popover below `anchor`, its arrow pointing up at
    // it. The window goes when it closes; `content` goes with it.
    static MoreUI::PopoverWindow *present(ProjectNamePopover *content, QWidget *anchor);

    const Mode &mode() const { return m_mode; }
    QString draftTitle() const;
    const QString &draftColorHex() const { return m_draftColorHex; }
    const std::optional<QString> &hoveredColorHex() const { return m_hoveredColorHex; }
    QLineEdit *titleField() const { return m_field; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }
    ProjectColorSwatch *swatch(int index) const { return m_swatches.at(size_t(index)); }

    // Return and the confirm button: a title that is empty once trimmed does nothing.
    void submit();
    void chooseColor(const QString &hex);
    // Leaving a swatch clears the hover only when it still is that swatch's.
    void setSwatchHover(const QString &hex, bool hovering);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void prepare(const std::optional<QString> &currentColorHex);
    void refreshSwatches();
    void refreshConfirm();

    Mode m_mode;
    Close m_close;
    Commit m_commit;
    QString m_draftColorHex;
    std::optional<QString> m_hoveredColorHex;
    QLineEdit *m_field;
    QPushButton *m_cancel;
    QPushButton *m_confirm;
    std::array<ProjectColorSwatch *, 12> m_swatches {};
    QButtonGroup *m_swatchGroup; // one Tab stop for the twelve, the arrows between them
};

} // namespace Tavelune
