#pragma once

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QTimer;
class QWidget;

namespace Tavelune {

// Where the main window's saved place comes from: the user's own drags are
// written to user defaults a quarter of a second after the last one, while the
// program's own placements of the window are kept out. The statics are shared
// by the window's position saving and the application shell; main thread only.
class MainWindowPosition final
{
public:
    MainWindowPosition() = delete;

    static constexpr auto defaultsKey = "mainWndTopLeft";
    static constexpr double saveDelay = 0.25;
    static constexpr double settleTime = 0.3;

    // Moves before this moment are not saved. Made on first use, in the distant past.
    static QDateTime &ignoreMovesUntil();
    // Placements of the window by the program under way.
    static inline qint64 placementDepth = 0;
    // The main window stands where the program centred it; a user move clears it.
    static inline bool mainWindowAtDefaultPosition = false;
    // The top-left point of the last user move still to be written.
    static inline std::optional<QPointF> pendingTopLeft;
    // The one-shot timer that writes pendingTopLeft.
    static inline QTimer *saveTimer = nullptr;
    // A drag area is moving the window for the user (by the window manager's
    // move or by hand), from the press on it to the end of the move.
    static inline bool userMoveUnderWay = false;

    // A move of the main window to `topLeft` (screen coordinates, y up): kept
    // when the user made it, outside the program's placements, and it moves
    // the window by a point or more; then written saveDelay after the last one.
    static void noteMove(const QPointF &topLeft, const QDateTime &now, bool windowVisible, bool byUser);
    // The window moved: noteMove() with its top-left and visibility, by the
    // user while a user move is under way.
    static void noteMoved(const QWidget &window);
    // The same with the window's top-left `topLeft` (Qt coordinates).
    static void noteMovedTo(const QWidget &window, QPoint topLeft);
    // Around a move of the window by the user. A window manager's move may
    // reach Qt's idea of the window only after its end: the end notes
    // `topLeft`, where the window stands then (Qt coordinates).
    static void beginUserMove();
    static void endUserMove(const QWidget &window, QPoint topLeft);
    // Around a placement of the window by the program itself.
    static void beginPlacement();
    static void endPlacement(const QDateTime &now);

    // The save timer's action.
    static void saveTimerFired(QTimer *timer);
    // Writes a pending point now and stops the save timer.
    static void flush();

    // Puts the window's top-left on the saved point when that lies on a screen
    // and moves the window wholly onto that screen; false when nothing applies.
    static bool restore(QWidget &window);
    // The available frames of all screens, the primary first, y up.
    static std::vector<QRectF> screenFrames();
    // `point` (y up) lies on a frame, at least 24 from its right and bottom edges.
    static bool isOnScreen(const QPointF &point, const std::vector<QRectF> &frames);
    // The frame moved and, if need be, shrunk to lie wholly within `area`.
    static QRect constrained(const QRect &frame, const QRect &area);

    // "{x, y}", and back.
    static QString pointText(const QPointF &point);
    static std::optional<QPointF> pointFromText(const QString &text);
};

} // namespace Tavelune
