/*
 * Checks how a published value drives the sheets over a window: assigning a view opens a dialog
 * above a dimming backdrop, and assigning none closes it. Control also runs the other way, since a
 * dialog ended by the user or by code writes none back into the value. A fixed sheet appears
 * within the assignment, whereas a resizable one opens on a later turn of the event loop, so those
 * tests wait with QTRY macros. Each test gets a fresh window and value from init(), and cleanup()
 * takes them down in a set order.
 */
#include "MoreUI/Helpers/SheetCust.h"
#include "MoreUI/Painting/ColorScheme.h"

#include "Vodoziriru/Flow/ObservableObject.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>

using namespace MoreUI;

class tst_SheetCust : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noneShowsNothing();
    void fixedSheetShowsAndEveryDismissalWritesNone();
    void resizableSheetSizes_data();
    void resizableSheetSizes();
    void resizableReplacedGrowsOnlyWhatIsTooSmall();
    void resizableEndedFromOutsideWritesNone();
    void switchingBetweenKindsKeepsTheNewValue();
    void onePendingPresentationAtATime();
    void destroyedHostEndsItsSheet();
    void dimmingFollowsTheScheme_data();
    void dimmingFollowsTheScheme();

private:
    QWidget *makeWindow();
    std::unique_ptr<Vodoziriru::ObservableObject> m_owner;
    std::unique_ptr<Vodoziriru::Published<SheetDialogType>> m_sheet;
    std::unique_ptr<QWidget> m_window;
    SheetCust *m_cust = nullptr;
    // Counts how often a label maker that was given this counter has run.
    int m_made = 0;
};

namespace {

// Returns a maker and not a widget, so a test can see through the counter whether a sheet's
// content was built at all. The counter must outlive the maker, which keeps its address.
SheetDialogType::ViewMaker label(const QString &text, int *made = nullptr)
{
    return [text, made] {
        if (made)
            ++*made;
        auto *l = new QLabel(text);
        l->setFixedSize(200, 100);
        return l;
    };
}

} // namespace

void tst_SheetCust::init()
{
    m_owner = std::make_unique<Vodoziriru::ObservableObject>();
    m_sheet = std::make_unique<Vodoziriru::Published<SheetDialogType>>(m_owner.get());
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 300);
    // Binds the window to the value by reference, so both must exist before this call.
    m_cust = sheetCust(m_window.get(), *m_sheet);
    m_window->show();
    m_made = 0;
}

void tst_SheetCust::cleanup()
{
    // The window goes first because a host that is destroyed while showing a sheet still writes
    // none into the value. Deferred deletions are then flushed, and only after that do the value
    // and its owner go.
    m_window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_sheet.reset();
    m_owner.reset();
}

void tst_SheetCust::noneShowsNothing()
{
    // Gives a wrongly queued presentation the chance to show up before the checks.
    QCoreApplication::processEvents();
    QVERIFY(!m_cust->backdrop()->isVisible());
    QVERIFY(!m_cust->fixedSheet());
    QVERIFY(!m_cust->resizableSheet());
}

void tst_SheetCust::fixedSheetShowsAndEveryDismissalWritesNone()
{
    *m_sheet = SheetDialogType::view(label("fixed"));
    // No event loop turn is needed here: the backdrop and the fixed sheet are there when the
    // assignment returns.
    QVERIFY(m_cust->backdrop()->isVisible());
    QDialog *sheet = m_cust->fixedSheet();
    QVERIFY(sheet && sheet->isVisible());
    QCOMPARE(sheet->findChild<QLabel *>()->text(), QStringLiteral("fixed"));
    QVERIFY(sheet->windowFlags() & Qt::Sheet);
    // The user presses Escape in the sheet.
    QTest::keyClick(sheet, Qt::Key_Escape);
    QVERIFY(m_sheet->get().isNone());
    QVERIFY(!m_cust->backdrop()->isVisible());
    QVERIFY(!m_cust->fixedSheet());
    // The owner closes it.
    *m_sheet = SheetDialogType::view(label("again"));
    // A guarded pointer, since closing may delete the dialog; the check below accepts a deleted
    // sheet as well as a hidden one.
    QPointer<QDialog> second = m_cust->fixedSheet();
    *m_sheet = SheetDialogType::none();
    QVERIFY(!second || !second->isVisible());
    QVERIFY(m_sheet->get().isNone());
}

