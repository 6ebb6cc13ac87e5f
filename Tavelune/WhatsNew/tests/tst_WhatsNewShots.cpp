/*
 * Takes screenshots of the release notes window, the promo card and the support mail dialogs, and
 * checks on the way that no button or label is squeezed. Each case sets the palette, and where it
 * matters the language, before it builds its widget, since both are application-wide and outlast a
 * test. Pictures go to whatsnew-shots under the directory named by TAVELUNE_TEST_BINARY_DIR, which
 * has to be set. The padding check reads drawn pixels, so a widget must be exposed before it is
 * measured.
 */
#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/Shell/ProgramLook.h"
#include "Tavelune/WhatsNew/SupportMail.h"
#include "Tavelune/WhatsNew/SupportMailDialogs.h"
#include "Tavelune/WhatsNew/PromoCard.h"
#include "Tavelune/WhatsNew/WhatsNewService.h"
#include "Tavelune/WhatsNew/WhatsNewWindow.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Painting/ColorScheme.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

using namespace Tavelune;

namespace {

// Columns between the left edge of a push button's frame and the first ink
// of its label, read from the middle rows of the drawn button.
int labelInset(QPushButton &button)
{
    // The grab is in device pixels, so on a scaled screen the result counts those. The image must
    // not be empty and needs at least 7 rows, because the loop reads from middle - 3 to middle +
    // 3.
    const QImage image = button.grab().toImage();
    const int middle = image.height() / 2;
    std::vector<bool> ink(size_t(image.width()), false);
    for (int y = middle - 3; y <= middle + 3; ++y) {
        // The face's colour on this row: what most of the row shows.
        QHash<QRgb, int> counts;
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
        // Taking the commonest colour row by row lets a face with a vertical gradient still count
        // as background.
        const QRgb face = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
            [](auto a, auto b) { return a.second < b.second; })->first;
        // A column counts as ink if any of the seven rows differs from its face by more than 48
        // grey levels, so fainter shading is ignored.
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(face)) > 48)
                ink[size_t(x)] = true;
    }
    // With ink in column 0 and next in column 14, the frame ends at 1, the scan stops at 14 and
    // the result is 13. Without a contrasting frame the count starts at the image edge; without a
    // label it runs to the right edge.
    size_t x = 0;
    while (x < ink.size() && ink[x]) // the frame
        ++x;
    const size_t inner = x;
    while (x < ink.size() && !ink[x])
        ++x;
    return int(x - inner);
}

// A failed QVERIFY2 returns from this helper only: the test is marked failed, but the caller
// carries on with its next check.
void expectPaddedButtons(QWidget &window)
{
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->text().isEmpty() || !button->isVisible())
            continue;
        const int inset = labelInset(*button);
        QVERIFY2(inset >= 8, qPrintable(QStringLiteral("%1: %2 px").arg(button->text()).arg(inset)));
    }
}

} // namespace

class tst_WhatsNewShots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { applyProgramLook(); }
    void window_data();
    void window();
    void promoCard();
    void supportMailButtonsKeepTheirPadding_data();
    void supportMailButtonsKeepTheirPadding();
};

void tst_WhatsNewShots::window_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    // The row tags, such as en-light and ru-dark, become part of the picture names, so they must
    // stay unique and fit for a file name.
    for (const char *language : { "en", "ru" }) {
        QTest::addRow("%s-light", language) << QString::fromLatin1(language) << false;
        QTest::addRow("%s-dark", language) << QString::fromLatin1(language) << true;
    }
}

