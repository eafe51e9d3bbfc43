#pragma once

#include "ftp/ftperror.h"

#include <QString>

// What an FTP command prints about a failure: the one-line cause, except for a certificate nobody
// trusts, whose full text names the fingerprint to pass with --tls-fingerprint.
QString failureText(const TFTPError& error);
