#pragma once

#include "Vodoziriru/Extensions/Error.h"
#include "Vodoziriru/Flow/Future.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <variant>

namespace Vodoziriru {

// A small client of the spreadsheet values service: reads a range of one sheet
// page as rows of texts and overwrites a range with rows of texts. Requests carry
// only the caller's API key, sent in a header so it never shows in a URL. Every
// callback and future completes on the client's network thread, never on the
// caller's. The client keeps no mutable state and may be shared between threads.
class GSheets
{
public:
    // Rows of cells: each row a list of cell texts.
    using Rows = QList<QStringList>;
    template <class T> using Completion = std::function<void(Result<T>)>;

    // The service's REST base; sheet ids are appended to it.
    static QUrl defaultBaseUrl();

    explicit GSheets(QString apiKey, QUrl baseUrl = defaultBaseUrl());
    virtual ~GSheets() = default;

    const QString &apiKey() const { return m_apiKey; }
    const QUrl &baseUrl() const { return m_baseUrl; }

    virtual Flow::Future<Rows>::Ptr fetch(const QString &sheetID, const QString &page, const QString &range);
    virtual void fetch(
        const QString &sheetID, const QString &page, const QString &range, Completion<Rows> completion);
    virtual Flow::Future<std::monostate>::Ptr put(
        const QString &sheetID, const QString &page, const QString &range, const Rows &values);
    virtual void put(const QString &sheetID, const QString &page, const QString &range, const Rows &values,
        Completion<std::monostate> completion);

    // The address of a range: every segment and query value percent-encoded.
    Result<QUrl> valuesUrl(const QString &sheetID, const QString &page, const QString &range,
        const QString &valueInputOption = {}) const;

private:
    QString m_apiKey;
    QUrl m_baseUrl;
};

} // namespace Vodoziriru
