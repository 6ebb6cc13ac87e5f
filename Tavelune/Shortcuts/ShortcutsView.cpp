#include "Tavelune/Shortcuts/ShortcutsView.h"

#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/Shell/CenterWindow.h"
#include "Tavelune/Shell/GlobalShortcuts.h"

#include "MoreUI/Helpers/AccessibleRole.h"
#include "MoreUI/Localization/Localized.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tavelune {

namespace {

using MoreUI::localized;

// One key cap: the text on a faint rounded plate with a hairline, at least 21 points wide.
class KeyCap final : public QLabel
{
public:
    KeyCap(const QString &text, QWidget *parent)
        : QLabel(text, parent)
    {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        QFont font = this->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        font.setWeight(QFont::Medium);
        setFont(font);
        setContentsMargins(5, 3, 5, 3);
        setMinimumWidth(21);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        QColor border = fill;
        fill.setAlphaF(0.08);
        border.setAlphaF(0.12);
        painter.setBrush(fill);
        painter.setPen(QPen(border, 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        painter.end();
        QLabel::paintEvent(event);
    }
};

QLabel *small(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

QWidget *row(
    const ShortcutEntry &entry, const std::optional<QString> &global, bool heldElsewhere, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(localized(entry.titleKey), widget);
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    texts->addWidget(title);
    if (const auto second = ShortcutsView::secondLineKey(entry, global.has_value(), heldElsewhere))
        texts->addWidget(small(localized(*second), widget));
    layout->addLayout(texts, 1);
    if (entry.scope == ShortcutScope::global && !global) {
        layout->addWidget(
            small(localized(QStringLiteral("shortcuts_global_not_set")), widget), 0, Qt::AlignTop);
    } else {
        auto *caps = new QHBoxLayout;
        caps->setSpacing(4);
        for (const QString &token : ShortcutsView::keyTokens(entry, global))
            caps->addWidget(new KeyCap(token, widget));
        layout->addLayout(caps);
        layout->setAlignment(caps, Qt::AlignTop);
    }
    widget->setAccessibleName(ShortcutsView::accessibleText(entry, global, heldElsewhere));
    // The name says the title, the line below and the keys: they are not read again.
    MoreUI::setAccessibleRole(*widget, QAccessible::StaticText, MoreUI::AccessibleChildren::folded);
    return widget;
}

} // namespace

ShortcutsView::ShortcutsView(std::optional<QString> globalShortcut, bool globalHeldElsewhere, QWidget *parent)
    : QScrollArea(parent)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(22);
    bool first = true;
    for (const ShortcutSection section :
        { ShortcutSection::timer, ShortcutSection::audio, ShortcutSection::view, ShortcutSection::global }) {
        const std::vector<ShortcutEntry> entries = ShortcutEntry::entries(section);
        if (entries.empty())
            continue;
        if (!std::exchange(first, false)) {
            auto *divider = new QFrame(content);
            divider->setFrameShape(QFrame::HLine);
            divider->setEnabled(false);
            MoreUI::hideFromAccessibility(*divider);
            layout->addWidget(divider);
        }
        auto *block = new QVBoxLayout;
        block->setSpacing(8);
        auto *header = small(localized(titleKey(section)).toUpper(), content);
        QFont headerFont = header->font();
        headerFont.setWeight(QFont::DemiBold);
        headerFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        header->setFont(headerFont);
        header->setAccessibleName(localized(titleKey(section)));
        MoreUI::setAccessibleRole(*header, QAccessible::Heading);
        block->addWidget(header);
        auto *rows = new QVBoxLayout;
        rows->setSpacing(12);
        for (const ShortcutEntry &entry : entries)
            rows->addWidget(row(entry, globalShortcut, globalHeldElsewhere, content));
        block->addLayout(rows);
        layout->addLayout(block);
    }
    layout->addWidget(small(localized(QStringLiteral("shortcuts_bare_keys_note")), content));
    layout->addStretch(1);
    setWidget(content);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QStringList ShortcutsView::keyTokens(const ShortcutEntry &entry, const std::optional<QString> &globalShortcut)
{
    if (entry.scope != ShortcutScope::global)
        return entry.keyCaps();
    if (!globalShortcut)
        return {};
    QStringList tokens;
    QString rest = *globalShortcut;
    bool found = true;
    while (found) {
        found = false;
        for (const char *modifier : { "Ctrl+", "Alt+", "Shift+", "Super+" }) {
            const QLatin1StringView prefix(modifier);
            if (rest.startsWith(prefix) && rest.size() > prefix.size()) {
                tokens << rest.left(prefix.size() - 1);
                rest = rest.mid(prefix.size());
                found = true;
            }
        }
    }
    if (!rest.isEmpty())
        tokens << rest;
    return tokens;
}

std::optional<QString> ShortcutsView::secondLineKey(
    const ShortcutEntry &entry, bool globalIsSet, bool globalHeldElsewhere)
{
    if (entry.explanationKey)
        return entry.explanationKey;
    if (entry.scope == ShortcutScope::window)
        return QStringLiteral("shortcuts_scope_window");
    if (entry.scope == ShortcutScope::global && !globalIsSet)
        return QStringLiteral("shortcuts_global_hint");
    if (entry.scope == ShortcutScope::global && globalHeldElsewhere)
        return QStringLiteral("shortcuts_global_taken");
    return std::nullopt;
}

QString ShortcutsView::accessibleText(
    const ShortcutEntry &entry, const std::optional<QString> &globalShortcut, bool globalHeldElsewhere)
{
    QStringList parts { localized(entry.titleKey) };
    if (const auto second = secondLineKey(entry, globalShortcut.has_value(), globalHeldElsewhere))
        parts << localized(*second);
    if (entry.scope == ShortcutScope::global && !globalShortcut)
        parts << localized(QStringLiteral("shortcuts_global_not_set"));
    else
        parts << keyTokens(entry, globalShortcut).join(u' ');
    return parts.join(QStringLiteral(", "));
}

int ShortcutsView::windowHeight(int contentHeight)
{
    return std::clamp(contentHeight, minimumHeight, maximumHeight);
}

SingletonWindow &shortcutsWindow()
{
    static auto *slot = new SingletonWindow(QStringLiteral("Shortcuts"), true);
    return *slot;
}

void showShortcutsWindow()
{
    SingletonWindow &slot = shortcutsWindow();
    if (slot.raiseExisting())
        return;
    GlobalShortcuts &shortcuts = GlobalShortcuts::shared();
    const QKeySequence chord = shortcuts.shortcut(QString::fromLatin1(GlobalShortcuts::toggleMainWindow));
    std::optional<QString> global;
    if (!chord.isEmpty())
        global = GlobalShortcuts::displayText(chord);
    const bool heldElsewhere = shortcuts.status(QString::fromLatin1(GlobalShortcuts::toggleMainWindow))
        == GlobalShortcuts::Status::taken;
    auto *window = new ShortcutsView(global, heldElsewhere);
    window->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(QStringLiteral("ShortcutsWindow"));
    window->setWindowTitle(localized(QStringLiteral("shortcuts_window_title")));
    // Measured once, before the window opens.
    const int height = window->widget()->layout()->totalHeightForWidth(ShortcutsView::width);
    window->resize(ShortcutsView::width,
        ShortcutsView::windowHeight(height > 0 ? height : window->widget()->sizeHint().height()));
    slot.attach(window);
    centerWindow(*window, 0, 0);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace Tavelune