void tst_SheetCust::resizableSheetSizes_data()
{
    QTest::addColumn<QSizeF>("minimum");
    QTest::addColumn<QSize>("opened");
    // The opening size is 600 x 500 unless the minimum is larger, as in the second row.
    QTest::newRow("small minimum") << QSizeF(300, 200) << QSize(600, 500);
    QTest::newRow("large minimum") << QSizeF(800, 700) << QSize(800, 700);
}

void tst_SheetCust::resizableSheetSizes()
{
    QFETCH(QSizeF, minimum);
    QFETCH(QSize, opened);
    // The kinds without a minimum of their own report 400 x 300.
    QCOMPARE(SheetDialogType::view(label("x")).minSize(), QSizeF(400, 300));
    QCOMPARE(SheetDialogType::none().minSize(), QSizeF(400, 300));
    *m_sheet = SheetDialogType::viewResizable(minimum, label("resizable"));
    QVERIFY(m_cust->backdrop()->isVisible());
    // Only the backdrop comes at once. Checking this before the wait pins down that the dialog is
    // deferred.
    QVERIFY(!m_cust->resizableSheet()); // on the next turn
    QTRY_VERIFY(m_cust->resizableSheet());
    QDialog *sheet = m_cust->resizableSheet();
    QCOMPARE(sheet->size(), opened);
    QCOMPARE(sheet->minimumSize(), minimum.toSize());
    QCOMPARE(sheet->parentWidget(), m_window.get());
    const Qt::WindowFlags flags = sheet->windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    // With no close button, the title bar offers no way to dismiss the sheet.
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)));
    QVERIFY(!m_cust->fixedSheet());
}

void tst_SheetCust::resizableReplacedGrowsOnlyWhatIsTooSmall()
{
    *m_sheet = SheetDialogType::viewResizable(QSizeF(300, 200), label("one"));
    QTRY_VERIFY(m_cust->resizableSheet());
    QDialog *sheet = m_cust->resizableSheet();
    *m_sheet = SheetDialogType::viewResizable(QSizeF(700, 300), label("two"));
    // The open dialog is 600 x 500. The new minimum of 700 x 300 widens it to 700, while 500 is
    // already high enough and stays.
    QTRY_COMPARE(sheet->size(), QSize(700, 500));
    // The same dialog takes the new content, so the user sees no closing and reopening.
    QCOMPARE(m_cust->resizableSheet(), sheet);
    // findChild returns the first label it finds, so the old content must be gone by now.
    QCOMPARE(sheet->findChild<QLabel *>()->text(), QStringLiteral("two"));
}

void tst_SheetCust::resizableEndedFromOutsideWritesNone()
{
    *m_sheet = SheetDialogType::viewResizable(QSizeF(300, 200), label("one"));
    QTRY_VERIFY(m_cust->resizableSheet());
    // Stands for a dialog that ends without the value being changed first.
    m_cust->resizableSheet()->reject();
    QVERIFY(m_sheet->get().isNone());
    QVERIFY(!m_cust->resizableSheet());
    QVERIFY(!m_cust->backdrop()->isVisible());
    *m_sheet = SheetDialogType::viewResizable(QSizeF(300, 200), label("two"));
    QTRY_VERIFY(m_cust->resizableSheet());
    QPointer<QDialog> sheet = m_cust->resizableSheet();
    *m_sheet = SheetDialogType::none();
    // The sheet is given up at once, but the dialog itself is deleted later, hence the wait on the
    // next line.
    QVERIFY(!m_cust->resizableSheet());
    QTRY_VERIFY(!sheet);
    QVERIFY(m_sheet->get().isNone());
}

