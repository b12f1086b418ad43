-- Program configuration database (ZBR.CFN), kept beside the program.
PRAGMA application_id = 1514292038; -- 'ZBCF'

CREATE TABLE Recent_Sites (
    "Order"  INTEGER,
    FileName TEXT
);

CREATE TABLE Providers (
    provider        TEXT PRIMARY KEY,
    list            INTEGER NOT NULL DEFAULT 0,
    free            INTEGER NOT NULL DEFAULT 0,
    ftp_destination TEXT,
    ftp_root        TEXT,
    account_address TEXT,
    Description     TEXT,
    Homepage        TEXT,
    Joining_Page    TEXT
);

CREATE TABLE Submit_Categories (
    Category TEXT
);

CREATE TABLE Options (
    ID           INTEGER PRIMARY KEY,
    LocalBaseDir TEXT,
    LastSite     TEXT,
    Username     TEXT,
    Company      TEXT,
    FirstUsed    TEXT,
    AutoLoad     INTEGER NOT NULL DEFAULT 0,
    -- The site directory's FTP host (may carry ":port") and web address; empty: the program's own.
    Directory_Ftp_Host TEXT,
    Directory_Address  TEXT
);

INSERT INTO Options (ID, LocalBaseDir, LastSite, Username, Company, FirstUsed, AutoLoad, Directory_Ftp_Host,
                     Directory_Address)
VALUES (1, '', '', '', '', '', 0, '', '');