void tst_WhatsNewShots::window()
{
    QFETCH(QString, language);
    QFETCH(bool, dark);
    MoreUI::setForceCurrentLocale(language);
    // Without a desktop portal the scheme follows the palette's window colour.
    QPalette palette = QApplication::style()->standardPalette();
    // Only these roles are overridden; the others keep the standard palette's values.
    if (dark) {
        palette.setColor(QPalette::Window, QColor(40, 40, 42));
        palette.setColor(QPalette::Base, QColor(30, 30, 32));
        palette.setColor(QPalette::Button, QColor(60, 60, 64));
        for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            palette.setColor(role, QColor(235, 235, 240));
    }
    QApplication::setPalette(palette);
    // Checked before the window is built, so that a scheme that did not follow the palette fails
    // here and not as a wrongly coloured picture.
    QCOMPARE(MoreUI::ColorSchemeMonitor::shared().scheme(),
        dark ? MoreUI::ColorScheme::dark : MoreUI::ColorScheme::light);

    WhatsNewWindow::show(BuiltInWhatsNewService::builtInNotes().releases, QStringLiteral("1.5.1"));
    QWidget *window = WhatsNewWindow::slot().window();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(200);

    const QImage image = window->screen()->grabWindow(window->winId()).toImage();
    const QDir shots(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/whatsnew-shots"));
    QVERIFY(shots.mkpath(QStringLiteral(".")));
    QVERIFY(image.save(shots.filePath(QStringLiteral("whatsnew-%1.png").arg(QTest::currentDataTag()))));
    auto *list = window->findChild<QScrollArea *>(QStringLiteral("WhatsNewReleaseList"));
    QVERIFY(list);
    // Multiplying before dividing keeps the integer result useful: a maximum of 1000 gives 450,
    // while 45 / 100 alone would be 0.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() * 45 / 100);
    QTest::qWait(100);
    QVERIFY(
        window->screen()
            ->grabWindow(window->winId())
            .toImage()
            .save(shots.filePath(QStringLiteral("whatsnew-%1-scrolled.png").arg(QTest::currentDataTag()))));
    // A button narrower than its size hint would cut its text. Hidden buttons are checked here
    // too, unlike in the padding check.
    for (QPushButton *button : window->findChildren<QPushButton *>())
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    expectPaddedButtons(*window);
    // Labels that wrap may be narrower than their hint, as their text can take more lines.
    for (QLabel *label : window->findChildren<QLabel *>())
        if (!label->wordWrap() && label->isVisible())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    // A second show() while the window is open keeps the old one, so the slot must be empty before
    // the next row opens its own with another language or palette.
    window->close();
    QTRY_VERIFY(!WhatsNewWindow::slot().window());
    MoreUI::setForceCurrentLocale(std::nullopt);
}

void tst_WhatsNewShots::promoCard()
{
    // Test functions run in the order of their declaration, so the palette still in force here
    // would be the dark one from the last row of window().
    QApplication::setPalette(QApplication::style()->standardPalette());
    PromoCard card([] {});
    card.resize(460, card.sizeHint().height());
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    QTest::qWait(1500); // past the wiggle
    const QDir shots(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/whatsnew-shots"));
    QVERIFY(shots.mkpath(QStringLiteral(".")));
    QVERIFY(card.grab().save(shots.filePath(QStringLiteral("promo-card.png"))));
}

void tst_WhatsNewShots::supportMailButtonsKeepTheirPadding_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("ru") << QStringLiteral("ru");
}

// The question whether to add the report and the window offered when no mail
// program takes the message: their buttons, in both languages.
void tst_WhatsNewShots::supportMailButtonsKeepTheirPadding()
{
    QFETCH(QString, language);
    MoreUI::setForceCurrentLocale(language);
    QApplication::setPalette(QApplication::style()->standardPalette());
    const QDir shots(qEnvironmentVariable("TAVELUNE_TEST_BINARY_DIR") + QStringLiteral("/whatsnew-shots"));
    QVERIFY(shots.mkpath(QStringLiteral(".")));
    // Counts inspections that ran to their end. A failed check inside the timer's function leaves
    // only that function, so the test compares this number at the end.
    int seen = 0;
    const auto inspectModal = [&](const QString &name) {
        // Queued before the dialog is opened, so that it runs in the dialog's own event loop while
        // the opening call has yet to return. The name is copied because the parameter is gone by
        // then; the other captures are references to locals of the test, which is still on the
        // stack.
        QTimer::singleShot(0, this, [&, name] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget *modal = QApplication::activeModalWidget();
            QVERIFY(QTest::qWaitForWindowExposed(modal));
            modal->grab().save(shots.filePath(QStringLiteral("%1-%2.png").arg(name, QString::fromLatin1(QTest::currentDataTag()))));
            expectPaddedButtons(*modal);
            // Every stop of the dialog, its message field too, has a name to be read by.
            for (QWidget *child : modal->findChildren<QWidget *>())
                if (child->focusPolicy() & Qt::TabFocus)
                    QVERIFY2(!QAccessible::queryAccessibleInterface(child)->text(QAccessible::Name).isEmpty(),
                        child->metaObject()->className());
            ++seen;
            // Escape goes out in a later turn of the loop, after this function has finished with
            // the dialog. With the dialog as context, the timer is dropped if the dialog is
            // destroyed first.
            QTimer::singleShot(0, modal, [modal] { QTest::keyClick(modal, Qt::Key_Escape); });
        });
    };
    inspectModal(QStringLiteral("support-report-question"));
    SupportMailDialogs::askAttachReport();
    inspectModal(QStringLiteral("support-fallback"));
    SupportMailDialogs::showNoMailFallback(
        QUrl(QStringLiteral("mailto:help@example.org?subject=Hi&body=Text")), QStringLiteral("support_fallback_title_browser"));
    // Two dialogs were opened, so both inspections must have reached their end.
    QCOMPARE(seen, 2);
    MoreUI::setForceCurrentLocale(std::nullopt);
}

// The class with Q_OBJECT is defined in a source file, so its moc output is included below.
QTEST_MAIN(tst_WhatsNewShots)
#include "tst_WhatsNewShots.moc"
