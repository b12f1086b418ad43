-- The help site: Zembra's own help, written as a Zembra site. The build makes ZBR_Help.zbs from
-- it; Help > Contents (F1) builds that site on first use and opens its contents page,
-- articles/art-90.htm. Pages link to each other by their file names, art-<ArtID>.htm.
UPDATE Options SET
    Site_Name = 'Zembra Help',
    Site_Description = 'How to use Zembra, the web-site builder: every window, menu and command explained.',
    Site_Keywords = 'Zembra, help, web site, pages, publish',
    Site_Email = '',
    Background_Image = 'FFFFFF',
    Site_Layout = 'Left Edge',
    CatPanel0 = 'DCE6F2',
    CatPanel2 = 'EEF3F9',
    CatPanel1 = 'FFFFFF',
    CatFontSize = 'Face="Verdana" Size=10 Bold=True Color=1F3A5F ',
    SectFontSize = 'Face="Verdana" Size=9 Color=1F3A5F ',
    DetFontSize = 'Face="Verdana" Size=10 Color=222222 ',
    CatWidth = '170',
    SectWidth = '170',
    TotalWidth = '860',
    Homepage_ArtID = 90,
    File_Under = 'Topic/Subject',
    Quick_Link = 0,
    Repeat_Categories = -1,
    Show_YouAreHere = -1,
    Show_PrevNextLinks = -1,
    Show_Email_Links = 0,
    Show_Ext_Links = 0,
    Other_Value = 'Show Default Topics=true chkAddTollwickAdvert=0 ',
    Ftp_Dir = ''
WHERE ID = 1;

INSERT INTO Articles (ArtID, Title, Category, Section, Show_Page, AutoIntro, Image, Image_Strap, Image_Size, Image_Align,
                      CatOrder, SecOrder, ArtOrder, PageOrder, Para, Body) VALUES
