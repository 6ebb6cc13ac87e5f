#pragma once

#include "Vodoziriru/Crypto/SymmetricKey.h"
#include "Vodoziriru/Extensions/Error.h"

#include <QUrl>

namespace Vodoziriru {

// One text kept encrypted in a file: the whole file is one sealed box of the
// text's UTF-8 bytes. The file is replaced atomically and readable by its
// owner only.
class FileCrypted
{
public:
    FileCrypted(QUrl url, SymmetricKey key);
    virtual ~FileCrypted() = default;

    const QUrl &url() const { return m_url; }

    virtual bool exists() const;
    virtual Result<void> setContentR(const QString &text);
    virtual Result<QString> getContentR() const;

private:
    QUrl m_url;
    SymmetricKey m_key;
};

} // namespace Vodoziriru