void tst_SheetCust::switchingBetweenKindsKeepsTheNewValue()
{
    *m_sheet = SheetDialogType::viewResizable(QSizeF(300, 200), label("resizable"));
    QTRY_VERIFY(m_cust->resizableSheet());
    QPointer<QDialog> resizable = m_cust->resizableSheet();
    *m_sheet = SheetDialogType::view(label("fixed"));
    QTRY_VERIFY(!resizable);
    // Ending the old dialog normally writes none. Here that would wipe out the value that has just
    // replaced it and close the new sheet.
    QCOMPARE(m_sheet->get().kind(), SheetDialogType::Kind::view);
    QVERIFY(m_cust->fixedSheet() && m_cust->fixedSheet()->isVisible());

    QPointer<QDialog> fixed = m_cust->fixedSheet();
    *m_sheet = SheetDialogType::viewResizable(QSizeF(300, 200), label("resizable again"));
    QTRY_VERIFY(m_cust->resizableSheet());
    QVERIFY(!fixed || !fixed->isVisible());
    // The same rule in the other direction, from fixed to resizable.
    QCOMPARE(m_sheet->get().kind(), SheetDialogType::Kind::viewResizable);
}

void tst_SheetCust::onePendingPresentationAtATime()
{
    *m_sheet = SheetDialogType::viewResizable(QSizeF(300, 200), label("first", &m_made));
    *m_sheet = SheetDialogType::viewResizable(QSizeF(300, 200), label("second", &m_made));
    // Both assignments fall in one turn, so the second finds a presentation already waiting and
    // must not queue another.
    QVERIFY(m_cust->isResizablePending());
    QTRY_VERIFY(m_cust->resizableSheet());
    // Lets a second dialog appear if one had been queued after all.
    QCoreApplication::processEvents();
    QCOMPARE(m_window->findChildren<QDialog *>().size(), 1);
    // The first maker was never run: the waiting presentation reads the value when it opens, not
    // when it was requested.
    QCOMPARE(m_made, 1);
    QCOMPARE(m_cust->resizableSheet()->findChild<QLabel *>()->text(), QStringLiteral("second"));
}

void tst_SheetCust::destroyedHostEndsItsSheet()
{
    auto *host = new QWidget(m_window.get());
    host->show();
    // A value of its own, as the host is destroyed inside the test while this must live on to be
    // checked.
    Vodoziriru::Published<SheetDialogType> own(m_owner.get());
    SheetCust *cust = sheetCust(host, own);
    own = SheetDialogType::viewResizable(QSizeF(300, 200), label("hosted"));
    QTRY_VERIFY(cust->resizableSheet());
    QPointer<QDialog> sheet = cust->resizableSheet();
    delete host;
    QVERIFY(own.get().isNone());
    QTRY_VERIFY(!sheet);
}

void tst_SheetCust::dimmingFollowsTheScheme_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QColor>("expected");
    // Over white: grey 142,142,147 at 0.1575, and black at 0.075.
    QTest::newRow("dark") << int(ColorScheme::dark) << QColor(237, 237, 238);
    // 255 * 0.925 is about 236 in each channel.
    QTest::newRow("light") << int(ColorScheme::light) << QColor(236, 236, 236);
}

void tst_SheetCust::dimmingFollowsTheScheme()
{
    QFETCH(int, scheme);
    QFETCH(QColor, expected);
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    // The expected colours assume white beneath, so the background must not depend on the system's
    // palette.
    m_window->setPalette(white);
    m_window->setAutoFillBackground(true);
    setColorScheme(m_window.get(), ColorScheme(scheme));
    *m_sheet = SheetDialogType::view(label("x"));
    // The middle of the 400 x 300 window.
    const QColor dimmed = m_cust->backdrop()->grab().toImage().pixelColor(200, 150);
    // Up to two levels of difference are allowed for rounding in the blending.
    QCOMPARE_LT(std::abs(dimmed.red() - expected.red()), 3);
    QCOMPARE_LT(std::abs(dimmed.blue() - expected.blue()), 3);
    *m_sheet = SheetDialogType::none();
}

QTEST_MAIN(tst_SheetCust)
#include "tst_SheetCust.moc"