(90, 'Zembra Help: Contents', 'Welcome', 'Contents', -1, 0, NULL, NULL, 'Auto', 'Left',
 9, 1, 1, 30,
 '<P>Welcome to Zembra, the program that builds a whole web site for you without any HTML. Choose a subject below.</P>',
 '<H3>Getting started</H3>
<UL>
<LI><A href="art-91.htm">Starting Zembra</A>: the start window, opening and creating sites, the tutorial</LI>
<LI><A href="art-92.htm">Your first site in ten steps</A></LI>
<LI><A href="art-93.htm">Where Zembra keeps your files</A></LI>
<LI><A href="art-94.htm">The menus of the main window</A></LI>
</UL>
<H3>Writing pages</H3>
<UL>
<LI><A href="art-95.htm">The page editor: the Page Content tab</A></LI>
<LI><A href="art-96.htm">Writing text: formats, links, pictures and tables</A></LI>
<LI><A href="art-97.htm">The page picture</A></LI>
<LI><A href="art-98.htm">Importing a batch of pictures</A></LI>
</UL>
<H3>Organising your site</H3>
<UL>
<LI><A href="art-99.htm">Topics, Subjects and the order of pages</A></LI>
<LI><A href="art-100.htm">Previewing a page and viewing the whole site</A></LI>
</UL>
<H3>The look and details of your site</H3>
<UL>
<LI><A href="art-101.htm">Layout and colours</A></LI>
<LI><A href="art-102.htm">Advanced options</A></LI>
<LI><A href="art-103.htm">Site properties</A></LI>
<LI><A href="art-104.htm">E-mail and external links</A></LI>
<LI><A href="art-105.htm">A visitor counter</A></LI>
</UL>
<H3>Putting your site on the Internet</H3>
<UL>
<LI><A href="art-106.htm">Publishing your site</A></LI>
<LI><A href="art-107.htm">Connection security and when publishing fails</A></LI>
</UL>
<H3>More</H3>
<UL>
<LI><A href="art-108.htm">The command-line tool zembra-cli</A></LI>
<LI><A href="art-109.htm">About this help and the tutorial</A></LI>
</UL>'),

(91, 'Starting Zembra', 'Getting Started', 'First Steps', -1, -1, NULL, NULL, 'Auto', 'Left',
 8, 3, 2, 29,
 '<BR>',
 '<P>When Zembra starts it shows its name for a moment and then opens the main window. Unless you started it with a site file''s name, the start window <B>Open or Create a new web site</B> appears in front of it.</P>
<H3>The start window</H3>
<UL>
<LI>The <B>Open</B> tab lists the site files (their names end in <B>.zbs</B>) of a folder, at first your <B>WebSites</B> folder. Pick a folder, click a file and press <B>&amp;Open</B> (or double-click the file).</LI>
<LI>The <B>Recent Sites</B> tab lists the sites you opened last, the newest at the top. Click one and press <B>Open</B>.</LI>
<LI><B>Create New Site ...</B> asks for the name of a new site file and makes an empty site from Zembra''s blank site. ".ZBS" is added to the name unless it already ends in ".zbs".</LI>
<LI><B>Product Tour</B> opens the tutorial site, a small walking club''s site that you can change freely.</LI>
<LI><B>Close</B> closes the start window without opening anything. You can open it again at any time with <B>File, Open Web Site ...</B> (Ctrl+O).</LI>
</UL>
<P>A site file made by an older version of Zembra is converted when you open it, after Zembra has asked you. The old file is kept beside it under a name such as <I>MySite_3.zbs</I>, so nothing is lost.</P>
<P>A file that is not a Zembra site, or that is damaged or in use by another program, is refused with a message and never changed.</P>
<H3>Starting from a terminal</H3>
<P><B>zembra</B> on its own shows the start window; <B>zembra /r</B> starts with no site and no start window; <B>zembra MySite.zbs</B> opens that site from your <B>WebSites</B> folder at once.</P>
<P>Next: <A href="art-92.htm">your first site in ten steps</A>.</P>'),

(92, 'Your First Site in Ten Steps', 'Getting Started', 'First Steps', -1, -1, NULL, NULL, 'Auto', 'Left',
 8, 3, 1, 28,
 '<BR>',
 '<OL>
<LI>Choose <B>File, New Web Site ...</B> (Ctrl+N) and give your site a name, for example <I>My Club</I>. The page editor opens on the new, empty site.</LI>
<LI>Press <B>Add Page</B>. A page called <I>New Page 1</I> appears.</LI>
<LI>Type the page''s title in <B>Web Page Title</B>, for example <I>Welcome</I>.</LI>
<LI>Type a <B>Topic</B> (a main heading of your site such as <I>About Us</I>) and a <B>Subject</B> (a heading inside it such as <I>Who We Are</I>).</LI>
<LI>Write the page in the large text box. Use the format bar above it for bold letters, links and pictures.</LI>
<LI>Add more pages with the <B>Add a new web page</B> button; they start under the same Topic and Subject.</LI>
<LI>Press <B>Set as the first page of the site</B> on the page your visitors should see first.</LI>
<LI>Choose <B>View, Layout &amp; Colors Settings</B> (Ctrl+L) and pick a layout, fonts and colours.</LI>
<LI>Choose <B>View, Web Site</B> (F6) to see the whole site as your visitors will.</LI>
<LI>When you are happy, put it on the Internet from the <B>Publish to Web</B> tab (see <A href="art-106.htm">publishing your site</A>).</LI>
</OL>
<P>Zembra saves your work as you go: a page is written to the site file when you move to another page, add or delete one, or close the site. There is no separate Save command.</P>'),

(93, 'Where Zembra Keeps Your Files', 'Getting Started', 'Files and Folders', -1, -1, NULL, NULL, 'Auto', 'Left',
 8, 2, 1, 27,
 '<BR>',
 '<P>A whole site lives in <B>one site file</B> ending in <B>.zbs</B>: its pages, how they are filed and ordered, its settings and its links. Copy that one file to keep a backup of your site.</P>
<P>Zembra works in its <B>base folder</B>, <B>Zembra</B> in your home folder:</P>
<TABLE BORDER=1 CELLPADDING=4>
<TR><TD><B>WebSites</B></TD><TD>where your site files are kept unless you choose another place</TD></TR>
<TR><TD><B>LocalImages</B></TD><TD>pictures for your sites; Zembra''s own stock pictures are put here every time it starts</TD></TR>
<TR><TD><B>TempInternetFiles</B></TD><TD>the generated web site: the folders <B>articles</B>, <B>categories</B>, <B>sections</B> and <B>images</B>, and <B>Index.htm</B>. It is made again from the site file at every build; do not keep your own files here.</TD></TR>
</TABLE>
<P>The files of the last publish, <B>Zembra_ftp.txt</B> and <B>Zembra_ftp.bat</B>, are written into the base folder, readable by you alone because they may hold your password.</P>
<P>Pictures you place on a page are copied into the generated site''s <B>images</B> folder when the site is built, so a picture can stay wherever it is on your computer. If a picture has gone, the build warns you with the picture''s name and the page that uses it.</P>'),

(94, 'The Menus of the Main Window', 'Getting Started', 'Menus', -1, -1, NULL, NULL, 'Auto', 'Left',
 8, 1, 1, 26,
 '<BR>',
 '<P>The Edit, View and Publish menus and <B>Import Image(s)</B> can only be used while a site is open. While Zembra builds your site, the menus are locked until it has finished.</P>
<H3>File</H3>
<TABLE BORDER=1 CELLPADDING=4>
<TR><TD>New Web Site ... (Ctrl+N)</TD><TD>makes a new, empty site file and opens it</TD></TR>
<TR><TD>Open Web Site ... (Ctrl+O)</TD><TD>shows the start window, to open another site</TD></TR>
<TR><TD>Open Tutorial</TD><TD>opens the tutorial site</TD></TR>
<TR><TD>Import Image(s) (Ctrl+I)</TD><TD>makes a page for each of a set of pictures (see <A href="art-98.htm">importing pictures</A>)</TD></TR>
<TR><TD>Visit Online Images, Visit Online Backgrounds</TD><TD>open web sites of free pictures and backgrounds in your web browser</TD></TR>
<TR><TD>Exit</TD><TD>ends Zembra at once; changes to the page you are writing that have not been kept yet are lost. Closing the main window instead keeps them.</TD></TR>
</TABLE>
<H3>Edit</H3>
<TABLE BORDER=1 CELLPADDING=4>
<TR><TD>Edit Pages (F2)</TD><TD>shows the page editor''s Page Content tab</TD></TR>
<TR><TD>Find Text (Ctrl+F)</TD><TD>finds a word in the text of the page</TD></TR>
<TR><TD>Order Pages</TD><TD>changes the order of Topics, Subjects and pages (see <A href="art-99.htm">order of pages</A>)</TD></TR>
<TR><TD>Advanced Options (Ctrl+A)</TD><TD>link colours, table borders, margins and more (see <A href="art-102.htm">advanced options</A>)</TD></TR>
</TABLE>
<H3>View</H3>
<TABLE BORDER=1 CELLPADDING=4>
<TR><TD>Preview Page (F5)</TD><TD>shows the current page as it will look on the web; on another tab than Page Content, the home page</TD></TR>
<TR><TD>Web Site (F6)</TD><TD>builds the whole site and shows it on the View Site tab</TD></TR>
<TR><TD>Site Properties (Ctrl+R)</TD><TD>name, description, home page, banner and background (see <A href="art-103.htm">site properties</A>)</TD></TR>
<TR><TD>Layout &amp; Colors Settings (Ctrl+L)</TD><TD>the layout, fonts and colours (see <A href="art-101.htm">layout and colours</A>)</TD></TR>
<TR><TD>Email and External Links (Ctrl+E)</TD><TD>the e-mail and web links on every page (see <A href="art-104.htm">links</A>)</TD></TR>
</TABLE>
<H3>Publish</H3>
<P><B>Publish to the Internet</B> (F12) puts your site on your web space (see <A href="art-106.htm">publishing</A>).</P>
<H3>Help</H3>
<P><B>Contents</B> (F1) opens this help in your web browser; <B>Tutorial</B> opens the tutorial site; <B>About ...</B> shows Zembra''s version.</P>'),

(95, 'The Page Editor', 'Writing Pages', 'Page Editor', -1, -1, NULL, NULL, 'Auto', 'Left',
 7, 3, 3, 25,
 '<BR>',
 '<P>An open site is shown in the page editor. It has three tabs: <B>Page Content</B>, where you write one page at a time, <B>View Site</B> (see <A href="art-100.htm">viewing the site</A>) and <B>Publish to Web</B> (see <A href="art-106.htm">publishing</A>).</P>
<P>A new site has no page yet: press <B>Add Page</B> to make the first one.</P>
<H3>The boxes of a page</H3>
<UL>
<LI><B>Web Page Title</B>: the page''s name, shown at its top and in the lists of pages.</LI>
<LI><B>Topic</B> and <B>Subject</B>: where the page is filed. Visitors find pages by Topic first, then by Subject. The <B>...</B> button beside each box opens a list of the names already used, to pick one, add a new one or rename one across the whole site (see <A href="art-99.htm">Topics and Subjects</A>).</LI>
<LI><B>Navigate by</B>: how visitors move around your site. <I>Topic/Subject</I> gives the Topic and Subject lists and a summary page for each Topic and Subject; <I>Page Title</I> lists the pages by title only; <I>(None)</I> shows each page alone with no lists. The Topic and Subject boxes are shown only with <I>Topic/Subject</I>.</LI>
<LI><B>Publish this page</B>: untick it while a page is a draft; it then stays out of your web site.</LI>
</UL>
<H3>The action buttons</H3>
<TABLE BORDER=1 CELLPADDING=4>
<TR><TD>Add a new web page</TD><TD>adds <I>New Page n</I> under the Topic and Subject of the page shown</TD></TR>
<TR><TD>Delete the current web page</TD><TD>asks first; there is no undo</TD></TR>
<TR><TD>Edit HTML in full window</TD><TD>the page''s text in a large window, with a Web View and an HTML view</TD></TR>
<TR><TD>Set as the first page of the site</TD><TD>makes this page the home page (it must be published)</TD></TR>
<TR><TD>View current page in full</TD><TD>a preview of this page as it will look on the web</TD></TR>
<TR><TD>Go direct to another page</TD><TD>a list of every page; pick one and press <B>Go To Page</B></TD></TR>
<TR><TD>Organise page order</TD><TD>the order of Topics, Subjects and pages</TD></TR>
<TR><TD>Import a single or group of images</TD><TD>one new page for each picture you choose (see <A href="art-98.htm">importing pictures</A>)</TD></TR>
<TR><TD>the counter button</TD><TD>a visitor counter (see <A href="art-105.htm">counter</A>)</TD></TR>
</TABLE>
<P>The arrows at the bottom move to the first, previous, next and last page; the text between them says which page you are on. Page Up and Page Down do the same from the keyboard.</P>'),

(96, 'Writing Text: Formats, Links, Pictures and Tables', 'Writing Pages', 'Page Editor', -1, -1, NULL, NULL, 'Auto', 'Left',
 7, 3, 2, 24,
 '<BR>',
 '<P>The text of a page is written in the large box on the <B>Web Page Content</B> tab. It looks as it will on the web, in your site''s fonts and colours.</P>
<H3>The first paragraph and the summary</H3>
<P>Each Topic and Subject has a summary page that lists its pages, each with a few words. Leave <B>Let ZBR automatically set the summary</B> ticked and Zembra takes the first sentence of your text. Untick it to write the summary yourself in the <B>First Paragraph</B> box that then appears.</P>
<H3>The format bar</H3>
<TABLE BORDER=1 CELLPADDING=4>
<TR><TD>Change Font Face, Size &amp; Colour</TD><TD>choose a font and then a colour for the selected text</TD></TR>
<TR><TD>B, I, U</TD><TD>bold, italic, underlined</TD></TR>
<TR><TD>Left Justify, Center Text, Right Justify</TD><TD>line up the paragraph</TD></TR>
<TR><TD>Undo</TD><TD>takes back the last change</TD></TR>
<TR><TD>Insert/Change Image</TD><TD>puts a picture file into the text where the cursor is. Left or Right alignment works best.</TD></TR>
<TR><TD>Insert/Change Link</TD><TD>makes the selected text a link: type the address, for example http://www.example.com/</TD></TR>
<TR><TD>Find</TD><TD>finds a word in the text</TD></TR>
<TR><TD>Insert a table</TD><TD>adds a table at the end of the page; the <B>Table Functions</B> bar that appears inserts and deletes rows and columns where the cursor is</TD></TR>
</TABLE>
<P>When a button cannot do its work on what is selected, Zembra says so; select other text and try again.</P>
<H3>The full-window editor</H3>
<P><B>Edit HTML in full window</B> opens the text in a window of its own. Its <B>Web View</B> tab works like the page editor; its <B>HTML view</B> tab shows the page''s HTML to change by hand. <B>Save</B> keeps your changes in the page; <B>Cancel</B> closes the window without them.</P>'),

(97, 'The Page Picture', 'Writing Pages', 'Page Editor', -1, -1, NULL, NULL, 'Auto', 'Left',
 7, 3, 1, 23,
 '<BR>',
 '<P>Every page can have one main picture beside its text, set on the <B>Page Picture</B> part of the Page Content tab.</P>
<UL>
<LI><B>Select Picture</B> (or a click on the picture box) chooses a picture file (gif, jpg, jpeg, png or bmp). It is copied into your <B>LocalImages</B> folder.</LI>
<LI><B>Align</B>: Left, Right or Center. The text flows around a picture on the left or right. The small sketch beside the box shows where the picture goes.</LI>
<LI><B>Size</B>: the width in dots (25 dots are about 1 cm), or <I>Auto</I> for the picture''s own size.</LI>
<LI><B>Text under picture</B>: a short line shown under the picture.</LI>
</UL>'),

(98, 'Importing a Batch of Pictures', 'Writing Pages', 'Pictures', -1, -1, NULL, NULL, 'Auto', 'Left',
 7, 2, 1, 22,
 '<BR>',
 '<P>Have a folder of holiday photos? <B>File, Import Image(s)</B> (Ctrl+I) or the page editor''s <B>Import a single or group of images</B> button turns each picture into a page of its own in one go.</P>
<OL>
<LI>In <B>Select the import directory</B>, click the folder that holds the pictures. The window opens on your <B>LocalImages</B> folder.</LI>
<LI>The pictures of that folder (gif, jpg, jpeg, bmp and png files) are listed on the right. Click one; hold <B>Ctrl</B> and click to add others, or hold <B>Shift</B> and click to take a whole run of them.</LI>
<LI><B>Import into Main Folder</B> is the Topic of the new pages, <I>Images</I> at first. <B>Sub Folder</B> is their Subject: Zembra proposes the folder''s name (up to its first full stop, so <I>Summer.2001</I> gives <I>Summer</I>). Change either as you like.</LI>
<LI>Press <B>Import Images</B>. Zembra tells you how many pages it will make and where it will file them; answer <B>Yes</B> to go ahead or <B>No</B> to change your choice.</LI>
</OL>
<P>Each new page is titled with the picture''s file name and shows the picture at the left. The status line shows <I>Importing</I> and each name, then <I>Done</I>; the window closes and the editor shows the first new page, ready for you to add some words.</P>
<P>The pages are made all together: if anything goes wrong, no page of the batch is made and Zembra tells you why. Each picture is also copied into <B>LocalImages</B> (a picture of the same name already there is kept); Zembra names any picture it could not copy. The pages use the pictures from the folder you imported them from, so keep that folder.</P>
<P>Pressing Import Images with no picture selected only reminds you to select some. To leave without importing, close the window.</P>'),

(99, 'Topics, Subjects and the Order of Pages', 'Organising', 'Order and Filing', -1, -1, NULL, NULL, 'Auto', 'Left',
 6, 2, 2, 21,
 '<BR>',
 '<H3>Filing a page</H3>
<P>The <B>...</B> button beside the Topic (or Subject) box opens <B>Select Topic or Subject</B> with every name the site uses:</P>
<UL>
<LI><B>Select</B> files the page under the name you clicked.</LI>
<LI><B>Add New</B> asks for a new name and files the page under it.</LI>
<LI><B>Rename</B> changes the clicked name on every page of the site that uses it.</LI>
<LI><B>Cancel</B> leaves the page as it was.</LI>
</UL>
<P>Names may hold any letters, including quotes and apostrophes (<I>Rock ''n'' Roll</I> works).</P>
<H3>The order of Topics, Subjects and pages</H3>
<P><B>Edit, Order Pages</B> or the <B>Organise page order</B> button opens <B>Category, Section and Page Ordering</B>. Click a Topic under <B>Main Folder Order</B> to see its Subjects, and a Subject under <B>Sub Folder Order</B> to see its pages; move the selected entry with <B>Up</B> and <B>Down</B>. Every move is kept at once. When the site is navigated by page title (or not at all), the window shows one list of all pages. <B>Close</B> returns to the editor, which shows the pages in their new order.</P>
<P>New pages, and pages filed under another Topic or Subject, go to the end of their list until you move them.</P>
<H3>Going to a page</H3>
<P><B>Go direct to another page</B> lists every page, published or not. Choose whether to show the titles only or Topic, Subject and title, pick a page and press <B>Go To Page</B> (or double-click it).</P>'),

(100, 'Previewing a Page and Viewing the Whole Site', 'Organising', 'Previews', -1, -1, NULL, NULL, 'Auto', 'Left',
 6, 1, 1, 20,
 '<BR>',
 '<H3>One page</H3>
<P><B>View, Preview Page</B> (F5) or <B>View current page in full</B> shows the page in the <B>Preview Window</B> exactly as it will look on the web, with your site''s banner, lists and colours. <B>View Entire Site</B> in that window goes on to build and show the whole site; <B>Close</B> returns to the editor.</P>
<H3>The whole site</H3>
<P>On the <B>View Site</B> tab, <B>View Entire Site</B> (or <B>View, Web Site</B>, F6) builds every page of your site from the site file and shows the home page in the tab''s browser. Click around it as a visitor would. The build runs in the background; while it runs, everything that changes the site is locked, and the progress is shown on the tab, ending with <I>Done: In n seconds</I>.</P>
<UL>
<LI><B>Edit Current Page</B> opens the page shown in the browser in the editor.</LI>
<LI><B>View in Browser</B> opens the built site in your own web browser.</LI>
</UL>
<P>Only published pages are built. If a picture cannot be found the build tells you which one and on which page.</P>'),

(101, 'Layout and Colours', 'Site Settings', 'Look', -1, -1, NULL, NULL, 'Auto', 'Left',
 5, 3, 2, 19,
 '<BR>',
 '<P><B>View, Layout &amp; Colors Settings</B> (Ctrl+L) sets the look of the whole site.</P>
<P><B>Layout</B> chooses where the lists of Topics and Subjects go: <I>Left Edge</I>, <I>Indexed</I>, <I>Layered</I> or <I>Channel</I>. Some layouts are offered only with some <B>Navigate by</B> choices.</P>
<P>Three frames set the look of the three parts of every page: <B>Topic/Pages links</B>, <B>Subject links</B> and the <B>Page</B> itself. For each:</P>
<UL>
<LI><B>Font</B>: face, size and style; <B>Colour</B>: the colour of the letters.</LI>
<LI><B>Backgr''nd</B>: a <B>Colour</B>, a picture (<B>Image</B>), or <B>Clear</B> for a transparent background.</LI>
<LI><B>Max Width</B>: the width of the panel in dots.</LI>
</UL>
<P>Every change is kept at once and shown in the three small previews of your home page. <B>Apply</B> (or closing the window) returns to the editor, which shows your text in the new fonts and colours. The next View Site shows the new look everywhere.</P>'),

(102, 'Advanced Options', 'Site Settings', 'Look', -1, -1, NULL, NULL, 'Auto', 'Left',
 5, 3, 1, 18,
 '<BR>',
 '<P><B>Edit, Advanced Options</B> (Ctrl+A) holds finer settings of the whole site:</P>
<UL>
<LI>Link colours: <B>Use Browser Link Colors</B>, or your own <B>Link Color</B>, <B>Active Link Color</B>, <B>Followed Link Color</B> and <B>Current Link Color</B>.</LI>
<LI>Tables: <B>Border Width</B>, <B>Cell Padding</B> and <B>Cell Spacing</B>.</LI>
<LI>Page edges: <B>Site Alignment</B>, <B>Top Margin</B>, <B>Left Width</B>, <B>Margin Width</B> and <B>Margin Height</B>.</LI>
<LI><B>Topic Heading</B>: the heading over the list of Topics.</LI>
<LI><B>Add Tollwick Advert</B>: a small box saying the site was made with Zembra.</LI>
</UL>
<P>Only <B>Apply</B> keeps the changes; <B>Cancel</B> or closing the window keeps nothing.</P>
<P><B>Image List</B> writes a text file, <I>ImageList-</I> and your site''s name, listing the pictures your published pages use, and opens it: handy to check that every picture is where it should be.</P>'),

(103, 'Site Properties', 'Site Settings', 'Site Details', -1, -1, NULL, NULL, 'Auto', 'Left',
 5, 2, 3, 17,
 '<BR>',
 '<P><B>View, Site Properties</B> (Ctrl+R) has two tabs.</P>
<H3>Site Properties</H3>
<UL>
<LI><B>Site Name</B>, <B>Site Description</B> and <B>Site Keywords</B> go into the head of every page, where search engines read them.</LI>
<LI><B>Site Developer Email Address</B>: your contact address.</LI>
<LI><B>Homepage Selected</B>: the page visitors see first, chosen by its title.</LI>
<LI><B>Last Published</B> and <B>Last Updated</B> say when the site was last published and built.</LI>
<LI><B>Submit site to GlintSite list, when publishing site</B> and <B>Submit Category</B>: your site''s entry in the free Glintsites directory, sent with the next publish.</LI>
</UL>
<H3>Banner &amp; Background</H3>
<UL>
<LI><B>Banner Image</B>: the picture at the top of every page.</LI>
<LI><B>Background</B>: a colour or a picture behind every page.</LI>
<LI>Five switches: hide Subject panels with only one entry (<B>Auto Collapse</B>), <B>Remember my last position (Sticky Tab)</B> to reopen the editor on the tab you used last, category links at the foot of each page, the <B>You Are Here</B> line, and <B>Previous</B> and <B>Next</B> page links.</LI>
</UL>
<P><B>Apply</B> keeps the fields you changed; <B>Cancel</B> keeps nothing. If the banner or background picture has gone, Zembra puts the standard banner or a white background in its place and tells you.</P>'),

(104, 'E-mail and External Links', 'Site Settings', 'Site Details', -1, -1, NULL, NULL, 'Auto', 'Left',
 5, 2, 2, 16,
 '<BR>',
 '<P><B>View, Email and External Links</B> (Ctrl+E) sets the two link sections that can appear on every page.</P>
<H3>Site Links</H3>
<P>Links to other web sites. Tick <B>Show External Links section</B> to show them, give the section a heading and a background. Step through the links with <B>Previous</B> and <B>Next</B>; <B>Add a new link</B> and <B>Delete this link</B> add and remove one. Each link has the text shown (<B>Site Name</B>) and the <B>Web Site Homepage Address</B>. For a site you built with Zembra, the button beside the name fills both in from that site''s file (which is only read).</P>
<H3>Email Links</H3>
<P>Addresses your visitors can write to, handled the same way: <B>Show Email Links section</B>, a heading, a background, and for each address its description and the <B>Email Address</B>.</P>
<P><B>Apply</B> keeps the headings, backgrounds and switches; <B>Cancel</B> drops the changes to the link shown. Links you have already stepped past are kept.</P>'),

(105, 'A Visitor Counter', 'Site Settings', 'Site Details', -1, -1, NULL, NULL, 'Auto', 'Left',
 5, 2, 1, 15,
 '<BR>',
 '<P>The counter button among the page editor''s action buttons opens <B>Add a site counter</B>. Register with the counter service through its link, then enter your account number and press <B>OK</B>. The next build adds the counter to your site''s start page. Emptying the number and pressing OK removes the counter; <B>Cancel</B> changes nothing.</P>'),

(106, 'Publishing Your Site', 'Publishing', 'Publish to Web', -1, -1, NULL, NULL, 'Auto', 'Left',
 4, 2, 2, 14,
 '<BR>',
 '<P>Publishing copies your built site to your web space on the Internet by FTP. You need web space from an Internet provider, with an FTP user name and password.</P>
<H3>The Publish to Web tab</H3>
<OL>
<LI><B>Select your Internet Provider</B> from the list. A provider Zembra knows fills in its server details for you. Choose <I>[Other]</I> for any other provider, then enter its details yourself.</LI>
<LI>Tick <B>Show advanced FTP settings</B> to see or change the details:
<UL>
<LI><B>Destination Address</B>: your provider''s FTP server, for example <I>ftp.example.com</I> (add <I>:port</I> for another port);</LI>
<LI><B>FTP Directory</B>: usually <I>/</I>;</LI>
<LI><B>Your Home Page</B>: the start of your web space''s address;</LI>
<LI><B>Base Folder of site</B>: the folder the site goes into; change it to keep several sites in the same web space;</LI>
<LI>the <B>Connection security</B> choice (see <A href="art-107.htm">connection security</A>);</LI>
<LI><B>Send every file again</B>: normally only the files that changed since the last publish are sent;</LI>
<LI><B>Remove deleted pages from the server</B>: removes the files of pages you have deleted since an earlier publish; nothing Zembra did not put there is touched.</LI>
</UL></LI>
<LI>Press <B>Publish</B> (or <B>Publish, Publish to the Internet</B>, F12). The <B>Internet Provider login</B> window asks for your <B>Username</B> and <B>Password</B>. Tick <B>Remember my password here</B> to keep the password in the site file; otherwise it is used for this publish only. Tick <B>Submit my site to Glintsites</B> to list your site in the free directory. Press <B>OK</B>.</LI>
</OL>
<P>Zembra builds your site again when it has changed and checks it: links that lead nowhere or differ in capital and small letters from the file they name, missing pictures, links to pages that are not published, an empty site name or description, and a home page that is not published. When it finds problems it lists them, and you choose <B>Publish anyway</B> or <B>Cancel</B>. It then asks whether you are online and uploads the files that are new or changed since the last publish to the same place; the result says how many files were sent, unchanged and removed. A window shows the progress and each command sent to the server; <B>Cancel</B> stops the upload. The publish counts as done only when every file has arrived: if anything fails you are told, and the files already on your web space stay as they were until each new one has fully arrived.</P>
<P>When the upload has finished, open your published site from the tab to check it.</P>'),

(107, 'Connection Security and When Publishing Fails', 'Publishing', 'Publish to Web', -1, -1, NULL, NULL, 'Auto', 'Left',
 4, 2, 1, 13,
 '<BR>',
 '<H3>FTP security</H3>
<TABLE BORDER=1 CELLPADDING=4>
<TR><TD><B>TLS if available</B></TD><TD>the usual choice: the connection is encrypted when the server offers it, plain otherwise</TD></TR>
<TR><TD><B>Require TLS</B></TD><TD>always encrypted; Zembra refuses to send your password to a server that cannot encrypt</TD></TR>
<TR><TD><B>Implicit TLS</B></TD><TD>for older servers that encrypt from the first byte (often port 990)</TD></TR>
<TR><TD><B>Plain</B></TD><TD>no encryption: your password travels openly; use it only when your provider offers nothing else</TD></TR>
<TR><TD><B>SFTP</B></TD><TD>for providers that offer only SFTP (over SSH; you may also enter the Destination Address as <I>sftp://host</I>). The first time, Zembra shows the server''s key fingerprint and asks whether to trust it; a server whose key has changed is refused. Your SSH keys and agent are used when they exist, otherwise your password.</TD></TR>
</TABLE>
<P>Zembra always checks the server''s certificate. It waits up to 30 seconds for a server that does not answer. It sends up to four files at once, each over a connection of its own; when your provider allows fewer connections, Zembra goes on with those it was given (the log says so).</P>
<H3>When publishing fails</H3>
<UL>
<LI>Check the Destination Address, your user name and password with your provider.</LI>
<LI>Make sure you are online.</LI>
<LI>The log in the progress window shows what the server answered; your password is masked there.</LI>
<LI>Publish again once the cause is mended: only what is missing or changed is sent.</LI>
</UL>'),

(108, 'The Command-Line Tool zembra-cli', 'Command Line', 'zembra-cli', -1, -1, NULL, NULL, 'Auto', 'Left',
 3, 1, 1, 12,
 '<BR>',
 '<P><B>zembra-cli</B> works on site files from a terminal, without a window. Each command ends with a clear message and a non-zero exit code when it fails.</P>
<TABLE BORDER=1 CELLPADDING=4>
<TR><TD><B>zembra-cli new PATH</B></TD><TD>creates a site file from the blank site (".ZBS" is added unless the name ends in ".zbs")</TD></TR>
<TR><TD><B>zembra-cli build SITE.zbs [--output DIR] [--upgrade]</B></TD><TD>builds the whole site into the working folder TempInternetFiles (or into DIR), with an Index.htm that leads to the home page; warnings about missing pictures go to the error output. A site file of an older format is converted only with --upgrade.</TD></TR>
<TR><TD><B>zembra-cli info SITE.zbs</B></TD><TD>shows the format version, the number of pages and of published pages, the home page, the layout and Navigate by</TD></TR>
<TR><TD><B>zembra-cli renumber SITE.zbs</B></TD><TD>gives every page without order numbers its numbers</TD></TR>
<TR><TD><B>zembra-cli check SITE.zbs</B></TD><TD>builds the site and lists its problems, one line each: broken links and pictures, links whose capital and small letters differ from the file, missing pictures, links to unpublished pages, an empty site name or description, an unpublished home page. Exit code 0 without problems, 1 with problems.</TD></TR>
<TR><TD><B>zembra-cli publish SITE.zbs [--user NAME] [--password-stdin] [--yes] [--submit] [--ca-file FILE] [--full] [--prune] [--connections N] [--trust-new-host-key]</B></TD><TD>builds the site and uploads what changed to the site''s server. --user gives the FTP account, --password-stdin reads the password from the first line of the input, --yes answers "Are you online?" (without it nothing is uploaded), --submit also sends the site to the Glintsites directory, --ca-file trusts the certificate authorities in FILE, --full sends every file, --prune removes the files of deleted pages, --connections sends on up to N connections at once (1 to 8, normally 4), --trust-new-host-key trusts an SFTP server seen for the first time. Exit code 0 only when every file was uploaded.</TD></TR>
<TR><TD><B>zembra-cli --version</B></TD><TD>prints the version</TD></TR>
</TABLE>
<P>For example: <I>echo "$FTP_PASSWORD" | zembra-cli publish ~/Zembra/WebSites/Club.zbs --user ann --password-stdin --yes</I></P>'),

(109, 'About This Help and the Tutorial', 'Help', 'Help and Tutorial', -1, -1, NULL, NULL, 'Auto', 'Left',
 2, 1, 1, 11,
 '<BR>',
 '<P>This help is itself a web site made with Zembra. The first time you press F1, Zembra asks to configure the help files and builds them; after that F1 opens them at once in your web browser. When Zembra''s own folder cannot be written to, the help is built into your own folder, <I>.local/share/Zembra/help</I> in your home folder.</P>
<P>The <B>tutorial</B> (<B>File, Open Tutorial</B>, <B>Help, Tutorial</B>, or <B>Product Tour</B> in the start window) opens a small example site, a walking club''s, to try things out on.</P>
<P><B>Help, About ...</B> shows which version of Zembra you have.</P>
<P>Back to the <A href="art-90.htm">contents</A>.</P>');
