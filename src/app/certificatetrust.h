#pragma once

#include "app/browserequest.h"
#include "ftp/ftpsettings.h"
#include "ftp/ftptrustedcertificates.h"

class QWidget;

// The connection with the fingerprints trusted for its host.
TFTPSettings withTrust(TFTPSettings connection, const TFTPTrustedCertificates& trusted);

// After a Connect refused only because nobody trusts the server's certificate: asks "Trust this
// certificate?" with the host and the fingerprint. On Yes the fingerprint is kept for the host and
// true returned, for the caller to connect again; otherwise false, and nothing is kept.
bool askToTrust(const BrowseAnswer& connect, TFTPTrustedCertificates& trusted, QWidget* parent);
