-- Site file (.zbs): tables and stored queries.
-- Yes/no columns hold -1 for yes and 0 for no. Topic (Category) and Subject (Section)
-- names compare without regard to letter case, so "travel" and "Travel" are one Topic
-- and share one highlight page file.
PRAGMA application_id = 1514296113; -- 'ZBS1'

CREATE TABLE Articles (
    ArtID       INTEGER PRIMARY KEY AUTOINCREMENT,
    Title       TEXT,
    Category    TEXT COLLATE NOCASE,
    Section     TEXT COLLATE NOCASE,
    Show_Page   INTEGER NOT NULL DEFAULT -1,
    AutoIntro   INTEGER NOT NULL DEFAULT -1,
    Para        TEXT,
    Body        TEXT,
    Image       TEXT,
    Image_Strap TEXT,
    Image_Size  TEXT DEFAULT 'Auto',
    Image_Align TEXT DEFAULT 'Left',
    CatOrder    INTEGER,
    SecOrder    INTEGER,
    ArtOrder    INTEGER,
    PageOrder   INTEGER
);
CREATE INDEX Articles_Order ON Articles (CatOrder DESC, SecOrder DESC, ArtOrder DESC);

CREATE TABLE Options (
    ID                    INTEGER PRIMARY KEY,
    Site_Name             TEXT,
    Site_Description      TEXT,
    Site_Keywords         TEXT,
    Site_Email            TEXT,
    Site_Image            TEXT,
    Banner                TEXT,
    Background_Image      TEXT,
    Site_Layout           TEXT,
    CatPanel0             TEXT,
    CatPanel2             TEXT,
    CatPanel1             TEXT,
    CatFontSize           TEXT,
    SectFontSize          TEXT,
    DetFontSize           TEXT,
    CatWidth              TEXT,
    SectWidth             TEXT,
    TotalWidth            TEXT,
    Homepage_ArtID        INTEGER,
    File_Under            TEXT,
    Quick_Link            INTEGER NOT NULL DEFAULT 0,
    Auto_Collapse         INTEGER NOT NULL DEFAULT 0,
    Sticky_Tab            INTEGER NOT NULL DEFAULT 0,
    Repeat_Categories     INTEGER NOT NULL DEFAULT 0,
    Show_YouAreHere       INTEGER NOT NULL DEFAULT 0,
    Show_PrevNextLinks    INTEGER NOT NULL DEFAULT 0,
    Email_Heading         TEXT,
    Email_Background      TEXT,
    Show_Email_Links      INTEGER NOT NULL DEFAULT 0,
    Ext_Link_Heading      TEXT,
    Ext_Link_Backgroud    TEXT,
    Show_Ext_Links        INTEGER NOT NULL DEFAULT 0,
    Other_Value           TEXT,
    Provider              TEXT,
    Ftp_Destination       TEXT,
    Ftp_Root              TEXT,
    Ftp_Dir               TEXT,
    Ftp_Username          TEXT,
    Ftp_Password          TEXT,
    Save_Password         INTEGER NOT NULL DEFAULT 0,
    Account_address       TEXT,
    Local_Web_Dir         TEXT,
    Submit_Category       TEXT,
    Last_Updated          TEXT,
    Last_Published        TEXT,
    Links_Heading         TEXT,
    Border_Width          TEXT,
    Cell_Padding          TEXT,
    Cell_Spacing          TEXT,
    Alignment             TEXT,
    Sticky_Tab_No         INTEGER,
    LastAutoCategoryNo    INTEGER,
    LastAutoSubCategoryNo INTEGER,
    LastAutoPageNo        INTEGER
);

CREATE TABLE Contact_Address (
    ID    INTEGER PRIMARY KEY AUTOINCREMENT,
    Text  TEXT,
    Email TEXT
);

