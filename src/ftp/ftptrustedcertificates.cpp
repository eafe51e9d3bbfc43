/*
 * Keeps the trusted fingerprints of each host and turns them to and from one line of text. Both
 * direct calls and fromText go through trust(), so every stored entry has a normalized fingerprint
 * and a trimmed host without the comma and space that toText uses as separators.
 */
#include "ftp/ftptrustedcertificates.h"

#include "ftp/ftptls.h"

void TFTPTrustedCertificates::trust(const QString& host, const QString& fingerprint) {
    const QString normalized = TFTPTls::normalizedFingerprint(fingerprint);
    const QString name = host.trimmed();
    // A host holding a comma or a space would split wrongly when fromText reads the pair back.
    if (normalized.isEmpty() || name.isEmpty() || name.contains(QLatin1Char(',')) ||
        name.contains(QLatin1Char(' ')))
        return;
    // The map entry is created only after the checks, so no host is ever stored with an empty
    // list.
    QStringList& fingerprints = m_byHost[name];
    if (!fingerprints.contains(normalized))
        fingerprints << normalized;
}

QString TFTPTrustedCertificates::toText() const {
    QStringList pairs;
    for (auto it = m_byHost.cbegin(); it != m_byHost.cend(); ++it) {
        for (const QString& fingerprint : it.value())
            pairs << it.key() + QLatin1Char(' ') + fingerprint;
    }
    return pairs.join(QLatin1Char(','));
}

TFTPTrustedCertificates TFTPTrustedCertificates::fromText(const QString& text) {
    TFTPTrustedCertificates trusted;
    for (const QString& pair : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = pair.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 2)
            trusted.trust(parts[0], parts[1]);
    }
    return trusted;
}
