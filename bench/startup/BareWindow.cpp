// The baseline of the start-up benchmark: a plain Qt Widgets window of 300x200
// with one label, printing the monotonic time of its first paint as the
// program does when asked. Like the program's panel, a click or Space starts a
// countdown (a 10 Hz timer that changes the label once a second: the floor for
// any countdown shown at 10 Hz) and Escape hides the window.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class BareWindow final : public QWidget
{
public:
    BareWindow()
    {
        resize(300, 200);
        auto *layout = new QVBoxLayout(this);
        m_label = new QLabel(QStringLiteral("25:00"), this);
        layout->addWidget(m_label);
        connect(&m_ticker, &QTimer::timeout, this, [this] {
            if (++m_ticks % 10 != 0)
                return;
            const int left = 25 * 60 - m_ticks / 10;
            m_label->setText(QStringLiteral("%1:%2")
                                 .arg(left / 60, 2, 10, QLatin1Char('0'))
                                 .arg(left % 60, 2, 10, QLatin1Char('0')));
        });
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            timespec now {};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-expose %lld\n", qint64(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
        }
        return QWidget::event(event);
    }

    void mousePressEvent(QMouseEvent *) override { m_ticker.start(100); }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Space)
            m_ticker.start(100);
        else if (event->key() == Qt::Key_Escape)
            hide();
        else
            QWidget::keyPressEvent(event);
    }

private:
    QLabel *m_label = nullptr;
    QTimer m_ticker;
    int m_ticks = 0;
    bool m_painted = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    return app.exec();
}
