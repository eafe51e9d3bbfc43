/*
 * Picks an FTP failure's text, the full text for an untrusted certificate and the one-line cause
 * otherwise, and makes it printable.
 */
#include "batch/failuretext.h"

#include "batch/printablename.h"
#include "ftp/ftpfailurecause.h"

QString failureText(const TFTPError& error) {
    return printableName(error.ErrorKind == TFTPError::Kind::Untrusted ? error.Text : ftpFailureCause(error));
}
