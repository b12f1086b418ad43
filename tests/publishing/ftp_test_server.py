#!/usr/bin/python3
"""A small FTP server on 127.0.0.1 for the publishing tests.

Prints "PORT <n>" on its first line once it listens, then serves until it is killed or
its standard input closes. With --make-certificates FOLDER it writes a test certificate
authority (ca.pem), a server certificate for 127.0.0.1 signed by it (server.pem, with its key)
and an unrelated authority (other-ca.pem), and exits.
"""
import argparse
import os
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer, ThreadedFTPServer


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--user", action="append", default=[],
                        help="NAME:PASSWORD:HOME, may be repeated")
    parser.add_argument("--tls", choices=["none", "offered", "required", "implicit"], default="none")
    parser.add_argument("--cert", help="certificate and key (PEM) for TLS")
    parser.add_argument("--drop-after", type=int, default=0,
                        help="close the connection once an upload has received this many bytes")
    parser.add_argument("--refuse", action="append", default=[],
                        help="a folder name that MKD and CWD refuse, may be repeated")
    parser.add_argument("--throttle", type=int, default=0,
                        help="receive uploads at no more than this many bytes a second")
    parser.add_argument("--listing", choices=["mlsd", "list", "none"], default="mlsd",
                        help="the folder listings offered: MLSD and LIST, only LIST, or none")
    parser.add_argument("--delay-ms", type=int, default=0,
                        help="wait this long before answering each command (a distant server's round trip)")
    parser.add_argument("--max-connections-per-ip", type=int, default=0,
                        help="refuse further connections from one address with 421 (0: no limit)")
    parser.add_argument("--silent", action="store_true",
                        help="accept connections but never answer them")
    parser.add_argument("--make-certificates", metavar="FOLDER")
    return parser.parse_args()


def make_certificates(folder):
    import datetime
    import ipaddress
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    now = datetime.datetime.utcnow()

    def name(text):
        return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, text)])

    def certificate(subject, key, issuer, issuer_key, extensions):
        builder = (x509.CertificateBuilder().subject_name(name(subject)).issuer_name(name(issuer))
                   .public_key(key.public_key()).serial_number(x509.random_serial_number())
                   .not_valid_before(now - datetime.timedelta(days=1))
                   .not_valid_after(now + datetime.timedelta(days=30)))
        for extension, critical in extensions:
            builder = builder.add_extension(extension, critical=critical)
        return builder.sign(issuer_key, hashes.SHA256())

    def pem(item):
        return item.public_bytes(serialization.Encoding.PEM)

    def key_pem(key):
        return key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.TraditionalOpenSSL,
                                 serialization.NoEncryption())

    authority = [(x509.BasicConstraints(ca=True, path_length=None), True)]
    ca_key = ec.generate_private_key(ec.SECP256R1())
    ca = certificate("Zembra Test CA", ca_key, "Zembra Test CA", ca_key, authority)
    other_key = ec.generate_private_key(ec.SECP256R1())
    other = certificate("Unrelated Test CA", other_key, "Unrelated Test CA", other_key, authority)
    server_key = ec.generate_private_key(ec.SECP256R1())
    server = certificate("127.0.0.1", server_key, "Zembra Test CA", ca_key, [
        (x509.SubjectAlternativeName([x509.IPAddress(ipaddress.ip_address("127.0.0.1"))]), False),
        (x509.BasicConstraints(ca=False, path_length=None), True),
    ])
    with open(os.path.join(folder, "ca.pem"), "wb") as out:
        out.write(pem(ca))
    with open(os.path.join(folder, "other-ca.pem"), "wb") as out:
        out.write(pem(other))
    with open(os.path.join(folder, "server.pem"), "wb") as out:
        out.write(pem(server) + key_pem(server_key))


def make_handler(arguments):
    if arguments.tls == "none":
        base_handler, base_dtp = FTPHandler, DTPHandler
        if arguments.throttle:
            from pyftpdlib.handlers import ThrottledDTPHandler

            class SlowDTP(ThrottledDTPHandler):
                read_limit = arguments.throttle

            base_dtp = SlowDTP
    else:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
        base_handler, base_dtp = TLS_FTPHandler, TLS_DTPHandler

    class DroppingDTP(base_dtp):
        def readable(self):
            # Clients may start the data connection's TLS handshake before the transfer command.
            return getattr(self, "_ssl_accepting", False) or super().readable()

        def handle_read(self):
            super().handle_read()
            if arguments.drop_after and self.receive and self.tot_bytes_received >= arguments.drop_after:
                # The whole session goes away in the middle of the upload.
                self.cmd_channel.close()

        if base_dtp is DTPHandler:
            handle_read_event = handle_read  # the plain handler reads through this alias

    class Handler(base_handler):
        dtp_handler = DroppingDTP
        auth_failed_timeout = 0

        def pre_process_command(self, line, cmd, arg):
            if arguments.delay_ms:
                time.sleep(arguments.delay_ms / 1000.0)
            return super().pre_process_command(line, cmd, arg)

        def refused(self, path):
            if os.path.basename(os.path.normpath(path)) in arguments.refuse:
                self.respond("550 Permission denied.")
                return True
            return False

        def ftp_MKD(self, path):
            if not self.refused(path):
                return super().ftp_MKD(path)

        def ftp_CWD(self, path):
            if not self.refused(path):
                return super().ftp_CWD(path)

        def ftp_MLSD(self, path):
            if arguments.listing != "mlsd":
                self.respond('500 Command "MLSD" not understood.')
                return
            return super().ftp_MLSD(path)

        def ftp_LIST(self, path):
            if arguments.listing == "none":
                self.respond("550 Not allowed.")
                return
            return super().ftp_LIST(path)

        if arguments.silent:
            def handle(self):
                pass  # no greeting: the client waits in vain
        elif arguments.tls == "implicit":
            def handle(self):
                self.secure_connection(self.ssl_context)
                self._pbsz = True
                self._prot = True
                super().handle()

    if arguments.tls != "none":
        Handler.certfile = arguments.cert
        Handler.tls_control_required = arguments.tls == "required"
        Handler.tls_data_required = arguments.tls == "required"
        # Clients resume the control connection's TLS session on data connections.
        Handler.get_ssl_context().set_session_id(b"zembra-test")
    return Handler


def main():
    arguments = parse_arguments()
    if arguments.make_certificates:
        make_certificates(arguments.make_certificates)
        return
    authorizer = DummyAuthorizer()
    for user in arguments.user:
        name, password, home = user.split(":", 2)
        os.makedirs(home, exist_ok=True)
        authorizer.add_user(name, password, home, perm="elradfmwMT")
    handler = make_handler(arguments)
    handler.authorizer = authorizer
    handler.passive_ports = None
    # With a delay each connection waits on its own, as with a distant server, rather than
    # holding up every other connection.
    server_class = ThreadedFTPServer if arguments.delay_ms else FTPServer
    server = server_class(("127.0.0.1", 0), handler)
    server.max_cons_per_ip = arguments.max_connections_per_ip
    print("PORT %d" % server.socket.getsockname()[1], flush=True)

    def stop_when_stdin_closes():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
