-- The rows of a blank site: one settings row and the format version.
INSERT INTO Options (
    ID, Site_Name, Site_Description, Site_Keywords, Site_Email, Site_Image, Banner, Background_Image,
    Site_Layout, CatPanel0, CatPanel2, CatPanel1, CatFontSize, SectFontSize, DetFontSize,
    CatWidth, SectWidth, TotalWidth, Homepage_ArtID, File_Under,
    Quick_Link, Auto_Collapse, Sticky_Tab, Repeat_Categories, Show_YouAreHere, Show_PrevNextLinks,
    Email_Heading, Email_Background, Show_Email_Links, Ext_Link_Heading, Ext_Link_Backgroud, Show_Ext_Links,
    Other_Value, Provider, Ftp_Destination, Ftp_Root, Ftp_Dir, Ftp_Username, Ftp_Password, Save_Password,
    Account_address, Local_Web_Dir, Submit_Category, Last_Updated, Last_Published,
    Links_Heading, Border_Width, Cell_Padding, Cell_Spacing, Alignment,
    Sticky_Tab_No, LastAutoCategoryNo, LastAutoSubCategoryNo, LastAutoPageNo)
VALUES (
    1, 'My Web Site', '', '', '', '', '', 'FFFFFF',
    'Left Edge', 'D6E4F0', 'EAF1F8', 'FFFFFF',
    'Face="Arial" Size=10 Bold=True Color=1F3A5F ',
    'Face="Arial" Size=10 Color=1F3A5F ',
    'Face="Arial" Size=10 Color=000000 ',
    '150', '150', '760', NULL, 'Topic/Subject',
    0, 0, -1, -1, -1, -1,
    'E-mail me', ' ', -1, 'Links', ' ', -1,
    'Show Default Topics=true ', '', '', '/', '', '', '', 0,
    '', '', '', '', '',
    '', '0', '0', '0', 'Left',
    0, 0, 0, 0);

INSERT INTO Version (VersionNo) VALUES ('4.00');

INSERT INTO Default_Topics (Category, Section) VALUES
    ('Personal', 'Me'),
    ('Personal', 'My Family'),
    ('Personal', 'My Friends'),
    ('Hobbies', 'Music'),
    ('Hobbies', 'Sport'),
    ('Hobbies', 'Reading'),
    ('Travel', 'Holidays'),
    ('Travel', 'Places to Visit'),
    ('Work', 'About Us'),
    ('Work', 'Products'),
    ('Work', 'Contact');
