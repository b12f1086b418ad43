-- The tutorial site: a walking club. Pictures are named by file name only; they are the
-- stock pictures the program installs into LocalImages at every start.
UPDATE Options SET
    Site_Name = 'Greenfield Ramblers',
    Site_Description = 'Greenfield Ramblers: friendly walks in the hills, along the river and through the old town.',
    Site_Keywords = 'walking, rambling, club, hills, river, Greenfield',
    Site_Email = 'secretary@greenfield-ramblers.example',
    Background_Image = 'FDFCF5',
    Site_Layout = 'Left Edge',
    CatPanel0 = 'D9E7CB',
    CatPanel2 = 'EDF4E4',
    CatPanel1 = 'FFFFFF',
    CatFontSize = 'Face="Verdana" Size=10 Bold=True Color=2F4F1F ',
    SectFontSize = 'Face="Verdana" Size=9 Color=2F4F1F ',
    DetFontSize = 'Face="Georgia" Size=11 Color=222222 ',
    CatWidth = '160',
    SectWidth = '150',
    TotalWidth = '780',
    Homepage_ArtID = 1,
    File_Under = 'Topic/Subject',
    Quick_Link = 0,
    Repeat_Categories = -1,
    Show_YouAreHere = -1,
    Show_PrevNextLinks = -1,
    Email_Heading = 'Write to us',
    Show_Email_Links = -1,
    Ext_Link_Heading = 'Useful links',
    Show_Ext_Links = -1,
    Other_Value = 'Show Default Topics=true chkAddTollwickAdvert=1 txtSelectedLinkColor=Maroon ',
    Ftp_Dir = 'Demo'
WHERE ID = 1;

INSERT INTO Articles (ArtID, Title, Category, Section, Show_Page, AutoIntro, Image, Image_Strap, Image_Size, Image_Align,
                      CatOrder, SecOrder, ArtOrder, PageOrder, Para, Body) VALUES
