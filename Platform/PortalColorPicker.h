#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace Platform {

// A colour in sRGB, each component 0 to 1.
struct PortalColor
{
    double red = 0;
    double green = 0;
    double blue = 0;
};

// The desktop's own colour picker through the desktop portal's Screenshot
// interface (version 2 or later): the desktop lets the user point at the
// screen and answers with the colour. Answers are taken only on the
// request's own path and only from the portal.
class PortalColorPicker final : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<PortalColor>)>;

    explicit PortalColorPicker(QDBusConnection bus, QObject *parent = nullptr);
    ~PortalColorPicker() override;

    // Whether the bus has a portal whose Screenshot interface picks colours.
    static bool isAvailable(QDBusConnection bus);
    // The colour of an answer: response 0 with three finite components, each
    // clamped to 0 … 1; anything else is none.
    static std::optional<PortalColor> colorFrom(uint response, const QVariantMap &results);

    // Asks for a colour; `done` is called once, with none when the user
    // cancelled or the portal failed. A pick still pending ends with none first.
    void pick(Done done);
    // Ends a pending pick with none.
    void cancel();
    bool isPicking() const { return bool(m_done); }

private Q_SLOTS:
    void requestAnswered(uint response, const QVariantMap &results);

private:
    void finish(std::optional<PortalColor> color);
    void stopListening();

    QDBusConnection m_bus;
    QString m_requestPath;
    Done m_done;
    int m_tokens = 0;
};

} // namespace Platform
