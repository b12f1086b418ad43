#!/usr/bin/python3
"""A small SFTP server on 127.0.0.1 for the publishing tests, with password logins.

Prints "PORT <n>" on its first line once it listens, then serves until it is killed or its
standard input closes. The user's files live under ROOT, which the user sees as "/". Like
OpenSSH's server, a rename onto an existing file fails.
"""
import argparse
import os
import socket
import sys
import threading
import time

import paramiko
from paramiko import (SFTPAttributes, SFTPHandle, SFTPServer, SFTPServerInterface,
                      ServerInterface)
from paramiko.sftp import SFTP_FAILURE, SFTP_OK


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host-key", required=True, help="the server's private key (OpenSSH form)")
    parser.add_argument("--user", required=True, help="NAME:PASSWORD:ROOT")
    parser.add_argument("--throttle", type=int, default=0,
                        help="receive uploads at no more than this many bytes a second")
    return parser.parse_args()


class Account:
    def __init__(self, text):
        self.name, self.password, self.root = text.split(":", 2)
        self.root = os.path.realpath(self.root)


class Server(ServerInterface):
    def __init__(self, account):
        self.account = account

    def get_allowed_auths(self, username):
        return "password"

    def check_auth_password(self, username, password):
        if username == self.account.name and password == self.account.password:
            return paramiko.AUTH_SUCCESSFUL
        print("refused password for %s" % username, file=sys.stderr, flush=True)
        return paramiko.AUTH_FAILED

    def check_channel_request(self, kind, chanid):
        if kind == "session":
            return paramiko.OPEN_SUCCEEDED
        return paramiko.OPEN_FAILED_ADMINISTRATIVELY_PROHIBITED


class Handle(SFTPHandle):
    throttle = 0

    def stat(self):
        try:
            return SFTPAttributes.from_stat(os.fstat(self.readfile.fileno()))
        except OSError as error:
            return SFTPServer.convert_errno(error.errno)

    def chattr(self, attr):
        return SFTP_OK

    def write(self, offset, data):
        if Handle.throttle:
            time.sleep(len(data) / Handle.throttle)
        return super().write(offset, data)


def make_files(account):
    class Files(SFTPServerInterface):
        def _local(self, path):
            return account.root + self.canonicalize(path)

        def list_folder(self, path):
            folder = self._local(path)
            try:
                entries = []
                for name in os.listdir(folder):
                    attributes = SFTPAttributes.from_stat(os.lstat(os.path.join(folder, name)))
                    attributes.filename = name
                    entries.append(attributes)
                return entries
            except OSError as error:
                return SFTPServer.convert_errno(error.errno)

        def stat(self, path):
            try:
                return SFTPAttributes.from_stat(os.stat(self._local(path)))
            except OSError as error:
                return SFTPServer.convert_errno(error.errno)

        def lstat(self, path):
            try:
                return SFTPAttributes.from_stat(os.lstat(self._local(path)))
            except OSError as error:
                return SFTPServer.convert_errno(error.errno)

        def open(self, path, flags, attr):
            local = self._local(path)
            try:
                descriptor = os.open(local, flags, 0o644)
            except OSError as error:
                return SFTPServer.convert_errno(error.errno)
            if flags & os.O_WRONLY:
                mode = "ab" if flags & os.O_APPEND else "wb"
            elif flags & os.O_RDWR:
                mode = "a+b" if flags & os.O_APPEND else "r+b"
            else:
                mode = "rb"
            handle = Handle(flags)
            handle.filename = local
            handle.readfile = handle.writefile = os.fdopen(descriptor, mode)
            return handle

        def remove(self, path):
            try:
                os.remove(self._local(path))
            except OSError as error:
                return SFTPServer.convert_errno(error.errno)
            return SFTP_OK

        def rename(self, oldpath, newpath):
            if os.path.exists(self._local(newpath)):
                return SFTP_FAILURE
            try:
                os.rename(self._local(oldpath), self._local(newpath))
            except OSError as error:
                return SFTPServer.convert_errno(error.errno)
            return SFTP_OK

        def mkdir(self, path, attr):
            try:
                os.mkdir(self._local(path))
            except OSError as error:
                return SFTPServer.convert_errno(error.errno)
            return SFTP_OK

        def rmdir(self, path):
            try:
                os.rmdir(self._local(path))
            except OSError as error:
                return SFTPServer.convert_errno(error.errno)
            return SFTP_OK

        def chattr(self, path, attr):
            return SFTP_OK

    return Files


def serve(connection, host_key, account):
    transport = paramiko.Transport(connection)
    transport.add_server_key(host_key)
    transport.set_subsystem_handler("sftp", SFTPServer, make_files(account))
    try:
        transport.start_server(server=Server(account))
        while transport.is_active():
            time.sleep(0.1)
    except Exception as error:  # a client that goes away is no failure of the server
        print("session ended: %s" % error, file=sys.stderr, flush=True)


def main():
    arguments = parse_arguments()
    account = Account(arguments.user)
    Handle.throttle = arguments.throttle
    host_key = paramiko.Ed25519Key.from_private_key_file(arguments.host_key)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print("PORT %d" % listener.getsockname()[1], flush=True)

    def wait_for_input_end():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=wait_for_input_end, daemon=True).start()
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=serve, args=(connection, host_key, account), daemon=True).start()


if __name__ == "__main__":
    main()
