#include "Tavelune/MainWindow/SingletonWindow.h"
#include "Tavelune/WhatsNew/PromoCard.h"
#include "Tavelune/WhatsNew/WhatsNewService.h"
#include "Tavelune/WhatsNew/WhatsNewWindow.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Painting/ColorScheme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

using namespace Tavelune;

class tst_WhatsNewShots : public QObject
{
    Q_OBJECT
private slots:
    void window_data();
    void window();
    void promoCard();
};

void tst_WhatsNewShots::window_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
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
    if (dark) {
        palette.setColor(QPalette::Window, QColor(40, 40, 42));
        palette.setColor(QPalette::Base, QColor(30, 30, 32));
        palette.setColor(QPalette::Button, QColor(60, 60, 64));
        for (auto role : { QPalette::WindowText, QPalette::Text, QPalette::ButtonText })
            palette.setColor(role, QColor(235, 235, 240));
    }
    QApplication::setPalette(palette);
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
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() * 45 / 100);
    QTest::qWait(100);
    QVERIFY(
        window->screen()
            ->grabWindow(window->winId())
            .toImage()
            .save(shots.filePath(QStringLiteral("whatsnew-%1-scrolled.png").arg(QTest::currentDataTag()))));
    for (QPushButton *button : window->findChildren<QPushButton *>())
        QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    for (QLabel *label : window->findChildren<QLabel *>())
        if (!label->wordWrap() && label->isVisible())
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
    window->close();
    QTRY_VERIFY(!WhatsNewWindow::slot().window());
    MoreUI::setForceCurrentLocale(std::nullopt);
}

void tst_WhatsNewShots::promoCard()
{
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

QTEST_MAIN(tst_WhatsNewShots)
#include "tst_WhatsNewShots.moc"