CREATE TABLE External_Sites (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    Name     TEXT,
    Link     TEXT,
    Filename TEXT,
    ZBR      INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Version (
    VersionNo TEXT
);

-- Topics and Subjects the picker offers before any page uses them.
CREATE TABLE Default_Topics (
    Category TEXT COLLATE NOCASE,
    Section  TEXT COLLATE NOCASE
);

-- Published pages in the reading order of the site.
CREATE VIEW Pages_Article AS
SELECT * FROM Articles
WHERE Show_Page <> 0
ORDER BY CatOrder DESC, SecOrder DESC, ArtOrder DESC, ArtID;

CREATE VIEW Pages_Category AS
SELECT Category,
       CASE WHEN COUNT(*) > 1 THEN -1 ELSE 0 END AS MultiPage
FROM Articles
WHERE Show_Page <> 0
GROUP BY Category
ORDER BY MAX(CatOrder) DESC, Category;

CREATE VIEW Pages_Section AS
SELECT Category, Section,
       CASE WHEN COUNT(*) > 1 THEN -1 ELSE 0 END AS MultiPage
FROM Articles
WHERE Show_Page <> 0
GROUP BY Category, Section
ORDER BY MAX(CatOrder) DESC, MAX(SecOrder) DESC, Category, Section;

CREATE VIEW Mini_Articles AS
SELECT Category, Section, Title, AutoIntro, Body, Para, Image, Image_Size, Image_Align,
       '../articles/art-' || ArtID || '.htm' AS link,
       ArtID
FROM Articles
WHERE Show_Page <> 0
ORDER BY CatOrder DESC, SecOrder DESC, ArtOrder DESC, ArtID;

-- With Quick_Link on, a Topic or Subject that holds a single published page links
-- straight to that page instead of to its highlight page.
CREATE VIEW List_Categories AS
SELECT Category,
       Category AS Text,
       CASE WHEN COUNT(*) = 1 AND (SELECT Quick_Link FROM Options WHERE ID = 1) <> 0
            THEN '../articles/art-' || MIN(ArtID) || '.htm'
            ELSE '../categories/cat-' || lower(COALESCE(Category, '')) || '.htm'
       END AS link
FROM Articles
WHERE Show_Page <> 0
GROUP BY Category
ORDER BY MAX(CatOrder) DESC, Category;

CREATE VIEW List_Sections AS
SELECT Category,
       Section AS Text,
       CASE WHEN COUNT(*) = 1 AND (SELECT Quick_Link FROM Options WHERE ID = 1) <> 0
            THEN '../articles/art-' || MIN(ArtID) || '.htm'
            ELSE '../sections/sect-' || lower(COALESCE(Section, '')) || '.htm'
       END AS link
FROM Articles
WHERE Show_Page <> 0
GROUP BY Category, Section
ORDER BY MAX(CatOrder) DESC, MAX(SecOrder) DESC, Section;

CREATE VIEW List_Pages AS
SELECT Title,
       Title AS Text,
       '../articles/art-' || ArtID || '.htm' AS link,
       ArtID
FROM Articles
WHERE Show_Page <> 0
ORDER BY PageOrder DESC, ArtID;

CREATE VIEW Contact_Emails AS
SELECT Text, 'mailto:' || COALESCE(Email, '') AS link
FROM Contact_Address
ORDER BY ID;

CREATE VIEW External_Links AS
SELECT Name AS Text, Link AS link
FROM External_Sites
ORDER BY ID;

CREATE VIEW topic_list_all AS
SELECT Category FROM Default_Topics WHERE COALESCE(Category, '') <> ''
UNION
SELECT Category FROM Articles WHERE COALESCE(Category, '') <> ''
ORDER BY 1;

CREATE VIEW subject_list_all AS
SELECT Category, Section FROM Default_Topics WHERE COALESCE(Section, '') <> ''
UNION
SELECT Category, Section FROM Articles WHERE COALESCE(Section, '') <> ''
ORDER BY 1, 2;

CREATE VIEW Article_Order AS
SELECT ArtID, Category, Section, Title, CatOrder, SecOrder, ArtOrder, PageOrder
FROM Articles
ORDER BY CatOrder DESC, SecOrder DESC, ArtOrder DESC, ArtID;

-- Article_Order is updatable: its order numbers write through to Articles.
CREATE TRIGGER Article_Order_Update INSTEAD OF UPDATE ON Article_Order
BEGIN
    UPDATE Articles
    SET CatOrder = NEW.CatOrder, SecOrder = NEW.SecOrder, ArtOrder = NEW.ArtOrder, PageOrder = NEW.PageOrder
    WHERE ArtID = OLD.ArtID;
END;

CREATE VIEW ArticlesVisible AS
SELECT ArtID, Title, PageOrder
FROM Articles
WHERE Show_Page <> 0;

CREATE VIEW firstpage AS
SELECT MIN(ArtID) AS minofartid
FROM Articles
WHERE Show_Page <> 0;

CREATE VIEW Order_Categories AS
SELECT Category, MAX(CatOrder) AS CatOrder
FROM Articles
GROUP BY Category
ORDER BY MAX(CatOrder) DESC;
