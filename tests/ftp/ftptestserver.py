#!/usr/bin/python3
"""pyftpdlib for the tests, with what its command line lacks: active mode refused, TLS required on
the control and data connections with a self-signed certificate made on first use, a short idle
time-out of the control connection, and data connections read slowly."""
import argparse
import logging
import os
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.log import config_logging
from pyftpdlib.servers import FTPServer


def make_certificate(path):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(1)
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(3600 * 24 * 30)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.sign(key, "sha256")
    with open(path, "wb") as out:
        out.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
        out.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))


def refuse(handler, line):
    handler.respond("502 Active mode is not allowed here.")


def slow_reading(dtp_handler):
    """Data connections taken up late and read a few kilobytes at a time, as a busy server does: the
    client may have sent everything before the server ends the TLS handshake (and sends its session
    tickets)."""
    def __init__(self, *args, **kwargs):
        time.sleep(0.3)
        dtp_handler.__init__(self, *args, **kwargs)

    def handle_read(self):
        time.sleep(0.002)
        dtp_handler.handle_read(self)
    return type("SlowDTPHandler", (dtp_handler,),
                {"ac_in_buffer_size": 4096, "__init__": __init__, "handle_read": handle_read})


def refusing_names(handler):
    """Names with a blank or a letter outside ASCII refused with 553, as some hosting servers do."""
    def guarded(command):
        original = getattr(handler, command)

        def checked(self, path, *args, **kwargs):
            name = os.path.basename(path)
            if " " in name or not name.isascii():
                self.respond("553 File name not allowed.")
                return None
            return original(self, path, *args, **kwargs)
        return checked
    return type("NameRefusingHandler", (handler,),
                {command: guarded(command) for command in ("ftp_STOR", "ftp_RNTO", "ftp_MKD")})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address")
    parser.add_argument("--port", type=int)
    parser.add_argument("--root")
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--no-active", action="store_true")
    parser.add_argument("--certificate")
    parser.add_argument("--debug", action="store_true")
    parser.add_argument("--idle-timeout", type=int, help="seconds without a command before 421 and close")
    parser.add_argument("--slow-reader", action="store_true", help="read data connections slowly")
    parser.add_argument("--refuse-names", action="store_true", help="553 for names with blanks or non-ASCII")
    parser.add_argument("--make-certificate", action="store_true", help="make the certificate and stop")
    args = parser.parse_args()
    if args.make_certificate:
        make_certificate(args.certificate)
        return

    config_logging(level=logging.DEBUG if args.debug else logging.INFO)
    handler = FTPHandler
    if args.certificate:
        if not os.path.exists(args.certificate):
            make_certificate(args.certificate)
        handler = TLS_FTPHandler
        handler.certfile = args.certificate
        handler.tls_control_required = True
        handler.tls_data_required = True
    if args.no_active:
        handler = type("NoActiveHandler", (handler,), {"ftp_PORT": refuse, "ftp_EPRT": refuse})
    if args.slow_reader:
        handler.dtp_handler = slow_reading(handler.dtp_handler)
    if args.refuse_names:
        handler = refusing_names(handler)
    if args.idle_timeout:
        handler.timeout = args.idle_timeout
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    handler.authorizer = authorizer
    FTPServer((args.address, args.port), handler).serve_forever()


if __name__ == "__main__":
    main()
