#pragma once

#include "ftp/ftperror.h"
#include "ftp/ftpsettings.h"
#include "ftp/ftptrustedcertificates.h"

class QWidget;
class TFTPSession;

// The connection with the fingerprints trusted for its host.
TFTPSettings withTrust(TFTPSettings connection, const TFTPTrustedCertificates& trusted);

// After a Connect refused only because nobody trusts the server's certificate: asks "Trust this
// certificate?" with the host and the fingerprint. On Yes the fingerprint is kept for the host and
// true returned, for the caller to connect again; otherwise false, and nothing is kept.
bool askToTrust(const TFTPSession& session, TFTPTrustedCertificates& trusted, QWidget* parent);
// The same after a Connect that failed with error at host, whose certificate had that fingerprint.
bool askToTrust(const TFTPError& error, const QString& host, const QString& fingerprint,
                TFTPTrustedCertificates& trusted, QWidget* parent);
