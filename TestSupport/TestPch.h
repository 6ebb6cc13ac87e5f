// Precompiled for the test executables.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtTest>
#include <QSignalSpy>

#include <atomic>
#include <chrono>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>