(1, 'Welcome to Greenfield Ramblers', 'About Us', 'Who We Are', -1, 0, 'walkers.jpg', 'Out on Beacon Hill', '250', 'Right',
 4, 2, 2, 13,
 '<P>We are a friendly walking club that has been exploring the hills, rivers and lanes around Greenfield since 1978.</P>',
 '<P>Every <B>Saturday</B> and most <B>Wednesday evenings</B> we set off on a walk of between four and twelve miles. Newcomers are always welcome: just turn up at the meeting point ten minutes before the start.</P>
<P>Our walks are graded so that you can choose one that suits you:</P>
<UL><LI><B>Easy</B>: level paths, up to five miles</LI><LI><B>Moderate</B>: some climbing, five to eight miles</LI><LI><B>Strenuous</B>: hill walks of eight miles or more</LI></UL>
<P>Have a look at <A href="../categories/cat-walks.htm">our favourite walks</A> or at the <A href="../categories/cat-events.htm">events of the season</A>.</P>'),
(2, 'Our Committee', 'About Us', 'Who We Are', -1, -1, NULL, NULL, 'Auto', 'Left',
 4, 2, 1, 12,
 '<BR>',
 '<P>The club is run by a small committee elected at the annual meeting in March.</P>
<TABLE BORDER=1 CELLPADDING=4><TR><TD><B>Chair</B></TD><TD>Margaret O''Neill</TD></TR><TR><TD><B>Secretary</B></TD><TD>David Price</TD></TR><TR><TD><B>Walks leader</B></TD><TD>Anita Shah</TD></TR><TR><TD><B>Treasurer</B></TD><TD>Tom Baxter</TD></TR></TABLE>
<P>You can reach any of us through the <I>Write to us</I> links on every page.</P>'),
(3, 'How to Join', 'About Us', 'Join the Club', -1, -1, NULL, NULL, 'Auto', 'Left',
 4, 1, 2, 11,
 '<BR>',
 '<P>Come on two walks as our guest first. If you enjoy them, membership costs:</P>
<TABLE BORDER=1 CELLPADDING=4><TR><TD><B>Adult</B></TD><TD>&pound;15 a year</TD></TR><TR><TD><B>Couple</B></TD><TD>&pound;25 a year</TD></TR><TR><TD><B>Under 18</B></TD><TD>free</TD></TR></TABLE>
<P>Members receive the printed programme four times a year and are insured on club walks.</P>'),
(4, 'What to Bring', 'About Us', 'Join the Club', -1, -1, NULL, NULL, 'Auto', 'Left',
 4, 1, 1, 10,
 '<BR>',
 '<P><IMG src="boots.gif"> Good boots matter more than anything else. On every walk bring:</P>
<UL><LI>waterproof jacket and trousers</LI><LI>a packed lunch and a drink</LI><LI>a warm layer, even in summer</LI><LI>a small first-aid kit</LI></UL>
<P>Walking poles are welcome on the hill walks.</P>'),
(5, 'Beacon Hill Circuit', 'Walks', 'Hill Walks', -1, 0, 'mountain.jpg', 'The summit cairn', '300', 'Left',
 3, 3, 2, 9,
 '<P>Our classic eight-mile circuit climbs to the beacon and returns along the ridge.</P>',
 '<P>From the car park at <B>Lower Mill</B> the path climbs steadily through oak woods before opening out onto the heather. The last half mile to the beacon is steep but the view reaches three counties on a clear day.</P>
<P>We come down along the ridge and the old drove road. Allow <I>four to five hours</I> with a lunch stop.</P>'),
(6, 'The Three Peaks Challenge', 'Walks', 'Hill Walks', -1, -1, NULL, NULL, 'Auto', 'Left',
 3, 3, 1, 8,
 '<BR>',
 '<P>Once a year the keenest walkers in the club take on the three highest tops of the district in one day: eighteen miles and over a thousand metres of climbing.</P>
<P>Training walks start in April. Speak to Anita if you would like to join the team.</P>'),
(7, 'Along the Willow River', 'Walks', 'Riverside Walks', -1, 0, 'river.jpg', 'Willow River at Ferry Lane', 'Auto', 'Right',
 3, 2, 2, 7,
 '<P>A gentle six-mile walk beside the river, with a tea room half way.</P>',
 '<P>This is our favourite walk for newcomers. The path is level and well kept, and there are kingfishers to look out for near the weir.</P>
<P><IMG src="flower.jpg" style="WIDTH: 120px; HEIGHT: 90px"> In May the water meadows are full of wild flowers.</P>'),
(8, 'Mill Pond Loop', 'Walks', 'Riverside Walks', -1, -1, NULL, NULL, 'Auto', 'Left',
 3, 2, 1, 6,
 '<BR>',
 '<P>A short evening loop of three miles round the old mill pond, ideal for Wednesday evenings in summer.</P>'),
(9, 'Old Town Heritage Trail', 'Walks', 'Town Trails', -1, -1, NULL, NULL, 'Auto', 'Left',
 3, 1, 1, 5,
 '<BR>',
 '<P>Greenfield''s old town has more than forty listed buildings. Our trail leads past the market cross, the weavers'' cottages and the Georgian assembly rooms.</P>
<P>See the local history society''s site in our <I>Useful links</I> for more about the town.</P>'),
(10, 'Summer Evening Strolls', 'Events', 'Summer Programme', -1, -1, NULL, NULL, 'Auto', 'Left',
 2, 2, 2, 4,
 '<BR>',
 '<P>From June to August we meet at <B>7 pm every Wednesday</B> for a walk of about four miles, finishing at a village pub.</P>'),
(11, 'Midsummer Picnic Walk', 'Events', 'Summer Programme', -1, 0, 'picnic.gif', NULL, 'Auto', 'Left',
 2, 2, 1, 3,
 '<P>Bring the family for our midsummer picnic on the river bank.</P>',
 '<P>An easy three-mile walk to the picnic field at Ferry Lane, where the club provides strawberries and lemonade. Children and dogs on leads are welcome.</P>'),
(12, 'Boxing Day Walk', 'Events', 'Winter Programme', -1, -1, NULL, NULL, 'Auto', 'Left',
 2, 1, 2, 2,
 '<BR>',
 '<P>Walk off the Christmas pudding! Our traditional Boxing Day walk starts at <B>10.30 am</B> from the market cross.</P>'),
(13, 'Winter Safety Tips', 'Events', 'Winter Programme', -1, -1, NULL, NULL, 'Auto', 'Left',
 2, 1, 1, 1,
 '<BR>',
 '<P>Days are short in winter: we start earlier and carry torches. Check the weather the evening before, and tell the leader if you have to leave a walk early.</P>'),
(14, 'Draft: Spring Programme', 'Events', 'Spring Programme', 0, -1, NULL, NULL, 'Auto', 'Left',
 2, 3, 1, 14,
 '<BR>',
 '<P>Not published yet: the spring programme is still being planned.</P>');

INSERT INTO Contact_Address (Text, Email) VALUES
    ('Club secretary', 'secretary@greenfield-ramblers.example'),
    ('Walks leader', 'walks@greenfield-ramblers.example');

INSERT INTO External_Sites (Name, Link, Filename, ZBR) VALUES
    ('Greenfield Local History Society', 'http://www.greenfield-history.example/', '', 0),
    ('County Footpaths Map', 'http://maps.county-footpaths.example/', '', 0),
    ('Weather for the Hills', 'http://www.hill-weather.example/', '', 0);
